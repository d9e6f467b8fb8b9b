/*
 * Turns the chosen talents and handicaps into enemy levels and the guide's upgrades, and converts
 * the settings to and from a line of log text. `ToString` and `TryParseFromLog` must agree on the
 * three fields and their order: relaxed mode, talents, handicaps.
 */
#include "core/run/inventory/difficulty_info.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"
#include "core/data/hero_data.h"
#include "core/run/inventory/upgrade_slots.h"

#include <algorithm>
#include <cctype>

namespace veyrun {

int DifficultyInfo::AdjustEnemyLevel(const PawnCardData& unit, int baseLevel) const {
    int raise = 0;
    // A tier in both groups gets only the raise for standard enemies.
    if (HasAny(unit.Tier, Config::GameRules::HardMode::StandardEnemies)) {
        raise = HasDifficultyMod(DifficultyMod::StrongerStandardEnemies1) +
                HasDifficultyMod(DifficultyMod::StrongerStandardEnemies2);
    } else if (HasAny(unit.Tier, Config::GameRules::HardMode::EliteBossEnemies)) {
        raise = HasDifficultyMod(DifficultyMod::ElitesAndBossesHigherLevel);
    }
    // A raise never passes the unit's maximum: base level 2 with a raise of 2 and a maximum of 3
    // gives 3.
    return std::min(std::min(baseLevel, unit.MaxLevel) + raise, unit.MaxLevel);
}

// The improved keywords replace the basic ones, so they must include any that should remain.
UpgradeSlots DifficultyInfo::EvaluateGuideUpgrades(const GuideRecord& guide) const {
    const int strength = HasTalent(Talent::StrongerGuide) ? 1 : 0;
    return {
        .AttackMod = strength,
        .HealthMod = strength,
        .CostMod = HasTalent(Talent::CheaperGuide) ? -1 : 0,
        .OverrideKeywords = HasTalent(Talent::ImprovedGuideKeyword) ? guide.ImprovedKeywords : guide.BasicKeywords,
    };
}

std::string DifficultyInfo::ToString() const {
    return fmt::format("{} {} {}", RelaxedMode ? "True" : "False", ToBits(Talents), ToBits(DifficultyMods));
}

std::optional<DifficultyInfo> DifficultyInfo::TryParseFromLog(std::string_view line) {
    std::string spaced(line);
    // Tabs and line breaks become spaces, as the split knows only those. The lambda takes
    // `unsigned char` because `isspace` is undefined for negative values.
    std::ranges::replace_if(
        spaced, [](unsigned char c) { return std::isspace(c) != 0; }, ' ');
    if (const auto pieces = Split(spaced, ' '); pieces.size() == 3) {
        const auto talents = ParseInt(pieces[1]);
        const auto mods = ParseInt(pieces[2]);
        // `True 3 0` gives relaxed mode, talent bits 3 and no handicap. A first word other than
        // `True` reads as false rather than failing.
        if (talents && mods) return DifficultyInfo{Talent(*talents), DifficultyMod(*mods), pieces[0] == "True"};
    }
    LogError("Invalid difficulty spec: {}", line);
    return std::nullopt;
}

} // namespace veyrun
