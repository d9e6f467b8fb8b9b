/*
 * Turns the direction that a script names into a facing (`GetDirection`) or into a hex offset for
 * a push (`GetPushOffset`). Both settle the six fixed directions first and then switch over the
 * relative ones, reading the points of the context and the pawns standing there. They differ in
 * the kinds they accept and in what they fall back on, so a new kind has to be considered in both.
 */
#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/scripts/values/script_value_set.h"

#include <array>
#include <optional>
#include <string_view>

namespace veyrun {
namespace {

using DirectionKind = DirectionDefinition::Kind;

/// What a push falls back on when the pawn whose facing it follows is not there.
constexpr HexCoords FallbackOffset{1, 0};

std::optional<Direction> FacingAt(HexCoords hex, BattleState& state) {
    const Pawn* pawn = state.PawnsManager.TryGetPawn(hex);
    return pawn ? std::optional(pawn->Direction) : std::nullopt;
}

// Only reports the empty hex; the caller chooses the fallback.
std::optional<Direction> RequiredFacingAt(HexCoords hex, std::string_view role, BattleState& state) {
    const auto facing = FacingAt(hex, state);
    if (!facing) {
        LogError("{0} direction requested but {0} coords are empty", role);
    }
    return facing;
}

/// A compiled script may hold a kind that this build does not know; it must not pass for a seventh direction.
bool IsFixed(DirectionKind kind) {
    return kind >= DirectionKind::Dir1 && kind <= DirectionKind::Dir6;
}

Direction FixedDirection(DirectionKind kind) {
    // Counts from `Dir1`, so `Dir4` becomes 3. This relies on the six kinds being consecutive and
    // on `IsFixed` having been checked first.
    return static_cast<Direction>(static_cast<int>(kind) - static_cast<int>(DirectionKind::Dir1));
}

void LogInvalid(DirectionKind kind) {
    static constexpr std::array<std::string_view, 16> Names{
        "Select",       "Free",    "Away", "FromTarget", "SameAsTarget", "SameAsSource", "Towards", "Self",
        "OppositeSelf", "Optimal", "Dir1", "Dir2",       "Dir3",         "Dir4",         "Dir5",    "Dir6"};
    // The assert compares just the count, so the names must be kept in the order of the enum by
    // hand.
    static_assert(Names.size() == static_cast<std::size_t>(DirectionKind::Dir6) + 1);
    const auto index = static_cast<std::size_t>(kind);
    // A number past the table has no name and is logged as it is.
    if (index < Names.size()) return LogError("Invalid direction definition {}", Names[index]);
    LogError("Invalid direction definition {}", static_cast<int>(kind));
}

} // namespace

Direction GetDirection(DirectionDefinition definition, const SelectorContextValues& points, BattleState& state) {
    if (IsFixed(definition.Type)) {
        return FixedDirection(definition.Type);
    }
    switch (definition.Type) {
    case DirectionKind::Select: return points.Direction;
    // The arguments run from, then to: `Away` points from `Self` to `Target`, and `Towards` is the
    // same with the two swapped.
    case DirectionKind::Away: return GetEDirectionBetweenCoordinates(points.Self, points.Target);
    case DirectionKind::Towards: return GetEDirectionBetweenCoordinates(points.Target, points.Self);
    case DirectionKind::SameAsTarget: return RequiredFacingAt(points.Target, "target", state).value_or(Direction::Dir1);
    case DirectionKind::SameAsSource: return RequiredFacingAt(points.Source, "source", state).value_or(Direction::Dir1);
    // Unlike the two kinds above, an empty hex is not logged here.
    case DirectionKind::Self: return FacingAt(points.Self, state).value_or(Direction::Dir1);
    case DirectionKind::OppositeSelf: {
        // `None` stands both for a missing pawn and for one without a facing, so `Opposite` is
        // never asked to turn it.
        const Direction facing = FacingAt(points.Self, state).value_or(Direction::None);
        return facing == Direction::None ? Direction::Dir1 : Opposite(facing);
    }
    case DirectionKind::Optimal: return BoardManager::FindOptimalEnemyDirection(state, points.Target);
    // `Free` and `FromTarget` end here as well.
    default: LogInvalid(definition.Type); return Direction::Dir1;
    }
}

HexCoords GetPushOffset(DirectionDefinition definition, const SelectorContextValues& points, HexCoords pushed,
                        BattleState& state) {
    if (IsFixed(definition.Type)) {
        return ToOffset(FixedDirection(definition.Type));
    }
    const auto alongFacing = [&](HexCoords hex, std::string_view role) {
        const auto facing = RequiredFacingAt(hex, role, state);
        // The fallback is not turned round: with no pawn on the hex, `OppositeSelf` gives (1, 0)
        // just as `Self` does.
        return facing ? ToOffset(definition.Type == DirectionKind::OppositeSelf ? Opposite(*facing) : *facing)
                      : FallbackOffset;
    };
    switch (definition.Type) {
    case DirectionKind::Select: return ToOffset(points.Direction);
    // Measured to the pushed hex rather than to `Target`, so hexes pushed by the same script can
    // each get an offset of their own.
    case DirectionKind::Away: return GetDirectionBetweenCoordinates(points.Self, pushed);
    case DirectionKind::FromTarget: return GetDirectionBetweenCoordinates(points.Target, pushed);
    case DirectionKind::Towards: return GetDirectionBetweenCoordinates(pushed, points.Self);
    case DirectionKind::SameAsTarget: return alongFacing(points.Target, "target");
    case DirectionKind::SameAsSource: return alongFacing(points.Source, "source");
    case DirectionKind::Self:
    case DirectionKind::OppositeSelf: return alongFacing(points.Self, "self");
    // `Free` and `Optimal` are logged here too, and the zero offset names no neighbouring hex.
    default: LogInvalid(definition.Type); return {0, 0};
    }
}

} // namespace veyrun
