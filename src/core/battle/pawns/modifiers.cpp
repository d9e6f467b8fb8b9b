#include "core/battle/pawns/modifiers.h"

#include "base/log.h"

#include <array>

namespace veyrun {
namespace {

using Modifier::Kind;

struct KindInfo {
    std::string_view Name;
    int ModifierValues::*Stacks = nullptr;
    /// The long and the short word by which scripts name it.
    std::string_view Word{};
    std::string_view ShortWord{};
    std::string_view TermId{};
    Kind Opposite = Kind::Unknown;
};

/// In the order of `Kind`.
constexpr std::array<KindInfo, static_cast<std::size_t>(Kind::Count)> Kinds{{
    {"Unknown"},
    {"Shield", &ModifierValues::Shield, "mod_shield", "shd", "Shielded", Kind::Exposed},
    {"Strength", &ModifierValues::Strength, "mod_strength", "str", "Strengthened", Kind::Weakness},
    {"Regen", &ModifierValues::Regen, "mod_regen", "reg", "Regenerating", Kind::Poison},
    {"Fatigue", &ModifierValues::Fatigue, "mod_fatigue", "fat", "Fatigued"},
    {"Exposed", &ModifierValues::Exposed, "mod_exposed", "exp", "Exposed", Kind::Shield},
    {"Weakness", &ModifierValues::Weakness, "mod_weakness", "weak", "Weakened", Kind::Strength},
    {"Poison", &ModifierValues::Poison, "mod_poison", "psn", "Degenerating", Kind::Regen},
    {"Embers", &ModifierValues::Embers, "embers"},
    {"Custom1", &ModifierValues::Custom1, "mod_technical_1"},
    {"Custom2", &ModifierValues::Custom2, "mod_technical_2"},
    {"Custom3", &ModifierValues::Custom3, "mod_technical_3"},
    {"Custom4", &ModifierValues::Custom4, "mod_technical_4"},
    {"Custom5", &ModifierValues::Custom5, "mod_technical_5"},
    {"Custom6", &ModifierValues::Custom6, "mod_technical_6"},
    {"Custom7", &ModifierValues::Custom7, "mod_technical_7"},
    {"Custom8", &ModifierValues::Custom8, "mod_technical_8"},
    {"Custom9", &ModifierValues::Custom9, "mod_technical_9"},
    {"Custom10", &ModifierValues::Custom10, "mod_technical_10"},
    {"Custom11", &ModifierValues::Custom11, "mod_technical_11"},
    {"DamageTaken", &ModifierValues::DamageTaken, "mod_damage_taken", "", "DamageTaken"},
}};

/// A stray value is described as `Unknown`.
const KindInfo& Describe(Kind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return Kinds[index < Kinds.size() ? index : 0];
}

} // namespace

Kind Modifier::Parse(std::string_view word) {
    if (word.empty()) return Kind::Unknown;
    for (std::size_t index = 0; index < Kinds.size(); ++index)
        if (word == Kinds[index].Word || word == Kinds[index].ShortWord) return static_cast<Kind>(index);
    return Kind::Unknown;
}

std::string_view Modifier::ToString(Kind mod) {
    return Describe(mod).Name;
}

bool Modifier::HasOpposite(Kind mod) {
    return Describe(mod).Opposite != Kind::Unknown;
}

Kind Modifier::OppositeOf(Kind mod) {
    if (HasOpposite(mod)) return Describe(mod).Opposite;
    LogError("Invalid modifier {}", ToString(mod));
    return mod;
}

// The two accessors meet values outside the kinds, which have no name, so they log the number.
int ModifierValues::operator[](Kind kind) const {
    if (const auto stacks = Describe(kind).Stacks) return this->*stacks;
    if (kind != Kind::Unknown) LogError("Requested invalid modifier {}", static_cast<int>(kind));
    return 0;
}

void ModifierValues::Set(Kind kind, int stacks) {
    if (const auto field = Describe(kind).Stacks)
        this->*field = stacks;
    else
        LogError("Tried to set invalid modifier {}", static_cast<int>(kind));
}

std::string_view ModifierSystem::GetModifierTermId(Kind mod) {
    if (!Describe(mod).TermId.empty()) return Describe(mod).TermId;
    LogError("Invalid modifier {}", Modifier::ToString(mod));
    return "INVALID MODIFIER";
}

} // namespace veyrun
