/*
 * Changes a pawn's keywords, modifier stacks, health and stats, first in the model through
 * `Execute` and then on screen through `BeginEffects`. Stack changes from setting, adding and
 * removing all end in `WriteStacks`, which applies immunity and limits, fires the lost-all trigger
 * and lets fatigue pull health down. Heals run as a transaction that schedules the poison loss and
 * the health change as commands of their own. What `Execute` leaves in the command, a cancel flag,
 * a stack count or a status snapshot, decides what the display step shows, so it must run first.
 */
#include "core/commands/pawns/pawn_state_commands.h"

#include "core/battle/battle_state.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/data/game_constants.h"
#include "core/data/rule_data.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {
namespace {

using Kind = Modifier::Kind;

/// The prediction log, for the modifiers that predictions show.
PredictionData* PredictionFor(BattleState& state, Kind mod) {
    // Relies on the order of the enum: kinds listed before `DisplayedCount` are logged. The result
    // is also null outside a prediction, so callers must test it.
    return mod < Kind::DisplayedCount ? state.PredictionLog.get() : nullptr;
}

// Immunity blocks writes in both directions: an immune pawn neither gains nor loses stacks of the
// kind.
bool IsImmuneTo(const Pawn& pawn, Kind mod) {
    if (mod == Kind::Strength || mod == Kind::Weakness) {
        return pawn.HasFlagAny(PawnFlags::StaticObject);
    }
    return mod == Kind::Fatigue && pawn.HasFlagAny(PawnFlags::CannotGetFatigue);
}

/// Fatigue lowers the maximum health, which health follows, and stays with the pawn's card.
void OnFatigueChanged(BattleState& state, CommandContext& ctx, Pawn& pawn, int gained, IGameCommand* parentCommand,
                      Pawn* source) {
    // Runs after the new count is stored. Health only ever follows downwards: with health 9 and a
    // maximum fallen to 7 it becomes 7, while a maximum that rises again gives nothing back.
    pawn.Health = std::max(0, std::min(pawn.Health, pawn.EffectiveMaxHp()));
    if (!pawn.IsAlive()) {
        const DamageInstance cause(&pawn, gained, source ? source->Owner : PlayerId::Neutral, source);
        ctx.Schedule([&] { return RuleStep::CheckDeath(pawn, cause, parentCommand); });
    }
    // The deck receives the pawn's whole count, not the difference, so repeated changes cannot add
    // up twice.
    if (pawn.HasPermanentUpgrades()) {
        state.HumanPlayer().Deck.EditUpgrades(pawn.CardIdxInDeck()).Fatigue = pawn.ModifierStacks.Fatigue;
    }
}

// What `SetModifierCommand::RunImmediate` writes. Adding stacks writes them in line: keywords add some on most blows.
[[gnu::always_inline]] inline void WriteStacks(BattleState& state, CommandContext& ctx, Kind mod, int value, Pawn& pawn,
                                               IGameCommand* parentCommand, Pawn* source) {
    // The floor applies to fatigue alone; other kinds reach the checks below with the value they
    // were given.
    if (mod == Kind::Fatigue) {
        value = std::max(0, value);
    }
    const int old = pawn.GetModifierStacks(mod);
    // Writing zero over zero stops here, so the lost-all trigger below fires only when there were
    // stacks to lose.
    if ((value == 0 && old == 0) || IsImmuneTo(pawn, mod) || !ModifierValues::Holds(mod, value)) {
        return;
    }
    pawn.ModifierStacks.Set(mod, value);
    // Even a plain set reaches this trigger, and so does a kind that its opposite cancels
    // completely.
    if (value == 0) {
        state.Scripts().OnLostAllModifier(state, pawn, mod, old, ctx);
    }
    if (mod == Kind::Fatigue) {
        // The difference is negative when fatigue is taken away.
        OnFatigueChanged(state, ctx, pawn, value - old, parentCommand, source);
    }
    ctx.ScheduleImmediately<UpdatePawnStatusDisplayCommand>(pawn);
}

} // namespace

void AddKeywordCommand::Execute(BattleState& state, CommandContext& ctx) {
    // The test for death comes first, so a dead pawn's keyword list is left untouched. The flag
    // keeps `BeginEffects` from showing a keyword that was not added.
    if (_targetPawn.ReportedDead || !TryAdd(_targetPawn.Keywords, _keyword)) {
        _effectCanceled = true;
        return;
    }
    const KeywordData& record = _keyword.Get();
    // The masks gather what all the pawn's keywords do, so they must be extended with each one
    // added.
    for (const KeywordInfluence& influence : record.Influence) {
        _targetPawn.InfluenceMask |= influence.Type;
    }
    if (HasAny(_targetPawn.InfluenceMask, KeywordInfluenceKind::RedirectAttack)) {
        state.PawnsManager.GuardJoined(_targetPawn.Owner);
    }
    _targetPawn.WatchedTriggers |= record.Triggers.Slots.Kinds();
    state.Scripts().AddKeywordKinds(record.Triggers.Slots.Kinds());
    // Called last, so that the scripts meet a pawn whose list and masks already include the
    // keyword.
    state.Scripts().OnKeywordAdded(state, _targetPawn, _keyword, ctx);
}

void AddKeywordCommand::BeginEffects(PresenterManagers& presenters) {
    if (_effectCanceled) {
        return;
    }
    if (!_keyword->AuraPersistent.empty()) {
        presenters.VFX().BeginAura(_keyword->AuraPersistent, _targetPawn);
    }
    if (!_keyword->StatusIcon.empty()) {
        presenters.Stats().ShowAddKeyword(_targetPawn, _keyword);
    }
}

void RemoveKeywordCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (_targetPawn.ReportedDead || !TryRemove(_targetPawn.Keywords, _keyword)) {
        _effectCanceled = true;
        return;
    }
    // The masks are rebuilt from the keywords that remain, since two may share a bit: if one
    // grants A and B and another grants B, removing the first must leave B set.
    _targetPawn.InfluenceMask = KeywordInfluenceKind::None;
    _targetPawn.WatchedTriggers = {};
    for (const KeywordId keyword : _targetPawn.Keywords) {
        _targetPawn.InfluenceMask |= keyword->InfluenceMask;
        _targetPawn.WatchedTriggers |= keyword->Triggers.Slots.Kinds();
    }
    state.Scripts().OnKeywordRemoved(state, _targetPawn, _keyword, ctx);
}

void RemoveKeywordCommand::BeginEffects(PresenterManagers& presenters) {
    if (_effectCanceled) {
        return;
    }
    if (!_keyword->AuraPersistent.empty()) {
        presenters.VFX().EndAura(_keyword->AuraPersistent, _targetPawn);
    }
    if (!_keyword->StatusIcon.empty()) {
        presenters.Stats().ShowRemoveKeyword(_targetPawn, _keyword);
    }
}

void SetModifierCommand::Execute(BattleState& state, CommandContext& ctx) {
    RunImmediate(state, ctx, _mod, _resultStacks, _pawn, *this, nullptr);
}

void SetModifierCommand::BeginEffects(PresenterManagers& presenters) {
    // Every other kind is shown by the refresh of the stat bar that follows.
    if (IPawnPresenter* view = _mod == Kind::Embers ? presenters.Pawns().TryGetPawnPresenter(_pawn) : nullptr) {
        view->UpdateEmberCount(_resultStacks);
    }
}

// Gives the header's `RunImmediate` a way to `WriteStacks`, which is local to this file.
// `RunImmediate` has by then ruled out zero over zero.
void SetModifierCommand::Write(BattleState& state, CommandContext& ctx, Kind mod, int value, Pawn& pawn,
                               IGameCommand* parentCommand, Pawn* source) {
    WriteStacks(state, ctx, mod, value, pawn, parentCommand, source);
}

void AddModifierCommand::Execute(BattleState& state, CommandContext& ctx) {
    // The inherited `BeginEffects` reads `_resultStacks` for the ember count, so the final count
    // has to be stored here.
    _resultStacks = Run(state, ctx, _pawn, _mod, _stacks, _source, this);
}

int AddModifierCommand::Run(BattleState& state, CommandContext& ctx, Pawn& pawn, Kind mod, int stacks, Pawn* source,
                            IGameCommand* parentCommand) {
    const ScriptManager& scripts = state.Scripts();
    // The scripts may alter the amount. The present count is read only afterwards, so stacks
    // changed by the trigger are included.
    const int gained = scripts.OnGainedModifier(state, pawn, mod, stacks, ctx);
    const int old = pawn.GetModifierStacks(mod);
    int result = old + gained;
    if (gained == 0) {
        return result;
    }
    const bool opposed = Modifier::HasOpposite(mod);
    const Kind opposite = opposed ? Modifier::Opposites[static_cast<std::size_t>(mod)] : mod;
    // With 3 of the opposite and none of this kind, a gain of 5 gives a balance of 2: 2 are kept
    // and the opposite drops to 0. With 2 of this kind and 1 of the opposite, a gain of -5 gives
    // -4: none are kept and the opposite rises to 4.
    const int balance = opposed ? result - pawn.GetModifierStacks(opposite) : result;
    if (opposed) result = std::max(balance, 0);
    // What is left over past the kind's own stacks goes to its opposite, as when strength is taken from a pawn that
    // has too little of it.
    const int spilled = opposed ? std::max(-balance, 0) : 0;
    // A count that the pawn cannot hold, of the kind or of its opposite, is refused whole: neither is written and
    // nothing is recorded. A pawn immune to the kind takes none of either, so it has nothing to refuse.
    const int kept = mod == Kind::Fatigue ? std::max(result, 0) : result;
    if (!(ModifierValues::Fits(kept) && ModifierValues::Fits(spilled)) && !IsImmuneTo(pawn, mod) &&
        !(ModifierValues::Holds(mod, kept) && ModifierValues::Holds(opposite, spilled))) {
        return old;
    }
    if (opposed) RunImmediate(state, ctx, opposite, spilled, pawn, parentCommand, source);
    WriteStacks(state, ctx, mod, result, pawn, parentCommand, source);
    if (PredictionData* log = PredictionFor(state, mod)) {
        // Logs the amount gained before cancelling: a gain of 5 against 3 of the opposite is
        // logged as 5, although 2 remain.
        log->ModsAdded.push_back({pawn.Handle, mod, gained});
    }
    return result;
}

void RemoveModifierCommand::Execute(BattleState& state, CommandContext& ctx) {
    const ScriptManager& scripts = state.Scripts();
    const int lost = scripts.OnLostModifier(state, _pawn, _mod, _stacks, ctx);
    const int before = _pawn.GetModifierStacks(_mod);
    // The loss stops at zero, and the log below takes the real difference: losing 5 from a count
    // of 2 is logged as 2.
    _resultStacks = std::max(before - lost, 0);
    RunImmediate(state, ctx, _mod, _resultStacks, _pawn, *this, nullptr);
    if (PredictionData* log = PredictionFor(state, _mod); log && before > 0) {
        log->ModsRemoved.push_back({_pawn.Handle, _mod, before - _resultStacks});
    }
}

CommandPtr HealPawnCommand::Create(Pawn& pawn, int value) {
    return MakeCommand<TransactionCommand>(MakeCommand<HealPawnCommand>(pawn, value));
}

void HealPawnCommand::Execute(BattleState& state, CommandContext& ctx) {
    const ScriptManager& scripts = state.Scripts();
    const int amount = scripts.OnBeforeHealed(state, _pawn, _value, ctx);
    // With a maximum of 10, health 7 and an amount of 5, 3 are healed and the other 2 go to
    // `OnOverhealed`, which is called even when nothing is left over.
    const int healed = std::min(_pawn.EffectiveMaxHp() - _pawn.Health, amount);
    if (healed > 0) {
        scripts.OnHealed(state, _pawn, healed, ctx);
    }
    if (state.PredictionLog) {
        state.PredictionLog->HealedPawns.push_back({_pawn.Handle, healed});
    }
    scripts.OnOverhealed(state, _pawn, amount - healed, ctx);
    ctx.Schedule<RemoveModifierCommand>(_pawn, Kind::Poison, 1);
    // The amount was fixed above, but `ModifyHealthCommand` caps at the maximum again when it
    // runs, in case that has changed meanwhile.
    ctx.Schedule<ModifyHealthCommand>(_pawn, healed);
}

void ModifyHealthCommand::Run(CommandContext& ctx, Pawn& pawn, int value, Pawn* drainSource) {
    // Only the upper end is capped. Health may drop below zero, and no death is checked here, so a
    // caller that deals a loss must see to that itself.
    pawn.Health = std::min(pawn.Health + value, pawn.EffectiveMaxHp());
    // Nearly every change drains nothing and, where nobody shows the run, shows nothing either.
    if ((drainSource && value < 0) || (value != 0 && ctx.Shown())) Follow(ctx, pawn, value, drainSource);
}

void ModifyHealthCommand::Follow(CommandContext& ctx, Pawn& pawn, int value, Pawn* drainSource) {
    if (drainSource && value < 0) {
        // The source heals by the full loss: a change of -4 heals 4, even if the pawn had only 1
        // health left.
        ctx.Schedule(HealPawnCommand::Create(*drainSource, -value));
        ctx.ScheduleImmediately<UpdatePawnStatusDisplayCommand>(*drainSource);
    }
    if (value != 0) {
        ctx.ScheduleImmediately<UpdatePawnStatusDisplayCommand>(pawn);
    }
}

void ModifyStatsCommand::Execute(BattleState& /*state*/, CommandContext& ctx) {
    // Leaves `_status` empty, which tells `BeginEffects` that there is no change to show.
    if (_pawn.HasFlagAny(PawnFlags::CannotChangeStats)) {
        return;
    }
    _pawn.Attack += _atk;
    // Buff and health move together, so a wounded pawn keeps the same distance to its maximum.
    _pawn.TempHpBuff += _hp;
    _pawn.Health += _hp;
    _status = _pawn.Snapshot();
    if (_hp < 0) {
        // The check waits at the end of the queue, so commands already queued take effect before
        // the pawn is judged.
        ctx.ScheduleEndOfQueue<CheckPawnDeathCommand>(_pawn, DamageInstance(), *this);
    }
}

void ModifyStatsCommand::BeginEffects(PresenterManagers& presenters) {
    if (_status) {
        _timer.Start(presenters);
        presenters.Stats().ShowStatChange(_pawn, _atk, _hp, _buffId, *_status);
    }
}

bool ModifyStatsCommand::EffectsCompleted(PresenterManagers& presenters) {
    return _timer.HasPassed(presenters, Config::BuffIndicatorDelay);
}

void AddPermanentStatModCommand::Execute(BattleState& state, CommandContext& ctx) {
    const std::optional<int> deckIdx = AffectedDeckIdx();
    // The change outlasts the battle, so only the displayed state may write it; a simulated one
    // would alter the run for a move never made.
    if (!state.IsDisplayed() || !deckIdx) {
        return;
    }
    CardUpgrades& upgrades = state.HumanPlayer().Deck.EditUpgrades(*deckIdx);
    upgrades.Attack += _atk;
    upgrades.Health += _hp;
    upgrades.Cost += _cost;
    // The record takes health before attack, the reverse of this command's constructor.
    state.PersistentEffects.push_back({*deckIdx, _hp, _atk, _cost});
    if (!_pawn) {
        return;
    }
    _pawn->BaseMaxHp += _hp;
    // Kept upgrades are shared and must not be edited in place. The pawn's are copied, changed and
    // stored anew, and the pawn is pointed at the result.
    CardUpgrades summoned = *_pawn->Upgrades;
    summoned.Cost += _cost;
    _pawn->Upgrades = &state.Cards().KeepUpgrades(summoned);
    _status = _pawn->Snapshot();
    // Losing the last of its maximum health for good must kill the pawn, or it stays on the board with none.
    if (!_pawn->IsAlive()) {
        ctx.ScheduleEndOfQueue<CheckPawnDeathCommand>(*_pawn, DamageInstance(), *this);
    }
}

std::optional<int> AddPermanentStatModCommand::AffectedDeckIdx() const {
    // The hero takes precedence over everything else. A pawn without permanent upgrades then rules
    // the change out, even if a card was given; otherwise the card's index is preferred to the
    // pawn's.
    if (_hero) {
        return DeckPosition::Hero;
    }
    if (_pawn && !_pawn->HasPermanentUpgrades()) {
        return std::nullopt;
    }
    const int idx = _card ? _card->IdxInDeck : _pawn ? _pawn->CardIdxInDeck() : DeckPosition::NoItem;
    // A card made during the battle has no place in the run to keep the change.
    return idx == DeckPosition::Temporary || idx == DeckPosition::NoItem ? std::nullopt : std::optional(idx);
}

void AddPermanentStatModCommand::BeginEffects(PresenterManagers& presenters) {
    // `_status` is set only where a pawn was changed, so `_pawn` can be dereferenced below.
    if (!_status) {
        return;
    }
    // A gain in either stat counts as a buff: +2 attack with -1 health is shown as one. A cheaper
    // cost shows only when neither stat rises, and whatever remains, a higher cost included,
    // appears as a debuff.
    if (_atk > 0 || _hp > 0) {
        presenters.Stats().ShowPermanentBuff(*_pawn, _atk, _hp, _effectId, *_status);
    } else if (_cost < 0) {
        presenters.Stats().ShowPermanentCostReduction(*_pawn, _cost, _effectId, *_status);
    } else {
        presenters.Stats().ShowPermanentDebuff(*_pawn, _atk, _hp, _effectId, *_status);
    }
}

} // namespace veyrun
