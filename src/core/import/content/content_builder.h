#pragma once

/// What the parts of the content loader share while they turn records into tables. docs/content.md lists every key.

#include "core/data/static_data.h"
#include "core/import/content/content_source.h"
#include "core/import/id_allocator.h"

#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct ContentBuilder {
    ContentSource Source;
    IdAllocator Ids;
    StaticData Data;

    /// Fills `records` from the table's files, each record at the index of its id: `read(field, record)`.
    template <class Record, class Lookup, class Read>
    void LoadTable(std::string_view table, const Lookup& lookup, std::vector<Record>& records, Read read) {
        records.resize(lookup.AllIds.size());
        for (const Field& field : Source.Records(table)) {
            Record& record = records[ObjectId::Idx(lookup[field.Id()].GetId())];
            record.StringId = field.Id();
            read(field, record);
        }
    }

    /// A unit, spell, skill, orb or enhancement.
    std::optional<ItemId> FindItem(std::string_view name) const;
    /// A loot table, or an item standing for itself.
    LootId ReadLoot(const Field& at, std::string_view name) const;
    std::vector<LeveledCardId> ReadCards(const Field& list) const;
    std::vector<RoguelikeCommand> ReadCommands(const Field& text) const;

    // In the order of loading. Every id is registered beforehand, so any record may name any other.
    void LoadPresentation();
    void LoadDialogues();
    void LoadCards();
    void LoadScriptedRules();
    void LoadLevels();
    void LoadWorlds();
    void LoadHeroes();
    void LoadLootAndEvents();
    void LoadDecks();
    void LoadRunSettings();
    void LoadProfileTables();
    void LoadReferences();

    /// Checks across records. Only for tables that were read without a fault.
    void Validate();
    /// Only for tables that have passed `Validate`.
    void ValidateStory();
};

/// The address `kind:<record id>`, unless the value gives another.
inline std::string ReadAddress(const Field& value, std::string_view kind) {
    return value.Text(fmt::format("{}:{}", kind, value.Id()));
}

/// The same name under another kind: "model:wolf" as "figure:wolf".
inline std::string WithKind(std::string_view kind, std::string_view address) {
    return fmt::format("{}:{}", kind, address.substr(address.find(':') + 1));
}

/// The id that a record's texts are filed under: its own, another one, or none for a hidden record.
inline std::string ReadTextId(const Field& record) {
    const std::string textId = record["text"].Text(record.Id());
    return record["hidden"].Flag() ? "" : textId;
}

inline constexpr Word<Faction> FactionWords[] = {
    {"neutral", Faction::Neutral}, {"forest", Faction::Forest},           {"wilds", Faction::Wilds},
    {"sands", Faction::Sands},     {"environment", Faction::Environment},
};

} // namespace veyrun
