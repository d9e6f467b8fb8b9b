/*
 * Gives presentation steps their way to the displayed battle state, and wraps the sound, effect
 * and projectile views so that blank names are skipped. The state is looked up afresh on each
 * call, so a handle kept across battles does not hold on to an old one. Calls that reach a view
 * need a handle built from a scene.
 */
#include "core/commands/display/presenter_managers.h"

#include "base/strings.h"
#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"

namespace veyrun {

ObjectivesSnapshot ObjectivesSnapshot::Of(const BattleState& state) {
    const GameStateManager& manager = state.GameStateManager;
    return {manager.MainObjectiveStatus, manager.SideObjectiveStatus, manager.CounterValues};
}

BattleState& PresenterManagers::State() const {
    // Dereferenced without a check: a displayed state must exist before this is called, and
    // `EventBus` and `ShowEnvironmentalRules` inherit that condition.
    return *BattleState::DisplayedState();
}

PresentationEventBus& PresenterManagers::EventBus() const {
    return State().EventBus.Presentation();
}

GameManager& PresenterManagers::Game() const {
    return GameManager::Instance;
}

void PresenterManagers::PlaySound(std::string_view event) const {
    if (!IsBlank(event)) {
        Sound().PostEvent(event);
    }
}

void PresenterManagers::PlayEffect(std::string_view effect, HexCoords coords, Direction direction) const {
    if (!IsBlank(effect)) {
        VFX().SpawnEffect(effect, coords, direction);
    }
}

EffectsHandle PresenterManagers::LaunchProjectile(std::string_view projectile, HexCoords from, HexCoords to) const {
    // A blank name yields a handle around null, so callers get a handle in either case.
    return {IsBlank(projectile) ? nullptr : VFX().SpawnProjectile(projectile, from, to)};
}

EffectsHandle CommandUtils::StartEffects(HexCoords from, HexCoords to, std::string_view projectileData,
                                         std::string_view targetVfx, const PresenterManagers& presenters,
                                         Direction dir) {
    EffectsHandle handle = presenters.LaunchProjectile(projectileData, from, to);
    // Starts in the same call as the projectile, not on its arrival.
    presenters.PlayEffect(targetVfx, to, dir);
    return handle;
}

void PresenterManagers::ShowEnvironmentalRules() const {
    const BattleState& state = State();
    UI().ShowEnvironmentalRulePanel(state.GameStateManager.EnvironmentalRules, MatchFactions::Human(state));
}

} // namespace veyrun
