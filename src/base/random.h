#pragma once

#include <bit>
#include <cstdint>

namespace veyrun {

/// The one random generator: 32-bit xorshift. A draw yields the state as it was and then steps it, so every draw,
/// even one with a single possible outcome, moves the sequence on. A state of 0 stays 0.
struct Random {
    uint32_t State = 0;

    constexpr Random() = default;

    /// Seeding takes one step.
    constexpr explicit Random(uint32_t seed) : State(seed) { NextState(); }

    /// A generator that continues from a stored state.
    static constexpr Random FromState(uint32_t state) {
        Random random;
        random.State = state;
        return random;
    }

    constexpr uint32_t NextState() {
        const uint32_t drawn = State;
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return drawn;
    }

    /// The draw that seeds other generators.
    constexpr uint32_t NextUInt() { return NextState() - 1; }

    constexpr bool NextBool() { return (NextState() & 1) != 0; }

    /// In [0, max).
    constexpr int NextInt(int max) { return NextInt(0, max); }

    /// In [min, max); min when the two are equal.
    constexpr int NextInt(int min, int max) {
        const uint64_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(NextState() * range >> 32));
    }

    /// In [0, 1).
    constexpr float NextFloat() { return std::bit_cast<float>(0x3F800000u | NextState() >> 9) - 1.0f; }

    /// In [min, max).
    constexpr float NextFloat(float min, float max) { return min + NextFloat() * (max - min); }

    constexpr bool operator==(const Random&) const = default;
};

/// A non-zero seed that differs from call to call, for new runs and for what is only decoration.
uint32_t FreshSeed();
/// From now on `FreshSeed` gives the same series in every process, so that a test can be repeated.
void MakeFreshSeedsRepeatable();

} // namespace veyrun
