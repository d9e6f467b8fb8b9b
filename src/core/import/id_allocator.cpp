/*
 * Gives text ids their numeric indexes and keeps these stable from one run to the next through
 * lock files, in which an id's line is its index. A lookup holds both directions: a map from id to
 * index and `AllIds` from index to id. Ids from a lock file are reserved first and count as
 * undefined until content adds them as defined; saving then writes the whole list back.
 * `CreateIdAllocator` instead takes the ids from data that is already loaded, and numbers them by
 * position.
 */
#include "core/import/id_allocator.h"

#include "base/files.h"
#include "base/strings.h"
#include "core/data/static_data.h"
#include "core/import/error_text.h"

#include <algorithm>
#include <stdexcept>

namespace veyrun {

// Must run before any id is added: `AllIds` grows at its end while the indexes come from
// `_currentId`, and the two have to stay in step.
void IdLookup::UseLockFile(const std::filesystem::path& lockDir, std::string_view lockName) {
    _lockName = lockName;
    const std::string text = ReadFile(LockPath(lockDir)).value_or("");
    std::vector<std::string_view> lines = Split(text, '\n');
    // The line break at the end of the file leaves an empty piece that is no slot. If it were
    // kept, each load and save would add one more blank line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();

    for (const std::string_view line : lines) {
        const std::string_view stringId = Trim(line);
        // A blank or repeated line gets no entry but still uses up its index, so the ids behind it
        // keep theirs. With the cursor at 0, the lines a, blank, a, b give b the index 3.
        const bool isNew = !stringId.empty() && _lookup.emplace(stringId, Entry{_currentId, false}).second;
        AllIds.emplace_back(isNew ? stringId : "");
        ++_currentId;
    }
}

bool IdLookup::SaveLockFile(const std::filesystem::path& lockDir) const {
    // A lookup without a lock file has nothing to save and counts as a success.
    if (_lockName.empty()) return true;
    std::string text;
    // Ids that are no longer defined are written too, and empty slots become blank lines; leaving
    // either out would shift every later index.
    for (const std::string& stringId : AllIds)
        text += stringId + '\n';
    return WriteFile(LockPath(lockDir), text);
}

std::filesystem::path IdLookup::LockPath(const std::filesystem::path& lockDir) const {
    return lockDir / (std::string(_lockName) + ".lock");
}

void IdLookup::Add(std::string_view stringId, bool defined) {
    // A known id keeps its index, and only its `Defined` flag can change, from false to true.
    const auto [entry, isNew] = _lookup.emplace(stringId, Entry{_currentId, false});
    if (isNew) {
        // The cursor may stand beyond the end or before it. With 3 ids and the cursor at 5, the
        // list grows to 6 and slots 3 and 4 stay empty; it never shrinks.
        AllIds.resize(std::max<std::size_t>(AllIds.size(), _currentId + 1));
        AllIds[_currentId++] = stringId;
    }
    entry->second.Defined |= defined;
}

void IdLookup::Add(std::span<const std::string> stringIds, bool defined) {
    for (const std::string& stringId : stringIds)
        Add(stringId, defined);
}

void IdLookup::Place(std::string_view stringId, int index) {
    _currentId = index;
    Add(stringId);
}

std::optional<int> IdLookup::FindDefined(std::string_view stringId) const {
    const auto found = _lookup.find(stringId);
    // An id that only the lock file knows is treated like an unknown one.
    if (found == _lookup.end() || !found->second.Defined) return std::nullopt;
    return found->second.Index;
}

std::optional<int> IdLookup::FindDefined(std::string_view stringId, std::string& error) const {
    const std::optional<int> index = FindDefined(stringId);
    return index ? index : Fail(error, "{}+Id id {} not defined", _recordName, stringId);
}

// Unlike `FindDefined`, this also answers for reserved ids that are not defined, and throws for an
// unknown one.
int IdLookup::IndexOf(std::string_view stringId) const {
    const auto found = _lookup.find(stringId);
    if (found == _lookup.end()) throw std::out_of_range(fmt::format("{} {} has no index", _recordName, stringId));
    return found->second.Index;
}

IdAllocator::IdAllocator(const std::filesystem::path& lockDir) {
    // A folder that cannot be made merely holds no lock files.
    std::error_code ignored;
    std::filesystem::create_directories(lockDir, ignored);

    // The misspelt name is the one that existing lock folders use.
    const std::pair<IdLookup&, std::string_view> locked[] = {
        {Achievements, "Achievements"},
        {AchievementCounters, "AchievementCounters"},
        {Heroes, "Heroes"},
        {Guides, "Guides"},
        {Keywords, "Keyowrds"},
        {Units, "Units"},
        {Spells, "Spells"},
        {Events, "Events"},
        {Enhancements, "Enhancements"},
        {HeroSkills, "HeroSkills"},
        {Orbs, "Orbs"},
        {Levels, "Levels"},
        {Worlds, "Worlds"},
    };
    for (const auto& [lookup, name] : locked)
        lookup.UseLockFile(lockDir, name);
}

// If a unit and a spell share an id, the unit wins.
std::optional<CardId> IdAllocator::TryGetCard(std::string_view stringId) const {
    if (const auto unit = Units.TryGet(stringId)) return unit->AsCard();
    if (const auto spell = Spells.TryGet(stringId)) return spell->AsCard();
    return std::nullopt;
}

// Saving and moving the cursor both work through this list, so a new lookup has to be added here
// to take part in either.
std::vector<IdLookup*> IdAllocator::AllLookups() {
    return {&Achievements,
            &AchievementCounters,
            &Heroes,
            &Guides,
            &Keywords,
            &Units,
            &Spells,
            &Events,
            &Enhancements,
            &SpellEffects,
            &EnviroRules,
            &HeroSkills,
            &Orbs,
            &SpecialHexes,
            &DelayedEffects,
            &Levels,
            &Worlds,
            &Objectives,
            &SpawnerSequences,
            &Loot};
}

bool IdAllocator::SaveLockFiles(const std::filesystem::path& lockDir) {
    // Stops at the first file that cannot be written; the lookups after it are then not saved.
    return std::ranges::all_of(AllLookups(), [&](const IdLookup* lookup) { return lookup->SaveLockFile(lockDir); });
}

void IdAllocator::SetIdCursor(int value) {
    for (IdLookup* lookup : AllLookups())
        lookup->SetIdCursor(value);
}

// An empty `lockDir` means working without lock files. The result points into `data` for its
// dialogues, so `data` must outlive it.
IdAllocator CreateIdAllocator(const StaticData& data, const std::filesystem::path& lockDir) {
    IdAllocator ids = lockDir.empty() ? IdAllocator() : IdAllocator(lockDir);
    const auto placeAll = [](IdLookup& lookup, const auto& records) {
        for (int i = 0; i < Count(records); ++i)
            lookup.Place(records[i].StringId, i);
    };
    placeAll(ids.Achievements, data.Achievements.Data);
    placeAll(ids.AchievementCounters, data.Achievements.Counters);
    placeAll(ids.Heroes, data.Heroes.Data);
    placeAll(ids.Guides, data.Guides.Data);
    placeAll(ids.Keywords, data.Keywords.Data);
    placeAll(ids.Units, data.Units().Data);
    placeAll(ids.Spells, data.SpellCards().Data);
    placeAll(ids.Events, data.Events.Data);
    placeAll(ids.Enhancements, data.Enhancements().Data);
    placeAll(ids.EnviroRules, data.EnviroRules.Data);
    placeAll(ids.HeroSkills, data.Skills().Data);
    placeAll(ids.Orbs, data.UpgradeOrbs().Data);
    placeAll(ids.SpecialHexes, data.SpecialHexes.Data);
    placeAll(ids.DelayedEffects, data.DelayedEffects.Data);
    placeAll(ids.Levels, data.Levels.Data);
    placeAll(ids.Worlds, data.Worlds.Data);
    placeAll(ids.Objectives, data.Objectives.Data);
    placeAll(ids.Loot, data.Loot.Data);
    // Spawner sequences are listed as bare ids without a `StringId`, so `placeAll` does not fit
    // them.
    for (int i = 0; i < Count(data.Spawners.Ids); ++i)
        ids.SpawnerSequences.Place(data.Spawners.Ids[i], i);
    ids.Dialogues = &data.Dialogues;
    return ids;
}

} // namespace veyrun
