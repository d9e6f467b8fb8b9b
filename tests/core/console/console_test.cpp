/*
 * Types lines into a headless console and checks the reply together with what the line did to the
 * run, the profile or the battle. Logs are the second subject: a battle's log is written to the
 * Logs folder, replayed by name and judged by the state it ends in or the errors it reports.
 * Battle holds a value only while a battle exists, so tests reset it before a replay whose result
 * they compare.
 */
#include "base/files.h"
#include "base/strings.h"
#include "core/ai/move_generation.h"
#include "core/commands/flow/game_manager.h"
#include "core/console/console.h"
#include "core/run/game_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "support/base/log_capture.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/headless_console.h"
#include "support/core/sample_content.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

struct ConsoleTest : RunTest, HeadlessConsole {
    ConsoleTest() {
        Inventory().AddSkill(Db.AddSkill("poke", "damage(target, 1);", {.Targets = "pawns(board, enemy)"}));
        Db.Edit(Db.Spark).Effect = Db.AddEffect("burn", "damage(target, 2);", "pawns(board, enemy)");
    }

    // A fresh battle is begun only for the header that its log starts with; the moves are appended
    // as they are, so each needs its own line end. A failed ASSERT leaves just this helper, not
    // the test.
    void WriteLog(std::string_view moves) {
        Enter("battle skirmish");
        const std::string header = Battle->State().DEBUG_LogToString();
        Battle.reset();
        ASSERT_TRUE(WriteFile(Progress.Folder.Path / "Logs/made.log", header + std::string(moves)));
    }
};

TEST_F(ConsoleTest, MenuCommandsReplyAndChangeTheRun) {
    // The order counts, since the lines act on the same run one after another. Case and outer
    // spaces do not matter, but the double space inside the second line makes it a usage error, so
    // lumi rises by 30 only once and ends at 35.
    const std::pair<const char*, const char*> script[] = {
        {"  AddLumi 30 ", "Added 30 lumi"},
        {"addlumi  30", "Usage: AddLumi <amount>"},
        {"addorb wisp 1 x", "Error x is not a valid hp value"},
        {"addlumiglobes", "Added 1 upgrade orbs"},
        {"lockcard spark_hot", "Card spark_hot was not in the player deck"},
        {"lockcard archer", "Removed archer from player deck"},
        {"addenh charm", "Added charm"},
        {"gotoboss", "Error: not on a chapter's map"},
        {"replay ../../save/x", "../../save/x is not a valid filename"},
        {"incachievementcounter lasting", "Incremented lasting. New value is 1."},
        {"battle skirmish -1", "Error: -1 is not a valid seed (must be a number)"},
    };
    for (const auto& [line, reply] : script)
        EXPECT_EQ(Enter(line), reply);
    EXPECT_EQ(Inventory().Lumi, 35);
    EXPECT_FALSE(Inventory().HasCommander());
    InRunScene = true;
    EXPECT_EQ(Enter("completechapter"), "Moving to next chapter");
    EXPECT_EQ(Run().Map.CurrentChapterIdx, 1);
    WriteLog("");
    GameState::CurrentRun = nullptr;
    for (const char* line : {"tinker 1", "replay! made"})
        EXPECT_EQ(Enter(line), "We are not in a roguelike run");
}

TEST_F(ConsoleTest, WhatACommandChangesInTheRunOutlastsARestart) {
    const std::pair<const char*, std::function<int(const veyrun::Inventory&)>> changes[] = {
        {"addlumi 30", [](const auto& inventory) { return inventory.Lumi; }},
        {"addcard spark", [&](const auto& inventory) { return inventory.CountItems(ItemId(CardId(Db.Spark))); }},
        {"addlumiglobes 2", [](const auto& inventory) { return inventory.OrbCount(); }},
    };
    for (const auto& [line, measure] : changes) {
        // Flushed first so that nothing earlier is waiting to be saved; a change that survives the
        // restart was then saved on account of the command itself.
        ASSERT_TRUE(SaveGameSystem::Flush());
        const int before = measure(Inventory());
        Enter(line);
        ASSERT_NE(measure(Inventory()), before) << line;
        ASSERT_TRUE(SaveGameSystem::Flush());
        Progress.Restart();
        GameState::CurrentRun = GameState::NormalRun;
        ASSERT_TRUE(GameState::CurrentRun);
        EXPECT_NE(measure(Inventory()), before) << line;
    }
}

TEST_F(ConsoleTest, ExperienceGivenInTheMenusOutlastsARestart) {
    GameState::CurrentRun = nullptr;
    EXPECT_EQ(Enter("addexp 500"), "Added 500 exp to current profile");
    const auto given =
        std::pair(PlayerProfile::Current().CurrentLevel, PlayerProfile::Current().ExperienceOnCurrentLevel);
    ASSERT_GT(given.first, 0);
    SaveGameSystem::Flush();
    Progress.Restart();
    EXPECT_EQ(std::pair(PlayerProfile::Current().CurrentLevel, PlayerProfile::Current().ExperienceOnCurrentLevel),
              given);
}

TEST_F(ConsoleTest, BattleCommandsReplyAndChangeTheBoard) {
    EXPECT_EQ(Enter("battle skirmish"), "Starting skirmish with seed 12345");
    // Replies are compared by their start, as some go on with longer text. A space after the comma
    // is accepted and one before it is not; the keyword used further down is kill with a colon, so
    // plain kill is unknown.
    const std::pair<const char*, const char*> script[] = {
        {"spawn dummy 3, 3 DIR2", "Spawned dummy at (3, 3) : Dir2"},
        {"spawn dummy 3 ,4 dir2", "<x>,<y> must be a pair of numbers"},
        {"spawn dummy 3 4", "Usage: spawnUnit"},
        {"spawn dummy 9,-1 dir1", "Position (9, -1) is not on the board"},
        {"shape 8,0 none", "Position (8, 0) is not on the board"},
        {"shape 7,7 player", "Shaping (7, 7) for player"},
        {"damage 99 1", "Pawn with idx 99 not found\nMouse over"},
        {"kill 1", "Unknown command kill. Available commands:\nAddCard"},
    };
    for (const auto& [line, reply] : script)
        EXPECT_THAT(Enter(line), testing::StartsWith(reply));

    const Pawn& dummy = *Battle->State().HumanPlayer().Pawns.back().Get(Battle->State());
    Enter(fmt::format("damage {} 4", dummy.Handle.Id));
    EXPECT_EQ(dummy.Health, 6);
    Enter(fmt::format("kill: {}", dummy.Handle.Id));
    EXPECT_EQ(dummy.Handle.Get(Battle->State()), nullptr);
    EXPECT_EQ(Enter("restart"), "<silent>");
    EXPECT_EQ(Enter("win"), "Win");
    EXPECT_EQ(Enter("win"), "The battle is over");
    EXPECT_EQ(Battle->Screen.Count("ShowVictoryScreen"), 1);
}

TEST_F(ConsoleTest, AChangeRefusedDuringTheComputersTurnIsNotLogged) {
    Enter("battle skirmish");
    // Only the human's turn is ended here, without playing on, which leaves the computer's turn in
    // progress. A refused command that reached the log would be carried out by a replay.
    Battle->Playback.EndTurnLogic.EndTurn();
    EXPECT_EQ(Enter("addmana 3"), "The battle is busy");
    EXPECT_THAT(Battle->State().DEBUG_LogToString(), testing::Not(HasSubstr("addmana")));
}

TEST_F(ConsoleTest, NoKeywordIsHarmedByItsArguments) {
    EXPECT_EQ(ConsoleKeywords(true).size(), 35u);
    EXPECT_EQ(ConsoleKeywords(false).size(), 42u);
    // These are missing, non-numeric, negative and off-board values, the largest int, a number
    // beyond its range, too many words, and a path with a byte that is not valid UTF-8.
    const char* const arguments[] = {
        "",          " x",           " 1",          " 1 2147483647", " 1 -100000",     " 99999999999999",
        " 1 shd -7", " 1 2 3 4 5 6", " -1,-1 none", " 7,7 enemy",    " 7,7 blank_hex", " spark 999999",
        " ../\xFF"};
    for (const bool inBattle : {false, true}) {
        for (const std::string_view keyword : ConsoleKeywords(inBattle)) {
            if (keyword == "mods") continue; // It would replace the fixture's database.
            // A restart before each keyword keeps what one command did from reaching the next,
            // though the arguments of one keyword share a battle.
            if (inBattle) Enter(Battle ? "restart" : "battle skirmish");
            for (const char* text : arguments) {
                EXPECT_THAT(Enter(std::string(keyword) + text), testing::Not(IsEmpty())) << keyword << text;
                if (Battle) {
                    EXPECT_EQ(Battle->Screen.FindViewMismatch(), "") << keyword << text;
                }
            }
        }
    }
}

TEST_F(ConsoleTest, ASavedBattleReplaysToTheSameState) {
    Inventory().CommanderModifiers.OverrideKeywords.reset(); // A log cannot record the guide's ability.
    for (const char* seed : {"3", "77777", "4000000000"}) {
        Enter(std::string("battle skirmish ") + seed);
        Battle->Mulligan({false, false, true, false});
        Enter("spawn dummy 3,3 dir1");
        Battle->Show(BattleBot::PlanTurn(Battle->State()).front().Execute(Battle->State()));
        // An undone action and a discard are part of the history too, so the replay has to follow
        // both to reach the same state.
        Battle->Undo();
        BattleStateActions::DiscardCard(Battle->State().HumanPlayer().Hand()[1]);
        // A plan may hold moves after the one that ends the battle, hence the second IsOver check
        // inside.
        while (!Battle->IsOver())
            for (const AIMove& move : BattleBot::PlanTurn(Battle->State()))
                if (!Battle->IsOver())
                    move.Type == MoveType::EndTurn ? Battle->EndTurn() : Battle->Show(move.Execute(Battle->State()));
        const std::string played = DescribeState(Battle->State());
        EXPECT_THAT(Enter("savelog Kept"), HasSubstr("Logs/kept.log"));

        // The played battle is destroyed first, so the description compared below can come only
        // from the replay. The name typed as Kept was stored in lower case.
        Battle.reset();
        EXPECT_EQ(Enter("replay kept"), "Playing log");
        EXPECT_EQ(DescribeState(Battle->State()), played);
        Battle.reset();
    }
}

TEST_F(ConsoleTest, ALineThatIsNoLegalActionEndsTheReplay) {
    for (const char* line :
         {"Attack 99 1", "Attack 1 1", "Move 1 (9, 9) Dir1", "Move x", "Spawn 7 (1, 4) Dir1", "Spawn 8 (1, 4) Dir1",
          "AttackCard -2 (3, 3)", "Discard 7", "HeroSkill blank_skill (3, 3)", "Mulligan True True True True"}) {
        // The End turn after the bad line is the probe: had the replay gone on, the round would be
        // 2, not 1.
        WriteLog(std::string(line) + "\nEnd turn\n");
        const LogCapture log;
        Enter("replay made");
        EXPECT_THAT(log.Errors(), testing::ElementsAre(HasSubstr(line)));
        EXPECT_EQ(Battle->State().TurnCounter.RoundNumber, 1);
        Battle.reset();
    }
}

TEST_F(ConsoleTest, AReplaySkipsNoiseAndSurvivesARestart) {
    // The End turn between ErrorStart and ErrorEnd is part of the noise, and the unknown Dance is
    // reported and passed over, unlike an illegal action, which stops the replay. After the
    // restart only the last End turn counts, which gives round 2.
    WriteLog("ErrorStart\r\n End turn\r\nErrorEnd\r\nDance\nCmd restart # again\nUndo\nEnd turn\n");
    const LogCapture log;
    Enter("replay made");
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Unknown execute line Dance"));
    EXPECT_EQ(Battle->State().TurnCounter.RoundNumber, 2);
}

TEST_F(ConsoleTest, AReplayNeverWritesItsOwnLogAndLooksAreNotActions) {
    // Carrying out the savelog line would overwrite the log that is being replayed, so the file is
    // compared with what it held before.
    WriteLog("Cmd level\nCmd savelog made\nCmd addmana 1\nEnd turn\n");
    const auto path = Progress.Folder.Path / "Logs/made.log";
    const std::string written = *ReadFile(path);
    Enter("replay made");
    EXPECT_EQ(ReadFile(path), written);
    EXPECT_EQ(Battle->State().TurnCounter.RoundNumber, 2);

    // Commands that only look must stay out of the log, whether typed here or met in the replay;
    // addmana changes the battle and is kept.
    Enter("listcards");
    Enter("coords");
    const std::string log = Battle->State().DEBUG_LogToString();
    EXPECT_THAT(log, HasSubstr("Cmd addmana 1"));
    for (const char* looked : {"Cmd level", "Cmd savelog", "Cmd listcards", "Cmd coords"})
        EXPECT_THAT(log, Not(HasSubstr(looked)));
}

TEST_F(ConsoleTest, ADamagedLogLeavesTheRunAlone) {
    WriteLog("");
    const auto path = Progress.Folder.Path / "Logs/made.log";
    // The header now names a level that does not exist. Reading it has to fail before the run is
    // touched, so the five cards are still there.
    ASSERT_TRUE(WriteFile(path, ReplaceAll(*ReadFile(path), "Level: skirmish", "Level: gone")));
    const LogCapture log;
    EXPECT_EQ(Enter("replay! made"), "Failed parsing battle descriptor");
    EXPECT_TRUE(!Battle && Inventory().CardCount() == 5);
}

TEST_F(ConsoleTest, OverlongLinesAreRefusedBeforeTheyAreShownOrKept) {
    const std::string huge(5000, '7');
    WriteLog("Cmd addmana " + huge + "\n");
    const LogCapture log;
    EXPECT_EQ(Enter("replay made"), "Failed parsing battle descriptor");
    EXPECT_FALSE(Battle);
    // The 12 characters of "Cmd addmana " and 5000 digits make 5012. One such line refuses the log
    // as a whole, so no battle begins.
    EXPECT_THAT(log.Errors(), testing::ElementsAre(HasSubstr("holds 5012 characters")));

    Enter("battle skirmish");
    EXPECT_EQ(Enter("addmana " + huge), "Error: a command holds at most 1000 characters");
    EXPECT_THAT(Battle->State().DEBUG_LogToString(), testing::Not(HasSubstr("777")));
    EXPECT_EQ(EchoOfCommand(huge), huge.substr(0, MaxCommandLength) + "...");
    CommandHistory history;
    history.Push(huge);
    EXPECT_EQ(history.Older(), "");
}

struct StoredLogs : testing::Test, SampleContent, ScopedProgress, HeadlessConsole {};

TEST_F(StoredLogs, EndInTheStatesKeptBesideThem) {
    std::filesystem::copy(TestDataFolder() / "logs/", Folder.Path / "Logs");
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestDataFolder() / "logs")) {
        std::filesystem::path path = entry.path();
        if (path.extension() != ".log") continue;
        ASSERT_EQ(Enter("replay " + path.stem().string()), "Playing log");
        const std::string state = DescribeState(Battle->State());
        path.replace_extension(".state");
        // With the variable set, the new state is first written over the stored one in the test
        // data, so the comparison below then passes.
        if (std::getenv("VEYRUN_ACCEPT_LOGS")) {
            ASSERT_TRUE(WriteFile(path, state));
        }
        EXPECT_EQ(state, ReadFile(path).value_or(""))
            << path << ": if the rules were meant to change, see docs/console.md";
        Battle.reset();
        // The flag is static, so a value left behind by one replay would carry over into the next
        // log.
        GameManager::DEBUG_AI_DISABLED = false;
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

TEST(CommandHistory, KeepsTheLatestLinesEachOnce) {
    CommandHistory history;
    for (int i = 0; i < 200; ++i)
        history.Push(std::to_string(i));
    history.Push("198");
    history.Push(" ");
    std::vector<std::string> recalled;
    for (std::string line; !(line = history.Older()).empty();)
        recalled.push_back(line);
    // Of 0 to 199 the lines from 49 up remain, 199 - 49 + 1 = 151. Pushing 198 again moves it to
    // the front instead of adding a copy, and the blank line is dropped. The last Older call has
    // stepped past the oldest line, so Newer returns that one, 49.
    EXPECT_THAT(std::span(recalled).first(3), testing::ElementsAre("198", "199", "197"));
    EXPECT_EQ(recalled.size(), 151u);
    EXPECT_EQ(history.Newer(), "49");
}

} // namespace
} // namespace veyrun
