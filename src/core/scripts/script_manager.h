#pragma once

#include "core/battle/board/hex.h"
#include "core/battle/pawns/damage.h"
#include "core/battle/pawns/modifiers.h"
#include "core/battle/pawns/pawn.h"
#include "core/battle/sides.h"
#include "core/battle/target_filter.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"
#include "core/scripts/script_triggers.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>

namespace veyrun {

class BattleState;
class CardTable;
class CommandContext;
class Player;
class Card;
struct Script;
struct ScriptContext;
struct ScriptTriggers;
struct ScriptCommands;
enum class TriggerFlag;

/// The rule or enhancement that a global script belongs to, if any.
using ScriptSource = std::variant<std::monostate, EnviroRuleId, EnhancementId>;

/// Fires the scripts that wait for a battle event. It keeps the global scripts, those of the active environmental
/// rules and enhancements; the scripts of keywords and special hexes are read from the board when an event happens.
///
/// A hook runs the global scripts, then the keyword scripts of the pawns concerned, then those of the special hex and
/// the totem at the event's hex. What they do is scheduled on `cmd`, the context of the command being executed.
/// A hook that returns a number returns the amount to go on with, which a script may have changed.
///
/// Copies share one table until either of them adds or removes scripts. Each change makes a new table, which the
/// battle's card table keeps, so that a copy takes the scripts as a plain pointer.
class ScriptManager {
public:
    using Kind = ScriptTrigger::Kind;

    /// One global script: it runs for an event whose side is one of `Mask`.
    struct ScriptSlot {
        const veyrun::Script* Script;
        TargetMask Mask;
        ScriptSource SourceId;
    };
    /// The global scripts, by the kind of trigger they wait for (triggers/script_set.h).
    class ScriptSet;
    /// The scripts of a special hex and of the totem covering it (triggers/script_set.h).
    struct SpecialHexScripts;

    struct CollisionResult {
        int Value = 0;
        bool Prevent = false;
    };

    /// The triggers must outlive the manager and its copies. `table` is the battle's.
    void AddGlobalScriptTriggers(const ScriptTriggers& triggers, ScriptSource source, CardTable& table);
    void AddGlobalScriptTriggers(EnviroRuleId rule, CardTable& table);
    void AddGlobalScriptTriggers(EnhancementId enhancement, CardTable& table);
    /// Takes the source's scripts out of the lists that the triggers' kinds (and keywords and modifiers) choose.
    /// Enhancements stay for the whole battle, so only a rule has an overload.
    void RemoveGlobalScriptTriggers(const ScriptTriggers& triggers, ScriptSource source, CardTable& table);
    void RemoveGlobalScriptTriggers(EnviroRuleId rule, CardTable& table);

    // Turns

    void OnGameStart(BattleState& state, CommandContext& cmd) const;
    void OnStartTurn(BattleState& state, CommandContext& cmd) const;
    void OnEndTurn(BattleState& state, const Player& player, CommandContext& cmd) const;
    void OnEnviroRuleAdded(BattleState& state, EnviroRuleId rule, CommandContext& cmd) const;

    /// Whether an event of the kind can run any script for the pawn: a global script of the kind, or a script of one
    /// of its keywords. Where none can, a hook hands back what it was given and changes nothing; the hooks of damage,
    /// of attacks and of stacks, which every blow fires by the dozen, ask it first.
    bool Listens(Kind kind, const Pawn& pawn) const { return Heard(kind, pawn); }
    /// The same for the kinds that watch a modifier's stacks, whose global scripts are kept by modifier.
    bool ListensForStacks(Kind kind, Modifier::Kind modifier, const Pawn& pawn) const {
        static_assert(static_cast<std::size_t>(Modifier::Kind::Count) <= 64);
        if (Watches(kind, pawn)) return true;
        const std::uint64_t modifiers = kind == Kind::GainedStacks ? _modifiersGained
                                        : kind == Kind::LostStacks ? _modifiersLost
                                                                   : 0;
        return ((modifiers >> static_cast<std::size_t>(modifier)) & 1) != 0;
    }
    /// Whether one of the pawn's keywords has a script for the kind, as the set kept on the pawn says.
    static bool Watches(Kind kind, const Pawn& pawn) {
        assert(pawn.WatchedTriggers.Has(static_cast<std::size_t>(kind)) == KeywordsWaitFor(pawn, kind) &&
               "a pawn's keywords changed without its triggers");
        return pawn.WatchedTriggers.Has(static_cast<std::size_t>(kind));
    }
    /// The same, as the pawn's keywords themselves say.
    static bool KeywordsWaitFor(const Pawn& pawn, Kind kind);
    /// A keyword given to a pawn of this battle: the events that every pawn hears are passed over where no keyword
    /// that was ever given waits for their kind.
    void AddKeywordKinds(const TriggerKinds& kinds) { _keywordKinds |= kinds; }
    bool KeywordsMayWaitFor(Kind kind) const { return _keywordKinds.Has(static_cast<std::size_t>(kind)); }
    bool KeywordsMayWaitForAny(const TriggerKinds& kinds) const { return _keywordKinds.Meets(kinds); }
    /// Whether global scripts wait for one of the kinds on a state that is `unseen` or not: on one that nobody shows,
    /// a kind whose every global script only shows something (`Script::ShowsOnly`) is heard by none of them. Where
    /// neither these nor the keywords ever given meet the kinds of several hooks, a caller that fires them may pass
    /// over them all: each would hand back what it was given.
    bool GlobalsWaitFor(const TriggerKinds& kinds, bool unseen) const {
        return _globalKinds.Meets(kinds) && (!unseen || UnseenKinds().Meets(kinds));
    }

    // Combat. `OnAttack` and the three `Done` hooks need a damage that has an attacker.

    /// Returns 0 when a script prevents the attack.
    int OnAttack(BattleState& state, const DamageInstance& damage, bool isOrder, CommandContext& cmd) const {
        // Most blows are heard by no rule and by no keyword of either pawn, which the kinds tell in line.
        const TriggerKinds hears = _globalKinds | damage.Attacker->WatchedTriggers | damage.Pawn->WatchedTriggers;
        return hears.Meets(AttackKinds) ? FireAttack(state, damage, isOrder, cmd) : damage.Value;
    }
    int OnBeforeDamageDone(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
        return FireDamage<Kind::BeforeDamageDone>(state, damage, *damage.Attacker, cmd);
    }
    int OnDamageDone(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
        return FireDamage<Kind::DamageDone>(state, damage, *damage.Attacker, cmd);
    }
    int OnAfterDamageDone(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
        return FireDamage<Kind::AfterDamageDone>(state, damage, *damage.Attacker, cmd);
    }
    int OnBeforeDamageTaken(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
        return FireDamage<Kind::BeforeDamageTaken>(state, damage, *damage.Pawn, cmd);
    }
    int OnDamageTaken(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
        return FireDamage<Kind::DamageTaken>(state, damage, *damage.Pawn, cmd);
    }
    int OnAfterDamageTaken(BattleState& state, const DamageInstance& damage, CommandContext& cmd) const {
        return FireDamage<Kind::AfterDamageTaken>(state, damage, *damage.Pawn, cmd);
    }
    /// Only the attacker's keywords hear whether it outsmarted the defender, and most blows have none that does.
    void OnOutsmart(BattleState& state, const Pawn& attacker, const Pawn& defender, int damage,
                    CommandContext& cmd) const {
        if (Watches(Kind::Outsmart, attacker)) FireOutsmart(Kind::Outsmart, state, attacker, defender, damage, cmd);
    }
    void OnNotOutsmart(BattleState& state, const Pawn& attacker, const Pawn& defender, int damage,
                       CommandContext& cmd) const {
        if (Watches(Kind::NotOutsmart, attacker))
            FireOutsmart(Kind::NotOutsmart, state, attacker, defender, damage, cmd);
    }
    /// Most kills are heard by no rule and by no keyword of the killer, which the kinds tell in line.
    void OnKill(BattleState& state, const Pawn& killer, const Pawn& target, bool isAttack, CommandContext& cmd) const {
        if (Heard(Kind::Kill, killer)) FireKill(state, killer, target, isAttack, cmd);
    }
    /// `source` is the killer, or null.
    void OnDeath(BattleState& state, const Pawn& pawn, const Pawn* source, bool isAttack, CommandContext& cmd) const;

    // A pawn's life and condition

    void OnPawnCreated(BattleState& state, const Pawn& pawn, CommandContext& cmd) const;
    void OnPawnSummoned(BattleState& state, Pawn& pawn, CommandContext& cmd) const;
    void OnLatePawnSummoned(BattleState& state, const Pawn& pawn, CommandContext& cmd) const;
    int OnBeforeHealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const;
    /// Returns `value` as given: what the healing scripts set is not the healing that was done.
    int OnHealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const;
    void OnOverhealed(BattleState& state, const Pawn& pawn, int value, CommandContext& cmd) const;
    void OnEmpower(BattleState& state, const Pawn& pawn, CommandContext& cmd) const;
    void OnSing(const Pawn& pawn, BattleState& state, CommandContext& cmd) const;
    // The hooks of stacks, fired for every change of a pawn's stacks, test in line whether a script waits for it.
    int OnGainedModifier(BattleState& state, const Pawn& pawn, Modifier::Kind kind, int value,
                         CommandContext& cmd) const {
        if (!ListensForStacks(Kind::GainedStacks, kind, pawn)) return value;
        return FireStacks(state, Kind::GainedStacks, pawn, kind, value, cmd);
    }
    int OnLostModifier(BattleState& state, const Pawn& pawn, Modifier::Kind kind, int value,
                       CommandContext& cmd) const {
        if (!ListensForStacks(Kind::LostStacks, kind, pawn)) return value;
        return FireStacks(state, Kind::LostStacks, pawn, kind, value, cmd);
    }
    void OnLostAllModifier(BattleState& state, const Pawn& pawn, Modifier::Kind kind, int oldValue,
                           CommandContext& cmd) const {
        if (ListensForStacks(Kind::LostAllStacks, kind, pawn))
            FireStacks(state, Kind::LostAllStacks, pawn, kind, oldValue, cmd);
    }
    void OnKeywordAdded(BattleState& state, const Pawn& pawn, KeywordId keyword, CommandContext& cmd) const;
    void OnKeywordRemoved(BattleState& state, const Pawn& pawn, KeywordId keyword, CommandContext& cmd) const;

    // Movement

    void OnAnyMove(BattleState& state, Pawn& pawn, CommandContext& cmd, HexCoords from, HexCoords to) const;
    void OnBeforeCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from,
                               HexCoords to) const;
    void OnCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from, HexCoords to) const;
    void OnForcedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from, HexCoords to) const;
    void OnPush(BattleState& state, const Pawn& pawn, CommandContext& cmd, HexCoords from, HexCoords to) const;
    void OnAfterCommandedMove(BattleState& state, const Pawn& pawn, CommandContext& cmd) const;
    void OnRotateInPlace(BattleState& state, const Pawn& pawn, CommandContext& cmd) const;
    CollisionResult OnCollision(BattleState& state, const Pawn& pawn, HexCoords to, int damage,
                                CommandContext& cmd) const;
    void OnEnterHexFromVoid(BattleState& state, Pawn& pawn, HexCoords hex, CommandContext& cmd) const;
    void OnLeaveHexIntoVoid(BattleState& state, Pawn& pawn, HexCoords hex, CommandContext& cmd) const;

    // The board. `shape` is the new owner for `OnHexShaped` and the previous one for the other three.

    void OnHexShaped(BattleState& state, HexCoords coords, PlayerId shape, TargetMask targetMask,
                     CommandContext& cmd) const;
    void OnHexConverted(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const;
    void OnHexShapeRemoved(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const;
    void OnPlayerHexShapeCleared(BattleState& state, HexCoords coords, PlayerId shape, CommandContext& cmd) const;
    void OnEmberCreated(BattleState& state, HexCoords hex, CommandContext& cmd) const;
    void OnEmberConsumed(BattleState& state, const Pawn& pawn, int count, CommandContext& cmd) const;
    void OnEmberDestroyed(BattleState& state, const Pawn& pawn, int count, CommandContext& cmd) const;
    void OnSpecialHexCreated(BattleState& state, SpecialHexId hex, HexCoords coords, CommandContext& cmd) const;
    void OnSpecialHexDestroyed(BattleState& state, SpecialHexId hex, HexCoords coords, CommandContext& cmd) const;

    // Cards and skills

    void OnUnitCast(BattleState& state, HexCoords coords, CommandContext& cmd) const;
    void OnBeforeSpellCast(BattleState& state, HexCoords coords, CardPtr card, const Player& owner,
                           CommandContext& cmd) const;
    void OnSpellCast(BattleState& state, HexCoords coords, CardPtr card, const Player& owner,
                     CommandContext& cmd) const;
    void OnFirstPlayerSkill(HexCoords target, HexCoords hero, BattleState& state, CommandContext& cmd) const;
    void OnPlayerSkill(HexCoords target, HexCoords hero, BattleState& state, CommandContext& cmd) const;
    void OnLastPlayerSkill(HexCoords target, HexCoords hero, BattleState& state, CommandContext& cmd) const;

    // Shaped ground: these fire once for each stay on ground that `shape` has shaped, however the pawn came or went.

    void OnEnterShapedHex(PlayerId shape, Pawn& pawn, ScriptContext& ctx, CommandContext& cmd) const;
    void OnLeaveShapedHex(PlayerId shape, Pawn& pawn, ScriptContext& ctx, CommandContext& cmd) const;

    /// The global scripts of the kind, then the pawn's; the value as they left it.
    int RunDamageScripts(ScriptContext& ctx, const Pawn& self, Kind kind, CommandContext& cmd) const;

    /// Runs the pawn's keyword scripts that carry the flag, whatever their trigger, on behalf of player `One`, and
    /// appends what they do to the caller's commands rather than scheduling it. `activationDepth` counts the
    /// activations that the runs are nested in.
    static void TriggerKeywordsWithFlag(const Pawn& pawn, TriggerFlag flag, BattleState& state, ScriptCommands& out,
                                        int activationDepth = 1);

    // Runners

    /// Each script whose mask holds every side of the context's. A prediction records the rule or enhancement of a
    /// script that asked to be highlighted.
    static void RunScripts(std::span<const ScriptSlot> scripts, ScriptContext& ctx, CommandContext& cmd);
    /// The pawn's keyword scripts of the kind that fire for its owner, with `self` on the pawn and on behalf of its
    /// owner for their time. Returns the context's value as they left it.
    static int RunKeywordScripts(const Pawn& pawn, Kind trigger, ScriptContext& ctx, CommandContext& cmd);

    // Contexts. Each is on behalf of player `One`; what a builder does not name stays zero.

    /// The side as player `One` sees it.
    static TargetMask ToTargetMask(PlayerId id);
    static TargetMask ToTargetMask(const Player& player);
    static TargetMask ToTargetMask(const Pawn& pawn);
    static ScriptContext MakeCtx(BattleState& state, TargetMask mask);
    /// With `target` and `self` on the pawn.
    static ScriptContext MakeCtx(BattleState& state, const Pawn& pawn);
    /// With `target` on the pawn and the value; `self` stays unset.
    static ScriptContext MakeCtx(BattleState& state, const Pawn& pawn, int value);
    /// Of the side of `self`, from where the damage comes to the damaged pawn.
    static ScriptContext MakeDamageCtx(BattleState& state, const Pawn& self, const DamageInstance& damage);
    static ScriptContext MakeMoveCtx(BattleState& state, const Pawn& pawn, HexCoords from, HexCoords to);

    /// Nothing for a hex off the grid; the totem's hex is (0, 0) when no totem covers `pos`.
    static SpecialHexScripts GetSpecialHexes(HexCoords pos, const BattleState& state);

private:
    std::span<const ScriptSlot> Globals(Kind kind) const;
    /// `RunKeywordScripts` for a pawn whose keywords wait for the kind.
    static int RunWatchedKeywordScripts(const Pawn& pawn, Kind trigger, ScriptContext& ctx, CommandContext& cmd);
    int Fire(Kind kind, const Pawn& pawn, ScriptContext& ctx, CommandContext& cmd) const;
    /// The global scripts of the kind, then every pawn's keyword scripts.
    void FireForAll(Kind kind, ScriptContext& ctx, CommandContext& cmd) const;
    void ChangeGround(PlayerId shape, Pawn& pawn, bool entering, ScriptContext& ctx, CommandContext& cmd) const;
    /// `shape` has lost the hex; a pawn standing there leaves its ground.
    void FireShapeLost(BattleState& state, HexCoords coords, PlayerId shape, Kind kind, CommandContext& cmd) const;
    /// The scripts that watch the pawn's stacks of the modifier, with the value that they may change.
    int FireStacks(BattleState& state, Kind kind, const Pawn& pawn, Modifier::Kind modifier, int value,
                   CommandContext& cmd) const;
    /// A move hook's scripts of the kind, for a hook that found that one of them may run.
    void FireMove(Kind kind, BattleState& state, const Pawn& pawn, HexCoords from, HexCoords to,
                  CommandContext& cmd) const;
    /// The damage hooks' scripts of the kind for `self`, in a context made only where one of them may run. A hit
    /// announces six kinds, and most pawns and rules wait for none of them, so each hook tests its own kind where it
    /// is called and calls out only for a run.
    template <Kind kind>
    int FireDamage(BattleState& state, const DamageInstance& damage, const Pawn& self, CommandContext& cmd) const {
        return Heard(kind, self) ? RunDamageHook<kind>(state, damage, self, cmd) : damage.Value;
    }
    /// One for each kind, so that its test of what the state hears reads bits known when compiled: a rule that only
    /// shows something, as one that weighs each hit for an achievement, is heard by every hit and by no unseen one.
    template <Kind kind>
    int RunDamageHook(BattleState& state, const DamageInstance& damage, const Pawn& self, CommandContext& cmd) const;
    /// Every kind that an attack announces to either pawn, the attacker's `AnyAction` included.
    static constexpr TriggerKinds AttackKinds =
        TriggerKinds::Of({Kind::AttackOrder, Kind::BeforeAttack, Kind::Attack, Kind::Shoot, Kind::BeforeAttacked,
                          Kind::Attacked, Kind::AnyAction});
    /// `OnAttack` for a blow that a rule or a keyword of either pawn may hear.
    int FireAttack(BattleState& state, const DamageInstance& damage, bool isOrder, CommandContext& cmd) const;
    /// `OnKill` for a kill that a rule or a keyword of the killer may hear.
    void FireKill(BattleState& state, const Pawn& killer, const Pawn& target, bool isAttack, CommandContext& cmd) const;
    /// The attacker's keyword scripts of the kind, for a hook of outsmarting that found that one of them waits.
    static void FireOutsmart(Kind kind, BattleState& state, const Pawn& attacker, const Pawn& defender, int damage,
                             CommandContext& cmd);
    /// Whether a global script of the kind or one of the pawn's keywords waits for it.
    bool Heard(Kind kind, const Pawn& pawn) const {
        return Watches(kind, pawn) || _globalKinds.Has(static_cast<std::size_t>(kind));
    }
    /// The same on the state, as `GlobalsHearOn` tells for an event of the pawn's side.
    bool HeardOn(const BattleState& state, Kind kind, const Pawn& pawn) const;
    /// Whether a global script of the kind waits for it on the state, as `GlobalsWaitFor` tells, and on a state that
    /// nobody shows, fires for an event of `side` too: a pass over scripts of other sides would run none.
    bool GlobalsHearOn(const BattleState& state, Kind kind, TargetMask side) const;
    /// The same for an event of the side of the pawn's owner, whose context the hook has still to make.
    bool GlobalsHearOn(const BattleState& state, Kind kind, const Pawn& pawn) const;
    /// The kinds of `_globalKinds` whose scripts may change a state that nobody shows; for a manager with scripts.
    const TriggerKinds& UnseenKinds() const;

    /// Takes the set as the battle's global scripts, with what the hooks read of it in line.
    void Keep(const ScriptSet* globals);

    /// Null until the first script is added.
    const ScriptSet* _globals = nullptr;
    /// What the hooks test of `_globals` in line: the kinds that its scripts wait for, and the modifiers whose gains
    /// and losses they watch, as `ScriptSet` gives them.
    TriggerKinds _globalKinds;
    std::uint64_t _modifiersGained = 0;
    std::uint64_t _modifiersLost = 0;
    /// Never narrower than what the pawns' keywords wait for, so that it may only let an event pass over pawns that
    /// would not have heard it.
    TriggerKinds _keywordKinds;
};

} // namespace veyrun
