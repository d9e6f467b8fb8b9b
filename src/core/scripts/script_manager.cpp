#include "core/scripts/script_manager.h"

#include "core/battle/cards/card.h"
#include "core/battle/pawns/damage.h"
#include "core/data/rule_data.h"
#include "core/scripts/script_context.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/triggers/global_scripts.h"
#include "core/scripts/triggers/trigger_event.h"

#include <algorithm>
#include <iterator>

namespace veyrun {
namespace {

using Kind = ScriptTrigger::Kind;

TargetMask MaskOf(PlayerId side) {
    return TriggerEvent::ToTargetMask(side);
}

// Each of these sets what its kind of event tells the scripts, and hands the same event back for firing: an event is
// made for every hook, so it is filled in place rather than moved from one helper to the next.

TriggerEvent&& Between(TriggerEvent&& event, HexCoords source, HexCoords target) {
    event.Context.Values.Source = source;
    event.Context.Values.Target = target;
    return std::move(event);
}

TriggerEvent&& At(TriggerEvent&& event, HexCoords target) {
    event.Context.Values.Target = target;
    return std::move(event);
}

/// Unlike other events of a pawn, these give global scripts no `self`.
TriggerEvent&& WithAmount(TriggerEvent&& event, int value) {
    event.Context.Values.Self = {};
    event.Context.Value = value;
    return std::move(event);
}

TriggerEvent&& WithDamage(TriggerEvent&& event, const DamageInstance& damage) {
    event.Context.Value = damage.Value;
    if (damage.HasFlag(DamageFlags::Attack)) event.Context.Flags |= ScriptContextFlags::IsAttack;
    const HexCoords source = damage.Attacker ? damage.Attacker->Coordinates : damage.OriginField.value_or(OffBoard);
    return Between(std::move(event), source, damage.Pawn->Coordinates);
}

/// The event of a hero's skill or spell: it comes from the hero and is the hero's.
TriggerEvent&& FromHero(TriggerEvent&& event, HexCoords hero, HexCoords target) {
    event.Context.Values.Self = hero;
    return Between(std::move(event), hero, target);
}

TriggerEvent&& WithSpell(TriggerEvent&& event, const CardPtr& card, const Pawn* hero, HexCoords target) {
    event.Context.Card = card;
    return FromHero(std::move(event), hero ? hero->Coordinates : HexCoords{}, target);
}

void FireForSide(TriggerEvent& event, Kind kind, const Player& player) {
    event.RunGlobals(kind);
    for (const PawnHandle pawn : player.Pawns)
        event.RunKeywords(kind, *pawn);
}

/// Heroes arrive unseen by rules and enhancements.
void FireArrival(TriggerEvent&& event, Kind kind, const Pawn& pawn) {
    if (!pawn.IsHero) event.RunGlobals(kind);
    event.RunKeywords(kind, pawn);
}

/// Tells every other pawn what a pawn of player `One` (an ally) or `Two` (an enemy) did.
void NotifyOthers(TriggerEvent& event, const Pawn& pawn, Kind byAlly, Kind byEnemy) {
    if (pawn.Owner != PlayerId::Neutral) event.RunKeywordsOfAll(pawn.Owner == PlayerId::One ? byAlly : byEnemy, &pawn);
}

void FireOutsmart(TriggerEvent&& event, Kind kind, const Pawn& attacker, const Pawn& defender, int damage) {
    event.Context.Value = damage;
    Between(std::move(event), attacker.Coordinates, defender.Coordinates).RunKeywords(kind, attacker);
}

int FireStacks(TriggerEvent&& event, Kind kind, const Pawn& pawn, Modifier::Kind modifier, int value) {
    const ScriptTrigger watched{.Type = kind, .Mod = modifier};
    event.Context.Value = value;
    event.Context.Values.ThisPlayer = pawn.Owner;
    if (kind != Kind::LostAllStacks) event.RunGlobals(watched);
    for (const KeywordId keyword : pawn.Keywords)
        event.RunOwn(keyword->Triggers, watched);
    return event.Context.Value;
}

void FireKeywordChange(TriggerEvent&& event, KeywordId keyword, Kind global, Kind own) {
    event.RunGlobals({.Type = global, .NewStyleKeyword = keyword});
    event.RunOwn(keyword->Triggers, {.Type = own});
}

void FireEmbers(TriggerEvent&& event, const Pawn& pawn, Kind forAll, Kind own) {
    event.RunGlobals(forAll);
    event.RunKeywords(own, pawn);
    event.RunKeywordsOfAll(forAll);
}

/// `shape` has lost the hex; a pawn standing there leaves its ground.
void FireShapeLost(const GlobalScripts* globals, BattleState& state, HexCoords coords, PlayerId shape, Kind kind,
                   CommandContext& cmd) {
    At({globals, state, MaskOf(shape), cmd}, coords).RunGlobals(kind);
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(coords)) {
        TriggerEvent event(globals, state, *pawn, cmd);
        event.RunKeywords(kind, *pawn);
        // This kind only ever follows `HexShapeRemoved`, which has seen to the leaving.
        if (kind != Kind::PlayerHexCleared) event.LeaveShapedHex(shape, *pawn);
    }
}

/// A totem runs its scripts once for every hex it covers.
void RunEndTurnHexScripts(TriggerEvent& event, PlayerId side) {
    const auto own =
        static_cast<SpecialHexTrigger>(static_cast<int>(SpecialHexTrigger::EndTurnPlayer) + static_cast<int>(side));
    const auto run = [&](SpecialHexId id, HexCoords origin, HexCoords hex) {
        event.Context.Values.Source = event.Context.Values.Self = origin;
        event.Context.Values.Target = hex;
        event.RunSpecialHex(id, {SpecialHexTrigger::EndTurn, own});
    };
    const BoardManager& board = event.Context.State.BoardManager;
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        const HexCoords hex = Board::IdxToCoords(cell);
        if (const auto field = board.TryGetSpecialHex(cell); field && board.SpecialHex[cell]) run(*field, hex, hex);
        if (const auto totem = board.TryGetTotem(hex)) run(totem->Id, totem->Coords, hex);
    }
}

} // namespace

void ScriptManager::AddGlobalScriptTriggers(const ScriptTriggers& triggers, ScriptSource source, CardTable& table) {
    GlobalScripts changed = _globals ? *_globals : GlobalScripts{};
    changed.Add(triggers, source);
    _globals = table.KeepObject(std::make_shared<const GlobalScripts>(std::move(changed)));
}

void ScriptManager::AddGlobalScriptTriggers(EnviroRuleId rule, CardTable& table) {
    AddGlobalScriptTriggers(rule->Triggers, rule, table);
}

void ScriptManager::AddGlobalScriptTriggers(EnhancementId enhancement, CardTable& table) {
    AddGlobalScriptTriggers(enhancement->Triggers, enhancement, table);
}

void ScriptManager::RemoveGlobalScriptTriggers(ScriptSource source, CardTable& table) {
    if (!_globals) return;
    GlobalScripts changed = *_globals;
    changed.Remove(source);
    _globals = table.KeepObject(std::make_shared<const GlobalScripts>(std::move(changed)));
}

void ScriptManager::OnGameStart(BattleState& state, CommandContext& cmd) const {
    TriggerEvent(_globals, state, TargetMask::Any, cmd).RunGlobals(Kind::GameStart);
}

void ScriptManager::OnStartTurn(BattleState& state, CommandContext& cmd) const {
    TriggerEvent event(_globals, state, MaskOf(state.CurrentPlayerId()), cmd);
    FireForSide(event, Kind::StartTurn, state.CurrentPlayer());
}

void ScriptManager::OnEndTurn(BattleState& state, const Player& player, CommandContext& cmd) const {
    TriggerEvent event(_globals, state, MaskOf(player.PlayerId), cmd);
    FireForSide(event, Kind::EndTurn, player);
    RunEndTurnHexScripts(event, player.PlayerId);
}

void ScriptManager::OnEnviroRuleAdded(BattleState& state, EnviroRuleId rule, CommandContext& cmd) const {
    TriggerEvent(_globals, state, MaskOf(state.CurrentPlayerId()), cmd).RunOwn(rule->Triggers, {.Type = Kind::Added});
}

int ScriptManager::OnAttack(BattleState& state, const DamageInstance& damage, bool isOrder, CommandContext& cmd) const {
    const Pawn& attacker = *damage.Attacker;
    const Pawn& defender = *damage.Pawn;
    TriggerEvent event = WithDamage({_globals, state, attacker, cmd}, damage);
    const auto fireAs = [&](Kind kind, const Pawn& pawn) {
        event.Context.Values.Self = pawn.Coordinates;
        event.Fire(kind, pawn);
    };

    fireAs(Kind::BeforeAttack, attacker);
    fireAs(Kind::BeforeAttacked, defender);
    if (event.Context.Prevent) return 0;

    event.Context.Values.Self = attacker.Coordinates;
    if (isOrder) fireAs(Kind::AttackOrder, attacker);
    if (event.Context.Value > 0) {
        fireAs(Kind::Attack, attacker);
        fireAs(Kind::Attacked, defender);
    }
    // After a blow that lands, global scripts still find `self` on the defender here.
    if (Distance(attacker.Coordinates, defender.Coordinates) > 1) event.Fire(Kind::Shoot, attacker);
    event.RunKeywords(Kind::AnyAction, attacker);
    return event.Context.Value;
}

int ScriptManager::OnBeforeDamageDone(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
    return WithDamage({_globals, state, *damage.Attacker, cmd}, damage).Fire(Kind::BeforeDamageDone, *damage.Attacker);
}

int ScriptManager::OnDamageDone(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
    return WithDamage({_globals, state, *damage.Attacker, cmd}, damage).Fire(Kind::DamageDone, *damage.Attacker);
}

int ScriptManager::OnAfterDamageDone(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
    return WithDamage({_globals, state, *damage.Attacker, cmd}, damage).Fire(Kind::AfterDamageDone, *damage.Attacker);
}

int ScriptManager::OnBeforeDamageTaken(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
    return WithDamage({_globals, state, *damage.Pawn, cmd}, damage).Fire(Kind::BeforeDamageTaken, *damage.Pawn);
}

int ScriptManager::OnDamageTaken(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
    return WithDamage({_globals, state, *damage.Pawn, cmd}, damage).Fire(Kind::DamageTaken, *damage.Pawn);
}

int ScriptManager::OnAfterDamageTaken(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
    return WithDamage({_globals, state, *damage.Pawn, cmd}, damage).Fire(Kind::AfterDamageTaken, *damage.Pawn);
}

void ScriptManager::OnOutsmart(BattleState& state, const Pawn& attacker, const Pawn& defender, int damage,
                               CommandContext& cmd) const {
    FireOutsmart({_globals, state, attacker, cmd}, Kind::Outsmart, attacker, defender, damage);
}

void ScriptManager::OnNotOutsmart(BattleState& state, const Pawn& attacker, const Pawn& defender, int damage,
                                  CommandContext& cmd) const {
    FireOutsmart({_globals, state, attacker, cmd}, Kind::NotOutsmart, attacker, defender, damage);
}

void ScriptManager::OnKill(BattleState& state, const Pawn& killer, const Pawn& target, bool isAttack,
                           CommandContext& cmd) const {
    TriggerEvent event = Between({_globals, state, killer, cmd}, killer.Coordinates, target.Coordinates);
    if (isAttack) event.Context.Flags |= ScriptContextFlags::IsAttack;
    event.Fire(Kind::Kill, killer);
}

void ScriptManager::OnDeath(BattleState& state, const Pawn& pawn, const Pawn* source, bool isAttack,
                            CommandContext& cmd) const {
    TriggerEvent event(_globals, state, pawn, cmd);
    if (isAttack) event.Context.Flags |= ScriptContextFlags::IsAttack;
    if (source) event.Context.Values.Source = source->Coordinates;
    event.Fire(Kind::Death, pawn);
    if (pawn.IsOnBoard())
        event.RunHexScripts(pawn.Coordinates, {SpecialHexTrigger::Leave, SpecialHexTrigger::Death}, pawn.Owner);
}

void ScriptManager::OnPawnCreated(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    FireArrival({_globals, state, pawn, cmd}, Kind::UnitCreated, pawn);
}

void ScriptManager::OnPawnSummoned(BattleState& state, Pawn& pawn, CommandContext& cmd) const {
    TriggerEvent event(_globals, state, pawn, cmd);
    event.EnterShapedHex(state.BoardManager.GetShape(pawn.Coordinates), pawn);
    if (!pawn.IsHero) {
        event.RunGlobals(Kind::Summoned);
        NotifyOthers(event, pawn, Kind::AllySummoned, Kind::EnemySummoned);
    }
    event.RunKeywords(Kind::Summoned, pawn);
    event.RunHexScripts(pawn.Coordinates, {SpecialHexTrigger::Summon, SpecialHexTrigger::Enter}, pawn.Owner);
}

void ScriptManager::OnLatePawnSummoned(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    FireArrival({_globals, state, pawn, cmd}, Kind::AfterSummoned, pawn);
}

int ScriptManager::OnBeforeHealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const {
    return WithAmount({_globals, state, pawn, cmd}, value).Fire(Kind::BeforeHeal, pawn);
}

void ScriptManager::OnHealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const {
    WithAmount({_globals, state, pawn, cmd}, value).Fire(Kind::Healed, pawn);
}

void ScriptManager::OnOverhealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const {
    WithAmount({_globals, state, pawn, cmd}, value).Fire(Kind::Overheal, pawn);
}

void ScriptManager::OnEmpower(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    Between({_globals, state, pawn, cmd}, pawn.Coordinates, pawn.Coordinates).Fire(Kind::Empower, pawn);
}

void ScriptManager::OnSing(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    TriggerEvent(_globals, state, pawn, cmd).Fire(Kind::OnSing, pawn);
}

int ScriptManager::OnGainedModifier(BattleState& state, const Pawn& pawn, Modifier::Kind kind, int value,
                                    CommandContext& cmd) const {
    return FireStacks({_globals, state, pawn, cmd}, Kind::GainedStacks, pawn, kind, value);
}

int ScriptManager::OnLostModifier(BattleState& state, const Pawn& pawn, Modifier::Kind kind, int value,
                                  CommandContext& cmd) const {
    return FireStacks({_globals, state, pawn, cmd}, Kind::LostStacks, pawn, kind, value);
}

void ScriptManager::OnLostAllModifier(BattleState& state, const Pawn& pawn, Modifier::Kind kind, int oldValue,
                                      CommandContext& cmd) const {
    FireStacks({_globals, state, pawn, cmd}, Kind::LostAllStacks, pawn, kind, oldValue);
}

void ScriptManager::OnKeywordAdded(BattleState& state, const Pawn& pawn, KeywordId keyword, CommandContext& cmd) const {
    FireKeywordChange({_globals, state, pawn, cmd}, keyword, Kind::NewStyleKeywordAdded, Kind::Added);
}

void ScriptManager::OnKeywordRemoved(BattleState& state, const Pawn& pawn, KeywordId keyword,
                                     CommandContext& cmd) const {
    FireKeywordChange({_globals, state, pawn, cmd}, keyword, Kind::NewStyleKeywordRemoved, Kind::Removed);
}

void ScriptManager::OnAnyMove(BattleState& state, Pawn& pawn, CommandContext& cmd, HexCoords from, HexCoords to) const {
    TriggerEvent event = Between({_globals, state, pawn, cmd}, from, to);
    event.Fire(Kind::AnyMove, pawn);
    event.RunKeywords(Kind::AnyAction, pawn);
    NotifyOthers(event, pawn, Kind::AllyMove, Kind::EnemyMove);

    event.RunHexScripts(from, {SpecialHexTrigger::Leave}, pawn.Owner);
    const PlayerId left = state.BoardManager.GetShape(from);
    const PlayerId entered = state.BoardManager.GetShape(to);
    if (left != entered) {
        event.LeaveShapedHex(left, pawn);
        event.EnterShapedHex(entered, pawn);
    }
    event.RunHexScripts(to, {SpecialHexTrigger::Enter}, pawn.Owner);
}

void ScriptManager::OnBeforeCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                                          HexCoords to) const {
    Between({_globals, state, pawn, cmd}, from, to).Fire(Kind::BeforeCommandedMove, pawn);
}

void ScriptManager::OnCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                                    HexCoords to) const {
    Between({_globals, state, pawn, cmd}, from, to).Fire(Kind::CommandedMove, pawn);
}

void ScriptManager::OnForcedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                                 HexCoords to) const {
    Between({_globals, state, pawn, cmd}, from, to).Fire(Kind::ForcedMove, pawn);
}

void ScriptManager::OnPush(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                           HexCoords to) const {
    Between({_globals, state, pawn, cmd}, from, to).Fire(Kind::Pushed, pawn);
}

void ScriptManager::OnAfterCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    TriggerEvent(_globals, state, pawn, cmd).Fire(Kind::AfterCommandedMove, pawn);
}

void ScriptManager::OnRotateInPlace(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    Between({_globals, state, pawn, cmd}, pawn.Coordinates, pawn.Coordinates).Fire(Kind::CommandedRotateInPlace, pawn);
}

ScriptManager::CollisionResult ScriptManager::OnCollision(BattleState& state, const Pawn& pawn, HexCoords to,
                                                          int damage, CommandContext& cmd) const {
    TriggerEvent event = Between({_globals, state, pawn, cmd}, pawn.Coordinates, to);
    event.Context.Value = damage;
    event.Fire(Kind::Collision, pawn);
    return {event.Context.Value, event.Context.Prevent};
}

void ScriptManager::OnEnterHexFromVoid(BattleState& state, Pawn& pawn, HexCoords hex, CommandContext& cmd) const {
    TriggerEvent(_globals, state, pawn, cmd).EnterShapedHex(state.BoardManager.GetShape(hex), pawn);
}

void ScriptManager::OnLeaveHexIntoVoid(BattleState& state, Pawn& pawn, HexCoords hex, CommandContext& cmd) const {
    TriggerEvent(_globals, state, pawn, cmd).LeaveShapedHex(state.BoardManager.GetShape(hex), pawn);
}

void ScriptManager::OnHexShaped(BattleState& state, HexCoords coords, PlayerId shape, TargetMask targetMask,
                                CommandContext& cmd) const {
    TriggerEvent event = At({_globals, state, targetMask, cmd}, coords);
    event.RunGlobals(Kind::HexShaped);
    if (targetMask == TargetMask::Friendly) event.RunKeywordsOfAll(Kind::HexShaped);
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(coords)) event.EnterShapedHex(shape, *pawn);
}

void ScriptManager::OnHexConverted(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const {
    FireShapeLost(_globals, state, coords, shape, Kind::HexConverted, cmd);
}

void ScriptManager::OnHexShapeRemoved(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const {
    FireShapeLost(_globals, state, coords, shape, Kind::HexShapeRemoved, cmd);
}

void ScriptManager::OnPlayerHexShapeCleared(BattleState& state, HexCoords coords, PlayerId shape,
                                            CommandContext& cmd) const {
    FireShapeLost(_globals, state, coords, shape, Kind::PlayerHexCleared, cmd);
}

void ScriptManager::OnEmberCreated(BattleState& state, HexCoords hex, CommandContext& cmd) const {
    At({_globals, state, TargetMask::Any, cmd}, hex).RunGlobals(Kind::EmberCreated);
}

void ScriptManager::OnEmberConsumed(BattleState& state, const Pawn& pawn, int count, CommandContext& cmd) const {
    FireEmbers(WithAmount({_globals, state, pawn, cmd}, count), pawn, Kind::EmberConsumed, Kind::ConsumesEmber);
}

void ScriptManager::OnEmberDestroyed(BattleState& state, const Pawn& pawn, int count, CommandContext& cmd) const {
    FireEmbers(WithAmount({_globals, state, pawn, cmd}, count), pawn, Kind::EmberDestroyed, Kind::DestroysEmber);
}

void ScriptManager::OnSpecialHexCreated(BattleState& state, SpecialHexId hex, HexCoords coords,
                                        CommandContext& cmd) const {
    for (const auto& slot : hex->Slots) {
        if (slot.Trigger != SpecialHexTrigger::Created) continue;
        TriggerEvent event = Between({_globals, state, TargetMask::Any, cmd}, coords, coords);
        event.Context.Values.Self = coords;
        event.Run(slot.Script);
    }
    if (const Pawn* pawn = state.PawnsManager.TryGetPawn(coords))
        TriggerEvent(_globals, state, *pawn, cmd).RunSpecialHex(hex, {SpecialHexTrigger::Enter}, pawn->Owner);
}

void ScriptManager::OnSpecialHexDestroyed(BattleState& state, SpecialHexId hex, HexCoords coords,
                                          CommandContext& cmd) const {
    TriggerEvent event(_globals, state, MaskOf(state.CurrentPlayerId()), cmd);
    event.Context.Values.Self = coords;
    event.RunSpecialHex(hex, {SpecialHexTrigger::Disable});
}

void ScriptManager::OnUnitCast(BattleState& state, HexCoords coords, CommandContext& cmd) const {
    // A script may have killed or moved the unit as it was created.
    const Pawn* pawn = state.PawnsManager.TryGetPawn(coords);
    TriggerEvent event(_globals, state, MaskOf(pawn ? pawn->Owner : state.CurrentPlayerId()), cmd);
    event.Context.Values.Target = event.Context.Values.Self = pawn ? pawn->Coordinates : coords;
    event.FireForAll(Kind::UnitCast);
}

void ScriptManager::OnBeforeSpellCast(BattleState& state, HexCoords coords, CardPtr card, const Player& owner,
                                      CommandContext& cmd) const {
    if (const Pawn* hero = owner.Hero()) {
        WithSpell({_globals, state, MaskOf(owner.PlayerId), cmd}, card, hero, coords)
            .RunHexScripts(hero->Coordinates, {SpecialHexTrigger::BeforeSpellCast}, owner.PlayerId);
    }
}

void ScriptManager::OnSpellCast(BattleState& state, HexCoords coords, CardPtr card, const Player& owner,
                                CommandContext& cmd) const {
    const Pawn* hero = owner.Hero();
    TriggerEvent event = WithSpell({_globals, state, MaskOf(owner.PlayerId), cmd}, card, hero, coords);
    event.FireForAll(owner.PlayerId == PlayerId::One ? Kind::PlayerSpellCast : Kind::EnemySpellCast);
    if (!hero) return;
    event.RunKeywords(Kind::AnyAction, *hero);
    event.RunHexScripts(hero->Coordinates, {SpecialHexTrigger::SpellCast}, owner.PlayerId);
}

void ScriptManager::OnFirstPlayerSkill(BattleState& state, HexCoords target, HexCoords hero,
                                       CommandContext& cmd) const {
    FromHero({_globals, state, TargetMask::Any, cmd}, hero, target).FireForAll(Kind::FirstPlayerSkillUsed);
}

void ScriptManager::OnPlayerSkill(BattleState& state, HexCoords target, HexCoords hero, CommandContext& cmd) const {
    FromHero({_globals, state, TargetMask::Any, cmd}, hero, target).FireForAll(Kind::PlayerSkillUsed);
}

void ScriptManager::OnLastPlayerSkill(BattleState& state, HexCoords target, HexCoords hero, CommandContext& cmd) const {
    FromHero({_globals, state, TargetMask::Any, cmd}, hero, target).FireForAll(Kind::LastPlayerSkillUsed);
}

void ScriptManager::TriggerKeywordsWithFlag(const Pawn& pawn, TriggerFlag flag, BattleState& state, ScriptCommands& out,
                                            int activationDepth) {
    ScriptContext context{
        .State = state,
        .TargetMask = TargetFilter::Classify(pawn.Owner, PlayerId::One),
        .Values = {.Source = pawn.Coordinates, .Target = pawn.Coordinates, .Self = pawn.Coordinates},
    };
    for (const KeywordId keyword : pawn.Keywords) {
        for (const auto& entry : keyword->Triggers.Slots) {
            if (entry.Flag != flag) continue;
            ScriptCommands nested = ScriptEngine::RunIntoCommandLists(entry.Script, context, activationDepth);
            std::ranges::move(nested.Main, std::back_inserter(out.Main));
            std::ranges::move(nested.Simultaneous, std::back_inserter(out.Simultaneous));
            out.LeftOut |= nested.LeftOut;
        }
    }
}

} // namespace veyrun
