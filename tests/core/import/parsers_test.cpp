/*
 * Feeds short texts to the parsers for areas, number lists, hex chances, triggers, run commands
 * and rewards, and compares the parsed values or the error messages. Most tests share a fixture
 * whose sample content resolves the ids named in the texts and whose error string the parsers
 * write to. Refused text usually gives an empty optional plus a message; the placements parser
 * instead returns what it could read. Two tests stand apart from the fixture: index allocation
 * through lock files, and the CSV reader.
 */
#include "base/files.h"
#include "core/import/parse_functions.h"
#include "core/import/roguelike_script_parser.h"
#include "core/import/sheets/csv_reader.h"
#include "core/util/token_stream.h"
#include "support/base/scratch_folder.h"
#include "support/core/sample_content.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using namespace ParseFunctions;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;

struct ParsersTest : testing::Test, SampleContent {
    // Not cleared between direct parser calls, so tests that compare the whole text rely on
    // earlier successful calls leaving it empty.
    std::string Error;

    // Reads one command from text. Tokenizer and parser get the same string, so a fault found by
    // either ends up in Error, which is cleared first to hold this text's messages alone.
    std::optional<RoguelikeCommand> Command(std::string_view text) {
        Error.clear();
        TokenStream tok(text, Error);
        return RoguelikeScriptParser(Ids, Error).TryParse(tok);
    }
};

TEST(IdAllocator, LockFilesReserveIndicesUntilTheIdsAreDefined) {
    const ScratchFolder folder;
    IdAllocator first(folder.Path);
    first.Keywords.Add("a");
    // Index 0 went to a; placing b at 3 leaves 1 and 2 as holes.
    first.Keywords.Place("b", 3);
    ASSERT_TRUE(first.SaveLockFiles(folder.Path));
    EXPECT_EQ(ReadFile(folder.Path / "Keyowrds.lock"), "a\n\n\nb\n");

    IdAllocator second(folder.Path);
    std::string error;
    // The index of b is reserved by now, but a reservation is not a definition, so the lookup must
    // still fail.
    EXPECT_EQ(second.Keywords.TryFindById("b", error), std::nullopt);
    EXPECT_EQ(error, "KeywordData+Id id b not defined\n");
    // c comes first in the list, yet b gets its reserved 3 back and c goes to 4, behind the
    // reserved range. The holes at 1 and 2 stay unfilled.
    second.Keywords.Add(std::vector<std::string>{"c", "b"});
    EXPECT_EQ(second.Keywords.TryGet("b"), KeywordId(3));
    EXPECT_EQ(second.Keywords.TryGet("c"), KeywordId(4));
}

TEST_F(ParsersTest, AreasExpandRowByRowAndStopAtTheEdge) {
    // x runs fastest: both columns of row 3 come before row 4. The second part, 2-1, is a reversed
    // range and adds nothing, and the closing semicolon is allowed.
    EXPECT_THAT(TryParseAreaString("[0-1:3-4; 2-1:0;]", Error),
                Optional(ElementsAre(HexCoords{0, 3}, HexCoords{1, 3}, HexCoords{0, 4}, HexCoords{1, 4})));
    EXPECT_THAT(TryParseAreaString("[]", Error), Optional(IsEmpty()));
    // The row range ends at the largest 32-bit int, but the column range is empty, so the parser
    // must neither walk all those rows nor overflow its counter.
    EXPECT_THAT(TryParseAreaString("[2-1:0-2147483647]", Error), Optional(IsEmpty()));
    // Columns 0 to 7 of row 0 are on the board, so (8, 0) is the first hex outside. Parsing must
    // stop there, with one message instead of billions.
    EXPECT_EQ(TryParseAreaString("[0-2000000000:0-2000000000]", Error), std::nullopt);
    EXPECT_EQ(Error, "Coordinate (8, 0) is out of bounds\n");
    // Empty text is refused, whereas an empty pair of brackets is a valid empty area. Spaces
    // around the dash are refused too.
    for (const std::string_view bad : {"[1 - 2:0]", "[1:2", "1:2]", "[1:?]", ""}) {
        Error.clear();
        EXPECT_EQ(TryParseAreaString(bad, Error), std::nullopt) << bad;
    }
}

TEST_F(ParsersTest, NumbersTakeCommasAndPercentages) {
    // The semicolon separates entries, which leaves the comma free as a decimal sign; 50% becomes
    // 0.5.
    EXPECT_THAT(TryParseFloatList("1,5; 50%", Error), Optional(ElementsAre(1.5f, 0.5f)));
    // Unlike in areas, a closing semicolon starts another entry. That entry is empty, which is why
    // the message below begins with a blank where the bad text would stand.
    EXPECT_EQ(TryParseFloatList("1;", Error), std::nullopt);
    EXPECT_EQ(Error, " is not a number\nIn 1;\n");
}

TEST_F(ParsersTest, ChancesKeepNoneAtEntryZero) {
    const auto chances = TryParseSpecialHexesWithWeights(Ids, "[hex_rock:0;hex_spring:2;none:0.5]", Error);
    ASSERT_TRUE(chances);
    // Object keeps entry 0 for none, so hex_rock is at 1 and hex_spring at 2. Weights.Values
    // leaves none out and is shifted by one: 0 for hex_rock, 2 for hex_spring. An entry of weight
    // 0 is kept.
    EXPECT_EQ(chances->Object.at(2), Ids.SpecialHexes["hex_spring"]);
    EXPECT_THAT(chances->Weights.Values, ElementsAre(0, 2));
    EXPECT_EQ(chances->ChanceNone(), 0.5f);
    // This form is strict: no closing semicolon, no space after a semicolon, a weight on none, and
    // at least one entry.
    for (const std::string_view bad : {"[hex_rock:1;]", "[hex_rock:1; none:1]", "[none]", "[]"}) {
        EXPECT_EQ(TryParseSpecialHexesWithWeights(Ids, bad, Error), std::nullopt) << bad;
    }
}

TEST_F(ParsersTest, AnUnknownHexInAPlacementsListIsReportedAloneAndTheListReadOn) {
    TokenStream tok("[0:0]: [hex_rock:1; hex_none:2; none:3]; [1:1]: hex_spring", Error);
    const auto placements = ParseSpecialHexes(Ids, tok, Error);
    EXPECT_THAT(Error, testing::StartsWith("Hex hex_none not found in "));
    // A wrong token message would mean that the parser lost its place after the unknown hex
    // instead of reading past its weight.
    EXPECT_THAT(Error, testing::Not(HasSubstr("Wrong token")));
    // Must stop the test on a mismatch, since the lines below index both placements.
    ASSERT_EQ(placements.size(), 2u);
    // The unknown hex keeps its place as a default id at index 2, behind the default id that
    // stands for none at index 0.
    EXPECT_THAT(placements[0].Chances.Object,
                ElementsAre(SpecialHexId{}, Ids.SpecialHexes["hex_rock"], SpecialHexId{}));
    EXPECT_EQ(placements[0].Chances.ChanceNone(), 3.0f);
    EXPECT_EQ(placements[1].Chances.Object.at(1), Ids.SpecialHexes["hex_spring"]);
}

TEST_F(ParsersTest, TriggersCarryTheirSideAndSubject) {
    using Kind = ScriptTrigger::Kind;
    // Reduces a trigger to the three compared parts. Text that does not parse makes value() throw,
    // which fails the test.
    const auto read = [&](std::string_view text) {
        const ScriptTrigger trigger = TryParseScriptTrigger(Ids, text, Error).value();
        return std::tuple(trigger.Type, trigger.TargetMask, trigger.Mod);
    };
    EXPECT_EQ(read("advance"), std::tuple(Kind::AnyMove, TargetMask::Any, Modifier::Kind::Unknown));
    EXPECT_EQ(read("death(enemy)"), std::tuple(Kind::Death, TargetMask::Enemy, Modifier::Kind::Unknown));
    EXPECT_EQ(read("gain_stacks(shd, ally)"),
              std::tuple(Kind::GainedStacks, TargetMask::Friendly, Modifier::Kind::Shield));
    // The trailing minus turns shd from Shield into Exposed. With no side given the mask here is
    // None, while advance above gets Any.
    EXPECT_EQ(read("lost_all_stacks(shd-)"),
              std::tuple(Kind::LostAllStacks, TargetMask::None, Modifier::Kind::Exposed));
    EXPECT_EQ(TryParseScriptTrigger(Ids, "kw_added(kw_none, any)", Error), std::nullopt);
    EXPECT_EQ(Error, "Trigger kw_added(kw_none, any) references keyword kw_none which is not defined\n");
}

TEST_F(ParsersTest, StatementsPutTheirArgumentsWhereTheRunLooksForThem) {
    using enum RoguelikeCommand::Kind;
    const LootId units = Ids.Loot["loot_units"];
    // Amounts have fixed positions. For modify_unit they are atk, hp, cost, fatigue and count,
    // whatever order the names come in, and a name left out gives 0. In that row count_up_to wins
    // over count, so the last amount is 5 and not 9, and the kind changes to ModifyUnitsUpTo. An
    // empty modify_unit gives a default command, not an error, and the third argument of
    // set_hero_stats is dropped.
    const std::pair<std::string_view, RoguelikeCommand> cases[] = {
        {"add_loot(loot_units, 1, 3);", {AddLoot, {1, 3}, units}},
        {"remove_loot(fs_gust, 2);", {RemoveLoot, {2}, LootId::Create(Ids.Spells["fs_gust"])}},
        {"remove_loot(loot_units, all);", {RemoveLootAll, {}, units}},
        {"modify_lumi(-3);", {ModifyLumi, {-3}}},
        {"modify_guide_stats(1, 2, 3, -4);", {ModifyGuideStats, {1, 2, 3, -4}}},
        {"set_hero_stats(3, 10, ignored);", {SetHeroStats, {3, 10}}},
        {"modify_unit_stats(1, 2, none, 3, Elder);", {ModifyUnitStats, {1, 2, 0, 3, 2}}},
        {"modify_unit(fatigue: 4, cost: 3, hp: 2, atk: 1, count: 9, count_up_to: 5, filter: loot_units);",
         {ModifyUnitsUpTo, {1, 2, 3, 4, 5}, units}},
        {"upgrade_with_stat_change(hp: 1, count: 2);", {UpgradeWithStatChange, {0, 1, 0, 0, 2}}},
        {"modify_unit();", {}},
        {"modify_spell(cost: -1, count: 2);", {ModifySpells, {-1, 2}}},
        {"upgrade(elder|SPELL, 2);", {Upgrade, {3, 2, 2}}},
        {"disable_hero_skill(all);", {DisableHeroSkills}},
        {"start_duel(lv_ford);", {StartDuel, {Ids.Levels["lv_ford"].Idx}}},
        {"set_player_flag(cannot_get_fatigue);", {SetFlag, {32}}},
        {"inc_achievement_counter(count_level, 2);",
         {IncAchievementCounter, {Ids.AchievementCounters["count_level"].Idx, 2}}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Command(text), expected) << text << Error;
}

TEST_F(ParsersTest, AFailedStatementAlwaysSaysWhy) {
    // Messages are matched as plain substrings. The rows also show the order of checks:
    // remove_loot(x) fails on its argument count before x is looked up, while add_loot(x, 1, 1)
    // gets as far as the lookup. 1001 lies just past the allowed limit.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {";", "Wrong token, expected String"},
        {"dance();", "Unknown command dance"},
        {"remove_loot(x);", "remove_loot should have 2 arguments: remove_loot(lootTableId, numItems)."},
        {"add_loot(x, 1, 1);", "Could not find loot data for id x"},
        {"find_lumi(lots);", "lots is not a valid integer in find_lumi(lots)"},
        {"add_hero_skill(x);", "SkillData+Id id x not defined"},
        {"modify_hero_stats(1, x, 1);", "Invalid health value x"},
        {"modify_unit_stats(1, 1, none, x, elder);", "Invalid count value x"},
        {"modify_lumi(1001);", "A command's amounts must lie between -1000 and 1000"},
        {"add_exp(-1);", "add_exp cannot take experience away"},
        {"modify_spell(atk: 1, count: 2);", "modify_spell does not support `atk`"},
        {"modify_unit(atk: 1", "Invalid argument name"},
        {"add_exp(1)", "expected Semicolon"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(Command(text), std::nullopt) << text;
        EXPECT_THAT(Error, HasSubstr(message));
    }
}

TEST_F(ParsersTest, RewardCellsAreOneListOrOneBlockPerObjective) {
    using testing::SizeIs;
    // Without braces the whole cell is one list, here of two commands. With braces each block is a
    // list of its own, and an empty block still counts, so later blocks keep their position.
    EXPECT_THAT(TryParseLevelRewardList(Ids, "add_exp(1); add_exp(2);", Error), Optional(ElementsAre(SizeIs(2))));
    EXPECT_THAT(TryParseLevelRewardList(Ids, "{} {add_exp(2);}", Error), Optional(ElementsAre(SizeIs(0), SizeIs(1))));
    // The third text mixes a block with a bare command, which is refused: a cell uses one form or
    // the other.
    for (const std::string_view bad : {";", "{add_exp(2);", "{} add_exp(2);", "?"}) {
        Error.clear();
        EXPECT_EQ(TryParseLevelRewardList(Ids, bad, Error), std::nullopt) << bad;
    }
}

TEST(CSVReader, KeysFieldsByHeaderAndConvertsNumbers) {
    using Row = CSVReader::Row;
    // The quoted comma stays in the field, the backslash is dropped, and the field beyond the
    // header is ignored. An empty line still makes a row, with an empty first field, and a short
    // row has no key for the missing column. Both kinds of line ending are accepted.
    EXPECT_THAT(CSVReader::Read("a,b\r\n7,\"x, \\y\",extra\n\n2.5"),
                ElementsAre(Row{{"a", 7}, {"b", "x, y"}}, Row{{"a", ""}}, Row{{"a", 2.5f}}));
    // A header with nothing below it gives no rows.
    EXPECT_THAT(CSVReader::Read("a,b"), IsEmpty());
}

} // namespace
} // namespace veyrun
