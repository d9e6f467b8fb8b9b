#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veyrun {

/// The stackable status counts of a pawn.
namespace Modifier {

enum class Kind : std::int32_t {
    Unknown,
    Shield,
    Strength,
    Regen,
    Fatigue,
    Exposed,
    Weakness,
    Poison,
    Embers,
    Custom1,
    Custom2,
    Custom3,
    Custom4,
    Custom5,
    Custom6,
    Custom7,
    Custom8,
    Custom9,
    Custom10,
    Custom11,
    DamageTaken,
    Count,
    /// The kinds below this one appear on stat bars and in predictions.
    DisplayedCount = Embers,
};

/// The kind that a script word names, or `Unknown`.
Kind Parse(std::string_view word);
/// The enumerator's name, for messages.
std::string_view ToString(Kind mod);

/// In the order of `Kind`: the kind whose stacks cancel those of each, or `Unknown`.
inline constexpr std::array<Kind, static_cast<std::size_t>(Kind::Count)> Opposites{
    Kind::Unknown, Kind::Exposed, Kind::Weakness, Kind::Poison,  Kind::Unknown, Kind::Shield,  Kind::Strength,
    Kind::Regen,   Kind::Unknown, Kind::Unknown,  Kind::Unknown, Kind::Unknown, Kind::Unknown, Kind::Unknown,
    Kind::Unknown, Kind::Unknown, Kind::Unknown,  Kind::Unknown, Kind::Unknown, Kind::Unknown, Kind::Unknown};

/// A stray value is a kind of its own, without an opposite.
inline bool HasOpposite(Kind mod) {
    const auto index = static_cast<std::size_t>(mod);
    return index < Opposites.size() && Opposites[index] != Kind::Unknown;
}
/// The kind whose stacks cancel those of `mod`.
Kind OppositeOf(Kind mod);

} // namespace Modifier

/// One stack count for each modifier kind, each in 16 bits: a pawn holds at most `MostStacks` of a kind either way,
/// and a change past that is refused with an error logged. A copy of a battle carries every pawn's counts.
struct ModifierValues {
    using Stacks = std::int16_t;
    static constexpr int MostStacks = INT16_MAX;

    Stacks Strength = 0;
    Stacks Weakness = 0;
    Stacks Shield = 0;
    Stacks Exposed = 0;
    Stacks Regen = 0;
    Stacks Poison = 0;
    Stacks Fatigue = 0;
    Stacks Embers = 0;
    Stacks Custom1 = 0;
    Stacks Custom2 = 0;
    Stacks Custom3 = 0;
    Stacks Custom4 = 0;
    Stacks Custom5 = 0;
    Stacks Custom6 = 0;
    Stacks Custom7 = 0;
    Stacks Custom8 = 0;
    Stacks Custom9 = 0;
    Stacks Custom10 = 0;
    Stacks Custom11 = 0;
    Stacks DamageTaken = 0;

    /// Stacks are read and written for every blow, so the two stay in line; a stray kind is logged, and reads 0.
    int operator[](Modifier::Kind kind) const {
        const Stacks* stacks = Slot(kind);
        return stacks ? *stacks : Stray(kind, /*reading=*/true);
    }
    /// Refuses, with an error logged, a count that `Holds` does not allow.
    void Set(Modifier::Kind kind, int stacks) {
        if (Stacks* slot = Slot(kind); slot && Holds(kind, stacks))
            *slot = static_cast<Stacks>(stacks);
        else if (!slot)
            Stray(kind, /*reading=*/false);
    }
    /// Whether a pawn can hold `stacks` of any kind.
    static constexpr bool Fits(int stacks) { return stacks <= MostStacks && stacks >= -MostStacks; }
    /// Whether a pawn can hold `stacks` of a kind, logging an error where it cannot.
    static bool Holds(Modifier::Kind kind, int stacks) { return Fits(stacks) || TooMany(kind, stacks); }

    int AttackMod() const { return Strength - Weakness; }
    int DamageTakenMod() const { return Exposed - Shield; }

    bool operator==(const ModifierValues&) const = default;

private:
    /// In the order of `Modifier::Kind`, which has no stacks of `Unknown`.
    static const std::array<Stacks ModifierValues::*, static_cast<std::size_t>(Modifier::Kind::Count)> Fields;

    const Stacks* Slot(Modifier::Kind kind) const { return const_cast<ModifierValues*>(this)->Slot(kind); }
    Stacks* Slot(Modifier::Kind kind) {
        const auto index = static_cast<std::size_t>(kind);
        return index - 1 < Fields.size() - 1 ? &(this->*Fields[index]) : nullptr;
    }
    static int Stray(Modifier::Kind kind, bool reading);
    /// Logs the refusal of `stacks`, and returns false.
    static bool TooMany(Modifier::Kind kind, int stacks);
};

inline constexpr std::array<ModifierValues::Stacks ModifierValues::*, static_cast<std::size_t>(Modifier::Kind::Count)>
    ModifierValues::Fields{nullptr,
                           &ModifierValues::Shield,
                           &ModifierValues::Strength,
                           &ModifierValues::Regen,
                           &ModifierValues::Fatigue,
                           &ModifierValues::Exposed,
                           &ModifierValues::Weakness,
                           &ModifierValues::Poison,
                           &ModifierValues::Embers,
                           &ModifierValues::Custom1,
                           &ModifierValues::Custom2,
                           &ModifierValues::Custom3,
                           &ModifierValues::Custom4,
                           &ModifierValues::Custom5,
                           &ModifierValues::Custom6,
                           &ModifierValues::Custom7,
                           &ModifierValues::Custom8,
                           &ModifierValues::Custom9,
                           &ModifierValues::Custom10,
                           &ModifierValues::Custom11,
                           &ModifierValues::DamageTaken};

namespace ModifierSystem {

/// The term from which the keys of a modifier's name and description are built.
std::string_view GetModifierTermId(Modifier::Kind mod);

} // namespace ModifierSystem

} // namespace veyrun
