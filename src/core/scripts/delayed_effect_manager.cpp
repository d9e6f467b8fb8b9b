/*
 * Counts down the effects waiting on hexes and turns each that runs out into a spell effect on its
 * hex. The manager changes its list at once, while the strike and the new number on the marker go
 * out as commands through the context. The strike's command schedules the effect's script and has
 * the board remove the marker.
 */
#include "core/scripts/delayed_effect_manager.h"

#include "base/numbers.h"
#include "core/commands/command_queue.h"
#include "core/commands/display/presenter_managers.h"
#include "core/scripts/delayed_effect.h"
#include "core/scripts/run_effect_script_command.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

class TriggerDelayedEffectCommand final : public IGameCommand {
public:
    TriggerDelayedEffectCommand(HexCoords coords, DelayedEffectId effect) : _coords(coords), _effect(effect) {}

    void Execute(BattleState& /*state*/, CommandContext& ctx) override {
        ctx.ScheduleImmediately<RunEffectScriptCommand>(_effect->Effect, PlayerId::Two, _coords);
    }

    void BeginEffects(PresenterManagers& presenters) override { presenters.Board().DestroyDelayedEffect(_coords); }

private:
    HexCoords _coords;
    DelayedEffectId _effect;
};

class UpdateDelayedEffectVisuals final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    UpdateDelayedEffectVisuals(HexCoords coords, int roundsLeft) : _coords(coords), _roundsLeft(roundsLeft) {}

    void BeginEffects(PresenterManagers& presenters) override {
        presenters.Board().UpdateDelayedEffect(_coords, _roundsLeft);
    }

private:
    HexCoords _coords;
    int _roundsLeft;
};

} // namespace

void DelayedEffectManager::OnStartTurn(PlayerId player, CommandContext& ctx) {
    if (player != PlayerId::Two) return;
    // Walking backwards makes erasing simple: `erase` returns the position after the removed
    // entry, already visited, and the next decrement reaches the neighbour not yet seen.
    for (auto effect = Effects.end(); effect != Effects.begin();) {
        --effect;
        // An effect placed with 3 goes to 2, then to 1, and fires on the third countdown.
        if (effect->RoundsLeft == 1) {
            // The command keeps its own copies, as the entry is erased next.
            ctx.ScheduleImmediately<TriggerDelayedEffectCommand>(effect->Coords, effect->Effect);
            effect = Effects.erase(effect);
        } else {
            effect->RoundsLeft = WrappingSubtract(effect->RoundsLeft, 1);
            ctx.ScheduleImmediately<UpdateDelayedEffectVisuals>(effect->Coords, effect->RoundsLeft);
        }
    }
}

const DelayedEffectInstance* DelayedEffectManager::TryGetEffect(HexCoords coords) const {
    return TryFind(Effects, [&](const DelayedEffectInstance& effect) { return effect.Coords == coords; });
}

} // namespace veyrun
