#pragma once

#include "base/flags.h"
#include "core/battle/board/hex.h"
#include "core/battle/cards/card_ptr.h"
#include "core/battle/sides.h"
#include "core/battle/target_filter.h"
#include "core/data/ids.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace veyrun {

class BattleState;
class Card;

/// The reference points that selectors and directions start from.
struct SelectorContextValues {
    /// Where the effect comes from; an x of -1 means that there is no source.
    HexCoords Source{};
    /// Where the effect is aimed.
    HexCoords Target{};
    /// The hex of the pawn or special hex that owns the script.
    HexCoords Self{};
    /// The direction that the player chose.
    veyrun::Direction Direction = veyrun::Direction::Dir1;
    /// The side on whose behalf the script runs.
    PlayerId ThisPlayer = PlayerId::One;
};

/// What else a script knows of the event that started it.
enum class ScriptContextFlags : std::int32_t {
    None = 0,
    /// The damage or death behind the event comes from an attack.
    IsAttack = 1,
};
VEYRUN_FLAGS(ScriptContextFlags)

/// What a script knows of the event that started it, and what it tells that event in return. All scripts of one event
/// share one context, so each sees the `Value` that the one before it left.
struct ScriptContext {
    BattleState& State;
    /// The side of the event's subject as seen by player `One`; it decides which global scripts run.
    veyrun::TargetMask TargetMask{};
    SelectorContextValues Values{};
    /// The card being played, if any.
    CardPtr Card{};
    /// The amount that the event carries (damage, healing, stacks); `set_value` replaces it.
    int Value = 0;
    /// Asks the prediction to show the rule or enhancement that owns the script.
    bool Highlight = false;
    std::optional<EnhancementId> HighlightEnhancement{};
    /// Asks the event to cancel itself.
    bool Prevent = false;
    ScriptContextFlags Flags{};

    /// The side on whose behalf the script runs.
    PlayerId& OwnerPlayer() { return Values.ThisPlayer; }
    PlayerId OwnerPlayer() const { return Values.ThisPlayer; }
    veyrun::Direction& Direction() { return Values.Direction; }
    veyrun::Direction Direction() const { return Values.Direction; }
    HexCoords& SourceCoords() { return Values.Source; }
    HexCoords SourceCoords() const { return Values.Source; }
    HexCoords& TargetCoords() { return Values.Target; }
    HexCoords TargetCoords() const { return Values.Target; }
    HexCoords& SelfCoords() { return Values.Self; }
    HexCoords SelfCoords() const { return Values.Self; }

    /// Every bit of `flag` is set.
    bool HasFlag(ScriptContextFlags flag) const { return (Flags & flag) == flag; }
};

} // namespace veyrun
