#pragma once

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
bool HasOpposite(Kind mod);
/// The kind whose stacks cancel those of `mod`.
Kind OppositeOf(Kind mod);

} // namespace Modifier

/// One stack count for each modifier kind.
struct ModifierValues {
    int Strength = 0;
    int Weakness = 0;
    int Shield = 0;
    int Exposed = 0;
    int Regen = 0;
    int Poison = 0;
    int Fatigue = 0;
    int Embers = 0;
    int Custom1 = 0;
    int Custom2 = 0;
    int Custom3 = 0;
    int Custom4 = 0;
    int Custom5 = 0;
    int Custom6 = 0;
    int Custom7 = 0;
    int Custom8 = 0;
    int Custom9 = 0;
    int Custom10 = 0;
    int Custom11 = 0;
    int DamageTaken = 0;

    int operator[](Modifier::Kind kind) const;
    void Set(Modifier::Kind kind, int stacks);

    int AttackMod() const { return Strength - Weakness; }
    int DamageTakenMod() const { return Exposed - Shield; }

    bool operator==(const ModifierValues&) const = default;
};

namespace ModifierSystem {

/// The term from which the keys of a modifier's name and description are built.
std::string_view GetModifierTermId(Modifier::Kind mod);

} // namespace ModifierSystem

} // namespace veyrun
