#pragma once

#include "base/flags.h"
#include "core/battle/board/hex.h"
#include "core/battle/sides.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veyrun {

class BoardManager;
class Pawn;
class PawnsManager;

/// A set of sides, each seen from some reference side.
enum class TargetMask : std::int32_t { None = 0, Friendly = 1, Neutral = 2, Enemy = 4, Any = 7 };
VEYRUN_FLAGS(TargetMask)

/// Which facings the player may choose when aiming an effect.
enum class DirectionFilter : std::int32_t { None = 0, Required = 1, Free = 2, Occupied = 4, BasedOnLastSpell = 8 };
VEYRUN_FLAGS(DirectionFilter)

/// Tests sides and pawns against the friendly, neutral and enemy masks of triggers and selectors. A filter value also
/// says whether a hex must be empty or occupied.
struct TargetFilter {
    enum class TargetKind : std::int32_t { Pawn = 0, Field = 1, Global = 2, LastSpellUsed = 3 };

    TargetKind TargetType = TargetKind::Pawn;
    bool OnlyEmpty = false;
    bool OnlyOccupied = false;
    TargetMask Targets = TargetMask::None;

    /// What `id` is to `reference`.
    static constexpr TargetMask Classify(PlayerId id, PlayerId reference) {
        if (id == reference) return TargetMask::Friendly;
        return id == PlayerId::Neutral ? TargetMask::Neutral : TargetMask::Enemy;
    }
    static constexpr bool Test(TargetMask mask, TargetMask test) { return (mask & test) == test; }
    static constexpr bool Matches(PlayerId id, TargetMask mask, PlayerId reference) {
        return Test(mask, Classify(id, reference));
    }
    static bool Matches(const Pawn& pawn, TargetMask mask, PlayerId reference);

    /// A pawn stands on `field` whose side, seen from `player`, is one of `Targets`.
    bool MatchPawn(HexCoords field, PlayerId player, const PawnsManager& pawns) const;
    /// The side that shaped `field`, seen from `reference`, is one of `Targets` (an unshaped hex is neutral), and the
    /// hex is as empty or as occupied as asked.
    bool MatchFields(HexCoords field, const BoardManager& board, const PawnsManager& pawns, PlayerId reference) const;

    /// On failure appends a line to `error` and leaves `mask` as `Any`.
    static bool TryParseTargetMask(std::string_view text, std::string& error, TargetMask& mask);
};

} // namespace veyrun
