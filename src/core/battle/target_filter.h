#pragma once

#include "base/flags.h"
#include "core/battle/sides.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veyrun {

class Pawn;

/// A set of sides, each seen from some reference side.
enum class TargetMask : std::int32_t { None = 0, Friendly = 1, Neutral = 2, Enemy = 4, Any = 7 };
VEYRUN_FLAGS(TargetMask)

/// Which facings the player may choose when aiming an effect.
enum class DirectionFilter : std::int32_t { None = 0, Required = 1, Free = 2, Occupied = 4, BasedOnLastSpell = 8 };
VEYRUN_FLAGS(DirectionFilter)

/// Tests sides and pawns against the friendly, neutral and enemy masks of triggers and selectors.
struct TargetFilter {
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

    /// On failure appends a line to `error` and leaves `mask` as `Any`.
    static bool TryParseTargetMask(std::string_view text, std::string& error, TargetMask& mask);
};

} // namespace veyrun
