/*
 * Keeps a run's talents and handicaps as two bit masks and derives the run's level from the
 * second. Each choice except `None` owns one bit, so testing, setting and counting are mask
 * operations, and `ToIdx` turns a single choice into a position from 0 to 14. Handicap queries
 * check `RelaxedMode` first, while the setters write the stored mask regardless, so leaving
 * relaxed mode brings the stored handicaps back.
 */
#pragma once

/// The talents and handicaps chosen for a run.

#include "base/flags.h"
#include "core/data/ids.h"

#include <bit>
#include <optional>
#include <string>
#include <string_view>

namespace veyrun {

struct UpgradeSlots;

enum class Talent : int {
    None = 0,
    StrongerGuide = 1 << 0,
    CheaperGuide = 1 << 1,
    StartingLumiGlobe = 1 << 2,
    GuideCanLevelUp = 1 << 3,
    ImprovedGuideKeyword = 1 << 4,
    DoubleChanceForLumiGlobe = 1 << 5,
    MoreLumiCrystals = 1 << 6,
    MoreShrines = 1 << 7,
    MoreGuideSpecificItems = 1 << 8,
    MoreLumiDustGained = 1 << 9,
    GainCommonWispAtStart = 1 << 10,
    GainSpiritAtStart = 1 << 11,
    GainSpellAtStart = 1 << 12,
    HeroHas3Hp = 1 << 13,
    GainTrinketAtStart = 1 << 14,
};
VEYRUN_FLAGS(Talent)

enum class DifficultyMod : int {
    None = 0,
    ElitesAndBossesAreStronger = 1 << 0,
    MoreEnemiesAreHollow1 = 1 << 1,
    MoreStandardEnemiesAppear = 1 << 2,
    DeadlyEnvironment = 1 << 3,
    MoreEnemiesAreHollow2 = 1 << 4,
    ContinueOncePerRun = 1 << 5,
    StrongerStandardEnemies1 = 1 << 6,
    StrongerStandardEnemies2 = 1 << 7,
    ExpensiveFatigueHealing = 1 << 8,
    ElitesAndBossesHigherLevel = 1 << 9,
    AlliesCantBeSummonedOnEnemyHex = 1 << 10,
    ExhaustedCardsCantBeRestored = 1 << 11,
    EventsApplyMoreFatigue = 1 << 12,
    LessFatigueRemovedAfterChapter = 1 << 13,
    FewerStrongCardsAndWisps = 1 << 14,
};
VEYRUN_FLAGS(DifficultyMod)

inline constexpr int TalentCount = 15;
// Both counts must stay one above the highest bit position of their enum: the last flag is bit 14,
// hence 15.
inline constexpr int DifficultyModCount = 15;

/// The position of the lowest set bit; 32 for none.
constexpr int ToIdx(Talent talent) {
    // `GuideCanLevelUp` is 1 << 3 and gives 3. If several bits are set, the lowest one decides.
    return std::countr_zero(static_cast<unsigned>(talent));
}
constexpr int ToIdx(DifficultyMod mod) {
    return std::countr_zero(static_cast<unsigned>(mod));
}

struct DifficultyInfo {
    Talent Talents = Talent::None;
    DifficultyMod DifficultyMods = DifficultyMod::None;
    /// Switches every handicap off; talents still count.
    bool RelaxedMode = false;

    // For a combination of flags, all of them must be set; asking for `None` yields true.
    bool HasTalent(Talent talent) const { return (Talents & talent) == talent; }
    void SetTalent(Talent talent) { Talents |= talent; }
    void ClearTalent(Talent talent) { Talents &= ~talent; }
    int GetTalentCount() const { return std::popcount(static_cast<unsigned>(Talents)); }

    bool HasDifficultyMod(DifficultyMod mod) const { return !RelaxedMode && (DifficultyMods & mod) == mod; }
    void SetDifficultyMod(DifficultyMod mod) { DifficultyMods |= mod; }
    void ClearDifficultyMod(DifficultyMod mod) { DifficultyMods &= ~mod; }
    int GetDifficultyModCount() const { return RelaxedMode ? 0 : std::popcount(static_cast<unsigned>(DifficultyMods)); }

    // Runs from 1 without handicaps to 16 with all fifteen. `DeadlyEnvironment` plus
    // `ContinueOncePerRun` gives 3; relaxed mode gives 1 whatever is stored.
    int GetLevel() const { return 1 + GetDifficultyModCount(); }

    /// An enemy's level under the handicaps, at most the unit's highest.
    int AdjustEnemyLevel(const PawnCardData& unit, int baseLevel) const;
    int AdjustEnemyLevel(PawnCardId unit, int baseLevel) const { return AdjustEnemyLevel(unit.Get(), baseLevel); }

    /// What the talents do to the guide's card.
    UpgradeSlots EvaluateGuideUpgrades(const GuideRecord& guide) const;

    /// The line that battle logs carry.
    std::string ToString() const;
    static std::optional<DifficultyInfo> TryParseFromLog(std::string_view line);

    // Compares the stored masks, so two relaxed runs with different handicaps are unequal although
    // both have level 1.
    friend bool operator==(const DifficultyInfo&, const DifficultyInfo&) = default;
};

} // namespace veyrun
