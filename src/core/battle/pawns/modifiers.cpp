/*
 * Ties each modifier kind to its name, script words and term through one table indexed by the
 * kind's number, and handles the error paths of the stack counts. Lookups of stray kinds fall back
 * to the entry for `Unknown`, so they yield a usable text instead of reading past the table.
 */
#include "core/battle/pawns/modifiers.h"

#include "base/log.h"

#include <array>

namespace veyrun {
namespace {

using Modifier::Kind;

struct KindInfo {
    std::string_view Name;
    /// The long and the short word by which scripts name it.
    std::string_view Word{};
    std::string_view ShortWord{};
    std::string_view TermId{};
};

/// In the order of `Kind`.
constexpr std::array<KindInfo, static_cast<std::size_t>(Kind::Count)> Kinds{{
    {"Unknown"},
    {"Shield", "mod_shield", "shd", "Shielded"},
    {"Strength", "mod_strength", "str", "Strengthened"},
    {"Regen", "mod_regen", "reg", "Regenerating"},
    {"Fatigue", "mod_fatigue", "fat", "Fatigued"},
    {"Exposed", "mod_exposed", "exp", "Exposed"},
    {"Weakness", "mod_weakness", "weak", "Weakened"},
    {"Poison", "mod_poison", "psn", "Degenerating"},
    {"Embers", "embers"},
    {"Custom1", "mod_technical_1"},
    {"Custom2", "mod_technical_2"},
    {"Custom3", "mod_technical_3"},
    {"Custom4", "mod_technical_4"},
    {"Custom5", "mod_technical_5"},
    {"Custom6", "mod_technical_6"},
    {"Custom7", "mod_technical_7"},
    {"Custom8", "mod_technical_8"},
    {"Custom9", "mod_technical_9"},
    {"Custom10", "mod_technical_10"},
    {"Custom11", "mod_technical_11"},
    {"DamageTaken", "mod_damage_taken", "", "DamageTaken"},
}};

/// A stray value is described as `Unknown`.
const KindInfo& Describe(Kind kind) {
    // A negative value turns into a huge index here, so the single comparison below catches both
    // ends.
    const auto index = static_cast<std::size_t>(kind);
    return Kinds[index < Kinds.size() ? index : 0];
}

} // namespace

Kind Modifier::Parse(std::string_view word) {
    // Several entries have an empty short word, so an empty input is settled before the search.
    if (word.empty()) return Kind::Unknown;
    for (std::size_t index = 0; index < Kinds.size(); ++index)
        if (word == Kinds[index].Word || word == Kinds[index].ShortWord) return static_cast<Kind>(index);
    return Kind::Unknown;
}

std::string_view Modifier::ToString(Kind mod) {
    return Describe(mod).Name;
}

// Shield gives Exposed, while Fatigue has no opposite and comes back itself after an error is
// logged.
Kind Modifier::OppositeOf(Kind mod) {
    if (HasOpposite(mod)) return Opposites[static_cast<std::size_t>(mod)];
    LogError("Invalid modifier {}", ToString(mod));
    return mod;
}

// The two accessors meet values outside the kinds, which have no name, so they log the number.
int ModifierValues::Stray(Kind kind, bool reading) {
    // Writing `Unknown` is logged, but reading it quietly gives 0.
    if (!reading)
        LogError("Tried to set invalid modifier {}", static_cast<int>(kind));
    else if (kind != Kind::Unknown)
        LogError("Requested invalid modifier {}", static_cast<int>(kind));
    return 0;
}

// The false result makes `Holds` fail, so `Set` keeps the old count. The limit is symmetric:
// -32768 is refused although 16 bits could hold it.
bool ModifierValues::TooMany(Kind kind, int stacks) {
    LogError("A pawn cannot hold {} stacks of {}: it holds at most {} either way", stacks, Modifier::ToString(kind),
             MostStacks);
    return false;
}

// Kinds without a term, such as Embers, end in the logged placeholder.
std::string_view ModifierSystem::GetModifierTermId(Kind mod) {
    if (!Describe(mod).TermId.empty()) return Describe(mod).TermId;
    LogError("Invalid modifier {}", Modifier::ToString(mod));
    return "INVALID MODIFIER";
}

} // namespace veyrun
