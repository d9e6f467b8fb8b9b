#pragma once

/// Upgrade orbs, which the player knows as wisps: socketed into a unit card, they lend it a stat bonus and keywords.

#include "base/random.h"
#include "core/data/ids.h"
#include "core/data/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// An orb that the player owns or is offered.
struct OrbInstance {
    UpgradeOrbId Id{};
    int AttackUpgrade = 0;
    int HealthUpgrade = 0;

    const UpgradeOrb& Get() const { return Id.Get(); }

    friend bool operator==(const OrbInstance&, const OrbInstance&) = default;
};

struct UpgradeOrb {
    using Id = UpgradeOrbId;
    using Instance = OrbInstance;
    enum class Kind : int { Small = 0, Medium = 1, Unique = 2, LumiGlobe = 3 };

    std::string StringId;
    bool Reach = false;
    Kind Tier = Kind::Small;
    std::string LocalizationLine;
    std::vector<KeywordId> NewStyleKeywords;
    std::string Sprite;
    std::vector<std::string> RelatedTerms;
    std::vector<std::string> Sets;

    bool IsLumiGlobe() const { return Tier == Kind::LumiGlobe; }

    /// Reads "S", "M", "U" or "LumiGlobe".
    static std::optional<Kind> TryParseKind(std::string_view text, std::string& error);
};

struct UpgradeOrbData : Table<UpgradeOrb> {
    const std::string& GetIdString(UpgradeOrbId id) const { return Get(id).StringId; }
    std::optional<UpgradeOrbId> TryParseOrb(std::string_view text, std::string& error) const;
};

/// A newly found orb: +1 attack or +1 health, decided by one draw. A lumi globe gets no bonus and costs no draw.
OrbInstance Instantiate(UpgradeOrbId orb, Random& rng);

} // namespace veyrun
