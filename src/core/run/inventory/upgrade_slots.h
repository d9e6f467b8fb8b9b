#pragma once

/// What a run has done to one card: the record that the inventory keeps, and the summary that battles read.

#include "base/inline_list.h"
#include "core/data/ids.h"
#include "core/data/upgrade_orb.h"

#include <boost/container/small_vector.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// A card's upgrades with its orb folded in. Battle states copy these with their pawns as one block, so the keyword
/// lists are held inline, with room for more than any card gathers.
struct CardUpgrades {
    using KeywordList = InlineList<KeywordId, 8>;

    int Attack = 0;
    int Health = 0;
    int Cost = 0;
    int Level = 0;
    bool Reach = false;
    bool HasOrb = false;
    /// When present, replaces the unit's own keywords.
    std::optional<KeywordList> OverrideKeywords{};
    KeywordList Keywords{};
    int Fatigue = 0;

    /// What a card without an upgrade record carries.
    static CardUpgrades Empty() { return {}; }
    static CardUpgrades WithLevel(int level) { return {.Level = level}; }

    friend bool operator==(const CardUpgrades&, const CardUpgrades&) = default;
};

struct UpgradeSlots {
    std::optional<OrbInstance> OrbSlot{};
    int AttackMod = 0;
    int HealthMod = 0;
    int CostMod = 0;
    int Level = 0;
    /// When present, replaces the unit's own keywords.
    std::optional<std::vector<KeywordId>> OverrideKeywords{};
    std::vector<KeywordId> Keywords{};
    /// Health lost in earlier battles.
    int Fatigue = 0;

    static UpgradeSlots CreateEmpty() { return {}; }
    static UpgradeSlots WithLevel(int level) { return {.Level = level}; }

    CardUpgrades Evaluate() const;

    /// Appends one line of a battle log. It carries neither the orb's bonus nor `OverrideKeywords`.
    void WriteToLog(std::string& log) const;
    /// Reads such a line. Unknown keywords are logged and skipped; any other fault is logged and yields nothing.
    static std::optional<UpgradeSlots> FromString(std::string_view line);

    friend bool operator==(const UpgradeSlots&, const UpgradeSlots&) = default;
};

} // namespace veyrun
