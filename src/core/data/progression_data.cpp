/*
 * Answers questions about heroes, guides, profile levels, upgrades and shop prices from tables
 * filled beforehand. Failed searches are logged where they happen, and callers get an empty id, a
 * null pointer, -1 or a price of 0. The level methods treat Data as a ladder climbed one record at
 * a time, and EvaluateUnlocked also needs an installed StaticData to turn items into global
 * positions.
 */
#include "core/data/progression_data.h"

#include "base/log.h"
#include "core/data/static_data.h"

#include <algorithm>

namespace veyrun {

namespace {

CardId FirstCardOfKind(const HeroData& hero, ItemKind kind, std::string_view kindName) {
    const auto* found = TryFind(hero.Cards, [&](const LeveledCardId& entry) { return entry.Card.Type() == kind; });
    if (!found) LogError("Hero has no {} defined", kindName);
    return found ? found->Card : CardId();
}

} // namespace

CardId HeroData::GetSpell() const {
    return FirstCardOfKind(*this, ItemKind::SpellCard, "spell");
}

CardId HeroData::GetUnit() const {
    return FirstCardOfKind(*this, ItemKind::UnitCard, "unit");
}

std::optional<HeroId> HeroesData::TryFindById(std::string_view stringId) const {
    // The qualified name reaches the table's own lookup; without it this method would call itself.
    const auto hero = Table::TryFindById(stringId);
    if (!hero) LogError("Could not find hero data for {}. Please reimport hero data", stringId);
    return hero;
}

const HeroData* HeroesData::FindById(std::string_view stringId) const {
    const auto hero = TryFindById(stringId);
    return hero ? &Get(*hero) : nullptr;
}

const GuideRecord* GuideData::FindById(std::string_view stringId) const {
    if (const auto guide = TryFindById(stringId)) return &Get(*guide);
    LogError("Could not find guide data for {}. Please reimport the data", stringId);
    return nullptr;
}

int GuideData::FindPairIdx(GuideId guide) const {
    for (int i = 0; i < veyrun::Count(VuzoAltGuides); ++i) {
        // Either side of a pair matches, so a guide already in the wanted version maps to itself.
        if (VuzoAltGuides[i].VuzoVersion == guide || VuzoAltGuides[i].LadyVersion == guide) return i;
    }
    LogError("Missing alternative guide record for {} - make sure it is defined in GuideData and has a base version",
             Get(guide).StringId);
    return -1;
}

GuideId GuideData::GetGuideForLady(GuideId guide) const {
    // A guide without a pair gives index -1, which at() rejects with an exception.
    return VuzoAltGuides.at(FindPairIdx(guide)).LadyVersion;
}

GuideId GuideData::GetGuideForVuzo(GuideId guide) const {
    return VuzoAltGuides.at(FindPairIdx(guide)).VuzoVersion;
}

GuideId GuideData::GetGuideForHero(HeroId hero, GuideId guide) const {
    return IsVuzo(hero) ? GetGuideForVuzo(guide) : GetGuideForLady(guide);
}

std::vector<bool> UnlockData::EvaluateUnlocked(int level) const {
    const ItemsStaticData& items = StaticData::Load().Items;
    std::vector<bool> unlocked(items.TotalItemCount(), false);
    for (const ItemId item : GetUnlockDelta(0, level))
        unlocked[items.GetGlobalIndex(item)] = true;
    return unlocked;
}

std::vector<ItemId> UnlockData::GetUnlockDelta(int previousLevel, int newLevel) const {
    std::vector<ItemId> items;
    // Record i belongs to level i + 1, so going from level 2 to 4 takes records 2 and 3, the items
    // of levels 3 and 4. The clamps keep the index inside Data, and a newLevel not above
    // previousLevel gives an empty list.
    for (int i = std::max(previousLevel, 0); i < std::min(newLevel, MaxLevel()); ++i)
        Append(items, Data[i].Items);
    return items;
}

UnlockData::Progress UnlockData::IncreaseLevel(int level, int exp, int expDelta) const {
    // The sum is 64-bit so that exp + expDelta cannot overflow. With requirements 100, 150 and
    // 200, level 0, exp 80 and expDelta 200 start at 280; paying 100 and then 150 leaves level 2
    // with 30.
    for (int64_t total = int64_t{exp} + expDelta; level < MaxLevel(); ++level) {
        const int needed = Data.at(level).ExpRequiredFromPreviousLevel;
        if (total < needed) return {level, static_cast<int>(total)};
        total -= needed;
    }
    return {MaxLevel(), 0};
}

float UnlockData::GetLevelProgress(int level, int exp) const {
    // The highest level has no next record to measure against, so it counts as complete.
    if (level >= MaxLevel()) return 1.0f;
    return static_cast<float>(exp) / static_cast<float>(Data.at(level).ExpRequiredFromPreviousLevel);
}

void UpgradesData::Init() {
    // Clearing first drops basic versions that have left the records since the last Init. The maps
    // hold copies of the options, so later edits to Cards or Skills show only after another Init.
    _cardLut.clear();
    _skillLut.clear();
    for (const CardRecord& record : Cards)
        _cardLut[record.BasicVersion] = record.Options;
    for (const SkillRecord& record : Skills)
        _skillLut[record.BasicVersion] = record.Options;
}

int ShopData::GetItemPrice(LootId item, Random& rng) const {
    const int index = FindFirstIndexOf(Options, item);
    if (index >= 0) return Prices[index].Sample(rng);
    LogError("Item {} has no price defined", item.ToString());
    return 0;
}

} // namespace veyrun
