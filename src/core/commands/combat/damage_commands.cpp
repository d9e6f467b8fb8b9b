#include "core/commands/combat/damage_commands.h"

#include "core/battle/battle_state.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/movement/phase_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/rule_step_execution.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>
#include <utility>

namespace veyrun {

class KillPawnCommand::RemovePawnFromBattleStateCommand final : public IGameCommand {
public:
    explicit RemovePawnFromBattleStateCommand(PawnHandle pawn) : _handle(pawn) {}

    void Execute(BattleState& state, CommandContext& /*ctx*/) override { state.RemovePawn(_handle); }

private:
    PawnHandle _handle;
};

namespace {

/// Below this share of its health, a hit on a human pawn tells the music that the battle is close.
constexpr float CloseFightHealth = 0.5f;
/// What the AI keeps of a dead pawn's unanswered attack.
constexpr int BackstabPositioningScore = 5;

/// In line in the kill, which every death goes through.
[[gnu::always_inline]] inline void RemoveFromBattle(BattleState& state, Pawn& pawn) {
    const std::uint32_t enemyChanges = state.PawnsManager.UnitChanges(PlayerId::Two);
    state.PawnsManager.RemovePawn(pawn);
    PawnHandleList& side = state.GetPlayer(pawn.Owner).Pawns;
    const auto listed = std::ranges::find(side, pawn.Handle);
    const bool wasOnItsSide = listed != side.end();
    if (wasOnItsSide) side.erase(listed);
    if (pawn.Owner == PlayerId::Two) state.GameStateManager.EnemyPawnUnlisted(pawn, wasOnItsSide, enemyChanges);
    state.CommandQueue.PushLast([&] { return RuleStep::Remove(pawn.Handle); });
}

void ReturnCard(BattleDeck& deck, const Pawn& pawn) {
    if (pawn.BaseMaxHp <= 0) {
        deck.ForceExhaustCard(*pawn.CorrespondingCard);
    } else {
        deck.DiscardCard(*pawn.CorrespondingCard);
    }
}

/// Moves the hit at `from` to `kept`, where hits before it were dropped; most hits stay where they are.
void KeepAt(DamageInstance* hits, std::size_t kept, std::size_t from) {
    if (kept != from) hits[kept] = hits[from];
}

/// Most hits come through every stage, so the batch is cut only where one did not.
void DropFrom(DamageBatch& batch, std::size_t kept) {
    if (kept < batch.size()) batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(kept), batch.end());
}

/// Out of line, as few battles ever entomb a pawn: a death passes over it where none is entombed.
[[gnu::noinline]] void FreeEntombedPawn(BattleState& state, CommandContext& ctx, const Pawn& replacement) {
    auto& entombedPawns = state.PawnsManager.EntombedPawns;
    const auto entry = std::ranges::find(entombedPawns, replacement.Handle, &EntombedUnit::Replacement);
    if (entry == entombedPawns.end()) {
        return;
    }
    if (Pawn* freed = entry->Entombed.Get(state)) {
        freed->SetFlag(PawnFlags::WasJustEntombed);
        freed->IsEntombed = false;
        freed->Place(replacement.Coordinates);
        ctx.Schedule<PhaseInCommand>(freed, replacement.Coordinates, /*force=*/true, /*findNearest=*/false,
                                     std::nullopt, /*useOptimalDirection=*/false);
    }
    entombedPawns.erase(entry);
    state.PawnsManager.UnitsChanged();
}

[[gnu::noinline]] void RemoveAttachedTo(BattleState& state, const Pawn& pawn, std::vector<Pawn*>* attachments) {
    for (Pawn* other : state.PawnsManager.Pawns()) {
        if (other->Parent == pawn.Handle) {
            other->ReportedDead = true;
            RemoveFromBattle(state, *other);
            if (attachments) attachments->push_back(other);
        }
    }
}

/// The pawns attached to a dead one die with it. Few battles ever attach a pawn, and where none has been the pawns are
/// not looked through.
void RemoveAttachments(BattleState& state, const Pawn& pawn, std::vector<Pawn*>* attachments) {
    const PawnsManager& pawns = state.PawnsManager;
    assert((pawns.MayHaveAttachments() ||
            std::ranges::none_of(pawns.PawnHandles,
                                 [&](PawnHandle other) { return other.Get(state)->Parent.has_value(); })) &&
           "a pawn was attached without the pawns manager being told");
    if (pawns.MayHaveAttachments()) RemoveAttachedTo(state, pawn, attachments);
}

void FireDeathTriggers(BattleState& state, CommandContext& ctx, Pawn& pawn, const DamageInstance& damage) {
    Pawn* killer = damage.Attacker;
    const bool isAttack = killer && damage.HasFlag(DamageFlags::Attack);
    if (killer) {
        state.Scripts().OnKill(state, *killer, pawn, isAttack, ctx);
    }
    state.Scripts().OnDeath(state, pawn, killer, isAttack, ctx);
    state.EventBus.TriggerEvent(OnPawnKilled{pawn, damage});
}

using TriggerKind = ScriptTrigger::Kind;

/// The kinds of event that each stage of a hit announces to its attacker or its target.
constexpr TriggerKinds BeforeKinds = TriggerKinds::Of({TriggerKind::BeforeDamageDone, TriggerKind::BeforeDamageTaken});
constexpr TriggerKinds PlainKinds = TriggerKinds::Of({TriggerKind::DamageDone, TriggerKind::DamageTaken});
constexpr TriggerKinds AfterKinds = TriggerKinds::Of(
    {TriggerKind::AfterDamageDone, TriggerKind::AfterDamageTaken, TriggerKind::Outsmart, TriggerKind::NotOutsmart});

/// For each stage of a batch that fires hooks, whether a script of the battle may hear them: a global script of one of
/// the stage's kinds (where nobody shows the state, one that does more than show something), or a keyword ever given
/// in the battle that waits for one. Most battles have neither for most
/// stages, and then the stage asks no hook, each of which would hand the hit back as it was. Scripts change keywords
/// and rules only through commands, which run after the hits, so the answers hold until they are through.
struct HeardStages {
    HeardStages(const BattleState& state, [[maybe_unused]] std::span<const DamageInstance> hits)
        : Before(Heard(state, BeforeKinds)), Plain(Heard(state, PlainKinds)), After(Heard(state, AfterKinds)) {
        assert(std::ranges::all_of(hits,
                                   [&](const DamageInstance& hit) {
                                       return (Before || !Watched(hit, BeforeKinds)) &&
                                              (Plain || !Watched(hit, PlainKinds)) &&
                                              (After || !Watched(hit, AfterKinds));
                                   }) &&
               "a pawn waits for a hit that no keyword of the battle was given for");
    }

    bool Before;
    bool Plain;
    bool After;

private:
    static bool Heard(const BattleState& state, const TriggerKinds& kinds) {
        const ScriptManager& scripts = state.GameStateManager.ScriptManager;
        return scripts.GlobalsWaitFor(kinds, state.Unseen) || scripts.KeywordsMayWaitForAny(kinds);
    }
    static bool Watched(const DamageInstance& hit, const TriggerKinds& kinds) {
        return hit.Pawn->WatchedTriggers.Meets(kinds) || (hit.Attacker && hit.Attacker->WatchedTriggers.Meets(kinds));
    }
};

// The four stages that the damage commands take every hit through, in this order. Every hit of the enemy's search
// goes through all four, so they are made in line.

/// Lets the "before" triggers change the amount. False when the target is dead and the hit is dropped.
[[nodiscard, gnu::always_inline]] inline bool ApplyBeforeDamage(BattleState& state, CommandContext& ctx,
                                                                DamageInstance& damage, const HeardStages& heard) {
    if (!damage.Pawn->IsAlive()) return false;
    if (!heard.Before) return true;
    const ScriptManager& scripts = state.Scripts();
    if (damage.Attacker) damage.Value = scripts.OnBeforeDamageDone(state, damage, ctx);
    damage.Value = scripts.OnBeforeDamageTaken(state, damage, ctx);
    return true;
}

/// Spends the target's shield and exposure, settles who was outsmarted and lets the plain triggers change the amount.
/// `previousDamage` is the last hit of the same batch to have come through this stage, if any. False when nothing is
/// left of the hit and it is dropped.
[[nodiscard, gnu::always_inline]] inline bool EvaluateDamage(BattleState& state, CommandContext& ctx,
                                                             DamageInstance& damage, DamageInstance* previousDamage,
                                                             IGameCommand& parentCommand, const HeardStages& heard) {
    Pawn& target = *damage.Pawn;
    damage.Value = std::max(0, damage.Value + target.ModifierStacks.DamageTakenMod());
    // Most targets have neither, and then there is nothing to spend.
    if (target.ModifierStacks.Shield != 0 || target.ModifierStacks.Exposed != 0)
        for (const Modifier::Kind spent : {Modifier::Kind::Shield, Modifier::Kind::Exposed})
            SetModifierCommand::RunImmediate(state, ctx, spent, 0, target, parentCommand, nullptr);

    // In an exchange of blows, whoever alone draws blood has outsmarted the other.
    const bool counterattack = damage.HasFlag(DamageFlags::Counterattack);
    if (damage.Value <= 0) {
        if (counterattack && previousDamage) previousDamage->SetFlag(DamageFlags::TriggerOutsmart);
        return false;
    }
    if (counterattack && (!previousDamage || previousDamage->Value <= 0)) damage.SetFlag(DamageFlags::TriggerOutsmart);
    if (!heard.Plain) return true;

    const ScriptManager& scripts = state.Scripts();
    if (damage.Attacker) damage.Value = scripts.OnDamageDone(state, damage, ctx);
    damage.Value = scripts.OnDamageTaken(state, damage, ctx);
    return true;
}

/// Schedules the loss of health and records it for predictions and objectives.
[[gnu::always_inline]] inline void ProcessDamage(BattleState& state, CommandContext& ctx,
                                                 const DamageInstance& damage) {
    using Kind = CounterDefinition::CounterKind;
    Pawn& target = *damage.Pawn;
    ctx.ScheduleImmediately([&] {
        return RuleStep::ChangeHealth(target, -damage.Value,
                                      damage.HasFlag(DamageFlags::Drain) ? damage.Attacker : nullptr);
    });
    if (state.PredictionLog) state.PredictionLog->DamagedPawns.push_back({target.Handle, damage.Value});

    GameStateManager& game = state.GameStateManager;
    for (const int idx : game.ObjectiveSet->DamageCounters) {
        const CounterDefinition& counter = game.ObjectiveSet->CounterDefs[idx];
        if (counter.TargetPlayer != target.Owner) continue;
        if (counter.Kind == Kind::DamageTakenAny || game.CounterWatches(idx, target.Data))
            game.AddToCounter(idx, damage.Value);
    }
}

/// Fires what follows the hit and schedules the death check, whose visuals wait for `waitWithKillOn` or, without one,
/// for `parentCommand`.
[[gnu::always_inline]] inline void AfterDamageDone(BattleState& state, CommandContext& ctx,
                                                   const DamageInstance& damage, IGameCommand* waitWithKillOn,
                                                   IGameCommand& parentCommand, const HeardStages& heard) {
    Pawn& target = *damage.Pawn;
    Pawn* attacker = damage.Attacker;
    const ScriptManager& scripts = state.Scripts();
    if (heard.After) {
        if (attacker) scripts.OnAfterDamageDone(state, damage, ctx);
        scripts.OnAfterDamageTaken(state, damage, ctx);
    }

    if (damage.HasFlag(DamageFlags::ApplyFatigue))
        ctx.ScheduleImmediately<AddModifierCommand>(target, Modifier::Kind::Fatigue, 1, attacker);
    // Both triggers run the attacker's own keyword scripts, so a hit without an attacker has none to fire.
    if (heard.After && attacker) {
        if (damage.HasFlag(DamageFlags::TriggerOutsmart)) {
            scripts.OnOutsmart(state, *attacker, target, damage.Value, ctx);
        } else if (damage.HasFlag(DamageFlags::Attack)) {
            scripts.OnNotOutsmart(state, *attacker, target, damage.Value, ctx);
        }
    }
    if (damage.HasFlag(DamageFlags::ApplySpellEffect))
        ctx.Schedule<CastSpellCommand>(damage.SpellEffect, damage.Source,
                                       attacker ? attacker->Coordinates : HexCoords{}, target.Coordinates, 0);

    // Right behind a check of the same pawn, as the attack's own check of its defender stands, nothing runs between the
    // two but what that check sets off, so a second check would find what the first found; only a spell cast on a kill
    // tells the hits apart.
    if (CheckPawnDeathCommand::CastsOnKill(damage) || !ctx.EndsWithCheckOf(target))
        ctx.Schedule(
            [&] { return RuleStep::CheckDeath(target, damage, waitWithKillOn ? *waitWithKillOn : parentCommand); });
}

/// Out of line, as few hits cast a spell on a kill.
[[gnu::noinline]] void CastOnKill(CommandContext& ctx, const Pawn& pawn, const DamageInstance& damage) {
    if (damage.HasFlag(DamageFlags::ApplySpellEffectOnKill)) {
        ctx.ScheduleSimultanousWithCurrent(damage.GetSpellCommand(-pawn.Health));
    } else if (damage.HasFlag(DamageFlags::ApplySpellEffectOnOverkill) && pawn.Health < 0) {
        ctx.Schedule(damage.GetSpellCommand(-pawn.Health));
    }
}

/// Out of line, as only a prediction records the deaths.
[[gnu::noinline]] void RecordDeath(PredictionData& log, const Pawn& pawn, DeathReason reason) {
    (reason == DeathReason::Fatigue ? log.DeathsToFatigue : log.DeathsToDamage).push_back(pawn.Handle);
}

} // namespace

void ApplyDamageCommand::Execute(BattleState& state, CommandContext& ctx) {
    const HeardStages heard(state, {&_damage, 1});
    if (!ApplyBeforeDamage(state, ctx, _damage, heard) || !EvaluateDamage(state, ctx, _damage, nullptr, *this, heard)) {
        return;
    }
    _effectCanceled = false;
    ProcessDamage(state, ctx, _damage);
    AfterDamageDone(state, ctx, _damage, _waitWithKillOn, *this, heard);
}

void ApplyDamageCommand::BeginEffects(PresenterManagers& presenters) {
    if (_effectCanceled) {
        return;
    }
    const Pawn& target = *_damage.Pawn;
    presenters.Sound().OnCombatStart();
    if (target.Owner == PlayerId::One && target.GetHealthPercentage() < CloseFightHealth) {
        presenters.Sound().OnCloseToVictoryOrDefeat();
    }
    presenters.PlaySound(target.Data->OnHitSfx);
    _timer.Start(presenters);
}

bool ApplyDamageCommand::EffectsCompleted(PresenterManagers& presenters) {
    return _timer.HasPassed(presenters, Config::BuffIndicatorDelay);
}

void ApplyDamageBatchCommand::Execute(BattleState& state, CommandContext& ctx) {
    // Nothing adds to a batch once it executes, so its hits are walked where they lie and cut once at the end.
    DamageInstance* const hits = _damageBatch.data();
    std::size_t count = _damageBatch.size();
    const HeardStages heard(state, {hits, count});
    std::size_t kept = 0;
    if (heard.Before) {
        for (std::size_t idx = 0; idx < count; ++idx) {
            if (ApplyBeforeDamage(state, ctx, hits[idx], heard)) {
                KeepAt(hits, kept++, idx);
            }
        }
        count = std::exchange(kept, 0);
    }

    // A counter-attack that deals nothing marks the hit before it, which has already moved to the front. Where no
    // script hears the first stage, it only drops the hits on the dead, and it is taken in the same pass: the second
    // stage executes nothing, so no pawn dies or lives again between the two.
    for (std::size_t idx = 0; idx < count; ++idx) {
        if (!heard.Before && !hits[idx].Pawn->IsAlive()) continue;
        DamageInstance* previous = kept > 0 ? &hits[kept - 1] : nullptr;
        if (EvaluateDamage(state, ctx, hits[idx], previous, *this, heard)) {
            KeepAt(hits, kept++, idx);
        }
    }
    DropFrom(_damageBatch, kept);

    for (std::size_t idx = 0; idx < kept; ++idx) {
        ProcessDamage(state, ctx, hits[idx]);
    }
    for (std::size_t idx = 0; idx < kept; ++idx) {
        AfterDamageDone(state, ctx, hits[idx], _waitWithKillOn, *this, heard);
    }
    // Nothing adds to the batch any more: hits that fit in its own room leave it owning nothing else.
    OwnOnlyBytes(_damageBatch.capacity() == DamageBatch::static_capacity);
}

void ApplyDamageBatchCommand::BeginEffects(PresenterManagers& presenters) {
    if (_damageBatch.empty()) {
        return;
    }
    presenters.Sound().OnCombatStart();
    for (const DamageInstance& hit : _damageBatch) {
        presenters.PlaySound(hit.Pawn->Data->OnHitSfx);
    }
    _timer.Start(presenters);
}

bool ApplyDamageBatchCommand::EffectsCompleted(PresenterManagers& presenters) {
    return _timer.HasPassed(presenters, Config::BuffIndicatorDelay);
}

CommandPtr KillPawnCommand::MakeRemoval(PawnHandle pawn) {
    return MakeCommand<RemovePawnFromBattleStateCommand>(pawn);
}

void CheckPawnDeathCommand::ScheduleKill(CommandContext& ctx, Pawn& pawn, const DamageInstance& damage,
                                         IGameCommand* waitWithKillOn) {
    if (CastsOnKill(damage)) CastOnKill(ctx, pawn, damage);
    if (pawn.ReportedDead) return;
    const DeathReason reason = pawn.Health <= 0 ? DeathReason::Damage : DeathReason::Fatigue;
    ctx.ScheduleSimultanousAfterVisualsLast([&] { return RuleStep::Kill(pawn, damage, reason); }, waitWithKillOn);
}

bool KillPawnCommand::Run(BattleState& state, CommandContext& ctx, Pawn& pawn, const DamageInstance& damage,
                          DeathReason reason, std::vector<Pawn*>* attachments) {
    if (pawn.ReportedDead) {
        return false;
    }
    Player& owner = state.GetPlayer(pawn.Owner);
    RemoveAttachments(state, pawn, attachments);
    pawn.ReportedDead = true;
    if (pawn.Owner == PlayerId::One && pawn.CorrespondingCard) {
        ReturnCard(owner.Deck, pawn);
    }
    // Most levels count no deaths, and only the player's hero counts without a counter of the level's.
    if ((pawn.IsHero && pawn.Owner == PlayerId::One) || !state.GameStateManager.ObjectiveSet->DeathCounters.empty())
        IncrementDeathCounter(state, *pawn.Data, pawn.Owner, pawn.IsHero);
    FireDeathTriggers(state, ctx, pawn, damage);

    owner.PositioningScoreSink +=
        static_cast<float>(pawn.HasAttackedFor + (pawn.HasBackstabed ? BackstabPositioningScore : 0));
    if (pawn.IsHero) {
        owner.HeroHandle = PawnHandle::Null();
    }
    if (!state.PawnsManager.EntombedPawns.empty()) FreeEntombedPawn(state, ctx, pawn);
    RemoveFromBattle(state, pawn);
    if (PredictionData* log = state.PredictionLog.get()) RecordDeath(*log, pawn, reason);
    return true;
}

void KillPawnCommand::IncrementDeathCounter(BattleState& state, const PawnCardData& pawnData, PlayerId owner,
                                            bool isHero) {
    GameStateManager& manager = state.GameStateManager;
    if (owner == PlayerId::One && isHero) {
        manager.IncrementCounter(CounterDefinition::PlayerHeroDeaths);
    }
    using Kind = CounterDefinition::CounterKind;
    const ObjectiveSet& objectives = *manager.ObjectiveSet;
    for (const int idx : objectives.DeathCounters) {
        const CounterDefinition& counter = objectives.CounterDefs[idx];
        if (counter.TargetPlayer != owner) {
            continue;
        }
        if (counter.Kind == Kind::AnyUnitDeath ||
            (counter.Kind == Kind::SpecificUnitDeath && manager.CounterWatches(idx, &pawnData))) {
            manager.IncrementCounter(idx);
        }
    }
}

void KillPawnCommand::BeginEffects(PresenterManagers& presenters) {
    if (_canceled) {
        return;
    }
    if (presenters.Pawns().TryGetPawnPresenter(_pawn)) {
        presenters.PlaySound("Play_vfx_deathpuff");
        presenters.PlaySound("Play_Pawn_destroy");
        presenters.PlaySound(_pawn.Data->OnDeathSfx);
    }
    // A pawn that dies while away from the board has no hex for its death to be shown on.
    if (_pawn.IsOnBoard() && !_pawn.HasFlagAny(PawnFlags::BossPart | PawnFlags::StaticObject)) {
        const Direction direction = _damage.OriginField
                                        ? GetEDirectionBetweenCoordinates(_pawn.Coordinates, *_damage.OriginField)
                                        : Direction::None;
        presenters.VFX().SpawnPawnDeathPrefab(_pawn.Coordinates, direction,
                                              presenters.State().GetPlayer(_pawn.Owner).Faction);
    }
    presenters.Pawns().RemovePawnPresenter(_pawn);
    for (const Pawn* attachment : _attachments) {
        presenters.Pawns().RemovePawnPresenter(*attachment);
    }
    presenters.Board().UpdateSpawners();
}

void KillPawnAtCoordsCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(_coords)) {
        _damage.Pawn = pawn;
        _cmd.emplace(*pawn, _damage, _reason).Execute(state, ctx);
    }
}

void KillPawnAtCoordsCommand::BeginEffects(PresenterManagers& presenters) {
    if (_cmd) {
        _cmd->BeginEffects(presenters);
    }
}

} // namespace veyrun
