/*
 * Publishes one game database through an atomic pointer and resolves record ids against it. An id
 * holds only an index, so its meaning depends on which database is installed at the time of the
 * call. Install and ScopedStaticData both run Init before they publish, so that readers find the
 * sets, upgrade lookups and unlockable flags already built. The remaining methods search the
 * tables or map items of five kinds onto one continuous numbering.
 */
#include "core/data/static_data.h"

#include "base/log.h"
#include "core/util/arrays.h"

#include <atomic>
#include <cassert>
#include <forward_list>

namespace veyrun {

namespace {

/// Written by the main thread only, but read by the AI thread too.
std::atomic<const StaticData*> installed = nullptr;

// The acquire load pairs with the store that installs a database, so a thread that sees the
// pointer also sees the finished tables behind it. The assert vanishes when NDEBUG is defined, so
// a database must be installed before the first call.
const StaticData& Installed() {
    const StaticData* data = installed.load(std::memory_order_acquire);
    assert(data && "no game database is installed");
    return *data;
}

// Has no general definition; VEYRUN_TABLE specializes it for each record type that has a table.
template <class Record>
const std::vector<Record>& RecordsOf(const StaticData& data);

template <class Record>
NamedSets<TableId<Record>> CollectSets(const Table<Record>& table) {
    NamedSets<TableId<Record>> sets;
    // Walking by index keeps ids ascending within a set. If record 0 is in set a and record 1 in
    // sets a and b, the result is a: 0, 1 and b: 1.
    for (int i = 0; i < table.Count(); ++i) {
        for (const std::string& name : table.Data[i].Sets)
            sets[name].emplace_back(i);
    }
    return sets;
}

} // namespace

template <class Record>
const Record& TableId<Record>::Get() const {
    // The index is checked only by this assert, so call Exists first for an id that may be out of
    // range.
    assert(Exists());
    return RecordsOf<Record>(Installed())[Idx];
}

template <class Record>
bool TableId<Record>::Exists() const {
    return IsValidIndex(RecordsOf<Record>(Installed()), Idx);
}

// Says where each kind of id finds its records.
#define VEYRUN_TABLE(Record, records)                                                                                  \
    namespace {                                                                                                        \
    template <>                                                                                                        \
    const std::vector<Record>& RecordsOf<Record>(const StaticData& data) {                                             \
        return data.records;                                                                                           \
    }                                                                                                                  \
    }                                                                                                                  \
    template const Record& TableId<Record>::Get() const;                                                               \
    template bool TableId<Record>::Exists() const

// A new record type needs a line here. It names the vector that the ids index, and it instantiates
// Get and Exists, whose bodies other source files cannot see.
VEYRUN_TABLE(Achievement, Achievements.Data);
VEYRUN_TABLE(AchievementCounter, Achievements.Counters);
VEYRUN_TABLE(DelayedEffect, DelayedEffects.Data);
VEYRUN_TABLE(Enhancement, Items.Enhancements.Data);
VEYRUN_TABLE(EnviroRule, EnviroRules.Data);
VEYRUN_TABLE(EventData, Events.Data);
VEYRUN_TABLE(GuideRecord, Guides.Data);
VEYRUN_TABLE(HeroData, Heroes.Data);
VEYRUN_TABLE(KeywordData, Keywords.Data);
VEYRUN_TABLE(LevelData, Levels.Data);
VEYRUN_TABLE(LevelObjectiveDefinition, Objectives.Data);
VEYRUN_TABLE(LootTable, Loot.Data);
VEYRUN_TABLE(PawnCardData, Items.Cards.Units.Data);
VEYRUN_TABLE(PawnVFX, VFX.FieldVFX);
VEYRUN_TABLE(SkillData, Items.HeroSkills.Data);
VEYRUN_TABLE(SpawnerSequences, Spawners.Data);
VEYRUN_TABLE(SpecialHexData, SpecialHexes.Data);
VEYRUN_TABLE(SpellCardData, Items.Cards.Spells.Data);
VEYRUN_TABLE(SpellEffect, SpellEffects.Data);
VEYRUN_TABLE(UpgradeOrb, Items.UpgradeOrbs.Data);
VEYRUN_TABLE(WorldDefinition, Worlds.Data);

#undef VEYRUN_TABLE

SpawnerSequencesId SpawnersData::Add(std::string stringId, SpawnerSequences sequences) {
    // Both lists grow together, so one index serves for the name and its sequences; with three
    // entries present, the new id is 3.
    Ids.push_back(std::move(stringId));
    Data.push_back(std::move(sequences));
    return SpawnerSequencesId(Count(Data) - 1);
}

std::optional<SpawnerSequencesId> SpawnersData::TryFindSpawnerSequenceById(std::string_view stringId) const {
    const int index = FindFirstIndexOf(Ids, stringId);
    return index >= 0 ? std::optional(SpawnerSequencesId(index)) : std::nullopt;
}

std::optional<CardId> CardsData::TryFindById(std::string_view stringId) const {
    // A unit hides a spell that has the same string id.
    if (const auto unit = Units.TryFindById(stringId)) return unit->AsCard();
    if (const auto spell = Spells.TryFindById(stringId)) return spell->AsCard();
    return std::nullopt;
}

int ItemsStaticData::TotalItemCount() const {
    // Must count the same tables as GetGlobalIndex, since vectors of this size are indexed with
    // its results.
    return Cards.Units.Count() + Cards.Spells.Count() + HeroSkills.Count() + UpgradeOrbs.Count() + Enhancements.Count();
}

int ItemsStaticData::GetGlobalIndex(ItemId item) const {
    const std::pair<ItemKind, int> tables[] = {
        {ItemKind::UnitCard, Cards.Units.Count()},     {ItemKind::SpellCard, Cards.Spells.Count()},
        {ItemKind::HeroSkill, HeroSkills.Count()},     {ItemKind::Orb, UpgradeOrbs.Count()},
        {ItemKind::Enhancement, Enhancements.Count()},
    };
    // Adds up the sizes of the tables before the item's own. With 10 units, 5 spells and 3 skills,
    // the orb with index 2 gets 10 + 5 + 3 + 2 = 20. Changing a table's size therefore shifts the
    // items of later kinds, and flags built earlier no longer line up.
    int offset = 0;
    for (const auto& [kind, count] : tables) {
        if (kind == item.Type()) return offset + item.Idx();
        offset += count;
    }
    LogError("Invalid item {}", item.ToString());
    return 0;
}

bool ItemsStaticData::IsUnlockable(ItemId item) const {
    const int index = GetGlobalIndex(item);
    // The range check makes the answer false while Unlockable is still empty, before Init has run.
    return IsValidIndex(Unlockable, index) && Unlockable[index];
}

StaticData::StaticData() = default;
StaticData::StaticData(const StaticData&) = default;
StaticData::StaticData(StaticData&&) noexcept = default;
StaticData& StaticData::operator=(const StaticData&) = default;
StaticData& StaticData::operator=(StaticData&&) noexcept = default;
StaticData::~StaticData() = default;

const DeckData* StaticData::TryFindDeck(std::string_view name) const {
    // The pointer leads into Decks, so it is null for an unknown name and stops being valid when
    // the vector reallocates.
    return TryFind(Decks, [&](const DeckData& deck) { return deck.Name == name; });
}

const InventoryConfig* StaticData::TryFindInventoryPreset(std::string_view name) const {
    return TryFind(InventoryPresets, [&](const InventoryConfig& preset) { return preset.Name == name; });
}

void StaticData::Init() {
    // Works on this object's own tables and never on the installed database, so it can run before
    // anything is installed.
    EventSets = CollectSets(Events);
    SpellSets = CollectSets(SpellCards());
    UnitSets = CollectSets(Units());
    EnhancementSets = CollectSets(Enhancements());
    UpgradeOrbSets = CollectSets(UpgradeOrbs());
    CardUpgrades.Init();

    // Assigning resets old flags, so a repeated Init forgets items that no level unlocks any more.
    Items.Unlockable.assign(Items.TotalItemCount(), false);
    for (const UnlockData::Record& level : Unlocks.Data) {
        for (const ItemId item : level.Items)
            Items.Unlockable.at(Items.GetGlobalIndex(item)) = true;
    }
}

const StaticData& StaticData::Load() {
    return Installed();
}

const StaticData& StaticData::Install(StaticData data) {
    // A forward_list never moves its elements, so references into earlier databases stay valid
    // when another is added. The list itself has no lock, so installing belongs to one thread.
    static std::forward_list<StaticData> everInstalled;
    data.Init();
    // The pointer is taken from the element inside the list, since the parameter is gone after the
    // return.
    installed = &everInstalled.emplace_front(std::move(data));
    return Installed();
}

const SpecificReferences& SpecificReferences::Load() {
    return Installed().References;
}

const MapGenConfig& MapGenConfig::Load() {
    return Installed().MapGeneration;
}

ScopedStaticData::ScopedStaticData(StaticData data)
    : _data(std::make_unique<StaticData>(std::move(data))), _previous(installed) {
    // Init comes before the store, so other threads cannot meet half-built lookups. The heap
    // allocation gives the database an address that stays fixed for the scope.
    _data->Init();
    installed = _data.get();
}

ScopedStaticData::~ScopedStaticData() {
    // Runs before _data is freed, so the pointer does not lead to a destroyed database. Nested
    // scopes must end in reverse order, or an outer one's database could be restored after its
    // death. References taken from this database must not outlive the scope.
    installed = _previous;
}

} // namespace veyrun
