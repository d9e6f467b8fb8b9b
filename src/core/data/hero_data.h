#pragma once

/// The heroes that a run is played with and the guides who accompany them.

#include "core/data/faction.h"
#include "core/data/ids.h"
#include "core/data/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct HeroData {
    using Id = HeroId;

    std::string StringId;
    veyrun::Faction Faction = veyrun::Faction::Forest;
    PawnCardId HeroCard;
    /// The starting deck.
    std::vector<LeveledCardId> Cards;
    std::vector<SkillId> Skills;
    std::vector<EnhancementId> StartingEnhancements;
    /// The names of the sets whose members can turn up in this hero's runs.
    std::vector<std::string> EventSets;
    std::vector<std::string> EnhancementSets;
    std::vector<std::string> SpellSets;
    std::vector<std::string> UnitSets;
    std::vector<std::string> OrbSets;
    int RelaxedAtkBonus = 0;
    int RelaxedHpBonus = 0;

    /// The first spell, or unit, of the starting deck; logs an error and yields no card when there is none.
    CardId GetSpell() const;
    CardId GetUnit() const;
};

/// Both lookups log an error when they find nothing.
struct HeroesData : Table<HeroData> {
    std::optional<HeroId> TryFindById(std::string_view stringId) const;
    const HeroData* FindById(std::string_view stringId) const;
};

/// One hero's version of a guide.
struct GuideRecord {
    using Id = GuideId;

    std::string StringId;
    PawnCardId GuideCard;
    std::vector<LeveledCardId> Cards;
    std::vector<SkillId> Skills;
    /// The guide card's keywords without and with the talent `ImprovedGuideKeyword`.
    std::vector<KeywordId> BasicKeywords;
    std::vector<KeywordId> ImprovedKeywords;
    EnhancementId Enhancement;
    std::string UnlockLine;
    std::string UnlockJingle;
    LootId BonusItemsTable;
    std::string PreviewImage;
    HeroId Hero;
    /// The Lady's version of this guide, which is the one that unlocks name.
    GuideId BaseId;
};

struct GuideData : Table<GuideRecord> {
    using Record = GuideRecord;

    struct VuzoGuidePair {
        GuideId LadyVersion;
        GuideId VuzoVersion;
    };

    std::vector<VuzoGuidePair> VuzoAltGuides;

    /// Logs an error and yields null when there is no such guide.
    const GuideRecord* FindById(std::string_view stringId) const;
    /// The position in `VuzoAltGuides` of either version of a guide; logs an error and yields -1 when it has no pair.
    int FindPairIdx(GuideId guide) const;

    GuideId GetGuideForLady(GuideId guide) const;
    GuideId GetGuideForVuzo(GuideId guide) const;
    GuideId GetGuideForHero(HeroId hero, GuideId guide) const;
};

} // namespace veyrun
