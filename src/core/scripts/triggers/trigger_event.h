#pragma once

#include "core/battle/battle_state.h"
#include "core/scripts/script_context.h"
#include "core/scripts/script_triggers.h"

#include <initializer_list>

namespace veyrun {

/// One battle event on its way through the scripts that wait for it. They all share its context.
class TriggerEvent {
public:
    using Kind = ScriptTrigger::Kind;

    /// An event of a side, or of nobody in particular with `TargetMask::Any`. `globals` may be null.
    TriggerEvent(const GlobalScripts* globals, BattleState& state, TargetMask mask, CommandContext& cmd)
        : Context{.State = state, .TargetMask = mask}, _globals(globals), _cmd(cmd) {}

    /// An event of a pawn, with `target` and `self` on its hex.
    TriggerEvent(const GlobalScripts* globals, BattleState& state, const Pawn& pawn, CommandContext& cmd)
        : TriggerEvent(globals, state, ToTargetMask(pawn.Owner), cmd) {
        Context.Values.Target = Context.Values.Self = pawn.Coordinates;
    }

    ScriptContext Context;

    /// The side as player `One` sees it.
    static TargetMask ToTargetMask(PlayerId id);

    void Run(const Script& script);

    /// The global scripts of the kind whose mask covers the event's. The kinds that watch a keyword or a modifier
    /// name it in `watched`.
    void RunGlobals(Kind kind) { RunGlobals({.Type = kind}); }
    void RunGlobals(const ScriptTrigger& watched);

    /// The pawn's keyword scripts of the kind, with `self` on the pawn and on behalf of its owner.
    void RunKeywords(Kind kind, const Pawn& pawn);
    void RunKeywordsOfAll(Kind kind, const Pawn* except = nullptr);

    /// The global scripts, then the pawn's. Returns the event's value as they left it.
    int Fire(Kind kind, const Pawn& pawn);
    /// The global scripts, then every pawn's.
    void FireForAll(Kind kind);

    /// A record's own scripts of the kind, whatever their masks.
    void RunOwn(const ScriptTriggers& triggers, const ScriptTrigger& watched);

    /// The scripts of the special hex on `hex`, then those of the totem covering it, as far as they fire for `side`.
    /// Leaves `source` on the totem, or on (0, 0) without one.
    void RunHexScripts(HexCoords hex, std::initializer_list<SpecialHexTrigger> triggers, PlayerId side);
    /// One special hex's scripts; without a `side`, whatever their masks.
    void RunSpecialHex(SpecialHexId hex, std::initializer_list<SpecialHexTrigger> triggers,
                       std::optional<PlayerId> side = std::nullopt);

    /// These fire once for each stay on ground that `shape` has shaped, however the pawn came or went.
    void EnterShapedHex(PlayerId shape, Pawn& pawn) { ChangeGround(shape, pawn, true); }
    void LeaveShapedHex(PlayerId shape, Pawn& pawn) { ChangeGround(shape, pawn, false); }

private:
    void ChangeGround(PlayerId shape, Pawn& pawn, bool entering);

    const GlobalScripts* _globals;
    CommandContext& _cmd;
};

} // namespace veyrun
