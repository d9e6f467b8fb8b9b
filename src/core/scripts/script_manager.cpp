#include "core/scripts/script_manager.h"

#include "base/log.h"
#include "core/battle/cards/card.h"
#include "core/battle/pawns/damage.h"
#include "core/data/rule_data.h"
#include "core/scripts/script_context.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/triggers/script_set.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <optional>
#include <utility>

namespace veyrun {
namespace {

using Kind = ScriptTrigger::Kind;
using HexSlots = std::span<const SpecialHexData::TriggerAndScript>;

// The contexts in line: every hook makes one, and most hooks do little else.

[[gnu::cold, gnu::noinline]] TargetMask UnknownSide(PlayerId id) {
    LogError("Unknown player id {}", static_cast<int>(id));
    return TargetMask::Any;
}

/// Each side as player `One` sees it, by its number.
constexpr std::array<TargetMask, PlayerCount> Sides{TargetFilter::Classify(PlayerId::One, PlayerId::One),
                                                    TargetFilter::Classify(PlayerId::Two, PlayerId::One),
                                                    TargetFilter::Classify(PlayerId::Neutral, PlayerId::One)};

inline TargetMask SideOf(PlayerId id) {
    return id > PlayerId::Neutral ? UnknownSide(id) : Sides[static_cast<std::size_t>(id)];
}

inline ScriptContext Context(BattleState& state, TargetMask mask) {
    return {.State = state, .TargetMask = mask};
}

/// With `target` and `self` on the pawn.
inline ScriptContext PawnContext(BattleState& state, const Pawn& pawn) {
    ScriptContext ctx = Context(state, SideOf(pawn.Owner));
    ctx.TargetCoords() = ctx.SelfCoords() = pawn.Coordinates;
    return ctx;
}

/// With `target` on the pawn and the value.
inline ScriptContext ValueContext(BattleState& state, const Pawn& pawn, int value) {
    ScriptContext ctx = Context(state, SideOf(pawn.Owner));
    ctx.TargetCoords() = pawn.Coordinates;
    ctx.Value = value;
    return ctx;
}

inline ScriptContext MoveContext(BattleState& state, const Pawn& pawn, HexCoords from, HexCoords to) {
    ScriptContext ctx = PawnContext(state, pawn);
    ctx.SourceCoords() = from;
    ctx.TargetCoords() = to;
    return ctx;
}

/// `ScriptManager::RunKeywordScripts` with its test in line, for the hooks that pass over most pawns.
inline void RunKeywordScriptsOf(const Pawn& pawn, Kind kind, ScriptContext& ctx, CommandContext& cmd) {
    if (ScriptManager::Watches(kind, pawn)) ScriptManager::RunKeywordScripts(pawn, kind, ctx, cmd);
}

/// `ScriptManager::RunScripts` where there is a script to run: most events have none among the global scripts.
inline void RunGlobals(std::span<const ScriptManager::ScriptSlot> scripts, ScriptContext& ctx, CommandContext& cmd) {
    if (!scripts.empty()) ScriptManager::RunScripts(scripts, ctx, cmd);
}

/// The kinds that a global script or one of the pawn's keywords waits for, so that an event that announces several
/// kinds to the same pawns asks once.
TriggerKinds Hears(const TriggerKinds& globals, const Pawn& pawn) {
    assert(std::ranges::all_of(pawn.Keywords,
                               [&](KeywordId keyword) {
                                   return (pawn.WatchedTriggers | keyword->Triggers.Slots.Kinds()) ==
                                          pawn.WatchedTriggers;
                               }) &&
           "a pawn's keywords changed without its triggers");
    return pawn.WatchedTriggers | globals;
}

/// What an attack announces to the attacker and to the defender; only an order announces `AttackOrder`.
constexpr TriggerKinds AttackerKinds = TriggerKinds::Of({Kind::BeforeAttack, Kind::Attack, Kind::Shoot});
constexpr TriggerKinds OrderKinds = AttackerKinds | TriggerKinds::Of({Kind::AttackOrder});
constexpr TriggerKinds DefenderKinds = TriggerKinds::Of({Kind::BeforeAttacked, Kind::Attacked});

/// `ScriptManager::MakeDamageCtx`, in line for the hooks of a blow, which make one for nearly every script they run.
[[gnu::always_inline]] inline ScriptContext DamageContext(BattleState& state, const Pawn& self,
                                                          const DamageInstance& damage) {
    ScriptContext ctx = Context(state, SideOf(self.Owner));
    ctx.SelfCoords() = self.Coordinates;
    ctx.TargetCoords() = damage.Pawn->Coordinates;
    ctx.SourceCoords() = damage.Attacker ? damage.Attacker->Coordinates : damage.OriginField.value_or(OffBoard);
    ctx.Value = damage.Value;
    if (damage.HasFlag(DamageFlags::Attack)) ctx.Flags |= ScriptContextFlags::IsAttack;
    return ctx;
}

void RecordHighlight(PredictionData& prediction, const ScriptSource& source) {
    if (const auto* rule = std::get_if<EnviroRuleId>(&source)) {
        prediction.TriggeredEnviroRules.push_back(*rule);
    } else if (const auto* enhancement = std::get_if<EnhancementId>(&source)) {
        prediction.TriggeredEnhancements.push_back(*enhancement);
    }
}

/// A record's own scripts of the kind, whatever their masks; those of a modifier's kind only for that modifier.
void RunOwn(const ScriptTriggers& triggers, Kind kind, ScriptContext& ctx, CommandContext& cmd,
            std::optional<Modifier::Kind> modifier = std::nullopt) {
    if (!triggers.Slots.Watches(kind)) return;
    for (const auto& entry : triggers.Slots) {
        if (entry.Trigger.Type == kind && (!modifier || entry.Trigger.Mod == *modifier))
            ScriptEngine::Run(entry.Script, ctx, cmd);
    }
}

/// The pawns that wait for the kind, but for `except`.
[[gnu::noinline]] void RunWatchingPawns(Kind kind, ScriptContext& ctx, CommandContext& cmd, const Pawn* except) {
    for (const Pawn* pawn : ctx.State.Resolved(ctx.State.PawnsManager.PawnHandles)) {
        if (pawn != except && ScriptManager::Watches(kind, *pawn))
            ScriptManager::RunKeywordScripts(*pawn, kind, ctx, cmd);
    }
}

/// Whether a pawn may wait for the kind, as the kinds that the battle's keywords were ever given for tell.
inline bool AnyPawnMayWaitFor(const BattleState& state, Kind kind) {
    if (state.GameStateManager.ScriptManager.KeywordsMayWaitFor(kind)) return true;
    assert(std::ranges::none_of(state.Resolved(state.PawnsManager.PawnHandles),
                                [&](const Pawn* pawn) { return ScriptManager::Watches(kind, *pawn); }) &&
           "a pawn waits for a kind that no keyword of the battle was given for");
    return false;
}

inline void RunKeywordsOfAll(Kind kind, ScriptContext& ctx, CommandContext& cmd, const Pawn* except = nullptr) {
    // Most pawns wait for none of the kinds that every move and death announces, so they are passed over here, and
    // all of them at once where no keyword of the battle ever waited for the kind.
    if (!AnyPawnMayWaitFor(ctx.State, kind)) return;
    RunWatchingPawns(kind, ctx, cmd, except);
}

/// Tells every other pawn what a pawn of player `One` (an ally) or `Two` (an enemy) did.
void NotifyOthers(const Pawn& pawn, Kind byAlly, Kind byEnemy, ScriptContext& ctx, CommandContext& cmd) {
    if (pawn.Owner != PlayerId::Neutral)
        RunKeywordsOfAll(pawn.Owner == PlayerId::One ? byAlly : byEnemy, ctx, cmd, &pawn);
}

/// One special hex's scripts; without a `side`, whatever their masks.
void RunHexSlots(HexSlots slots, std::initializer_list<SpecialHexTrigger> triggers, std::optional<PlayerId> side,
                 ScriptContext& ctx, CommandContext& cmd) {
    for (const auto& slot : slots) {
        if (Contains(triggers, slot.Trigger) && (!side || TargetFilter::Matches(*side, slot.Targets, PlayerId::One)))
            ScriptEngine::Run(slot.Script, ctx, cmd);
    }
}

/// `RunHexScripts` where a special hex or a totem may have scripts for `hex`.
[[gnu::noinline]] void RunHexScriptsAt(HexCoords hex, std::initializer_list<SpecialHexTrigger> triggers, PlayerId side,
                                       ScriptContext& ctx, CommandContext& cmd) {
    const ScriptManager::SpecialHexScripts scripts = ScriptManager::GetSpecialHexes(hex, ctx.State);
    if (!scripts.Field.empty()) RunHexSlots(scripts.Field, triggers, side, ctx, cmd);
    ctx.SourceCoords() = scripts.TotemCoords;
    if (!scripts.Totem.empty()) RunHexSlots(scripts.Totem, triggers, side, ctx, cmd);
}

/// Whether a special hex or a totem may have scripts for `hex`. Every move asks at both of its hexes, and most hexes
/// have neither, which the board's own sets tell at once.
inline bool MayHaveHexScripts(const BoardManager& board, HexCoords hex) {
    return Board::CoordsValid(hex) &&
           (board.SpecialHex[hex] || board.TotemInfluence[Board::CoordsToIdx(hex)] != BoardManager::NoTotem);
}

/// The scripts of the special hex on `hex`, then those of the totem covering it, as far as they fire for `side`.
/// Leaves `source` on the totem, or on (0, 0) without one.
inline void RunHexScripts(HexCoords hex, std::initializer_list<SpecialHexTrigger> triggers, PlayerId side,
                          ScriptContext& ctx, CommandContext& cmd) {
    if (!MayHaveHexScripts(ctx.State.BoardManager, hex)) {
        ctx.SourceCoords() = ScriptManager::SpecialHexScripts{}.TotemCoords;
        return;
    }
    RunHexScriptsAt(hex, triggers, side, ctx, cmd);
}

/// A totem runs its scripts once for every hex it covers.
void RunEndTurnHexScripts(PlayerId side, ScriptContext& ctx, CommandContext& cmd) {
    const auto own =
        static_cast<SpecialHexTrigger>(static_cast<int>(SpecialHexTrigger::EndTurnPlayer) + static_cast<int>(side));
    const auto run = [&](HexSlots slots, HexCoords origin, HexCoords hex) {
        ctx.SourceCoords() = ctx.SelfCoords() = origin;
        ctx.TargetCoords() = hex;
        RunHexSlots(slots, {SpecialHexTrigger::EndTurn, own}, std::nullopt, ctx, cmd);
    };
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        const HexCoords hex = Board::IdxToCoords(cell);
        const ScriptManager::SpecialHexScripts scripts = ScriptManager::GetSpecialHexes(hex, ctx.State);
        if (!scripts.Field.empty()) run(scripts.Field, hex, hex);
        if (!scripts.Totem.empty()) run(scripts.Totem, scripts.TotemCoords, hex);
    }
}

} // namespace

// Registry

void ScriptManager::AddGlobalScriptTriggers(const ScriptTriggers& triggers, ScriptSource source, CardTable& table) {
    ScriptSet changed = _globals ? *_globals : ScriptSet{};
    changed.Add(triggers, source);
    Keep(table.KeepObject(std::make_shared<const ScriptSet>(std::move(changed))));
}

void ScriptManager::Keep(const ScriptSet* globals) {
    _globals = globals;
    _globalKinds = globals->Kinds();
    _modifiersGained = globals->ModifiersGained();
    _modifiersLost = globals->ModifiersLost();
}

void ScriptManager::AddGlobalScriptTriggers(EnviroRuleId rule, CardTable& table) {
    AddGlobalScriptTriggers(rule->Triggers, rule, table);
}

void ScriptManager::AddGlobalScriptTriggers(EnhancementId enhancement, CardTable& table) {
    AddGlobalScriptTriggers(enhancement->Triggers, enhancement, table);
}

void ScriptManager::RemoveGlobalScriptTriggers(const ScriptTriggers& triggers, ScriptSource source, CardTable& table) {
    if (!_globals) return;
    ScriptSet changed = *_globals;
    changed.Remove(triggers, source);
    Keep(table.KeepObject(std::make_shared<const ScriptSet>(std::move(changed))));
}

void ScriptManager::RemoveGlobalScriptTriggers(EnviroRuleId rule, CardTable& table) {
    RemoveGlobalScriptTriggers(rule->Triggers, rule, table);
}

// Runners and contexts

void ScriptManager::RunScripts(std::span<const ScriptSlot> scripts, ScriptContext& ctx, CommandContext& cmd) {
    // Scripts add and remove rules only through commands, and each change makes a new set, so the list holds still
    // during the pass; nor does a script start or end a prediction, so only a pass that one records asks for
    // highlights.
    PredictionData* const prediction = ctx.State.PredictionLog.get();
    if (!prediction) {
        for (const ScriptSlot& slot : scripts) {
            if (HasAll(slot.Mask, ctx.TargetMask)) ScriptEngine::Run(*slot.Script, ctx, cmd);
        }
        return;
    }
    for (const ScriptSlot& slot : scripts) {
        if (HasAll(slot.Mask, ctx.TargetMask)) ScriptEngine::Run(*slot.Script, ctx, cmd);
        if (ctx.Highlight) {
            RecordHighlight(*prediction, slot.SourceId);
            ctx.Highlight = false;
        }
    }
}

// In line in the hooks: it is the one test, which most pawns leave at.
int ScriptManager::RunKeywordScripts(const Pawn& pawn, Kind trigger, ScriptContext& ctx, CommandContext& cmd) {
    return Watches(trigger, pawn) ? RunWatchedKeywordScripts(pawn, trigger, ctx, cmd) : ctx.Value;
}

// Flattened, so that each script runs in this frame: most keyword scripts are an action or two, which cost less than
// a frame of their own.
[[gnu::flatten]] int ScriptManager::RunWatchedKeywordScripts(const Pawn& pawn, Kind trigger, ScriptContext& ctx,
                                                             CommandContext& cmd) {
    const HexCoords self = std::exchange(ctx.SelfCoords(), pawn.Coordinates);
    const PlayerId owner = std::exchange(ctx.OwnerPlayer(), pawn.Owner);
    // The owner's side decides for every script of the pawn alike.
    const TargetMask side = pawn.Owner > PlayerId::Neutral ? TargetFilter::Classify(pawn.Owner, PlayerId::One)
                                                           : Sides[static_cast<std::size_t>(pawn.Owner)];
    for (const KeywordId keyword : pawn.Keywords) {
        const TriggerSlots& slots = keyword->Triggers.Slots;
        if (!slots.Watches(trigger)) continue;
        for (const auto& entry : slots) {
            if (entry.Trigger.Type == trigger && TargetFilter::Test(entry.Trigger.TargetMask, side))
                ScriptEngine::Run(entry.Script, ctx, cmd);
        }
    }
    const int value = ctx.Value;
    ctx.SelfCoords() = self;
    ctx.OwnerPlayer() = owner;
    return value;
}

TargetMask ScriptManager::ToTargetMask(PlayerId id) {
    return SideOf(id);
}

TargetMask ScriptManager::ToTargetMask(const Player& player) {
    return SideOf(player.PlayerId);
}

TargetMask ScriptManager::ToTargetMask(const Pawn& pawn) {
    return SideOf(pawn.Owner);
}

ScriptContext ScriptManager::MakeCtx(BattleState& state, TargetMask mask) {
    return Context(state, mask);
}

ScriptContext ScriptManager::MakeCtx(BattleState& state, const Pawn& pawn) {
    return PawnContext(state, pawn);
}

ScriptContext ScriptManager::MakeCtx(BattleState& state, const Pawn& pawn, int value) {
    return ValueContext(state, pawn, value);
}

ScriptContext ScriptManager::MakeDamageCtx(BattleState& state, const Pawn& self, const DamageInstance& damage) {
    return DamageContext(state, self, damage);
}

ScriptContext ScriptManager::MakeMoveCtx(BattleState& state, const Pawn& pawn, HexCoords from, HexCoords to) {
    return MoveContext(state, pawn, from, to);
}

ScriptManager::SpecialHexScripts ScriptManager::GetSpecialHexes(HexCoords pos, const BattleState& state) {
    SpecialHexScripts scripts;
    if (!Board::CoordsValid(pos)) return scripts;
    const BoardManager& board = state.BoardManager;
    if (const auto field = board.SpecialHex[pos] ? board.TryGetSpecialHex(pos) : std::nullopt)
        scripts.Field = (*field)->Slots;
    if (const auto totem = board.TryGetTotem(pos)) {
        scripts.Totem = totem->Id->Slots;
        scripts.TotemCoords = totem->Coords;
    }
    return scripts;
}

// In line in the hooks, for each of which it is a test or two.
// Only a kind that a global script waits for reads the set's own: the state carries none of it.
const TriggerKinds& ScriptManager::UnseenKinds() const {
    return _globals->UnseenKinds();
}

// A kind that only a script that shows something waits for, as the rule that weighs each hit for an achievement, is
// told apart before the side is looked up.
[[gnu::always_inline]] inline bool ScriptManager::GlobalsHearOn(const BattleState& state, Kind kind,
                                                                TargetMask side) const {
    const auto index = static_cast<std::size_t>(kind);
    return _globalKinds.Has(index) &&
           (!state.Unseen || (_globals->UnseenKinds().Has(index) && _globals->UnseenKinds(side).Has(index)));
}

[[gnu::always_inline]] inline bool ScriptManager::GlobalsHearOn(const BattleState& state, Kind kind,
                                                                const Pawn& pawn) const {
    const auto index = static_cast<std::size_t>(kind);
    return _globalKinds.Has(index) &&
           (!state.Unseen || (_globals->UnseenKinds().Has(index) && _globals->UnseenKindsOf(pawn.Owner).Has(index)));
}

[[gnu::always_inline]] inline bool ScriptManager::HeardOn(const BattleState& state, Kind kind, const Pawn& pawn) const {
    return Watches(kind, pawn) || GlobalsHearOn(state, kind, pawn);
}

std::span<const ScriptManager::ScriptSlot> ScriptManager::Globals(Kind kind) const {
    return _globals ? (*_globals)[kind] : std::span<const ScriptSlot>();
}

// In line: it is little more than the two tests, which every hook makes.
[[gnu::always_inline]] inline int ScriptManager::Fire(Kind kind, const Pawn& pawn, ScriptContext& ctx,
                                                      CommandContext& cmd) const {
    // An event that reaches here is mostly heard by one side of the two, so each is asked before it is called.
    if (GlobalsHearOn(ctx.State, kind, ctx.TargetMask)) RunScripts((*_globals)[kind], ctx, cmd);
    return RunKeywordScripts(pawn, kind, ctx, cmd);
}

void ScriptManager::FireForAll(Kind kind, ScriptContext& ctx, CommandContext& cmd) const {
    RunGlobals(Globals(kind), ctx, cmd);
    RunKeywordsOfAll(kind, ctx, cmd);
}

int ScriptManager::RunDamageScripts(ScriptContext& ctx, const Pawn& self, Kind kind, CommandContext& cmd) const {
    return Fire(kind, self, ctx, cmd);
}

namespace {

/// The scripts of a damage hook that found one to run, in a frame that the test before it does without.
template <ScriptManager::Kind kind>
[[gnu::noinline]] int FireDamageScripts(const ScriptManager& scripts, BattleState& state, const DamageInstance& damage,
                                        const Pawn& self, CommandContext& cmd) {
    ScriptContext ctx = DamageContext(state, self, damage);
    return scripts.RunDamageScripts(ctx, self, kind, cmd);
}

} // namespace

template <ScriptManager::Kind kind>
int ScriptManager::RunDamageHook(BattleState& state, const DamageInstance& damage, const Pawn& self,
                                 CommandContext& cmd) const {
    // The test in line asks for the scripts of every state alike.
    if (!HeardOn(state, kind, self)) return damage.Value;
    return FireDamageScripts<kind>(*this, state, damage, self, cmd);
}

template int ScriptManager::RunDamageHook<Kind::BeforeDamageDone>(BattleState&, const DamageInstance&, const Pawn&,
                                                                  CommandContext&) const;
template int ScriptManager::RunDamageHook<Kind::DamageDone>(BattleState&, const DamageInstance&, const Pawn&,
                                                            CommandContext&) const;
template int ScriptManager::RunDamageHook<Kind::AfterDamageDone>(BattleState&, const DamageInstance&, const Pawn&,
                                                                 CommandContext&) const;
template int ScriptManager::RunDamageHook<Kind::BeforeDamageTaken>(BattleState&, const DamageInstance&, const Pawn&,
                                                                   CommandContext&) const;
template int ScriptManager::RunDamageHook<Kind::DamageTaken>(BattleState&, const DamageInstance&, const Pawn&,
                                                             CommandContext&) const;
template int ScriptManager::RunDamageHook<Kind::AfterDamageTaken>(BattleState&, const DamageInstance&, const Pawn&,
                                                                  CommandContext&) const;

bool ScriptManager::KeywordsWaitFor(const Pawn& pawn, Kind kind) {
    return std::ranges::any_of(pawn.Keywords, [&](KeywordId keyword) { return keyword->Triggers.Slots.Watches(kind); });
}

// Turns

void ScriptManager::OnGameStart(BattleState& state, CommandContext& cmd) const {
    ScriptContext ctx = Context(state, TargetMask::Any);
    RunGlobals(Globals(Kind::GameStart), ctx, cmd);
}

void ScriptManager::OnStartTurn(BattleState& state, CommandContext& cmd) const {
    ScriptContext ctx = Context(state, SideOf(state.CurrentPlayerId()));
    RunGlobals(Globals(Kind::StartTurn), ctx, cmd);
    for (const Pawn* pawn : state.Resolved(state.CurrentPlayer().Pawns))
        RunKeywordScriptsOf(*pawn, Kind::StartTurn, ctx, cmd);
}

void ScriptManager::OnEndTurn(BattleState& state, const Player& player, CommandContext& cmd) const {
    ScriptContext ctx = Context(state, SideOf(player.PlayerId));
    RunGlobals(Globals(Kind::EndTurn), ctx, cmd);
    for (const Pawn* pawn : state.Resolved(player.Pawns))
        RunKeywordScriptsOf(*pawn, Kind::EndTurn, ctx, cmd);
    if (player.PlayerId > PlayerId::Neutral) {
        LogError("Invalid player id {}", static_cast<int>(player.PlayerId));
        return;
    }
    RunEndTurnHexScripts(player.PlayerId, ctx, cmd);
}

void ScriptManager::OnEnviroRuleAdded(BattleState& state, EnviroRuleId rule, CommandContext& cmd) const {
    ScriptContext ctx = Context(state, SideOf(state.CurrentPlayerId()));
    RunOwn(rule->Triggers, Kind::Added, ctx, cmd);
}

// Combat

int ScriptManager::FireAttack(BattleState& state, const DamageInstance& damage, bool isOrder,
                              CommandContext& cmd) const {
    static_assert((AttackKinds | OrderKinds | DefenderKinds | TriggerKinds::Of({Kind::AnyAction})) == AttackKinds,
                  "the test in line must let through every blow that a script hears");
    const Pawn& attacker = *damage.Attacker;
    const Pawn& defender = *damage.Pawn;
    // A blow announces up to seven kinds, and few rules or keywords wait for any of them; where none does, no
    // script can change the blow. Scripts change keywords and rules only through commands, which run after the
    // hook, so what each side hears holds for the whole of it. Every global script runs on behalf of the attacker's
    // side.
    const TriggerKinds& globals = state.Unseen && _globals ? _globals->UnseenKindsOf(attacker.Owner) : _globalKinds;
    const TriggerKinds attackerHears = Hears(globals, attacker);
    const TriggerKinds defenderHears = Hears(globals, defender);
    const bool anyAction = Watches(Kind::AnyAction, attacker);
    if (!attackerHears.Meets(isOrder ? OrderKinds : AttackerKinds) && !defenderHears.Meets(DefenderKinds) && !anyAction)
        return damage.Value;

    ScriptContext ctx = DamageContext(state, attacker, damage);
    // What each side hears says already which of the two lists to run.
    const auto fireAs = [&](Kind kind, const Pawn& pawn, const TriggerKinds& hears) {
        const auto index = static_cast<std::size_t>(kind);
        if (!hears.Has(index)) return;
        ctx.SelfCoords() = pawn.Coordinates;
        if (globals.Has(index)) RunScripts((*_globals)[kind], ctx, cmd);
        if (Watches(kind, pawn)) RunWatchedKeywordScripts(pawn, kind, ctx, cmd);
    };

    fireAs(Kind::BeforeAttack, attacker, attackerHears);
    fireAs(Kind::BeforeAttacked, defender, defenderHears);
    if (ctx.Prevent) return 0;

    // Global scripts of a shot find `self` where the attacker stood once the blow was let through, or where the
    // defender stood once the blow landed, whatever scripts moved since.
    HexCoords shooter = attacker.Coordinates;
    if (isOrder) fireAs(Kind::AttackOrder, attacker, attackerHears);
    if (ctx.Value > 0) {
        fireAs(Kind::Attack, attacker, attackerHears);
        shooter = defender.Coordinates;
        fireAs(Kind::Attacked, defender, defenderHears);
    }
    if (attackerHears.Has(static_cast<std::size_t>(Kind::Shoot)) &&
        Distance(attacker.Coordinates, defender.Coordinates) > 1) {
        ctx.SelfCoords() = shooter;
        Fire(Kind::Shoot, attacker, ctx, cmd);
    }
    return anyAction ? RunWatchedKeywordScripts(attacker, Kind::AnyAction, ctx, cmd) : ctx.Value;
}

void ScriptManager::FireOutsmart(Kind kind, BattleState& state, const Pawn& attacker, const Pawn& defender, int damage,
                                 CommandContext& cmd) {
    ScriptContext ctx = PawnContext(state, attacker);
    ctx.SourceCoords() = attacker.Coordinates;
    ctx.TargetCoords() = defender.Coordinates;
    ctx.Value = damage;
    RunWatchedKeywordScripts(attacker, kind, ctx, cmd);
}

// Out of line, so that the test in the hook needs no frame of its own.
[[gnu::noinline]] void ScriptManager::FireKill(BattleState& state, const Pawn& killer, const Pawn& target,
                                               bool isAttack, CommandContext& cmd) const {
    if (!HeardOn(state, Kind::Kill, killer)) return;
    ScriptContext ctx = PawnContext(state, killer);
    ctx.SourceCoords() = killer.Coordinates;
    ctx.TargetCoords() = target.Coordinates;
    if (isAttack) ctx.Flags |= ScriptContextFlags::IsAttack;
    Fire(Kind::Kill, killer, ctx, cmd);
}

void ScriptManager::OnDeath(BattleState& state, const Pawn& pawn, const Pawn* source, bool isAttack,
                            CommandContext& cmd) const {
    // A death that no rule of its side, no keyword of the pawn and no script of its hex hears needs no context; one of
    // an unknown player still makes it, which reports the player.
    const bool rules = GlobalsHearOn(state, Kind::Death, pawn);
    const bool keywords = Watches(Kind::Death, pawn);
    if (!rules && !keywords && pawn.Owner <= PlayerId::Neutral &&
        !(pawn.IsOnBoard() && MayHaveHexScripts(state.BoardManager, pawn.Coordinates)))
        return;
    ScriptContext ctx = PawnContext(state, pawn);
    if (isAttack) ctx.Flags |= ScriptContextFlags::IsAttack;
    if (source) ctx.SourceCoords() = source->Coordinates;
    if (rules) RunScripts((*_globals)[Kind::Death], ctx, cmd);
    if (keywords) RunWatchedKeywordScripts(pawn, Kind::Death, ctx, cmd);
    if (pawn.IsOnBoard())
        RunHexScripts(pawn.Coordinates, {SpecialHexTrigger::Leave, SpecialHexTrigger::Death}, pawn.Owner, ctx, cmd);
}

// A pawn's life and condition

void ScriptManager::OnPawnCreated(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    if (!HeardOn(state, Kind::UnitCreated, pawn)) return;
    ScriptContext ctx = PawnContext(state, pawn);
    // Heroes arrive unseen by rules and enhancements.
    if (!pawn.IsHero) RunGlobals(Globals(Kind::UnitCreated), ctx, cmd);
    RunKeywordScriptsOf(pawn, Kind::UnitCreated, ctx, cmd);
}

void ScriptManager::OnPawnSummoned(BattleState& state, Pawn& pawn, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    OnEnterShapedHex(state.BoardManager.GetShape(pawn.Coordinates), pawn, ctx, cmd);
    if (!pawn.IsHero) {
        RunGlobals(Globals(Kind::Summoned), ctx, cmd);
        NotifyOthers(pawn, Kind::AllySummoned, Kind::EnemySummoned, ctx, cmd);
    }
    RunKeywordScriptsOf(pawn, Kind::Summoned, ctx, cmd);
    RunHexScripts(pawn.Coordinates, {SpecialHexTrigger::Summon, SpecialHexTrigger::Enter}, pawn.Owner, ctx, cmd);
}

void ScriptManager::OnLatePawnSummoned(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    if (!HeardOn(state, Kind::AfterSummoned, pawn)) return;
    ScriptContext ctx = PawnContext(state, pawn);
    if (!pawn.IsHero) RunGlobals(Globals(Kind::AfterSummoned), ctx, cmd);
    RunKeywordScriptsOf(pawn, Kind::AfterSummoned, ctx, cmd);
}

int ScriptManager::OnBeforeHealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const {
    ScriptContext ctx = ValueContext(state, pawn, value);
    return Fire(Kind::BeforeHeal, pawn, ctx, cmd);
}

int ScriptManager::OnHealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const {
    ScriptContext ctx = ValueContext(state, pawn, value);
    Fire(Kind::Healed, pawn, ctx, cmd);
    return value;
}

void ScriptManager::OnOverhealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const {
    ScriptContext ctx = ValueContext(state, pawn, value);
    Fire(Kind::Overheal, pawn, ctx, cmd);
}

void ScriptManager::OnEmpower(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    ctx.SourceCoords() = pawn.Coordinates;
    Fire(Kind::Empower, pawn, ctx, cmd);
}

void ScriptManager::OnSing(const Pawn& pawn, BattleState& state, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    Fire(Kind::OnSing, pawn, ctx, cmd);
}

// Out of line, like the damage hooks' runs, so that the test before it needs no frame of its own.
[[gnu::noinline]] int ScriptManager::FireStacks(BattleState& state, Kind kind, const Pawn& pawn,
                                                Modifier::Kind modifier, int value, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    ctx.Value = value;
    ctx.OwnerPlayer() = pawn.Owner;
    if (_globals && kind == Kind::GainedStacks) RunGlobals(_globals->OnModifierGained(modifier), ctx, cmd);
    if (_globals && kind == Kind::LostStacks) RunGlobals(_globals->OnModifierLost(modifier), ctx, cmd);
    for (const KeywordId keyword : pawn.Keywords)
        RunOwn(keyword->Triggers, kind, ctx, cmd, modifier);
    return ctx.Value;
}

void ScriptManager::OnKeywordAdded(BattleState& state, const Pawn& pawn, KeywordId keyword, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    if (_globals) RunGlobals(_globals->OnKeywordAdded(keyword), ctx, cmd);
    RunOwn(keyword->Triggers, Kind::Added, ctx, cmd);
}

void ScriptManager::OnKeywordRemoved(BattleState& state, const Pawn& pawn, KeywordId keyword,
                                     CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    if (_globals) RunGlobals(_globals->OnKeywordRemoved(keyword), ctx, cmd);
    RunOwn(keyword->Triggers, Kind::Removed, ctx, cmd);
}

// Movement

// Out of line, so that the test in the hook, which most moves leave it at, needs no frame of its own.
[[gnu::noinline]] void ScriptManager::FireMove(Kind kind, BattleState& state, const Pawn& pawn, HexCoords from,
                                               HexCoords to, CommandContext& cmd) const {
    ScriptContext ctx = MoveContext(state, pawn, from, to);
    Fire(kind, pawn, ctx, cmd);
}

void ScriptManager::OnAnyMove(BattleState& state, Pawn& pawn, CommandContext& cmd, HexCoords from, HexCoords to) const {
    // Most of the enemy's candidate moves stay on one kind of ground between hexes without scripts, and nothing that
    // the battle's rules and keywords wait for hears them: they need no context.
    const BoardManager& board = state.BoardManager;
    const bool othersMayHear = pawn.Owner != PlayerId::Neutral &&
                               AnyPawnMayWaitFor(state, pawn.Owner == PlayerId::One ? Kind::AllyMove : Kind::EnemyMove);
    if (!othersMayHear && !HeardOn(state, Kind::AnyMove, pawn) && !Watches(Kind::AnyAction, pawn) &&
        !MayHaveHexScripts(board, from) && !MayHaveHexScripts(board, to) && board.GetShape(from) == board.GetShape(to))
        return;

    ScriptContext ctx = MoveContext(state, pawn, from, to);
    Fire(Kind::AnyMove, pawn, ctx, cmd);
    RunKeywordScriptsOf(pawn, Kind::AnyAction, ctx, cmd);
    NotifyOthers(pawn, Kind::AllyMove, Kind::EnemyMove, ctx, cmd);

    RunHexScripts(from, {SpecialHexTrigger::Leave}, pawn.Owner, ctx, cmd);
    // The scripts before may have shaped either hex.
    const PlayerId left = board.GetShape(from);
    const PlayerId entered = board.GetShape(to);
    if (left != entered) {
        OnLeaveShapedHex(left, pawn, ctx, cmd);
        OnEnterShapedHex(entered, pawn, ctx, cmd);
    }
    RunHexScripts(to, {SpecialHexTrigger::Enter}, pawn.Owner, ctx, cmd);
}

void ScriptManager::OnBeforeCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                                          HexCoords to) const {
    // Every candidate move of the enemy's search announces several kinds, and few rules or keywords wait for them.
    if (HeardOn(state, Kind::BeforeCommandedMove, pawn))
        FireMove(Kind::BeforeCommandedMove, state, pawn, from, to, cmd);
}

void ScriptManager::OnCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                                    HexCoords to) const {
    if (HeardOn(state, Kind::CommandedMove, pawn)) FireMove(Kind::CommandedMove, state, pawn, from, to, cmd);
}

void ScriptManager::OnForcedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                                 HexCoords to) const {
    if (HeardOn(state, Kind::ForcedMove, pawn)) FireMove(Kind::ForcedMove, state, pawn, from, to, cmd);
}

void ScriptManager::OnPush(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                           HexCoords to) const {
    if (HeardOn(state, Kind::Pushed, pawn)) FireMove(Kind::Pushed, state, pawn, from, to, cmd);
}

void ScriptManager::OnAfterCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    if (!HeardOn(state, Kind::AfterCommandedMove, pawn)) return;
    ScriptContext ctx = PawnContext(state, pawn);
    Fire(Kind::AfterCommandedMove, pawn, ctx, cmd);
}

void ScriptManager::OnRotateInPlace(BattleState& state, const Pawn& pawn, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    ctx.SourceCoords() = pawn.Coordinates;
    Fire(Kind::CommandedRotateInPlace, pawn, ctx, cmd);
}

ScriptManager::CollisionResult ScriptManager::OnCollision(BattleState& state, const Pawn& pawn, HexCoords to,
                                                          int damage, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    ctx.SourceCoords() = pawn.Coordinates;
    ctx.TargetCoords() = to;
    ctx.Value = damage;
    Fire(Kind::Collision, pawn, ctx, cmd);
    return {ctx.Value, ctx.Prevent};
}

void ScriptManager::OnEnterHexFromVoid(BattleState& state, Pawn& pawn, HexCoords hex, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    OnEnterShapedHex(state.BoardManager.GetShape(hex), pawn, ctx, cmd);
}

void ScriptManager::OnLeaveHexIntoVoid(BattleState& state, Pawn& pawn, HexCoords hex, CommandContext& cmd) const {
    ScriptContext ctx = PawnContext(state, pawn);
    OnLeaveShapedHex(state.BoardManager.GetShape(hex), pawn, ctx, cmd);
}

void ScriptManager::OnEnterShapedHex(PlayerId shape, Pawn& pawn, ScriptContext& ctx, CommandContext& cmd) const {
    ChangeGround(shape, pawn, true, ctx, cmd);
}

void ScriptManager::OnLeaveShapedHex(PlayerId shape, Pawn& pawn, ScriptContext& ctx, CommandContext& cmd) const {
    ChangeGround(shape, pawn, false, ctx, cmd);
}

void ScriptManager::ChangeGround(PlayerId shape, Pawn& pawn, bool entering, ScriptContext& ctx,
                                 CommandContext& cmd) const {
    // Unshaped ground reads as `Neutral`, but is not a neutral pawn's own.
    const bool own = shape == pawn.Owner && shape != PlayerId::Neutral;
    if (!own && !AreEnemies(shape, pawn.Owner)) return;

    const PawnFlags standing = own ? PawnFlags::OnFriendlyHex : PawnFlags::OnEnemyHex;
    if (pawn.HasFlagAny(standing) == entering) return;
    pawn.SetFlag(standing, entering);
    if (entering) {
        Fire(own ? Kind::EnterAllyHex : Kind::EnterEnemyHex, pawn, ctx, cmd);
    } else {
        Fire(own ? Kind::LeaveAllyHex : Kind::LeaveEnemyHex, pawn, ctx, cmd);
    }
}

// The board

void ScriptManager::OnHexShaped(BattleState& state, HexCoords coords, PlayerId shape, TargetMask targetMask,
                                CommandContext& cmd) const {
    ScriptContext ctx = Context(state, targetMask);
    ctx.TargetCoords() = coords;
    RunGlobals(Globals(Kind::HexShaped), ctx, cmd);
    if (targetMask == TargetMask::Friendly) RunKeywordsOfAll(Kind::HexShaped, ctx, cmd);
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(coords)) OnEnterShapedHex(shape, *pawn, ctx, cmd);
}

void ScriptManager::FireShapeLost(BattleState& state, HexCoords coords, PlayerId shape, Kind kind,
                                  CommandContext& cmd) const {
    ScriptContext ctx = Context(state, SideOf(shape));
    ctx.TargetCoords() = coords;
    RunGlobals(Globals(kind), ctx, cmd);
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(coords)) {
        ScriptContext pawnCtx = PawnContext(state, *pawn);
        RunKeywordScriptsOf(*pawn, kind, pawnCtx, cmd);
        // This kind only ever follows `HexShapeRemoved`, which has seen to the leaving.
        if (kind != Kind::PlayerHexCleared) OnLeaveShapedHex(shape, *pawn, pawnCtx, cmd);
    }
}

void ScriptManager::OnHexConverted(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const {
    FireShapeLost(state, coords, shape, Kind::HexConverted, cmd);
}

void ScriptManager::OnHexShapeRemoved(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const {
    FireShapeLost(state, coords, shape, Kind::HexShapeRemoved, cmd);
}

void ScriptManager::OnPlayerHexShapeCleared(BattleState& state, HexCoords coords, PlayerId shape,
                                            CommandContext& cmd) const {
    FireShapeLost(state, coords, shape, Kind::PlayerHexCleared, cmd);
}

void ScriptManager::OnEmberCreated(BattleState& state, HexCoords hex, CommandContext& cmd) const {
    if (!GlobalsHearOn(state, Kind::EmberCreated, TargetMask::Any)) return;
    ScriptContext ctx = Context(state, TargetMask::Any);
    ctx.TargetCoords() = hex;
    RunGlobals(Globals(Kind::EmberCreated), ctx, cmd);
}

void ScriptManager::OnEmberConsumed(BattleState& state, const Pawn& pawn, int count, CommandContext& cmd) const {
    ScriptContext ctx = ValueContext(state, pawn, count);
    RunGlobals(Globals(Kind::EmberConsumed), ctx, cmd);
    RunKeywordScriptsOf(pawn, Kind::ConsumesEmber, ctx, cmd);
    RunKeywordsOfAll(Kind::EmberConsumed, ctx, cmd);
}

void ScriptManager::OnEmberDestroyed(BattleState& state, const Pawn& pawn, int count, CommandContext& cmd) const {
    ScriptContext ctx = ValueContext(state, pawn, count);
    RunGlobals(Globals(Kind::EmberDestroyed), ctx, cmd);
    RunKeywordScriptsOf(pawn, Kind::DestroysEmber, ctx, cmd);
    RunKeywordsOfAll(Kind::EmberDestroyed, ctx, cmd);
}

void ScriptManager::OnSpecialHexCreated(BattleState& state, SpecialHexId hex, HexCoords coords,
                                        CommandContext& cmd) const {
    for (const auto& slot : hex->Slots) {
        if (slot.Trigger != SpecialHexTrigger::Created) continue;
        ScriptContext ctx = Context(state, TargetMask::Any);
        ctx.SourceCoords() = ctx.TargetCoords() = ctx.SelfCoords() = coords;
        ScriptEngine::Run(slot.Script, ctx, cmd);
    }
    if (const Pawn* pawn = state.PawnsManager.TryGetPawn(coords)) {
        ScriptContext ctx = PawnContext(state, *pawn);
        RunHexSlots(hex->Slots, {SpecialHexTrigger::Enter}, pawn->Owner, ctx, cmd);
    }
}

void ScriptManager::OnSpecialHexDestroyed(BattleState& state, SpecialHexId hex, HexCoords coords,
                                          CommandContext& cmd) const {
    ScriptContext ctx = Context(state, SideOf(state.CurrentPlayerId()));
    ctx.SelfCoords() = coords;
    RunHexSlots(hex->Slots, {SpecialHexTrigger::Disable}, std::nullopt, ctx, cmd);
}

// Cards and skills

void ScriptManager::OnUnitCast(BattleState& state, HexCoords coords, CommandContext& cmd) const {
    // Every summons that the search tries announces itself, and few rules or keywords wait for it.
    if (Globals(Kind::UnitCast).empty() && !AnyPawnMayWaitFor(state, Kind::UnitCast)) return;
    // A script may have killed or moved the unit as it was created.
    const Pawn* pawn = state.PawnsManager.TryGetPawn(coords);
    ScriptContext ctx = pawn ? PawnContext(state, *pawn) : Context(state, SideOf(state.CurrentPlayerId()));
    if (!pawn) ctx.TargetCoords() = ctx.SelfCoords() = coords;
    FireForAll(Kind::UnitCast, ctx, cmd);
}

namespace {

/// The event of a spell: it comes from the caster's hero, if it has one.
ScriptContext MakeSpellCtx(BattleState& state, HexCoords coords, const CardPtr& card, const Player& owner,
                           const Pawn* hero) {
    ScriptContext ctx = Context(state, SideOf(owner.PlayerId));
    if (hero) ctx.SourceCoords() = ctx.SelfCoords() = hero->Coordinates;
    ctx.Card = card;
    ctx.TargetCoords() = coords;
    return ctx;
}

} // namespace

void ScriptManager::OnBeforeSpellCast(BattleState& state, HexCoords coords, CardPtr card, const Player& owner,
                                      CommandContext& cmd) const {
    if (const Pawn* hero = owner.Hero()) {
        ScriptContext ctx = MakeSpellCtx(state, coords, card, owner, hero);
        RunHexScripts(hero->Coordinates, {SpecialHexTrigger::BeforeSpellCast}, owner.PlayerId, ctx, cmd);
    }
}

void ScriptManager::OnSpellCast(BattleState& state, HexCoords coords, CardPtr card, const Player& owner,
                                CommandContext& cmd) const {
    const Pawn* hero = owner.Hero();
    ScriptContext ctx = MakeSpellCtx(state, coords, card, owner, hero);
    FireForAll(owner.PlayerId == PlayerId::One ? Kind::PlayerSpellCast : Kind::EnemySpellCast, ctx, cmd);
    if (!hero) return;
    RunKeywordScriptsOf(*hero, Kind::AnyAction, ctx, cmd);
    RunHexScripts(hero->Coordinates, {SpecialHexTrigger::SpellCast}, owner.PlayerId, ctx, cmd);
}

namespace {

/// The event of a hero's skill: it comes from the hero and is nobody's in particular.
ScriptContext MakeSkillCtx(BattleState& state, HexCoords target, HexCoords hero) {
    ScriptContext ctx = Context(state, TargetMask::Any);
    ctx.TargetCoords() = target;
    ctx.SourceCoords() = ctx.SelfCoords() = hero;
    return ctx;
}

} // namespace

void ScriptManager::OnFirstPlayerSkill(HexCoords target, HexCoords hero, BattleState& state,
                                       CommandContext& cmd) const {
    ScriptContext ctx = MakeSkillCtx(state, target, hero);
    FireForAll(Kind::FirstPlayerSkillUsed, ctx, cmd);
}

void ScriptManager::OnPlayerSkill(HexCoords target, HexCoords hero, BattleState& state, CommandContext& cmd) const {
    ScriptContext ctx = MakeSkillCtx(state, target, hero);
    FireForAll(Kind::PlayerSkillUsed, ctx, cmd);
}

void ScriptManager::OnLastPlayerSkill(HexCoords target, HexCoords hero, BattleState& state, CommandContext& cmd) const {
    ScriptContext ctx = MakeSkillCtx(state, target, hero);
    FireForAll(Kind::LastPlayerSkillUsed, ctx, cmd);
}

void ScriptManager::TriggerKeywordsWithFlag(const Pawn& pawn, TriggerFlag flag, BattleState& state, ScriptCommands& out,
                                            int activationDepth) {
    ScriptContext ctx = PawnContext(state, pawn);
    ctx.SourceCoords() = pawn.Coordinates;
    for (const KeywordId keyword : pawn.Keywords) {
        for (const auto& entry : keyword->Triggers.Slots) {
            if (entry.Flag != flag) continue;
            ScriptCommands nested = ScriptEngine::RunIntoCommandLists(entry.Script, ctx, activationDepth);
            std::ranges::move(nested.Main, std::back_inserter(out.Main));
            std::ranges::move(nested.Simultaneous, std::back_inserter(out.Simultaneous));
            out.LeftOut |= nested.LeftOut;
        }
    }
}

} // namespace veyrun
