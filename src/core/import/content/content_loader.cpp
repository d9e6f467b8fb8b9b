/*
 * Turns a content folder into `StaticData` in stages, each of which runs only if those before it
 * found no fault: ids are registered, records are read, then the tables and the story are
 * validated. Faults gather in the `Errors` of the `ContentSource`, which the stages share through
 * the `ContentBuilder`, and reach the caller's string at the end. `LockIds` uses the same
 * registration to extend the lock files, while `ReportUnlockedIds` compares the records with the
 * locks alone.
 */
#include "core/import/content/content_loader.h"

#include "core/import/content/content_builder.h"
#include "core/import/parse_functions.h"
#include "core/import/roguelike_script_parser.h"
#include "core/util/token_stream.h"

namespace veyrun {

namespace {

constexpr std::string_view LockFolder = "locks";

// Refers into an `IdAllocator`, which must outlive it and stay where it is.
struct IdTable {
    std::string_view Name;
    IdLookup& Lookup;
};

std::vector<IdTable> IdTables(IdAllocator& ids) {
    return {
        {"achievements", ids.Achievements},
        {"counters", ids.AchievementCounters},
        {"heroes", ids.Heroes},
        {"guides", ids.Guides},
        {"keywords", ids.Keywords},
        {"units", ids.Units},
        {"spells", ids.Spells},
        {"events", ids.Events},
        {"enhancements", ids.Enhancements},
        {"rules", ids.EnviroRules},
        {"skills", ids.HeroSkills},
        {"orbs", ids.Orbs},
        {"hexes", ids.SpecialHexes},
        {"delayed", ids.DelayedEffects},
        {"levels", ids.Levels},
        {"worlds", ids.Worlds},
        {"objectives", ids.Objectives},
        {"spawners", ids.SpawnerSequences},
        {"loot", ids.Loot},
    };
}

IdAllocator ReadLocks(const std::filesystem::path& folder) {
    IdAllocator ids(folder / LockFolder);
    // Queued run commands are saved with the loot tables that they name.
    ids.Loot.UseLockFile(folder / LockFolder, "Loot");
    return ids;
}

// "wolf_2" passes, while "Wolf", "2wolf", "_wolf" and an empty id fail. Templates, whose names
// start with '_', do not get here, as `ContentSource::Records` leaves them out.
bool IsLowerCaseIdentifier(std::string_view id) {
    const auto isLetter = [](char c) { return c >= 'a' && c <= 'z'; };
    return !id.empty() && isLetter(id.front()) &&
           std::ranges::all_of(id, [&](char c) { return isLetter(c) || c == '_' || (c >= '0' && c <= '9'); });
}

/// Tables that are named in the same places must not share an id.
void ReportClashes(ContentSource& source, std::initializer_list<std::string_view> tables) {
    // The first table in the list to define an id owns it, so the record of the later table is the
    // one reported.
    std::map<std::string_view, std::string_view> owners;
    for (const std::string_view table : tables) {
        for (const Field& record : source.Records(table)) {
            const auto [owner, isNew] = owners.emplace(record.Id(), table);
            if (!isNew) record.Report("this id is already defined in {}", owner->second);
        }
    }
}

void ReportLocksWithoutRecord(const IdLookup& lookup, std::string& errors) {
    for (int i = 0; i < Count(lookup.AllIds); ++i) {
        if (lookup.IsDefined(lookup.AllIds[i])) continue;
        const std::string place =
            lookup.LockName().empty() ? "content" : fmt::format("{}/{}.lock:{}", LockFolder, lookup.LockName(), i + 1);
        Fail(errors, "{}: {}: there must be a record with this id", place, lookup.AllIds[i]);
    }
}

void RegisterIds(ContentSource& source, IdAllocator& ids) {
    // Index 0 is what an unset id names, so it is harmless in these two tables.
    ids.SpellEffects.Add("nothing");
    ids.Objectives.Add("obj_defeat_all_enemies", false);

    for (const IdTable& table : IdTables(ids)) {
        for (const Field& record : source.Records(table.Name))
            table.Lookup.Add(record.Id());
        ReportLocksWithoutRecord(table.Lookup, source.Errors);
    }
    // Spells, skills and delayed effects also have a lookup of their own, filled above; here they
    // join `effects` in one shared numbering.
    for (const std::string_view table : {"effects", "spells", "skills", "delayed"}) {
        for (const Field& record : source.Records(table))
            ids.SpellEffects.Add(record.Id());
    }
    for (const IdTable& table : IdTables(ids)) {
        for (const Field& record : source.Records(table.Name)) {
            if (!IsLowerCaseIdentifier(record.Id()))
                record.Report("an id is made of lower-case letters, digits and '_'");
        }
    }
    // These four share the `SpellEffects` lookup, where one id can stand for only one record.
    ReportClashes(source, {"effects", "spells", "skills", "delayed"});
    // `FindItem` and `ReadLoot` get a bare name without its table: if a skill and a unit shared
    // one, the skill would win and the unit could not be named.
    ReportClashes(source, {"units", "spells", "skills", "orbs", "enhancements", "loot"});
}

/// A hero lists each set once; it holds for every kind of record that has a set of that name.
void AssignHeroSets(ContentBuilder& builder) {
    StaticData& data = builder.Data;
    for (const Field& record : builder.Source.Records("heroes")) {
        HeroData& hero = data.Heroes.Get(builder.Ids.Heroes[record.Id()]);
        for (const std::string& name : record["sets"].Required().Texts()) {
            const auto join = [&](const auto& sets, std::vector<std::string>& names) {
                return sets.contains(name) && TryAdd(names, name);
            };
            // `+` makes all five calls, as one set may hold several kinds of record; `||` would
            // stop at the first that succeeds and leave the later lists without the name.
            const int kinds = join(data.EventSets, hero.EventSets) + join(data.UnitSets, hero.UnitSets) +
                              join(data.SpellSets, hero.SpellSets) + join(data.EnhancementSets, hero.EnhancementSets) +
                              join(data.UpgradeOrbSets, hero.OrbSets);
            if (kinds == 0) record["sets"].Report("nothing belongs to the set {}", name);
        }
    }
}

void ReadRecords(ContentBuilder& builder) {
    builder.LoadPresentation();
    builder.LoadDialogues();
    builder.LoadCards();
    builder.LoadScriptedRules();
    builder.LoadLevels();
    builder.LoadWorlds();
    builder.LoadHeroes();
    builder.LoadLootAndEvents();
    builder.LoadDecks();
    builder.LoadRunSettings();
    builder.LoadProfileTables();
    builder.LoadReferences();
    builder.Data.Init();
    AssignHeroSets(builder);
    // Reports the keys that nothing has read, so it has to follow the last reader,
    // `AssignHeroSets`, which reads `sets`.
    builder.Source.ReportUnknown();
}

} // namespace

std::optional<ItemId> ContentBuilder::FindItem(std::string_view name) const {
    // Skills are tried first. A name that stands for a whole loot table rather than one item gives
    // nothing, which lets `ReadLoot` go on to look it up in `Ids.Loot`.
    if (const auto skill = Ids.HeroSkills.TryGet(name)) return *skill;
    const auto loot = ParseFunctions::TryMakeLootTable(Ids, name);
    return loot && loot->IsSpecificItem() ? std::optional(loot->SpecificItem()) : std::nullopt;
}

LootId ContentBuilder::ReadLoot(const Field& at, std::string_view name) const {
    const auto item = FindItem(name);
    return item ? LootId::Create(*item) : at.Resolve(Ids.Loot, name);
}

std::vector<LeveledCardId> ContentBuilder::ReadCards(const Field& list) const {
    return list.Map(
        [&](const Field& card) { return card.Parse(std::bind_front(ParseFunctions::TryParseCard, std::cref(Ids))); });
}

std::vector<RoguelikeCommand> ContentBuilder::ReadCommands(const Field& text) const {
    return text.Parse([&](std::string_view commands, std::string& error) {
        TokenStream tok(commands, error);
        return RoguelikeScriptParser(Ids, error).TryParseAll(tok);
    });
}

std::optional<StaticData> LoadContent(const std::filesystem::path& folder, std::string& errors) {
    if (!std::filesystem::is_directory(folder)) return Fail(errors, "{}: there is no such folder", folder.string());

    ContentBuilder builder{ContentSource(folder), ReadLocks(folder), {}};
    // A reference, not a copy, so each check below sees what the stage before it added. `errors`
    // would not do, as it may already hold lines when the call begins.
    const std::string& faults = builder.Source.Errors;
    RegisterIds(builder.Source, builder.Ids);
    if (faults.empty()) ReadRecords(builder);
    if (faults.empty()) builder.Validate();
    if (faults.empty()) builder.ValidateStory();
    errors += faults;
    return IfNoError(faults, std::move(builder.Data));
}

void ReportUnlockedIds(const std::filesystem::path& folder, std::string& errors) {
    ContentSource source(folder);
    // The lookups hold only the locked ids here. After `RegisterIds` they would hold the content's
    // ids too, and nothing would be reported.
    IdAllocator ids = ReadLocks(folder);
    for (const IdTable& table : IdTables(ids)) {
        if (table.Lookup.LockName().empty()) continue;
        for (const Field& record : source.Records(table.Name)) {
            if (!Contains(table.Lookup.AllIds, record.Id())) record.Report("not locked yet: run `veyrun_content lock`");
        }
    }
    errors += source.Errors;
}

bool LockIds(const std::filesystem::path& folder, std::string& errors) {
    ContentSource source(folder);
    IdAllocator ids = ReadLocks(folder);
    RegisterIds(source, ids);
    // Nothing is written if registering found a fault. The values inside the records are not
    // checked, so ids can be locked while their records are still incomplete.
    if (source.Errors.empty() && !ids.SaveLockFiles(folder / LockFolder))
        Fail(source.Errors, "the lock files cannot be written");
    errors += source.Errors;
    return source.Errors.empty();
}

} // namespace veyrun
