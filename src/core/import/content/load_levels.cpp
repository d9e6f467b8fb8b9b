/// Loads what battles are set in. Level and objective records are laid out as rows of sheets and go through the same
/// importers as a mod's.

#include "base/numbers.h"
#include "core/import/content/content_builder.h"
#include "core/import/parse_functions.h"
#include "core/import/sheets/level_data_importer.h"
#include "core/import/sheets/objectives_importer.h"

#include <fmt/ranges.h>

namespace veyrun {

namespace {

// Stands in for a level's missing layout. Read as inclusive ranges, its seven entries span 4, 5,
// 6, 7, 6, 5 and 4 cells, 37 in all.
constexpr std::string_view WholeBoard = "[3-6:0; 2-6:1; 1-6:2; 0-6:3; 0-5:4; 0-4:5; 0-3:6]";
// A dialogue line must end in one of these after its last underscore. ReadSequence reports a line
// that does not, so a new mood has to be added here before content can use it.
constexpr std::string_view Moods[] = {"ne", "ha", "sa", "am", "up"};
/// Entries 12 and 13 repeat for ever.
constexpr int SpawnerRounds = SpawnerSequencesInstance::RepeatStart + 2;

/// A sheet with a single row.
class SheetRow {
public:
    // Label and cell are appended together, so the two rows stay the same length and a cell sits
    // at the index of its label.
    void Add(std::string_view label, std::string cell) {
        _labels.emplace_back(label);
        _cells.push_back(std::move(cell));
    }

    // The labels become the last header row and the cells the row right below it. With headerRows
    // 1 the sheet is just these two rows; with 3, two empty rows come first. headerRows must be at
    // least 1, since headerRows - 1 is a size.
    DataImporter ToImporter(std::string_view sheetName, int headerRows) const {
        SheetData sheet(headerRows - 1);
        sheet.push_back(_labels);
        sheet.push_back(_cells);
        return {{{std::string(sheetName), std::move(sheet)}}};
    }

private:
    CSV::Row _labels;
    CSV::Row _cells;
};

/// A list is joined with ';'.
std::string ReadCell(const Field& value, std::string_view fallback = {}) {
    // The fallback is for a key that is not set. A key set to an empty list gives an empty cell
    // instead; a list of a and b gives "a;b".
    return value ? fmt::to_string(fmt::join(value.Texts(), ";")) : std::string(fallback);
}

/// Statements, each ending in ';', whether or not it was written.
std::string ReadStatements(const Field& value, std::string_view fallback = {}) {
    // The fallback is dropped as soon as the key is set, even if its texts are blank. A level can
    // thus end up with an empty cell where leaving the key out would have given the default.
    std::string cell(value ? "" : fallback);
    for (const std::string& text : value.Texts()) {
        // Blank texts add nothing, not even a lone ';'. The texts " a()", "" and "b();" become
        // "a();b();".
        if (!IsBlank(text)) cell += fmt::format("{}{}", Trim(text), Trim(text).ends_with(';') ? "" : ";");
    }
    return cell;
}

/// One block of commands for each objective.
std::string ReadRewards(const Field& value) {
    std::string cell;
    // A blank reward still writes its pair of braces, so later blocks keep their position: "a()",
    // "" and "b();" give "{a();}{}{b();}".
    for (const Field& reward : value.Items())
        cell += fmt::format("{{{}}}", ReadStatements(reward));
    return cell;
}

/// `{ hex_a = 2, none = 1 }` as `[hex_a:2;none:1]`
std::string ReadChancesCell(const Field& value) {
    std::vector<std::string> pieces;
    // A name without a number weighs 1.
    for (const auto& [name, at, weight] : value.WeightedNames())
        pieces.push_back(fmt::format("{}:{}", name, weight.Float(1)));
    // No names give an empty cell, not "[]".
    return pieces.empty() ? "" : fmt::format("[{}]", fmt::join(pieces, ";"));
}

// Lays out one objective under the column labels of the objectives sheet. The labels are plain
// text that the compiler cannot check against ObjectivesImporter, so a renamed column has to be
// changed in both places.
SheetRow ToObjectiveRow(const Field& record) {
    SheetRow row;
    row.Add("Enabled", "yes");
    row.Add("ID", record.Id());
    row.Add("Arguments", record["arguments"].Text());
    row.Add("Counters", ReadStatements(record["counters"]));
    row.Add("In Level", ReadStatements(record["during"]));
    row.Add("On End Level", ReadStatements(record["at_end"]));
    row.Add("Localization ID", ReadTextId(record));
    row.Add("Default On End Of Level", record["otherwise"].Text("none"));
    return row;
}

/// A variant's keys fall back on those of its level.
struct VariantFields {
    // For a level without variants AddVariants passes the level's own record here as well, and
    // both lookups then read the same keys.
    Field Variant;
    Field Level;

    // The fallback works on whole keys. A variant that sets "enemies" replaces the level's list
    // and does not add to it.
    Field operator[](std::string_view key) const { return Variant[key].Or(Level[key]); }

    // The leading space lets sections be strung together without a separator. An unset key still
    // writes its section, as in " neutral {}".
    std::string Section(std::string_view name, std::string_view key) const {
        return fmt::format(" {} {{{}}}", name, ReadCell((*this)[key]));
    }

    std::string UnitsCell() const {
        // With weight 2, hero "[1:3]", allies x and enemies y the cell starts "2 player_hero [1:3]
        // player {x} enemy {y} neutral {}". The hero must be set in the variant or its level;
        // "[0:0]" only fills the cell when it is in neither.
        return fmt::format("{} player_hero {}", (*this)["weight"].Int(1), (*this)["hero"].Required().Text("[0:0]")) +
               Section("player", "allies") + Section("enemy", "enemies") + Section("neutral", "neutrals") +
               Section("enemy_hero", "enemy_hero") + Section("spawner_configs", "waves");
    }

    std::string HexesCell() const {
        // The key "spawners" goes here, while "waves" goes to the spawner_configs section of
        // UnitsCell. The two are easily confused when a key is added or renamed.
        return Section("special", "special") + Section("player_shaped", "player_shaped") +
               Section("enemy_shaped", "enemy_shaped") + Section("spawners", "spawners");
    }

    std::string ShrinesCell() const { return (*this)["shrines"].Text(); }
};

void AddVariants(const Field& record, SheetRow& row) {
    std::vector<Field> variants = record["variant"].Items();
    // A level without variants counts as its own single variant, so the keys can be written
    // directly in the level's record.
    if (variants.empty()) variants.push_back(record);
    // Too many variants are reported but do not stop the load: the loop below writes the first
    // MaxVariants and leaves out the rest.
    if (Count(variants) > LevelDataImporter::MaxVariants)
        record.Report("a level has at most {} variants", LevelDataImporter::MaxVariants);

    // Pairs a column label with the member function that writes its cell, so that one loop can
    // fill the three groups of numbered columns.
    const Word<std::string (VariantFields::*)() const> ranges[] = {
        {"Unit Positions Config", &VariantFields::UnitsCell},
        {"Special Hex Config", &VariantFields::HexesCell},
        {"Shrines", &VariantFields::ShrinesCell},
    };
    for (const auto& [label, readCell] : ranges) {
        for (int i = 0; i < LevelDataImporter::MaxVariants; ++i) {
            // Labels count from 1 and variants from 0. Numbers past the last variant still get
            // their column, with an empty cell, so rows have the same columns however many
            // variants a level has.
            row.Add(fmt::format("{} {}", label, i + 1),
                    i < Count(variants) ? (VariantFields{variants[i], record}.*readCell)() : "");
        }
    }
}

/// Each slot is "basic", or a table that adds the units of harder difficulties.
void AddSlots(const Field& record, SheetRow& row) {
    constexpr Word<std::string_view> Columns[] = {{"Cards Basic", "basic"},
                                                  {"Cards Hollow", "hollow"},
                                                  {"Cards Hollow+", "hollow_plus"},
                                                  {"Cards Elite", "elite"}};
    for (const auto& [label, key] : Columns) {
        // A slot yields an entry in each column, if need be an empty one, so that positions match
        // between difficulties. The slots "wolf" and { basic = "bat", hollow = "owl" } give
        // "wolf;bat" under Cards Basic and ";owl" under Cards Hollow.
        const auto units = record["slots"].Map([&](const Field& slot) {
            return slot.IsTable() ? slot[key].Text() : key == "basic" ? slot.Text() : "";
        });
        row.Add(label, fmt::to_string(fmt::join(units, ";")));
    }
}

SheetRow ToLevelRow(const Field& record) {
    // Columns whose cell is the key's list joined with ';', with no default. A column that needs a
    // default or another format is added further down instead.
    constexpr Word<std::string_view> PlainColumns[] = {
        {"Prohibits", "prohibits"},
        {"Lumi Area", "lumi_area"},
        {"Environmental Rule Overwrite", "rules"},
        {"Enemy Deck", "deck"},
        {"Enemy Deck Hard", "deck_hard"},
        {"Enemy Portrait", "portrait"},
        {"Side Enemy IDs", "side_previews"},
        {"AI Goal", "ai_goals"},
        {"Dialogue ID", "dialogue"},
        {"Vuzo Dialogue ID", "dialogue_vuzo"},
        {"Prepare Screen Dialogue ID", "prepare_dialogue"},
        {"Vuzo Prepare Screen Dialogue ID", "prepare_dialogue_vuzo"},
    };
    SheetRow row;
    for (const auto& [label, key] : PlainColumns)
        row.Add(label, ReadCell(record[key]));

    // The text id defaults to the level's id, so a level l1 without "text" gets l1_name and
    // l1_text. Levels can share their texts by naming the same id.
    const std::string textId = record["text"].Text(record.Id());
    const auto [offsetX, offsetY] = record["center_offset"].Pair();
    row.Add("Enabled", "yes");
    row.Add("Level ID", record.Id());
    row.Add("Name", textId + "_name");
    row.Add("Description", textId + "_text");
    row.Add("Simple Mode", record["simple"].Flag(true) ? "yes" : "");
    row.Add("Board Center Offset", fmt::format("{};{}", offsetX, offsetY));
    row.Add("Board Layout", record["layout"].Text(WholeBoard));
    row.Add("Shrine Chances", ReadChancesCell(record["shrine_chances"]));
    // The default type is filled in only when there are count weights. Without them the cell stays
    // empty unless the record names a type itself.
    row.Add("Lumi Type", record["lumi_type"].Text(record["lumi"].Floats().empty() ? "" : "hex_lumi_crystals"));
    row.Add("Lumi Count Weights", fmt::to_string(fmt::join(record["lumi"].Floats(), ";")));
    row.Add("Lumi Count Weights Expert", "");
    // Hard rules fall back on the normal ones, unlike the hard objectives below, whose cells stay
    // empty when their keys are not set.
    row.Add("Environmental Rule Overwrite Hard", ReadCell(record["rules_hard"].Or(record["rules"])));
    // "#1" refers to the first slot, in the same notation as the "#2" of spawner rounds, so it is
    // written only if the level has slots.
    row.Add("Main Enemy ID", record["preview"].Text(record["slots"].Items().empty() ? "" : "#1"));
    row.Add("Main Objective", ReadStatements(record["main"], "obj_defeat_all_enemies();"));
    row.Add("Side Objective", ReadStatements(record["side"]));
    row.Add("Main Objective Hard", ReadStatements(record["main_hard"]));
    row.Add("Side Objective Hard", ReadStatements(record["side_hard"]));
    row.Add("Main Reward", ReadRewards(record["main_reward"]));
    row.Add("Side Reward", ReadRewards(record["side_reward"]));
    row.Add("Progress Required", std::to_string(record["progress"].Int(1)));
    AddVariants(record, row);
    AddSlots(record, row);
    return row;
}

/// "- wolf #2*3": nothing in round 0, one wolf in round 1, three of slot 2 in round 2.
std::optional<SpawnerSequences::Sequence> ParseSpawnerRounds(const IdAllocator& ids, std::string_view text,
                                                             std::string& error) {
    SpawnerSequences::Sequence sequence;
    for (const std::string_view word : SplitWords(text)) {
        // The round is added before the word is looked at. A "-" therefore leaves an empty element
        // behind, and later words keep their round number.
        SpawnerSequences::Element& round = sequence.SpawnerEvents.emplace_back();
        if (word == "-") continue;
        const auto parts = Split(word, '*');
        const auto unit = ParseFunctions::TryParseCardReference(ids, parts.front(), error);
        const auto count = parts.size() > 1 ? ParseInt(parts.back()) : 1;
        // An empty count compares as less than 1, so this test turns down "wolf*x" along with
        // "wolf*0". Spells are refused too, as a spawner needs a unit.
        if (!unit || unit->LeveledCardId.Card.IsSpell() || count < 1) return Fail(error, "{} is not unit*count", word);
        round = {*unit, *count};
    }
    if (Count(sequence.SpawnerEvents) > SpawnerRounds)
        return Fail(error, "a spawner has at most {} rounds", SpawnerRounds);
    // Pads with empty rounds, which gives every sequence the same length. As the last two entries
    // repeat, a text of three rounds spawns nothing from round 3 on.
    sequence.SpawnerEvents.resize(SpawnerRounds);
    return sequence;
}

/// Appends the named records to the list that all worlds share, and gives each part of `world` its weights over it.
template <class Lookup, class Id>
void ReadWorldList(const Field& list, const Lookup& lookup, std::vector<Id>& shared, WorldDefinition& world,
                   RandomIntWithWeights WorldPart::*weights) {
    // Weights for the two parts of the world, indexed by position in the shared list. If that list
    // holds a and b, and this world names b = {3, 0} and c without numbers, the list becomes a, b,
    // c and the weights 0, 3, 1 and 0, 0, 1.
    std::vector<float> first, second;
    for (const auto& [name, at, weight] : list.WeightedNames()) {
        const Id id = at.Resolve(lookup, name);
        // A draw skips only the first entry of a record that was met before, so each is listed once.
        TryAdd(shared, id);
        // Growing fills with zeros, so records that other worlds brought in and this one does not
        // name get no weight here.
        first.resize(shared.size());
        second.resize(shared.size());
        // Looked up after the insertion, so the id is found whether it is new or came from an
        // earlier world.
        const int position = FindFirstIndexOf(shared, id);
        std::tie(first[position], second[position]) = weight.Pair({1, 1});
    }
    world.Part0.*weights = RandomIntWithWeights(first);
    world.Part1.*weights = RandomIntWithWeights(second);
}

void ReadWorldLooks(const Field& record, WorldDefinition& world) {
    // Must be read first: the defaults for the thumbnail and the backdrop are derived from the
    // skin.
    world.Skin = ReadAddress(record["skin"], "world");
    world.Thumbnail = record["thumbnail"].Text(WithKind("thumbnail", world.Skin));
    world.Music = record["music"].Text("Play_Music_Chapter1");

    const std::string backdrop = record["backdrop"].Text(WithKind("backdrop", world.Skin));
    world.Background = {backdrop + "/0", backdrop + "/1", backdrop + "/2", backdrop + "/3", backdrop + "/4"};
}

/// What the level editor offers for a new level of this world.
void ReadWorldEditorDefaults(const Field& record, const IdAllocator& ids, WorldDefinition& world) {
    // Kinds of level without weights of their own take those of the plain "lumi" key.
    const auto lumi = [&](std::string_view key) { return record[key].Or(record["lumi"]).Floats(); };
    world.LumiStandard = lumi("lumi");
    world.LumiEncounter = lumi("lumi_encounter");
    world.LumiElite = lumi("lumi_elite");
    world.LumiBoss = lumi("lumi_boss");
    world.LumiType = record.Resolve(ids.SpecialHexes, record["lumi_type"].Text("hex_lumi_crystals"));

    const auto shrines = [&](std::string_view key) {
        const Field chances = record[key].Or(record["shrine_chances"]);
        // The chances are written out as a sheet cell and parsed back, so worlds go through the
        // sheet parser instead of a second one for tables.
        return chances.ParseText(ReadChancesCell(chances),
                                 std::bind_front(ParseFunctions::TryParseSpecialHexesWithWeights, std::cref(ids)));
    };
    world.ShrineStandardChances = shrines("shrine_chances");
    world.ShrineEncounterChances = shrines("shrine_chances_encounter");
    world.ShrineEliteChances = shrines("shrine_chances_elite");
    world.ShrineBossChances = shrines("shrine_chances_boss");
}

DialogueSetup::Sequence ReadSequence(const Field& lines, const DialogueActorsSetup& actors) {
    constexpr Word<DialogueSetup::TriggerKind> Triggers[] = {{"start", DialogueSetup::TriggerKind::StartLevel},
                                                             {"victory", DialogueSetup::TriggerKind::Victory}};
    DialogueSetup::Sequence sequence{std::string(lines.Key())};
    // The key of the lines doubles as the id of the sequence. Keys other than "start" and
    // "victory" are no error; they get no trigger.
    sequence.TriggerOn = FindWord(Triggers, sequence.Id).value_or(DialogueSetup::TriggerKind::None);
    for (const std::string& line : lines.Texts()) {
        if (!actors.GetActor(line) || !Contains(Moods, Split(line, '_').back())) {
            lines.Report("{} must end in _<actor>_<mood>, the mood being one of {}", line, fmt::join(Moods, ", "));
        }
        // A line that was just reported is still added, which lets the loop go on and report the
        // other bad lines of the sequence too.
        sequence.Entries.push_back({line});
    }
    return sequence;
}

} // namespace

void ContentBuilder::LoadDialogues() {
    // Actors come before dialogues because ReadSequence checks the lines against them.
    for (const Field& record : Source.Records("actors")) {
        Data.Dialogues.Actors.Actors.push_back(
            {record.Id(), record["slot"].Int(1), ReadAddress(record["model"], "model")});
    }
    for (const Field& record : Source.Records("dialogues")) {
        DialogueSetup setup{record.Id()};
        for (const Field& lines : record.Entries())
            setup.Sequences.push_back(ReadSequence(lines, Data.Dialogues.Actors));
        Data.Dialogues.Setups.push_back(std::make_shared<const DialogueSetup>(std::move(setup)));
    }
    // Stores a pointer, not a copy, so Data.Dialogues has to stay at its address for as long as
    // Ids is used.
    Ids.Dialogues = &Data.Dialogues;
}

void ContentBuilder::LoadLevels() {
    // Spawners are loaded first, as the level importer below is handed Data.Spawners.
    for (const Field& record : Source.Records("spawners")) {
        const auto spawners = record["rounds"].Required().Map(
            [&](const Field& rounds) { return rounds.Parse(std::bind_front(ParseSpawnerRounds, std::cref(Ids))); });
        Data.Spawners.Add(record.Id(), {record["fog"].Int(NoSpawnerFog), spawners});
    }

    LoadTable("objectives", Ids.Objectives, Data.Objectives.Data,
              [&](const Field& record, LevelObjectiveDefinition& objective) {
                  // Each objective gets a sheet and an importer of its own, so an error can be
                  // reported at the record that caused it.
                  const DataImporter sheet = ToObjectiveRow(record).ToImporter(ObjectivesImporter::SheetName, 1);
                  objective = record.ParseText(record.Id(), [&](const std::string& id, std::string& error) {
                      auto importer = ObjectivesImporter::Preimport(sheet, Ids, error);
                      const auto table = importer ? importer->Import(error) : std::nullopt;
                      return table ? std::optional(table->Get(Ids.Objectives[id])) : std::nullopt;
                  });
              });

    LoadTable("levels", Ids.Levels, Data.Levels.Data, [&](const Field& record, LevelData& level) {
        const DataImporter sheet =
            ToLevelRow(record).ToImporter(LevelDataImporter::SheetName, LevelDataImporter::HeaderRows);
        level = record.ParseText(record.Id(), [&](const std::string&, std::string& error) -> std::optional<LevelData> {
            auto importer = LevelDataImporter::Preimport(sheet, Ids, error);
            auto levels = importer ? importer->Import(Data.Spawners, error) : std::nullopt;
            // An import can succeed and still yield no level. This must be caught before front()
            // is called, which is undefined on an empty list.
            if (levels && levels->empty()) return Fail(error, "the layout and the main objective must not be empty");
            return levels ? std::optional(std::move(levels->front())) : std::nullopt;
        });
        // The importer resolves only the levels of its own sheet.
        level.Prohibits = record["prohibits"].Refs(Ids.Levels);
    });
}

void ContentBuilder::LoadWorlds() {
    WorldData& worlds = Data.Worlds;
    LoadTable("worlds", Ids.Worlds, worlds.Data, [&](const Field& record, WorldDefinition& world) {
        ReadWorldLooks(record, world);
        ReadWorldEditorDefaults(record, Ids, world);
        world.GuideUnlocked = record["guide"].Ref(Ids.Guides);
        // "guide_level" is required only when the world has a guide; otherwise it may be left out.
        world.GuideUnlockLevel =
            (record["guide"] ? record["guide_level"].Required() : record["guide_level"]).Ref(Ids.Levels);
        // The shared lists grow from world to world, and weights refer to them by index. Entries
        // must not be reordered or removed once a world has been read.
        ReadWorldList(record["events"], Ids.Events, worlds.Events, world, &WorldPart::EventWeights);
        ReadWorldList(record["encounter"], Ids.Levels, worlds.EncounterLevels, world, &WorldPart::EncounterWeights);
        ReadWorldList(record["standard"], Ids.Levels, worlds.StandardLevels, world, &WorldPart::StandardLevelWeights);
        ReadWorldList(record["elite"], Ids.Levels, worlds.EliteLevels, world, &WorldPart::EliteLevelWeights);
        ReadWorldList(record["boss"], Ids.Levels, worlds.BossLevels, world, &WorldPart::BossLevelWeights);
    });
}

} // namespace veyrun
