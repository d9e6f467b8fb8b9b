/*
 * Carries one battle event through global scripts, keyword scripts, a record's own scripts and
 * special hex scripts. They run one after another on the same `Context`, so what one leaves in it
 * reaches the next, and the command context is passed along to each. `Fire` and `FireForAll` put
 * the global pass before the pawns, and `ChangeGround` turns a change of ground into such a
 * `Fire`.
 */
#include "core/scripts/triggers/trigger_event.h"

#include "base/log.h"
#include "core/data/rule_data.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/triggers/global_scripts.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <cassert>

namespace veyrun {
namespace {

// The kind alone decides, except where a trigger also names what it watches: a `GainedStacks`
// script for one modifier stays silent when another modifier gains stacks.
bool WatchesSame(const ScriptTrigger& declared, const ScriptTrigger& watched) {
    using enum ScriptTrigger::Kind;
    if (declared.Type != watched.Type) return false;
    switch (declared.Type) {
    case NewStyleKeywordAdded:
    case NewStyleKeywordRemoved: return declared.NewStyleKeyword == watched.NewStyleKeyword;
    case GainedStacks:
    case LostStacks:
    case LostAllStacks: return declared.Mod == watched.Mod;
    default: return true;
    }
}

/// Whether any of the pawn's keywords has a script for the kind, as the set kept on the pawn says.
bool Watches(const Pawn& pawn, ScriptTrigger::Kind kind) {
    // Code that changes a pawn's keywords must refresh `WatchedTriggers` too. With asserts off, a
    // stale set would make `RunKeywords` skip the pawn's scripts without a word.
    assert(pawn.WatchedTriggers.Has(static_cast<std::size_t>(kind)) ==
               std::ranges::any_of(pawn.Keywords,
                                   [&](KeywordId keyword) { return keyword->Triggers.Slots.Watches(kind); }) &&
           "a pawn's keywords changed without its triggers");
    return pawn.WatchedTriggers.Has(static_cast<std::size_t>(kind));
}

void RecordHighlight(PredictionData& prediction, const ScriptSource& source) {
    if (const auto* rule = std::get_if<EnviroRuleId>(&source)) {
        prediction.TriggeredEnviroRules.push_back(*rule);
    } else if (const auto* enhancement = std::get_if<EnhancementId>(&source)) {
        prediction.TriggeredEnhancements.push_back(*enhancement);
    }
}

} // namespace

TargetMask TriggerEvent::ToTargetMask(PlayerId id) {
    // `Any` for an unknown id means that `RunGlobals` runs just the scripts whose mask covers
    // every side.
    if (id > PlayerId::Neutral) {
        LogError("Unknown player id {}", static_cast<int>(id));
        return TargetMask::Any;
    }
    return TargetFilter::Classify(id, PlayerId::One);
}

void TriggerEvent::Run(const Script& script) {
    ScriptEngine::Run(script, Context, _cmd);
}

void TriggerEvent::RunGlobals(const ScriptTrigger& watched) {
    if (!_globals) return;
    // Scripts add and remove rules only through commands, so the list holds still during the pass.
    for (const auto& [entry, source] : (*_globals)[watched.Type]) {
        if (!WatchesSame(entry->Trigger, watched)) continue;
        if (HasAll(entry->Trigger.TargetMask, Context.TargetMask)) Run(entry->Script);
        if (Context.Highlight && Context.State.PredictionLog) {
            RecordHighlight(*Context.State.PredictionLog, source);
            // Cleared once recorded, so that the next rule or enhancement in the list is not
            // credited with this highlight.
            Context.Highlight = false;
        }
    }
}

void TriggerEvent::RunKeywords(Kind kind, const Pawn& pawn) {
    if (!Watches(pawn, kind)) return;
    // Restoring the whole set afterwards keeps this pawn's `Self` and `ThisPlayer` from leaking
    // into the next scripts. `Context.Value` is not part of it, so changes to the event's value
    // survive.
    const SelectorContextValues outer = Context.Values;
    Context.Values.Self = pawn.Coordinates;
    Context.Values.ThisPlayer = pawn.Owner;
    for (const KeywordId keyword : pawn.Keywords) {
        for (const auto& entry : keyword->Triggers.Slots) {
            // The mask is tested against the pawn's owner, not against the event's side as in
            // `RunGlobals`.
            if (entry.Trigger.Type == kind &&
                TargetFilter::Matches(pawn.Owner, entry.Trigger.TargetMask, PlayerId::One))
                Run(entry.Script);
        }
    }
    Context.Values = outer;
}

void TriggerEvent::RunKeywordsOfAll(Kind kind, const Pawn* except) {
    // Most pawns wait for none of the kinds that every move and death announces, so they are passed over here.
    for (const PawnHandle handle : Context.State.PawnsManager.PawnHandles) {
        const Pawn* pawn = handle.Get();
        if (pawn != except && Watches(*pawn, kind)) RunKeywords(kind, *pawn);
    }
}

int TriggerEvent::Fire(Kind kind, const Pawn& pawn) {
    RunGlobals(kind);
    RunKeywords(kind, pawn);
    // The pawn's scripts start from the value that the global ones left, so swapping the two
    // passes could change the result.
    return Context.Value;
}

void TriggerEvent::FireForAll(Kind kind) {
    RunGlobals(kind);
    RunKeywordsOfAll(kind);
}

void TriggerEvent::RunOwn(const ScriptTriggers& triggers, const ScriptTrigger& watched) {
    // This look compares the kind only; the keyword or modifier is compared for each entry below.
    if (!triggers.Slots.Watches(watched.Type)) return;
    for (const auto& entry : triggers.Slots) {
        if (WatchesSame(entry.Trigger, watched)) Run(entry.Script);
    }
}

void TriggerEvent::RunHexScripts(HexCoords hex, std::initializer_list<SpecialHexTrigger> triggers, PlayerId side) {
    const BoardManager& board = Context.State.BoardManager;
    const auto totem = Board::CoordsValid(hex) ? board.TryGetTotem(hex) : std::nullopt;
    if (const auto field = board.SpecialHex[hex] ? board.TryGetSpecialHex(hex) : std::nullopt)
        RunSpecialHex(*field, triggers, side);
    // Set between the two passes: the field's scripts still see the earlier `Source`, the totem's
    // see the totem's hex.
    Context.Values.Source = totem ? totem->Coords : HexCoords{};
    if (totem) RunSpecialHex(totem->Id, triggers, side);
}

void TriggerEvent::RunSpecialHex(SpecialHexId hex, std::initializer_list<SpecialHexTrigger> triggers,
                                 std::optional<PlayerId> side) {
    for (const auto& slot : hex->Slots) {
        if (Contains(triggers, slot.Trigger) && (!side || TargetFilter::Matches(*side, slot.Targets, PlayerId::One)))
            Run(slot.Script);
    }
}

void TriggerEvent::ChangeGround(PlayerId shape, Pawn& pawn, bool entering) {
    // Unshaped ground reads as `Neutral`, but is not a neutral pawn's own.
    const bool own = shape == pawn.Owner && shape != PlayerId::Neutral;
    // Ground that is neither the pawn's own nor an enemy's changes no flag and fires nothing.
    if (!own && !AreEnemies(shape, pawn.Owner)) return;

    const PawnFlags standing = own ? PawnFlags::OnFriendlyHex : PawnFlags::OnEnemyHex;
    // The flag remembers the stay: entering with it already set, or leaving with it already clear,
    // ends here, so the event is not fired twice.
    if (pawn.HasFlagAny(standing) == entering) return;
    // Set before firing, so that the scripts find the pawn's new standing.
    pawn.SetFlag(standing, entering);
    if (entering) {
        Fire(own ? Kind::EnterAllyHex : Kind::EnterEnemyHex, pawn);
    } else {
        Fire(own ? Kind::LeaveAllyHex : Kind::LeaveEnemyHex, pawn);
    }
}

} // namespace veyrun
