/*
 * Compares the text keys that the game's records call for with the terms of one text file and
 * reports those that are absent. ReportMissingTexts reads the file and builds a NeededTerms, whose
 * constructor walks the tables and gathers the keys in a set. A key is mostly a fixed prefix, the
 * record's text id and a suffix. These patterns must match what the screens ask for, so a change
 * on either side has to be made on both.
 */
#include "core/data/static_data.h"
#include "core/import/content/content_loader.h"
#include "core/import/content/text_file.h"
#include "core/import/error_text.h"

#include <set>

namespace veyrun {

namespace {

/// The keys under which the screens look for the texts of records.
class NeededTerms {
public:
    // As a set it holds a key once however many records share it, so a missing text is reported
    // once, in alphabetical order.
    std::set<std::string> Keys;

    explicit NeededTerms(const StaticData& data) {
        const SpecificReferences& refs = data.References;
        // Must come before AddItems, because AddCastable consults these lines to choose a prefix.
        for (const KeywordId keyword : {refs.DrainKeyword, refs.ReachKeyword, refs.ReachSpellKeyword})
            _keywordLines.insert(data.Keywords.Get(keyword).LocalizationId);
        AddItems(data);
        AddBattleRecords(data);
        AddStory(data);
        AddProfileRecords(data);
    }

private:
    /// The lines of a spell's description that the screens show as keywords.
    std::set<std::string> _keywordLines;

    /// A record with an empty text id is hidden.
    void Add(std::string_view prefix, std::string_view id, std::initializer_list<std::string_view> suffixes = {""}) {
        // The prefix "Spells/", the id "bolt" and the suffix "_name" make "Spells/bolt_name". The
        // default suffix is empty and gives the prefix and id alone.
        for (const std::string_view suffix : suffixes) {
            if (!id.empty()) Keys.insert(fmt::format("{}{}{}", prefix, id, suffix));
        }
    }

    template <class Record>
    void AddRelatedTerms(const Record& record) {
        for (const std::string& term : record.RelatedTerms) {
            // Terms with a colon are left out, as they do not name a text under "Terms/".
            if (term.find(':') == term.npos) Add("Terms/", term);
        }
    }

    template <class Castable>
    void AddCastable(const Castable& spell) {
        Add("Spells/", spell.StringId, {"_name"});
        // The same line id leads to a different key depending on whether it belongs to one of the
        // three keywords gathered in the constructor.
        for (const std::string& line : spell.DescriptionLocIds)
            Add(_keywordLines.contains(line) ? "Keywords/" : "Spells/", line);
        AddRelatedTerms(spell);
    }

    // The type_identity_t keeps the member pointer out of template deduction, so Record comes from
    // the table alone. A text id inherited from a base class then still converts instead of
    // causing a conflict.
    template <class Record>
    void AddAll(const Table<Record>& table, std::string_view prefix, std::type_identity_t<std::string Record::*> textId,
                std::initializer_list<std::string_view> suffixes) {
        for (const Record& record : table.Data) {
            Add(prefix, record.*textId, suffixes);
            // Decided at compile time, so records without related terms need no overload of their
            // own.
            if constexpr (requires { record.RelatedTerms; }) AddRelatedTerms(record);
        }
    }

    void AddItems(const StaticData& data) {
        // Spells and skills go one by one because their descriptions are lists of lines, while
        // AddAll handles a single text id.
        for (const SpellCardData& spell : data.SpellCards().Data)
            AddCastable(spell);
        for (const SkillData& skill : data.Skills().Data)
            AddCastable(skill);
        AddAll(data.Units(), "Pawns/", &PawnCardData::StringId, {"_name"});
        AddAll(data.UpgradeOrbs(), "Wisps/", &UpgradeOrb::LocalizationLine, {"_name"});
        AddAll(data.Enhancements(), "Enhancements/", &Enhancement::StringId, {"_name", "_text"});
    }

    void AddBattleRecords(const StaticData& data) {
        AddAll(data.Keywords, "Keywords/", &KeywordData::LocalizationId, {""});
        AddAll(data.EnviroRules, "EnvironmentalRules/", &EnviroRule::LocId, {"_name", "_text"});
        AddAll(data.SpecialHexes, "SpecialFields/", &SpecialHexData::LocalizationId, {"_name", "_text"});
        AddAll(data.DelayedEffects, "DelayedEffects/loc_", &DelayedEffect::LocId, {"_name", "_text"});
        AddAll(data.Objectives, "Objectives/", &LevelObjectiveDefinition::LocalizationId, {""});
        AddAll(data.Levels, "Levels/", &LevelData::NameLocId, {""});
    }

    void AddStory(const StaticData& data) {
        for (const EventData& event : data.Events.Data) {
            Add("Events/loc_", event.StringId, {"_name", "_text"});
            for (int i = 0; i < Count(event.Choices); ++i) {
                // Each choice needs two texts: the first has the suffixes "_1" and "_a", the
                // second "_2" and "_b". The formatted strings last until the call ends, and Add
                // copies them into the keys before that.
                Add("Events/loc_", event.StringId, {fmt::format("_{}", i + 1), fmt::format("_{:c}", 'a' + i)});
            }
        }
        for (const DialogueSetupPtr& setup : data.Dialogues.Setups) {
            for (const DialogueSetup::Sequence& sequence : setup->Sequences) {
                for (const DialogueSetup::Entry& entry : sequence.Entries)
                    Add("Dialogue System/", entry.Line);
            }
        }
        AddAll(data.Guides, "Dialogue System/", &GuideRecord::UnlockLine, {""});
    }

    void AddProfileRecords(const StaticData& data) {
        AddAll(data.Achievements, "Unlocks/ach_", &Achievement::StringId, {"_name", "_text"});
        for (const TalentData& talent : data.Talents.Data)
            Add("UI/", talent.LocId);
        for (const DifficultyData& handicap : data.Difficulty.Data)
            Add("UI/", handicap.LocId);
        for (const GlossaryData::AbilityEntry& entry : data.Glossary.Abilities) {
            // Glossary entries store complete keys, so they bypass Add and get neither a prefix
            // nor its check for an empty id.
            Keys.insert(entry.NameLocId);
            Keys.insert(entry.TextLocIds.begin(), entry.TextLocIds.end());
        }
        for (const GlossaryData::MechanicEntry& entry : data.Glossary.Mechanics) {
            Keys.insert(entry.NameLocId);
            Keys.insert(entry.TextLocId.begin(), entry.TextLocId.end());
        }
    }
};

} // namespace

void ReportMissingTexts(const StaticData& data, const std::filesystem::path& texts, std::string& errors) {
    const TermTable terms = ReadTextFile(texts, errors);
    // Looping over a member of the temporary keeps the whole object alive until the loop ends. A
    // getter that returned a reference would not guarantee that.
    for (const std::string& key : NeededTerms(data).Keys) {
        if (!terms.contains(key)) Fail(errors, "{}: \"{}\" is missing", texts.filename().string(), key);
    }
}

} // namespace veyrun
