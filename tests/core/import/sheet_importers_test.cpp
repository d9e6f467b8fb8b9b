/*
 * Checks how spreadsheet rows become objectives and levels, and which message a bad cell produces.
 * One test drives DataReader directly through its two passes, Preprocess and Process. The fixture
 * then runs two importers, each first through Preimport and then through Import, on sheets built
 * in memory; both steps report through Error, and Ids is what turns the names in the cells into
 * ids. Sound rows are compared field by field, while faulty ones must give no result and an error
 * with the expected text.
 */
#include "core/import/parse_functions.h"
#include "core/import/sheets/level_data_importer.h"
#include "core/import/sheets/objectives_importer.h"
#include "support/core/example_mod.h"
#include "support/core/sample_content.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;

TEST(DataReader, SkipsIncompleteRowsAndStopsAtTheFirstBadOne) {
    // The header " Id " is found as "Id", while the cell " a" keeps its space. Row b has a blank
    // Size and the row after it has no cells, so neither survives Preprocess.
    DataReader reader({{" Id ", "Size", "Runs", "", "End"},
                       {" a", "1", "5"},
                       {"b", " "},
                       {},
                       {"c", "3", "", "6"},
                       {"d", "x", "y"},
                       {"e", "5"}},
                      1, "Things");
    auto& ids = reader.DefColumn<std::string>("Id", 0, ParseFunctions::ReadString, false);
    auto& sizes = reader.DefColumn<int>("Size", 0, ParseFunctions::TryParseInt, false);
    // The range takes in the unnamed column after Runs and stops before End, so a row yields two
    // numbers, and either of them may be blank.
    auto* runs = reader.DefColumnRangeFromTo<int>("Runs", "End", 0, ParseFunctions::TryParseInt, true);
    ASSERT_TRUE(reader.Preprocess(&ids));
    EXPECT_THAT(ids.Results, ElementsAre(" a", "c", "d", "e"));
    EXPECT_THAT(reader.ReadHeaders(*runs, 0), ElementsAre("Runs", ""));

    // Rows count from 1 with the labels included: d is at index 5 and is reported as row 6. Row e
    // is not read any more, which is why sizes ends with the empty value of d.
    EXPECT_FALSE(reader.Process());
    // Every message of the row, each failed single cell marked.
    EXPECT_EQ(reader.Error, "Error when parsing Things row 6: x is not a valid integer\n!!y is not a valid integer\n");
    EXPECT_THAT(sizes.Results, ElementsAre(1, 3, std::nullopt));
    EXPECT_THAT(runs->Results.at(0), ElementsAre(5, std::nullopt));
    EXPECT_THAT(runs->Results.at(1), ElementsAre(std::nullopt, 6));
}

struct SheetImportTest : testing::Test, SampleContent {
    std::string Error;

    // Builds a sheet with a single objective. The row is marked FALSE, yet its definition has to
    // be imported all the same. Since value() throws when Preimport gives nothing, a faulty case
    // used here has to fail in Import and not sooner.
    std::optional<LevelObjectiveDefinition> ImportObjective(std::string counters, std::string conditions) {
        Error.clear();
        const SheetData sheet{{"Enabled", "ID", "Arguments", "Counters", "In Level", "On End Level", "Localization ID",
                               "Default On End Of Level"},
                              {"FALSE", "obj_new", "count: INT, who: UNIT", counters, conditions, "", "", "fail"}};
        auto importer = ObjectivesImporter::Preimport({{{"Objectives", sheet}}}, Ids, Error);
        const auto table = importer.value().Import(Error);
        return table ? std::optional(table->Get(Ids.Objectives["obj_new"])) : std::nullopt;
    }

    // A failure in Preimport and one in Import both come back as nullopt, with the reason left in
    // Error.
    std::optional<std::vector<LevelData>> ImportLevels(const SheetData& sheet) {
        Error.clear();
        auto importer = LevelDataImporter::Preimport({{{"Level Data", sheet}}}, Ids, Error);
        return importer ? importer->Import(Data->Spawners, Error) : std::nullopt;
    }
};

TEST_F(SheetImportTest, ObjectiveFormulasJoinFromLeftToRight) {
    const auto objective = ImportObjective(
        "a = death(any, Enemy); b = damage_taken(who, ally); c = count_units(#2, neutral); d = sub(c, a);",
        "victory = 1 & turn > -2 | d >= count: complete progress { add_exp(5); };");
    ASSERT_TRUE(objective) << Error;
    const auto& counters = objective->CounterDefs;
    EXPECT_EQ(counters.at(0).Kind, CounterDefinition::CounterKind::AnyUnitDeath);
    EXPECT_EQ(counters.at(0).TargetPlayer, PlayerId::Two);
    // Arguments are numbered from 0 in the order of their cell: count is 0 and who is 1. The unit
    // slot #2 likewise becomes Slot(1).
    EXPECT_EQ(counters.at(1).UnitArgumentIndex, 1);
    EXPECT_EQ(counters.at(2).Pawn, UnitReference::Slot(1));
    // A counter refers to others by their distance from itself. Since d has index 3, c at index 2
    // becomes -1 and a at index 0 becomes -3.
    EXPECT_EQ(std::pair(counters.at(3).Arg1, counters.at(3).Arg2), std::pair(-1, -3));

    const auto& condition = objective->InLevelConditions.at(0);
    EXPECT_EQ(condition.Effect, ConditionEffect::Complete | ConditionEffect::Progress);
    EXPECT_EQ(condition.SideEffects.size(), 1u);
    // The arguments count and who, in that order, so the formula compares d with 3.
    const int arguments[] = {3, 0};
    const auto holds = [&](int victory, int d) {
        CountersArray values(CounterDefinition::CustomCounterStart + 4);
        values[CounterDefinition::VictoryStatus] = victory;
        values.back() = d;
        // The root of the formula is its last node, so evaluation starts there and gets the whole
        // list to find the other nodes in.
        return condition.Formula.back().Evaluate(condition.Formula,
                                                 {values, CounterDefinition::CustomCounterStart, arguments});
    };
    EXPECT_TRUE(holds(1, 0));
    // This case settles the grouping. Read from left to right, the part after | stands alone and d
    // = 3 is enough; grouped from the right, victory = 0 would make the whole formula false.
    EXPECT_TRUE(holds(0, 3));
    EXPECT_FALSE(holds(0, 2));
}

TEST_F(SheetImportTest, FaultyObjectivesNameTheirRow) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"", "turn != 1: fail;", "Error while parsing objective formula: turn Operator_NOT_EQUAL Integer"},
        {"", "kills > 1: fail;", "Invalid objective formula argument: kills"},
        {"", "turn > 1: win;", "Invalid effect specifier win"},
        {"", "turn > 1: fail", "Wrong token"},
        {"x = add(y, y);", "",
         "Counter y is not defined. Counters in add() have to be defined before add()\nContext: x = add(y, "
         "y);<color=red><----</color>"},
        {"x = none;", "", "'(' expected after none. Semicolon given"},
        {"x = none(); x = none();", "", "Error while parsing counter x: the name is already in use"},
        {"x = death(ghost, enemy);", "", "Unit ghost not found"},
    };
    // The labels take row 1, so the one objective of each sheet is reported as row 2.
    for (const auto& [counters, conditions, message] : cases) {
        EXPECT_FALSE(ImportObjective(counters, conditions));
        EXPECT_THAT(Error,
                    testing::AllOf(testing::StartsWith("Error parsing Objectives row 2:\n"), HasSubstr(message)));
    }
}

TEST_F(SheetImportTest, ALevelRowFillsInItsHardVersions) {
    // The row is marked No and is imported nevertheless. In "0,5;1" the comma is a decimal mark
    // and the semicolon separates the two coordinates.
    const auto levels = ImportLevels(ExampleLevelSheet({
        {"Enabled", "No"},
        {"Board Center Offset", "0,5;1"},
        {"Unit Positions Config 1",
         "0 player_hero [0:3] enemy_hero {[6:3]:bo_warden@1 (2)} spawner_configs {sp_trickle:1}"},
        {"Special Hex Config 1", "spawners {[6:0]} special {[3:3]:hex_rock; [2:2]:[none:3; hex_ember:1]}"},
        {"Unit Positions Config 2", "4 player_hero [1:3] player {}"},
        {"Special Hex Config 2", "spawners {[5:0]}"},
        {"Enemy Deck", "random(es_rockfall, fs_gust)"},
        {"Main Objective", "obj_defeat_all_enemies(); obj_protect(#1);"},
        {"Cards Hollow", "hu_husk@2"},
        {"AI Goal", "kill nu_tinker 200 shape 3"},
        {"Vuzo Dialogue ID", "fc_enju_vuzo:meadow"},
        {"Prohibits", "lv_meadow;lv_tinkers_ridge"},
    }));
    ASSERT_TRUE(levels) << Error;
    const LevelData& level = levels->at(0);
    EXPECT_EQ(level.CenterOffset, (Vector2{0.5f, 1}));
    // Config 1 has weight 0 and config 2 has weight 4, and the single entry 1 is expected. Config
    // 1 still keeps its place as variant 0, which the next checks read.
    EXPECT_THAT(level.VariantWeights.Values, ElementsAre(1));
    EXPECT_EQ(level.Variants.at(0).EnemyHero.Pawn, UnitReference(Ids.Units["bo_warden"], 1));
    // The cell names just sp_trickle; the expert sequence is filled in from it.
    EXPECT_THAT(level.Variants.at(0).SpawnerSequencesExpert, ElementsAre(Ids.SpawnerSequences["sp_trickle_expert"]));
    EXPECT_EQ(level.Variants.at(0).SpecialHexes.at(1).Chances.ChanceNone(), 3);
    EXPECT_EQ(level.EnemyDeckHard.SecondCard, Ids.Spells["fs_gust"]);
    EXPECT_THAT(level.LumiObjectCount.Values, ElementsAre(1, 2));
    // Each count is one lower than in the ordinary environment: 1 and 2 become 0 and 1.
    EXPECT_THAT(level.LumiObjectCountDeadlyEnvironment.Values, ElementsAre(0, 1));
    EXPECT_EQ(level.MainObjectivesHard.at(0).Rewards.size(), 1u);
    EXPECT_THAT(level.MainObjectivesHard.at(1).Rewards, IsEmpty());
    EXPECT_TRUE(level.UnitSlotsHollow.at(0).IsActive);
    EXPECT_FALSE(level.UnitSlotsElite.at(0).IsActive);
    EXPECT_EQ(level.AIGoals.size(), 2u);
    EXPECT_NE(level.GetDialogue(Ids.Units["fc_enju"], Ids.Units["oh_vuzo"]), nullptr);
    EXPECT_THAT(level.Prohibits, ElementsAre(Ids.Levels["lv_tinkers_ridge"]));

    // A blank description leaves the level out without an error, so the result is an empty list
    // and not the nullopt of a failed import.
    EXPECT_THAT(ImportLevels(ExampleLevelSheet({{"Description", " "}})), Optional(IsEmpty()));
}

TEST_F(SheetImportTest, FaultyLevelRowsAreRefused) {
    const std::string units = "1 player_hero [0:3]";
    // Each entry changes a few cells of a sound example level, so the message can be traced to
    // them. For instance, [5-6:0] gives two spawner hexes where sp_trickle:1 provides for one, and
    // #0 fails because slots are numbered from 1.
    const std::pair<CellsByLabel, std::string> cases[] = {
        {{{"Board Center Offset", "1"}}, "Invalid center offset 1"},
        {{{"Cards Basic", "hu_husk;hu_husk"}, {"Cards Hollow", ";"}, {"Cards Hollow+", ";"}}, "Elite card slots count"},
        {{{"Cards Elite", "ghost"}}, "Invlid card ghost in row 3"},
        {{{"Unit Positions Config 2", units}}, "Different number of variant config"},
        {{{"Unit Positions Config 3", units}, {"Special Hex Config 2", "special {}"}}, "left blank"},
        {{{"Unit Positions Config 1", "1 player_hero [0:0]"}},
         "Player hero position (0, 0) in variant 0 is not on board"},
        {{{"Unit Positions Config 1", units + " enemy {[3:3]:#0}"}}, "numbered from #1"},
        {{{"Unit Positions Config 1", units + " enemy {[3:3]:#1;}"}}, "Wrong token"},
        {{{"Unit Positions Config 1", units + " spawner_configs {sp_trickle:1}"},
          {"Special Hex Config 1", "spawners {[5-6:0]}"}},
         "Spawner count in variant 0 of level lv_tinkers_ridge does not match the spawner count in spawner sequence "
         "sp_trickle"},
        {{{"Side Objective", "obj_protect(#1); obj_protect(#1);"}, {"Side Objective Hard", "obj_protect(#1);"}},
         "shorter"},
        {{{"Enemy Deck", "single(ghost)"}}, "row 3: !!"},
        {{{"Dialogue ID", "../../dialogues"}}, "Dialogue setup ../../dialogues not found"},
        {{{"Prepare Screen Dialogue ID", "x"}}, "Sequence with id x not found in WorldMap-narrative"},
    };
    for (const auto& [changes, message] : cases) {
        EXPECT_FALSE(ImportLevels(ExampleLevelSheet(changes))) << message;
        EXPECT_THAT(Error, testing::AllOf(testing::StartsWith("Error importing Level Data:\n"), HasSubstr(message)));
    }
    // Level sheets have their labels in row 2 and the first level in row 3, so a sheet with one
    // row has no labels to find.
    EXPECT_FALSE(ImportLevels({{"only one row"}}));
    EXPECT_THAT(Error, HasSubstr("Column header Enabled not found in row 2 in sheet Level Data"));
}

} // namespace
} // namespace veyrun
