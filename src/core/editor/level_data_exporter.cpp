/*
 * Turns edited levels into sheet text and writes it to disk in two forms: a mod folder with
 * levels.csv and mod.txt, and a separate sheet of spawner plans. Small writers each format one
 * kind of cell, `WriteLevel` strings them into a `SheetRow`, and `SheetText` stacks the levels'
 * cells under headings taken from an empty level. This holds together only while every level
 * yields the same columns in the same order. Spawner sequences are looked up by index in the
 * shared `SpawnersData`, and reach the mod only where that table gives them an id.
 */
#include "core/editor/level_data_exporter.h"

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/editor/editor_level.h"
#include "core/mods/mod_loader.h"
#include "core/util/csv.h"

#include <cmath>
#include <ranges>

namespace veyrun::LevelEditor {
namespace {

// An entry for which `write` returns "" still gets its separator, so an item's place in the list
// survives: "a", "" and "c" give "a;;c".
template <class Range, class Write>
std::string List(const Range& items, Write write) {
    std::vector<std::string> entries;
    for (const auto& item : items)
        entries.push_back(write(item));
    return fmt::format("{}", fmt::join(entries, ";"));
}

template <class Id>
std::string IdList(const std::vector<Id>& ids) {
    return List(ids, [](Id id) { return id->StringId; });
}

/// Never with an exponent, which the sheets cannot read.
std::string Number(float value) {
    // Four decimals are always printed, so there is always a point to stop the trimming of zeros:
    // 10 becomes "10.0000", then "10.", then "10", and keeps its own zero. 1.5 becomes "1.5", and
    // 0.00004 becomes "0".
    std::string text = fmt::format("{:.4f}", value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

// A positive weight never falls to 0, which would rule its choice out: 0.3 is raised to 1, while
// 2.5 rounds to 3. Zero and below give 0. The upper bound keeps the rounded value within a 32-bit
// long.
std::string WholeNumber(float weight) {
    return std::to_string(weight > 0 ? std::lround(std::clamp(weight, 1.0f, 1e9f)) : 0);
}

// Hexes (1, 2) and (3, 4) give "[1:2;3:4]". No hexes give an empty cell, not "[]".
std::string WriteAreaBlock(std::span<const HexCoords> hexes) {
    return hexes.empty() ? ""
                         : "[" + List(hexes, [](HexCoords hex) { return fmt::format("{}:{}", hex.x, hex.y); }) + "]";
}

// The level is left off when it is 0 or less, so a card reads "id" or, at level 2, "id@2".
std::string WriteCard(const LeveledCardId& card) {
    if (!card.Card.IsValid()) return "";
    return card.Level > 0 ? fmt::format("{}@{}", card.Card->StringId, card.Level) : card.Card->StringId;
}

// Slots count from 0 in the data and from 1 in the sheet: `SlotIdx` 0 is written "#1".
std::string WriteUnitReference(const UnitReference& unit) {
    return unit.IsSlot ? fmt::format("#{}", unit.SlotIdx + 1) : WriteCard(unit.LeveledCardId);
}

// An inactive slot is written as an empty entry, not skipped, or the slots behind it would move to
// another position.
std::string WriteCardsSlots(const std::vector<LevelData::CardSlot>& slots) {
    return List(slots, [](const LevelData::CardSlot& slot) { return slot.IsActive ? WriteCard(slot.Card) : ""; });
}

// `number` is `Number` or `WholeNumber`, as the column needs. Invalid weights give an empty cell.
std::string WriteChances(const SpecialHexChances& chances, std::string (&number)(float)) {
    if (!chances.Weights.IsValid()) return "";
    std::vector<std::string> entries;
    // Entry 0 is no object that could be named; the chance of getting nothing is written last
    // instead, as "none", and only if it can happen.
    for (int i = 1; i < Count(chances.Object); ++i)
        entries.push_back(chances.Object[i]->StringId + ":" + number(chances.Weights.WeightOf(i)));
    if (chances.CanBeNone()) entries.push_back("none:" + number(chances.ChanceNone()));
    return fmt::format("[{}]", fmt::join(entries, ";"));
}

// The position is the value: "0;1;0.5" gives value 0 no weight, value 1 a weight of 1 and value 2
// a weight of 0.5. Hence the + 1, without which the highest value would be lost.
std::string WriteWeights(const RandomIntWithWeights& weights) {
    return List(std::views::iota(0, weights.MaxPossibleValue() + 1),
                [&](int value) { return Number(weights.WeightOf(value)); });
}

std::string WriteSpecialHexConfig(const LevelData::Variant& variant) {
    const std::string special = List(variant.SpecialHexes, [](const SpecialHexPlacement& placement) {
        const SpecialHexChances& chances = placement.Chances;
        // With one object and no chance of nothing there is no draw to describe, so the bare id is
        // written, as in "[1:2]:id". Anything else gets the bracketed list of weights.
        const bool certain = chances.OnlyOneObject() && !chances.CanBeNone();
        return WriteAreaBlock(placement.Coords.Fields) + ":" +
               (certain ? chances.Object[1]->StringId : WriteChances(chances, WholeNumber));
    });
    // In a format string "{{" and "}}" stand for literal braces, so "{{{}}}" is a placeholder
    // within braces.
    std::string cell = fmt::format("special {{{}}}\nplayer_shaped {{{}}}\nenemy_shaped {{{}}}", special,
                                   WriteAreaBlock(variant.PlayerShapedHexes), WriteAreaBlock(variant.EnemyShapedHexes));
    if (!variant.Spawners.empty()) cell += fmt::format("\nspawners {{{}}}", WriteAreaBlock(variant.Spawners));
    return cell;
}

// A plan may have spawners and events and still release nothing, because all counts are 0.
// `Export` uses this to warn only where something is lost.
bool SpawnsAnything(const SpawnerSequences& plan) {
    return std::ranges::any_of(plan.Spawners, [](const SpawnerSequences::Sequence& sequence) {
        return std::ranges::any_of(sequence.SpawnerEvents, [](const auto& event) { return event.Count > 0; });
    });
}

std::string WriteSpawnerConfigs(const LevelData::Variant& variant, const SpawnersData& spawners) {
    std::vector<std::string> entries;
    for (int i = 0; i < Count(variant.SpawnerSequences); ++i) {
        // Two indices are at work: `i` is the place in this variant's list, which the weights
        // follow, and `sequence` is the place in the shared table. Skipping a sequence without an
        // id must not shift the weights: for ids "" and "b" with weights 2 and 3 the result is
        // "b:3".
        const auto sequence = size_t(variant.SpawnerSequences[i].Idx);
        if (!spawners.Ids[sequence].empty())
            entries.push_back(spawners.Ids[sequence] + ":" + WholeNumber(variant.SpawnerSequenceWeights.WeightOf(i)));
    }
    return entries.empty() ? "" : fmt::format("spawner_configs {{{}}}", fmt::join(entries, ";"));
}

std::string WriteUnitPositionsConfig(const LevelData::Variant& variant, const SpawnersData& spawners) {
    // Writes one line, such as "enemy{[1:2]:#1}". The neutral and enemy lines are written even
    // when they have no units; those for player units and the enemy hero appear only when there
    // are some.
    const auto section = [](std::string_view name, std::span<const InitialUnitPosition> units) {
        return fmt::format("{}{{{}}}\n", name, List(units, [](const InitialUnitPosition& unit) {
                               return WriteAreaBlock(unit.Position.Fields) + ":" + WriteUnitReference(unit.Pawn);
                           }));
    };
    // A span of length 1 over a single field lets the hero's position and the enemy hero go
    // through the same writers as whole lists, without a copy.
    return fmt::format("100\nplayer_hero {}\n", WriteAreaBlock({&variant.PlayerHeroPosition, 1})) +
           section("neutral", variant.NeutralUnits) + section("enemy", variant.EnemyUnits) +
           (variant.PlayerUnits.empty() ? "" : section("player", variant.PlayerUnits)) +
           (variant.HasEnemyHero ? section("enemy_hero", {&variant.EnemyHero, 1}) : "") +
           WriteSpawnerConfigs(variant, spawners);
}

// `Exists` is tested first, and then only the member that `IsUnit` selects is read.
std::string WriteLumiType(const LumiObjectType& lumi) {
    return !lumi.Exists ? "" : lumi.IsUnit ? lumi.Unit->StringId : lumi.Object->StringId;
}

std::string WriteBoardCenterOffset(Vector2 offset) {
    // The squared length is compared, so an offset shorter than 0.00001 counts as none and leaves
    // the cell empty.
    return offset.x * offset.x + offset.y * offset.y < 1e-10f ? "" : Number(offset.x) + ";" + Number(offset.y);
}

/// An argument is a number, or a unit that the importer read in its place: a leader named by its slot, say.
std::string WriteObjectiveArgument(const LevelObjectiveBinding& objective, size_t i) {
    // `Units` may be shorter than `Args`. An argument without an entry there, or whose entry names
    // neither a slot nor a valid card, is written as its number.
    const UnitReference* unit = i < objective.Units.size() ? &objective.Units[i] : nullptr;
    if (unit && (unit->IsSlot || unit->LeveledCardId.Card.IsValid())) return WriteUnitReference(*unit);
    return std::to_string(objective.Args[i]);
}

// Each objective ends in its own ";", the last one too, as in "obj_a(1, #2);". No objectives give
// an empty text.
std::string WriteObjectives(const std::vector<LevelObjectiveBinding>& objectives) {
    std::string text;
    for (const LevelObjectiveBinding& objective : objectives) {
        std::vector<std::string> arguments;
        for (size_t i = 0; i < objective.Args.size(); ++i)
            arguments.push_back(WriteObjectiveArgument(objective, i));
        text += fmt::format("{}({});", objective.Obj->StringId, fmt::join(arguments, ", "));
    }
    return text;
}

/// One level's row, with the two rows of headings that go above it.
struct SheetRow {
    // `Labels` and `Cells` grow together, one per column. `Groups` lags behind and is padded only
    // when a new group begins.
    CSV::Row Groups, Labels, Cells;

    void Add(std::string label, std::string cell) {
        Labels.push_back(std::move(label));
        Cells.push_back(std::move(cell));
    }
    void AddEmpty(std::initializer_list<const char*> labels) {
        for (const char* label : labels)
            Add(label, "");
    }
    // Adds `MaxVariants` columns whatever the level holds, with empty cells for the variants it
    // lacks. A count that followed the level would push the later cells out from under their
    // headings.
    template <class Write>
    void AddPerVariant(std::string_view label, const LevelData& level, Write write) {
        for (int v = 0; v < MaxVariants; ++v)
            Add(fmt::format("{} {}", label, v + 1), v < Count(level.Variants) ? write(level.Variants[size_t(v)]) : "");
    }
    void BeginGroup(std::string name) {
        // Padding to the number of columns so far puts the name above the column that is added
        // next: after five columns it lands at index 5. A group needs at least one column before
        // the next begins, or this resize cuts its name off again.
        Groups.resize(Labels.size());
        Groups.push_back(std::move(name));
    }
};

// No label, and no decision whether to add a column, may depend on `level`, since `SheetText`
// takes the labels from an empty level and the cells from the real ones. Only a cell's content may
// vary.
SheetRow WriteLevel(const LevelData& level, const SpawnersData& spawners) {
    SheetRow row;
    row.Add("Level ID", level.StringId);
    row.Add("Name", level.NameLocId.empty() ? "LevelName" : level.NameLocId);
    row.Add("No", "No");
    row.Add("Enabled", "Yes");
    row.Add("Notes 1", "Notes: 0");
    row.Add("Notes 2", "Notes: 1");
    row.Add("Prohibits", IdList(level.Prohibits));
    row.Add("Simple Mode", level.IsInSimpleMode ? "Yes" : "");
    row.AddEmpty({"Placement", "Level Type", "Player Deck", "Deck ID", "Deck ID Hard", "Portrait ID"});
    row.Add("Cards Basic", WriteCardsSlots(level.UnitSlotsBasic));
    row.Add("Cards Hollow", WriteCardsSlots(level.UnitSlotsHollow));
    row.Add("Cards Hollow+", WriteCardsSlots(level.UnitSlotsHollowPlus));
    row.Add("Cards Elite", WriteCardsSlots(level.UnitSlotsElite));
    row.Add("Main Enemy ID", WriteUnitReference(level.MainEnemyPreview));
    row.Add("Side Enemy IDs", List(level.SideEnemyPreview, WriteUnitReference));
    row.AddEmpty({"Dialogue ID", "Prepare Screen Dialogue ID", "Skin Override"});
    row.BeginGroup("Objectives");
    row.Add("Main Objective",
            level.MainObjectives.empty() ? "obj_defeat_all_enemies();" : WriteObjectives(level.MainObjectives));
    row.AddEmpty({"Objective ID and Parameters", "Objective Parameters", "Objective Parameters Hard"});
    row.Add("Progress Required", "1");
    row.AddEmpty({"AI Goal"});
    row.Add("Board Center Offset", WriteBoardCenterOffset(level.CenterOffset));
    row.BeginGroup("Map");
    row.Add("Board Layout", WriteAreaBlock(level.Layout));
    row.BeginGroup("Special Hexes");
    row.AddPerVariant("Special Hex Config", level, WriteSpecialHexConfig);
    // Shrine chances keep their fractions, whereas the special hexes above are written with whole
    // weights.
    row.Add("Shrine Chances", WriteChances(level.ShrineType, Number));
    row.AddEmpty({"Shrine Chances Expert"});
    row.BeginGroup("Shrine Positions");
    row.AddPerVariant("Shrines", level, [](auto& variant) { return WriteAreaBlock(variant.ShrinePositions.Fields); });
    row.BeginGroup("LUMI CRYSTALS");
    row.Add("Lumi Type", WriteLumiType(level.LumiObjectType));
    row.Add("Lumi Count Weights", WriteWeights(level.LumiObjectCount));
    row.Add("Lumi Count Weights Expert", WriteWeights(level.LumiObjectCountDeadlyEnvironment));
    row.Add("Lumi Area", WriteAreaBlock(level.LumiArea.Fields));
    row.BeginGroup("Unit positions");
    row.AddPerVariant("Unit Positions Config", level,
                      [&](auto& variant) { return WriteUnitPositionsConfig(variant, spawners); });
    row.Add("Environmental Rule Overwrite", IdList(level.EnvRuleOverride));
    row.Add("Environmental Rule Overwrite Hard", IdList(level.EnvRuleOverrideHard));
    row.AddEmpty({"World Enviro Rule", "Level Enviro Rule", "Level Enviro Rule Hard", "Spawner Sequence Overwrite"});
    row.Add("Description", level.DescriptionLocId.empty() ? "LevelDescription" : level.DescriptionLocId);
    row.AddEmpty({"Enemy Deck", "Enemy Deck Hard", "Enemy Portrait"});
    row.Add("Side Objective", WriteObjectives(level.SideObjectives));
    row.AddEmpty({"Main Objective Hard", "Side Objective Hard", "Main Reward", "Side Reward", "Vuzo Dialogue ID",
                  "Vuzo Prepare Screen Dialogue ID"});
    row.BeginGroup("END");
    // The closing column has a label but no cell, so a level's row is one shorter than the
    // headings. It must stay last.
    row.Labels.emplace_back("END");
    return row;
}

// `turn` is used directly as the index of an event. Spawners whose plan is shorter, or whose count
// for this turn is 0, are left out. Spawner index 0 releasing 3 units of slot index 1 gives
// "1:#2(3)".
std::string WriteTurn(const SpawnerSequences& plan, int turn) {
    std::vector<std::string> entries;
    for (int spawner = 0; spawner < Count(plan.Spawners); ++spawner)
        if (const auto& events = plan.Spawners[spawner].SpawnerEvents;
            IsValidIndex(events, turn) && events[turn].Count != 0)
            entries.push_back(
                fmt::format("{}:#{}({})", spawner + 1, events[turn].Pawn.SlotIdx + 1, events[turn].Count));
    return fmt::format("{}", fmt::join(entries, ";"));
}

bool Write(const std::filesystem::path& path, std::string_view text) {
    const bool written = WriteFile(path, text);
    if (!written) LogError("Could not write {}", path.string());
    return written;
}

} // namespace

bool LevelDataExporter::Export(std::span<const LevelData> levels, std::string_view modName,
                               const SpawnersData& spawners) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    // `all_of` holds for an empty name, which therefore needs its own test. The name becomes a
    // folder and stands unquoted in mod.txt, where ";" and ":" are punctuation.
    if (modName.empty() || !std::ranges::all_of(modName, allowed)) {
        LogError("A level's name may hold only letters, digits and _");
        return false;
    }
    // Looks for the sequences that `WriteSpawnerConfigs` will drop. One that releases nothing
    // anyway is dropped without a warning, and the export goes on in either case.
    for (const LevelData& level : levels)
        for (const LevelData::Variant& variant : level.Variants)
            for (const SpawnerSequencesId sequence : variant.SpawnerSequences)
                if (spawners.Ids[size_t(sequence.Idx)].empty() && SpawnsAnything(spawners.Data[size_t(sequence.Idx)]))
                    LogWarning("A mod cannot hold a spawner plan: the saved level's spawners release nothing");

    // The description that a modder typed says more than the editor's words; a ";" would end it early.
    const std::string typed =
        levels.empty() ? "" : ReplaceAll(LocalizationHelper::GetLevelDescription(levels[0].DescriptionLocId), ";", ",");
    // Only an id that begins with a quotation mark counts as typed text; any other level gets the
    // fixed wording below.
    const bool described = !levels.empty() && levels[0].DescriptionLocId.starts_with('"');
    const auto folder = ModLoader::ModsRootPath() / modName;
    // The name is used twice, for the mod and for the level it places, so the sheet must hold a
    // level with that very id.
    const std::string description =
        fmt::format("Name: {0};\nDescription: {1};\nLevels: {{\n{0}: world_crown encounter 10000 10000;\n}}\n", modName,
                    described ? typed : "exported level");
    // The order matters: mod.txt is not written if levels.csv failed. If mod.txt fails, the new
    // levels.csv stays behind.
    if (!Write(folder / "levels.csv", SheetText(levels, spawners)) || !Write(folder / "mod.txt", description))
        return false;
    LogInfo("Exported to {}", (folder / "levels.csv").string());
    return true;
}

std::string LevelDataExporter::SheetText(std::span<const LevelData> levels, const SpawnersData& spawners) {
    // An empty level has no variants or sequences but still yields every column, so the headings
    // come out right even when `levels` is empty.
    const SheetRow headings = WriteLevel({}, spawners);
    CSV::Table table{headings.Groups, headings.Labels};
    for (const LevelData& level : levels)
        table.push_back(WriteLevel(level, spawners).Cells);
    return CSV::Write(table);
}

bool SpawnersConfigExporter::Export(std::string_view levelId, std::span<const LevelData::Variant> variants,
                                    const SpawnersData& spawners, const std::filesystem::path& path) {
    // Each row has the same width, whatever its plan holds, and cells that get no value stay
    // empty.
    constexpr size_t CellCount = 88, FirstTurnCell = 9;
    std::string sheet;
    for (size_t v = 0; v < variants.size(); ++v) {
        for (size_t m = 0; m < variants[v].SpawnerSequences.size(); ++m) {
            CSV::Row cells(CellCount);
            // Variant and sequence are counted from 0 here, so the first row of level "a" is
            // "a_sp_config_v0_seq0".
            cells[0] = fmt::format("{}_sp_config_v{}_seq{}", levelId, v, m);
            // The event at index 0 is never written: cell 9 holds the event at index 1, cell 10
            // the one at index 2, and so on.
            for (int turn = 0; turn < TurnsLimit; ++turn)
                cells[FirstTurnCell + size_t(turn)] =
                    WriteTurn(spawners.Data.at(size_t(variants[v].SpawnerSequences[m].Idx)), turn + 1);
            // The cells are joined without quoting, which works for the turns because `WriteTurn`
            // separates its entries with ";" and never writes a comma.
            sheet += fmt::format("{}\n", fmt::join(cells, ","));
        }
    }
    if (!Write(path, sheet)) return false;
    LogInfo("Exported spawners to {}", path.string());
    return true;
}

} // namespace veyrun::LevelEditor
