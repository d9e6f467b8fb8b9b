#pragma once

#include "base/flags.h"

#include <cstdint>

namespace veyrun {

/// What a pawn may do, may not do, and has done this turn. Compiled scripts store the bit positions.
enum class PawnFlags : std::uint64_t {
    None = 0,
    CannotChangeStats = 1ULL << 0,
    CannotGetFatigue = 1ULL << 1,
    Ensnared = 1ULL << 2,
    Immobile = 1ULL << 3,
    /// Its owner cannot move it, but pushes still do.
    UnrulyMove = 1ULL << 4,
    UnrulyAttack = 1ULL << 5,
    CleaveLine = 1ULL << 6,
    CleaveLos = 1ULL << 7,
    WasJustEntombed = 1ULL << 8,
    CanMoveToAllied = 1ULL << 9,
    /// Its front also covers the two rear-side hexes.
    Vigilant = 1ULL << 10,
    CannotBeEntombed = 1ULL << 11,
    HasAttackAvailable = 1ULL << 12,
    HasStandardMoveAvailable = 1ULL << 13,
    HasBonusMoveAvailable = 1ULL << 14,
    Shooter = 1ULL << 15,
    Defender = 1ULL << 16,
    CanAttackAndMove = 1ULL << 17,
    CantMoveThisTurn = 1ULL << 19,
    /// On a hero: its side cannot play spell cards.
    CantCastSpells = 1ULL << 20,
    SummoningSickness = 1ULL << 21,
    /// Set with `Shooter` and kept while that is suspended; the AI keeps such pawns at range.
    TempWasShooter = 1ULL << 22,
    BossPart = 1ULL << 23,
    BossBody = 1ULL << 24,
    /// Stands on a hex for the boss body: lookups by hex answer the body.
    BossProxy = 1ULL << 25,
    BlocksAllLoS = 1ULL << 26,
    CannotBeCounterattacked = 1ULL << 27,
    CanMoveToNearbyAllied = 1ULL << 28,
    OnFriendlyHex = 1ULL << 29,
    OnEnemyHex = 1ULL << 30,
    Cleave = 1ULL << 31,
    CannotCounterattack = 1ULL << 32,
    StaticObject = 1ULL << 33,
    Hidden = 1ULL << 34,
    NoAttackVFX = 1ULL << 35,
    NoAttackAnimation = 1ULL << 36,
    ImmuneToSing = 1ULL << 37,
    SingCountsAsKill = 1ULL << 38,

    ImmovableMask = Ensnared | Immobile,
    BossMask = BossPart | BossBody | BossProxy,
};
VEYRUN_FLAGS(PawnFlags)

/// Script arguments are signed 32-bit, so a flag set travels as two numbers split at bit 31.
namespace PawnFlagsUtils {

struct Serialized {
    std::int32_t High = 0;
    std::int32_t Low = 0;
};

constexpr Serialized ToSerialized(PawnFlags flags) {
    const auto bits = static_cast<std::uint64_t>(flags);
    return {static_cast<std::int32_t>(bits >> 31), static_cast<std::int32_t>(bits & 0x7FFFFFFF)};
}

constexpr PawnFlags FromSerialized(std::int32_t high, std::int32_t low) {
    return static_cast<PawnFlags>(static_cast<std::uint64_t>(high) << 31 | static_cast<std::uint64_t>(low));
}

} // namespace PawnFlagsUtils

} // namespace veyrun
