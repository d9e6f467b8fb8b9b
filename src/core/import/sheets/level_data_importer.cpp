/*
 * Turns the level sheet into LevelData records in two phases. Preimport declares the columns,
 * selects the rows and registers their level ids; Import then parses the cells, which may refer to
 * ids registered in between, and has a RowReader build one level per row. Between the phases the
 * Ctx keeps the reader and a reference to the IdAllocator, which must therefore outlive the
 * importer. The first row that is refused fails the whole import, with its reason in the error
 * string.
 */
#include "core/import/sheets/level_data_importer.h"

#include "core/data/static_data.h"
#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/import/sheets/level_cells.h"

#include <span>

namespace veyrun {

namespace {

using namespace ParseFunctions;
using Bindings = std::vector<LevelObjectiveBinding>;
using RewardBlocks = std::vector<std::vector<RoguelikeCommand>>;
using Texts = std::vector<std::string>;

// Labels stand in the last header row, counted from 0: with three header rows that would be row 2.
constexpr int LabelRow = LevelDataImporter::HeaderRows - 1;

// Returning nullopt_t lets any function that yields an optional report and leave in one statement.
// The message is passed as an argument, so braces from a cell's text are not taken for
// placeholders.
std::nullopt_t FailLevels(std::string& error, std::string_view message) {
    return Fail(error, "Error importing Level Data:\n{}", message);
}

OptionalList<EnviroRuleId> TryParseRules(const IdAllocator& ids, std::string_view cell, std::string& error) {
    return TryParseList(cell, error,
                        [&](std::string_view id, std::string& e) { return ids.EnviroRules.TryFindById(id, e); });
}

// The dialogue parsers do not know whose column they read, so the hero is stamped on here. Taking
// `pairs` by value gives a copy that may be changed without touching the sheet's results.
template <class DialogueRef>
void AppendForHero(std::vector<GuidePair<DialogueRef>>& all, std::vector<GuidePair<DialogueRef>> pairs, HeroId hero) {
    for (auto& pair : pairs)
        pair.Hero = hero;
    Append(all, pairs);
}

// Gaps are not noticed: a value, a blank and a value count as 2. ReadVariants looks for gaps
// itself.
template <class T>
int CountGiven(const std::vector<std::optional<T>>& cells) {
    return static_cast<int>(std::ranges::count_if(cells, [](const auto& cell) { return cell.has_value(); }));
}

} // namespace

/// The sheet's columns, in the order in which their cells are parsed.
struct LevelDataImporter::Ctx {
    // Reader and Ids must stay declared above the columns. Members are initialised in the order of
    // their declaration, and each column's initialiser calls into the reader.
    std::unique_ptr<DataReader> Reader;
    const IdAllocator& Ids;

    // A reference to a descriptor that the reader owns through a unique_ptr, so it holds for as
    // long as the reader lives, however many columns are added after it.
    template <class T>
    using Column = ColumnDescriptor<T>&;
    template <class T>
    using Range = ColumnRangeDescriptor<T>&;

    template <class T>
    using ParserWithIds = std::optional<T> (*)(const IdAllocator&, std::string_view, std::string&);

    // The parser's signature picks the overload and gives the type of the column, so a declaration
    // below needs no template argument.
    template <class T>
    Column<T> Def(std::string_view label, std::optional<T> (*parser)(std::string_view, std::string&),
                  bool optional = Optional) {
        return Reader->DefColumn<T>(label, LabelRow, parser, optional);
    }
    template <class T>
    Column<T> Def(std::string_view label, ParserWithIds<T> parser, bool optional = Optional) {
        // std::cref matters: bind_front would otherwise store a copy of the allocator, and ids
        // registered after the columns were declared would not be found.
        return Reader->DefColumn<T>(label, LabelRow, std::bind_front(parser, std::cref(Ids)), optional);
    }
    // Declares MaxVariants adjacent columns, of which the first carries the label. The entry at
    // index v belongs to variant v, which is how the per-variant ranges are matched up later.
    template <class T>
    Range<T> DefPerVariant(std::string_view label, ParserWithIds<T> parser) {
        return Reader->DefColumnRange<T>(label, LabelRow, MaxVariants, std::bind_front(parser, std::cref(Ids)),
                                         Optional);
    }

    // Its value is not read by the code below; being required, a blank cell is enough to keep the
    // row out.
    Column<std::string> Enabled = Def("Enabled", ReadString, Required);
    // Also given to Preprocess as the column of ids, so its results are there before the other
    // cells are parsed.
    Column<std::string> ID = Def("Level ID", ReadString, Required);
    Column<std::string> Name = Def("Name", ReadString, Required);
    Column<std::string> Description = Def("Description", ReadString, Required);
    Column<Texts> Prohibits = Def("Prohibits", ReadStringList);
    Column<bool> SimpleMode = Def("Simple Mode", ReadBool);
    Column<std::string> CenterOffset = Def("Board Center Offset", ReadString);
    Column<std::vector<HexCoords>> Layout = Def("Board Layout", TryParseAreaString, Required);
    Range<VariantUnitParse> VariantConfigs = DefPerVariant("Unit Positions Config 1", VariantUnitParse::TryParse);
    Range<VariantSpecialHexesParse> SpecialHexesConfigs =
        DefPerVariant("Special Hex Config 1", VariantSpecialHexesParse::TryParse);
    // Declared without DefPerVariant because its parser takes no ids.
    Range<RandomArea> ShrineAreas =
        Reader->DefColumnRange<RandomArea>("Shrines 1", LabelRow, MaxVariants, TryParseRandomArea, Optional);
    Column<SpecialHexChances> Shrines = Def("Shrine Chances", TryParseSpecialHexesWithWeights);
    Column<LumiObjectType> LumiType = Def("Lumi Type", TryParseLumiObjectType);
    Column<std::vector<float>> LumiWeights = Def("Lumi Count Weights", TryParseFloatList);
    /// Checked, but plays no part.
    Column<std::vector<float>> LumiWeightsDeadlyEnviro = Def("Lumi Count Weights Expert", TryParseFloatList);
    Column<RandomArea> LumiArea = Def("Lumi Area", TryParseRandomArea);
    Column<std::vector<EnviroRuleId>> EnvRuleOverwrite = Def("Environmental Rule Overwrite", TryParseRules);
    Column<std::vector<EnviroRuleId>> EnvRuleOverwriteHard = Def("Environmental Rule Overwrite Hard", TryParseRules);
    // The type is qualified because the member of the same name hides it within this struct.
    Column<veyrun::EnemyDeck> EnemyDeck = Def("Enemy Deck", TryParseEnemyDeck);
    Column<veyrun::EnemyDeck> EnemyDeckHard = Def("Enemy Deck Hard", TryParseEnemyDeck);
    Column<UnitReference> EnemyPortrait = Def("Enemy Portrait", TryParseCardReference);
    Column<UnitReference> MainEnemyPreview = Def("Main Enemy ID", TryParseCardReference);
    Column<std::vector<UnitReference>> SideEnemyPreview = Def("Side Enemy IDs", TryParseCardReferenceList);
    Column<Bindings> MainObjective = Def("Main Objective", TryParseObjectiveInstances, Required);
    Column<Bindings> SideObjective = Def("Side Objective", TryParseObjectiveInstances);
    Column<Bindings> HardMainObjective = Def("Main Objective Hard", TryParseObjectiveInstances);
    Column<Bindings> HardSideObjective = Def("Side Objective Hard", TryParseObjectiveInstances);
    Column<RewardBlocks> MainObjectiveReward = Def("Main Reward", TryParseLevelRewardList);
    Column<RewardBlocks> SideObjectiveReward = Def("Side Reward", TryParseLevelRewardList);
    Column<int> ProgressRequired = Def("Progress Required", TryParseInt, Required);
    Column<std::vector<AIGoal>> AIGoals = Def("AI Goal", TryParseAIGoals);
    Column<std::vector<DialogueGuidePair>> LadyDialogue = Def("Dialogue ID", TryParseDialogueId);
    Column<std::vector<DialogueGuidePair>> VuzoDialogue = Def("Vuzo Dialogue ID", TryParseDialogueId);
    Column<std::vector<PrepareScreenDialogueGuidePair>> LadyPrepareScreenDialogue =
        Def("Prepare Screen Dialogue ID", TryParsePrepareScreenDialogueId);
    Column<std::vector<PrepareScreenDialogueGuidePair>> VuzoPrepareScreenDialogue =
        Def("Vuzo Prepare Screen Dialogue ID", TryParsePrepareScreenDialogueId);
    Column<std::vector<LeveledCardId>> CardsBasic = Def("Cards Basic", TryParseCardList);
    // The harder card lists are kept as text, since an entry may be blank to leave a slot without
    // a card; ReadHarderSlots parses them one by one.
    Column<Texts> CardsHollow = Def("Cards Hollow", ReadStringList);
    Column<Texts> CardsHollowPlus = Def("Cards Hollow+", ReadStringList);
    Column<Texts> CardsElite = Def("Cards Elite", ReadStringList);

    // The columns are declared here, through their member initialisers, so `reader` must not be
    // null and Preprocess may run only after this.
    Ctx(std::unique_ptr<DataReader> reader, const IdAllocator& ids) : Reader(std::move(reader)), Ids(ids) {}
};

/// Builds the level of one parsed row. Each step answers whether the row is still sound.
class LevelDataImporter::RowReader {
public:
    // Serves a single row and keeps references to its arguments, so it must not outlive them.
    // `_displayRow` is the number a spreadsheet user sees and is meant for messages only.
    RowReader(const Ctx& sheet, int row, const SpawnersData& spawners, std::string& error)
        : _sheet(sheet), _row(row), _displayRow(sheet.Reader->RowDisplayIndices[row]), _spawners(spawners),
          _error(error) {}

    std::optional<LevelData> Read(HeroId lady, HeroId vuzo) {
        ReadPlainFields();
        AppendForHero(_level.Dialogues, _sheet.LadyDialogue[_row], lady);
        AppendForHero(_level.Dialogues, _sheet.VuzoDialogue[_row], vuzo);
        AppendForHero(_level.PrepareScreenDialogues, _sheet.LadyPrepareScreenDialogue[_row], lady);
        AppendForHero(_level.PrepareScreenDialogues, _sheet.VuzoPrepareScreenDialogue[_row], vuzo);
        // The steps stop at the first refusal. Their order counts: variants are checked against
        // the layout that ReadPlainFields set, and CheckSlots needs the variants and objectives to
        // be filled in.
        const bool sound = ReadCenterOffset() && ReadUnitSlots() && ReadVariants() && ReadObjectives() && CheckSlots();
        // Moves the level out, so Read may be called only once per reader.
        return sound ? std::optional(std::move(_level)) : std::nullopt;
    }

private:
    // Answers false so that a step can end with `return Refuse(...)`. The placeholders are still
    // checked against the arguments at compile time, through the type of `format`.
    template <class... Args>
    bool Refuse(fmt::format_string<Args...> format, Args&&... args) {
        FailLevels(_error, fmt::vformat(format, fmt::make_format_args(args...)));
        return false;
    }

    // Indexing a column turns a blank cell into a default value, so blank optional cells need no
    // handling here.
    void ReadPlainFields() {
        _level.StringId = _sheet.ID[_row];
        _level.NameLocId = _sheet.Name[_row];
        _level.DescriptionLocId = _sheet.Description[_row];
        _level.IsInSimpleMode = _sheet.SimpleMode[_row];
        _level.Layout = _sheet.Layout[_row];
        _level.ShrineType = _sheet.Shrines[_row];
        _level.EnvRuleOverride = _sheet.EnvRuleOverwrite[_row];
        _level.EnvRuleOverrideHard = _sheet.EnvRuleOverwriteHard[_row];
        // Asks Results, because indexing the column would not tell a blank cell from an empty
        // reference.
        _level.HasEnemyPortrait = _sheet.EnemyPortrait.Results[_row].has_value();
        _level.EnemyPortrait = _sheet.EnemyPortrait[_row];
        _level.MainEnemyPreview = _sheet.MainEnemyPreview[_row];
        _level.SideEnemyPreview = _sheet.SideEnemyPreview[_row];
        _level.ProgressRequired = _sheet.ProgressRequired[_row];
        _level.AIGoals = _sheet.AIGoals[_row];

        _level.EnemyDeck = _sheet.EnemyDeck[_row];
        _level.EnemyDeckHard = _sheet.EnemyDeckHard[_row];
        // A level without a hard deck of its own uses the normal one for both.
        if (_level.EnemyDeckHard.Type == EnemyDeck::Kind::None) _level.EnemyDeckHard = _level.EnemyDeck;

        // A deadly environment shifts the distribution down by one crystal.
        const std::vector<float> lumiWeights = _sheet.LumiWeights[_row];
        _level.LumiObjectType = _sheet.LumiType[_row];
        _level.LumiArea = _sheet.LumiArea[_row];
        _level.LumiObjectCount = RandomIntWithWeights(lumiWeights);
        // Dropping the first weight moves the others down by one: from 1, 2, 3 the deadly list
        // becomes 2, 3, so the weight 2 that stood for one crystal now stands for none. An empty
        // list must be skipped, as subspan(1) needs at least one element.
        if (!lumiWeights.empty())
            _level.LumiObjectCountDeadlyEnvironment = RandomIntWithWeights(std::span(lumiWeights).subspan(1));

        for (const std::string& id : _sheet.Prohibits[_row]) {
            // Ids that are not among this sheet's accepted rows are dropped without a message. A
            // level may name one further down, since Preimport has registered the ids of all
            // accepted rows.
            if (Contains(_sheet.ID.Results, id)) _level.Prohibits.push_back(_sheet.Ids.Levels[id]);
        }
    }

    // Expects `x;y`, so `0.5;-1` gives 0.5 and -1. A blank cell leaves the level's default offset.
    bool ReadCenterOffset() {
        const auto& cell = _sheet.CenterOffset.Results[_row];
        if (!cell) return true;
        // Collected apart from `_error`, so that the parser's words end up inside the refusal and
        // not ahead of it.
        std::string numberErrors;
        const auto pieces = Split(*cell, ';');
        const auto x = pieces.size() == 2 ? TryParseFloat(pieces[0], numberErrors) : std::nullopt;
        const auto y = x ? TryParseFloat(pieces[1], numberErrors) : std::nullopt;
        // Testing y is enough: it is tried only after x was read, and x only when there are
        // exactly two pieces.
        if (!y) return Refuse("Invalid center offset {} {}", *cell, numberErrors);
        _level.CenterOffset = {*x, *y};
        return true;
    }

    bool ReadUnitSlots() {
        // The flag records that a card was given, as it does for the harder lists, where it may be
        // false.
        for (const LeveledCardId& card : _sheet.CardsBasic[_row])
            _level.UnitSlotsBasic.push_back({card, true});
        // Without basic slots the harder columns are not looked at, even if they are filled in.
        return _level.UnitSlotsBasic.empty() ||
               (ReadHarderSlots("Hollow", _sheet.CardsHollow, _level.UnitSlotsHollow) &&
                ReadHarderSlots("Hollow Plus", _sheet.CardsHollowPlus, _level.UnitSlotsHollowPlus) &&
                ReadHarderSlots("Elite", _sheet.CardsElite, _level.UnitSlotsElite));
    }

    bool ReadHarderSlots(std::string_view name, const ColumnDescriptor<Texts>& column,
                         std::vector<LevelData::CardSlot>& slots) {
        // A blank cell counts as one blank entry, so it passes when there is exactly one basic
        // slot and is refused when there are more.
        const Texts entries = column.Results[_row].value_or(Texts{""});
        if (entries.size() != _level.UnitSlotsBasic.size()) {
            return Refuse("{} card slots count is not the same as basic card slots count in row {}", name, _displayRow);
        }
        for (const std::string& entry : entries) {
            std::string ignored;
            // A blank entry keeps its place with a default card and a false flag, so that an index
            // means the same slot in each list. The parser's own message is dropped, as the
            // refusal names the entry and the row.
            const auto card = entry.empty() ? LeveledCardId() : TryParseCard(_sheet.Ids, entry, ignored);
            if (!card) return Refuse("Invlid card {} in row {}", entry, _displayRow);
            slots.push_back({*card, !entry.empty()});
        }
        return true;
    }

    // Pairs the unit and hex cells by position and builds a variant from each pair.
    bool ReadVariants() {
        const auto& units = _sheet.VariantConfigs.Results[_row];
        const auto& hexes = _sheet.SpecialHexesConfigs.Results[_row];
        const int count = CountGiven(units);
        if (count != CountGiven(hexes))
            return Refuse("Different number of variant config (hexes vs units) in row {}", _displayRow);

        for (int v = 0; v < count; ++v) {
            // Equal counts do not rule out gaps. With units in the first and third column and
            // hexes in the first and second, both counts are 2, and the blank unit cell at v = 1
            // is caught here. The number in the message starts at 0.
            if (!units[v] || !hexes[v])
                return Refuse("Variant {} is left blank before a later one in row {}", v, _displayRow);
            // The reference holds until the next emplace_back, which may move the variants, so it
            // is not used past this turn of the loop.
            LevelData::Variant& variant = _level.Variants.emplace_back(units[v]->Variant);
            variant.SpecialHexes = hexes[v]->SpecialHexes;
            variant.PlayerShapedHexes = hexes[v]->PlayerShapedHexes;
            variant.EnemyShapedHexes = hexes[v]->EnemyShapedHexes;
            variant.Spawners = hexes[v]->Spawners;
            variant.ShrinePositions = _sheet.ShrineAreas.Results[_row][v].value_or(RandomArea());
            // The weight is filed under v, the index of the variant just added, so a drawn number
            // can be used as an index into Variants.
            _level.VariantWeights.Add(v, static_cast<float>(units[v]->Weight));
            if (!CheckPositions(variant, v)) return false;
        }
        // Runs after the loop above, so a misplaced unit in any variant is reported before a wrong
        // spawner count.
        for (int v = 0; v < count; ++v) {
            if (!CheckSpawners(_level.Variants[v], v)) return false;
        }
        return true;
    }

    // Both lambdas answer true or refuse with a message, and all_of and && stop at the first
    // false, so one misplaced hex gives one report. An area may have several hexes, and each has
    // to be part of the layout; an area without hexes passes.
    bool CheckPositions(const LevelData::Variant& variant, int v) {
        const auto onBoard = [&](std::string_view who, HexCoords hex) {
            return Contains(_level.Layout, hex) ||
                   Refuse("{} position ({}, {}) in variant {} is not on board in row {}", who, hex.x, hex.y, v,
                          _displayRow);
        };
        const auto allOnBoard = [&](std::string_view who, std::span<const InitialUnitPosition> units) {
            return std::ranges::all_of(units, [&](const InitialUnitPosition& unit) {
                return std::ranges::all_of(unit.Position.Fields, std::bind_front(onBoard, who));
            });
        };
        return onBoard("Player hero", variant.PlayerHeroPosition) &&
               allOnBoard("Error importing Level Data: player unit", variant.PlayerUnits) &&
               allOnBoard("Enemy hero", {&variant.EnemyHero, 1}) && allOnBoard("Enemy unit", variant.EnemyUnits);
    }

    bool CheckSpawners(const LevelData::Variant& variant, int v) {
        // The first variant sets the count that the others and their sequences must match.
        // ReadVariants calls this from its loop over the variants, so there is a first one.
        const std::size_t spawnerCount = _level.Variants.front().Spawners.size();
        if (variant.Spawners.size() != spawnerCount) {
            return Refuse("Spawner count in variant {} of level {} does not match the spawner count in variant 0 - "
                          "this is not supported",
                          v, _level.StringId);
        }
        // Every variant's sequences, the first's and the expert ones included, must fit the board: a battle asks a
        // sequence for each spawner, and one with fewer spawners than the board would be read past its end.
        for (const auto* sequences : {&variant.SpawnerSequences, &variant.SpawnerSequencesExpert}) {
            for (const SpawnerSequencesId id : *sequences) {
                // Must precede the next test, which uses the index. The id comes from the
                // allocator and may have no entry in the spawner data passed to Import.
                if (!IsValidIndex(_spawners.Data, id.Idx))
                    return Refuse("Unknown spawner sequence in row {}", _displayRow);
                if (_spawners.Data[id.Idx].Spawners.size() == spawnerCount) continue;
                return Refuse("Spawner count in variant {} of level {} does not match the spawner count in spawner "
                              "sequence {}- this is not supported",
                              v, _level.StringId, _spawners.Ids[id.Idx]);
            }
        }
        // The sheet format allows this overlap in the first variant only.
        const auto& shrines = variant.ShrinePositions.Fields;
        if (v > 0 && std::ranges::find_first_of(shrines, variant.Spawners) != shrines.end()) {
            return Refuse("Spawner and shrine positions in variant {} of level {} overlap - this is not supported", v,
                          _level.StringId);
        }
        return true;
    }

    // Reads the normal lists before the hard ones, which fall back to a copy of them when their
    // cell is blank. Rewards follow last, so that they reach the copies as well.
    bool ReadObjectives() {
        _level.MainObjectives = _sheet.MainObjective[_row];
        _level.SideObjectives = _sheet.SideObjective[_row];
        _level.MainObjectivesHard = _sheet.HardMainObjective.Results[_row].value_or(_level.MainObjectives);
        _level.SideObjectivesHard = _sheet.HardSideObjective.Results[_row].value_or(_level.SideObjectives);
        return AssignRewards(_sheet.MainObjectiveReward[_row], _level.MainObjectives, _level.MainObjectivesHard) &&
               AssignRewards(_sheet.SideObjectiveReward[_row], _level.SideObjectives, _level.SideObjectivesHard);
    }

    // Hands reward block i to objective i of both lists. With three objectives and two blocks the
    // third keeps the rewards it has, and blocks beyond the normal list are ignored.
    bool AssignRewards(const RewardBlocks& blocks, Bindings& normal, Bindings& hard) {
        // The loop below is bounded by the normal list but writes to both, so a shorter hard list
        // would be written past its end.
        if (hard.size() < normal.size())
            return Refuse("A hard objective list is shorter than its normal list in row {}", _displayRow);
        for (std::size_t i = 0; i < std::min(blocks.size(), normal.size()); ++i)
            normal[i].Rewards = hard[i].Rewards = blocks[i];
        return true;
    }

    // The index is one less than the number in the sheet, so #1 is 0 and #0 would be -1. An index
    // that is too high is left to CheckLevelIsPlayable, which compares it with the slots.
    bool CheckSlots() {
        for (const UnitReference& unit : AllUnitReferences(_level)) {
            if (unit.IsSlot && unit.SlotIdx < 0)
                return Refuse("Unit slots are numbered from #1 in row {}", _displayRow);
        }
        return true;
    }

    const Ctx& _sheet;
    int _row;
    int _displayRow;
    const SpawnersData& _spawners;
    std::string& _error;
    LevelData _level;
};

// The constructor, the moves and the destructor are defined here because they may have to destroy
// a Ctx, and its full definition is known only in this source file.
LevelDataImporter::LevelDataImporter(std::unique_ptr<Ctx> ctx) : _ctx(std::move(ctx)) {}
LevelDataImporter::LevelDataImporter(LevelDataImporter&&) noexcept = default;
LevelDataImporter& LevelDataImporter::operator=(LevelDataImporter&&) noexcept = default;
LevelDataImporter::~LevelDataImporter() = default;

// Does not parse the cells beyond the id column; it makes the level ids known, so that they can be
// looked up while the sheets are parsed.
std::optional<LevelDataImporter> LevelDataImporter::Preimport(const DataImporter& importer, IdAllocator& ids,
                                                              std::string& error) {
    auto reader = importer.TryReadSheet(SheetName, HeaderRows);
    if (!reader) return FailLevels(error, "Could not read Level Data");

    // Building the context declares the columns, which Preprocess needs in order to tell which
    // rows have their required cells.
    auto ctx = std::make_unique<Ctx>(std::move(reader), ids);
    if (!ctx->Reader->Preprocess(&ctx->ID)) return FailLevels(error, ctx->Reader->Error);
    // Each accepted row has an id, since the column is required, so the optional can be
    // dereferenced.
    for (const auto& id : ctx->ID.Results)
        ids.Levels.Add(*id);
    return LevelDataImporter(std::move(ctx));
}

// Needs the ids that the cells mention to be registered by now, and `spawners` to be indexed by
// the same allocator's sequence ids.
std::optional<std::vector<LevelData>> LevelDataImporter::Import(const SpawnersData& spawners, std::string& error) {
    if (!_ctx->Reader->Process()) return FailLevels(error, _ctx->Reader->Error);
    const auto lady = _ctx->Ids.Heroes.TryGet("fh_lady");
    const auto vuzo = _ctx->Ids.Heroes.TryGet("oh_vuzo");
    // When both heroes are missing, the message names `fh_lady`.
    if (!lady || !vuzo) return FailLevels(error, fmt::format("Failed to find hero '{}'", lady ? "oh_vuzo" : "fh_lady"));

    std::vector<LevelData> levels;
    for (int row = 0; row < _ctx->Reader->RowCount(); ++row) {
        auto level = RowReader(*_ctx, row, spawners, error).Read(*lady, *vuzo);
        if (!level) return std::nullopt;
        // A later row with the same id replaces the earlier level but keeps its place: rows A, B,
        // A give two levels, the third row's A and then B.
        const auto earlier = FindRecord(levels, level->StringId);
        (earlier ? levels[earlier->Idx] : levels.emplace_back()) = std::move(*level);
    }
    return levels;
}

// Gathers copies of the references, with repeats, from previews, portrait, variants and
// objectives. The units of spawner sequences and the cards of the slots themselves are not among
// them, so a caller that needs those must visit them separately.
std::vector<UnitReference> AllUnitReferences(const LevelData& level) {
    std::vector<UnitReference> references = level.SideEnemyPreview;
    references.push_back(level.MainEnemyPreview);
    references.push_back(level.EnemyPortrait);
    for (const LevelData::Variant& variant : level.Variants) {
        references.push_back(variant.EnemyHero.Pawn);
        for (const auto* units : {&variant.PlayerUnits, &variant.EnemyUnits, &variant.NeutralUnits}) {
            for (const InitialUnitPosition& unit : *units)
                references.push_back(unit.Pawn);
        }
    }
    for (const Bindings* bindings :
         {&level.MainObjectives, &level.SideObjectives, &level.MainObjectivesHard, &level.SideObjectivesHard}) {
        for (const LevelObjectiveBinding& binding : *bindings)
            Append(references, binding.Units);
    }
    // Unset previews, portraits, heroes and objective arguments are added above without a test and
    // removed here in one go.
    std::erase_if(references, std::mem_fn(&UnitReference::IsEmpty));
    return references;
}

} // namespace veyrun
