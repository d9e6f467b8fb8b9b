/*
 * Builds levels in the editor with pointer and keyboard and follows them through test play,
 * saving, leaving, loading and play from the console. The tests look both at the level held in
 * memory and at what the board and panels show. Several go round a loop from editor to battle and
 * back, where the level, its variants and its tools must survive the change of scene. Others check
 * that unsaved work and existing mods are not overwritten or dropped before the user confirms, and
 * that test play leaves the real profile and run as they were.
 */
#include "base/files.h"
#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/mods/mod_loader.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "game/devtools/dev_console.h"
#include "support/base/log_capture.h"
#include "support/game/battle_player.h"
#include "support/game/editor_driver.h"
#include "support/game/menus_driver.h"
#include "support/game/run_player.h"

#include <gmock/gmock.h>

namespace veyrun::LevelEditor {
namespace {

using testing::HasSubstr;

struct EditorScreen : testing::Test, EditorDriver {
    DevConsole& Console() { return *Root().GetInChildren<DevConsole>(); }

    // Flushes first, so writes still pending are on disk before the files are read. The map from
    // path to content lets two snapshots be compared as a whole, which also catches a file that
    // was added or removed.
    std::map<std::filesystem::path, std::string> SaveFiles() {
        SaveGameSystem::Flush();
        std::map<std::filesystem::path, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Progress.Folder.Path))
            if (entry.path().extension() == ".sav") files[entry.path()] = ReadFile(entry.path()).value();
        return files;
    }
};

TEST_F(EditorScreen, ALevelIsBuiltWithTheMouseTestedSavedAndPlayed) {
    BuildSampleLevel([this](std::string_view view) {
        Wait(0.6);
        EXPECT_THAT(TextProblems(), testing::IsEmpty()) << view;
    });
    const UnitSlots& slots = Editor().Tools.UnitTools().at(0)->Slots;
    EXPECT_TRUE(slots[1].IsActive && !slots[3].IsActive) << "the elite slot is barred by a hollow one";

    // A copy, because the editor scene is left for the battle and entered again before the two
    // levels are compared.
    const LevelStruct before = Editor().Level;
    Click("Commands/Test");
    WaitForScene(SceneName::RoguelikeBattle);
    // Ends the battle at once, as only the way back to the editor matters here.
    BattleContext::Current()->FinishDefeat();
    WaitForScene(SceneName::LevelEditor);

    const LevelStruct& after = Editor().Level;
    ASSERT_EQ(after.Variants.size(), 2u);
    EXPECT_EQ(after.Board, BitBoard::Valid);
    EXPECT_EQ(after.LumiWeights[2], 7);
    EXPECT_EQ(after.ShrineObjectType.ChanceNone(), 2.5f);
    EXPECT_EQ(after.EnviroRuleIds, before.EnviroRuleIds);
    EXPECT_EQ(after.Variants[0].EnemyUnits.begin()->second, BitBoard::Of({{3, 1}, {4, 1}}));
    EXPECT_EQ(after.Variants[0].PlayerUnits.size() + after.Variants[0].SpecialHexes.size(), 2u);
    EXPECT_EQ(after.Variants[0].SpawnerSequence[1][0].Count, 2);

    Click("Commands/Save");
    Enter("SavePanel/Name", "ridge");
    Click("SavePanel/Confirm");
    EXPECT_THAT(VisibleText(), HasSubstr("Exported to"));
    Console().OnCommandEntered("mods");
    EXPECT_FALSE(std::filesystem::exists(ModLoader::ModsLogsFile()));
    // The name "ridge" typed in the save panel has become the id ed_ridge.
    Console().OnCommandEntered("battle ed_ridge");
    WaitForScene(SceneName::RoguelikeBattle);
    EXPECT_EQ(BattleContext::Current()->BattleDescriptor.LevelData->StringId, "ed_ridge");
}

TEST_F(EditorScreen, TestPlayLeavesTheProfileAndTheRunAlone) {
    BecomeVeteran();
    RunPlayer::Prepare();
    // Writes the profile and the run from memory before reading the files, so a change that was
    // made in memory shows up too.
    const auto save = [this] {
        SaveGameSystem::SavePlayerProfile();
        SaveGameSystem::SaveGame();
        return SaveFiles();
    };
    const auto before = save();
    // Makes sure that there are files to compare; two empty snapshots would be equal and prove
    // nothing.
    ASSERT_GE(before.size(), 2u);

    ASSERT_TRUE(Editor().LoadLevelById("lv_meadow"));
    Click("Commands/Test");
    WaitForScene(SceneName::RoguelikeBattle);
    // An achievement is earned during test play on purpose, as something that would show in the
    // real profile if it got through.
    Console().OnCommandEntered("achievement " + AchievementId(0)->StringId);
    BattlePlayer player(*this);
    player.Settle();
    player.PlayToEnd();
    // Takes the files as they are, without saving first, so it catches anything the battle itself
    // wrote.
    EXPECT_EQ(SaveFiles(), before);
    player.Leave();
    WaitForScene(SceneName::LevelEditor);
    // Compared by address: the current profile must be the real object again, not a copy with
    // equal content.
    EXPECT_EQ(&PlayerProfile::Current(), &PlayerProfile::Real());
    // Saves once more, so that changes left in memory by the test play would reach the files and
    // show.
    EXPECT_EQ(save(), before);
}

TEST_F(EditorScreen, APlacementsFigureMakesWayForTheHeroAndForErasing) {
    PaintWith("Board", {{2, 3}, {3, 3}, {4, 3}, {5, 3}});
    NewTool("Unit");
    Click("UnitPanel/wu_tusker");
    Click("UnitPanel/Confirm");
    PaintWith("tusker", {{4, 3}, {5, 3}});
    const int placed = Editor().Tools.CurrentTool()->Id;
    EXPECT_EQ(Scene().Board.Outlined(), BitBoard::Of({{4, 3}, {5, 3}}));
    // A further hex joins the placement, but the figure keeps its place at 4, 3.
    Paint({{2, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), (HexCoords{4, 3}));
    // Painting hexes that the placement already has erases them. Of the three, only 5, 3 is left,
    // so the figure must move there.
    Paint({{4, 3}, {2, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), (HexCoords{5, 3}));
    PaintWith("Hero", {{5, 3}});
    // The hero stands on the placement's last hex, so there is nowhere left to show the figure.
    EXPECT_EQ(Scene().Board.ShownAt(placed), std::nullopt);
    // The hero's tool is still in hand, so this moves the hero away and 5, 3 is free for the
    // figure again.
    Paint({{2, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), (HexCoords{5, 3}));

    Click("List/tusker");
    Click("List/tusker");
    Click("ToolMenu/Remove");
    // The board is looked at only after a frame has passed since the tool was removed.
    Step();
    EXPECT_EQ(Scene().Board.ShownAt(placed), std::nullopt);
}

TEST_F(EditorScreen, ANamedLevelIsTestedLeftAndLoadedAndPlaysByItsOwnId) {
    Game().DebugMode = true;
    PaintWith("Board", {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    const glm::vec2 far = Scene().Board.HexToCanvas({5, 3});
    PaintWith("Hero", {{2, 3}});
    EXPECT_EQ(Scene().Board.HexToCanvas({5, 3}), far) << "the board stays where it is while it is painted";
    NewTool("Unit");
    Click("UnitPanel/wu_tusker");
    Click("UnitPanel/Confirm");
    PaintWith("tusker", {{5, 3}});
    // The new variant becomes the current one, so the hero painted next belongs to it and the
    // first variant keeps its own.
    Click("Variants/Add");
    PaintWith("Hero", {{1, 3}});
    Hover(Scene().Board.HexToCanvas({4, 3}));
    Step(2);
    EXPECT_THAT(VisibleText(), HasSubstr("Hex 4:3"));
    Click("Commands/Settings");
    Enter("SettingsPanel/Name", "Moss Ridge");
    Click("Side objective/None");
    Click("ListPanel/Objective0");
    EXPECT_EQ(Editor().Level.SideObjective, 0);
    Click("Side objective/Clear");
    // No side objective is stored as -1, since 0 is already the first one.
    EXPECT_EQ(Editor().Level.SideObjective, -1);
    Click("SettingsPanel/Name");
    Press(Key::Escape); // leaves the field
    // With the field left, the second press closes the panel.
    Press(Key::Escape);
    EXPECT_FALSE(FindActive("SettingsPanel"));

    // Coming back from the test must neither lose a tool nor add one twice.
    const size_t tools = Editor().Tools.All().size();
    Click("Commands/Test");
    WaitForScene(SceneName::RoguelikeBattle);
    // The name typed by the user stands in quotation marks where a level otherwise has the id of a
    // text.
    EXPECT_EQ(BattleContext::Current()->BattleDescriptor.LevelData->NameLocId, "\"Moss Ridge\"");
    BattleContext::Current()->FinishDefeat();
    WaitForScene(SceneName::LevelEditor);
    EXPECT_EQ(Editor().Level.DisplayName, "Moss Ridge");
    // Counted from 0, so the second variant is still the chosen one after the test.
    EXPECT_EQ(Editor().CurrentVariantIndex(), 1);
    EXPECT_EQ(Editor().Tools.All().size(), tools);

    Click("Commands/Leave");
    ASSERT_TRUE(FindActive("ConfirmPanel")) << "the level has not been saved";
    // Turns the question down, which keeps the editor open for saving.
    Press(Key::Escape);
    Click("Commands/Save");
    Enter("SavePanel/Name", "MossRidge");
    Click("SavePanel/Confirm");
    EXPECT_FALSE(FindActive("SavePanel"));
    // Once saved, the level can be left without a question, so the main menu follows directly.
    Click("Commands/Leave");
    WaitForScene(SceneName::MainMenu);

    Click("Editor");
    WaitForScene(SceneName::LevelEditor);
    Wait(1);
    // This hex is not in the saved level. It serves as a mark: it must still be there after
    // leaving and returning, and be gone once the saved level is loaded.
    PaintWith("Board", {{3, 2}});
    Click("Commands/Leave");
    Click("ConfirmPanel/Confirm");
    WaitForScene(SceneName::MainMenu);
    Click("Editor");
    WaitForScene(SceneName::LevelEditor);
    Wait(1);
    EXPECT_TRUE(Editor().Level.Board[HexCoords(3, 2)]) << "leaving kept the unsaved level";

    Console().OnCommandEntered("mods");
    Click("Commands/Load");
    // The id is in lower case although the level was saved as "MossRidge".
    Enter("LoadPanel/Level ID", "ed_mossridge");
    Click("LoadPanel/Confirm");
    EXPECT_TRUE(Editor().Level.Board[HexCoords(3, 2)]) << "a load over unsaved changes is asked first";
    Click("ConfirmPanel/Confirm");
    EXPECT_FALSE(FindActive("LoadPanel"));
    EXPECT_FALSE(Editor().Level.Board[HexCoords(3, 2)]);
    EXPECT_EQ(Editor().Level.DisplayName, "Moss Ridge");
    Console().OnCommandEntered("battle ed_mossridge");
    WaitForScene(SceneName::RoguelikeBattle);
    EXPECT_EQ(BattleContext::Current()->BattleDescriptor.LevelData->StringId, "ed_mossridge");
}

TEST_F(EditorScreen, RemovingAVariantAndOverwritingAModAreAskedFirst) {
    PaintWith("Board", {{2, 3}, {3, 3}});
    Click("Variants/Add");
    Click("Variants/Remove2");
    // Escape answers the question with no, so both variants are still there.
    Press(Key::Escape);
    EXPECT_EQ(Editor().Level.Variants.size(), 2u);
    Click("Variants/Remove2");
    Click("ConfirmPanel/Confirm");
    EXPECT_EQ(Editor().Level.Variants.size(), 1u);

    // Puts a mod where the level saved as "Ridge" will go, as that name leads to the folder
    // ed_ridge.
    ASSERT_TRUE(WriteFile(ModLoader::ModsRootPath() / "ed_ridge" / "mod.txt", "Name: ed_ridge;"));
    Click("Commands/Save as");
    Enter("SavePanel/Name", "Ridge");
    Click("SavePanel/Confirm");
    // Until the user confirms, the old file must be unchanged to the letter.
    EXPECT_EQ(ReadFile(ModLoader::ModsRootPath() / "ed_ridge" / "mod.txt"), "Name: ed_ridge;");
    Click("ConfirmPanel/Confirm");
    EXPECT_FALSE(FindActive("SavePanel"));
    EXPECT_THAT(ReadFile(ModLoader::ModsRootPath() / "ed_ridge" / "mod.txt").value_or(""), HasSubstr("Levels"));
}

TEST_F(EditorScreen, LoadingAnUnknownLevelSaysSoAndKeepsThePanel) {
    const LogCapture log;
    Click("Commands/Load");
    Enter("LoadPanel/Level ID", "lv_none");
    Click("LoadPanel/Confirm");
    EXPECT_THAT(VisibleText(), HasSubstr("Level by id lv_none not found"));
    // The panel is still open after the failure, so another id can be entered straight away.
    Enter("LoadPanel/Level ID", "lv_meadow");
    Click("LoadPanel/Confirm");
    EXPECT_EQ(Editor().Level.Name, "meadow");
    EXPECT_FALSE(FindActive("LoadPanel"));
}

} // namespace
} // namespace veyrun::LevelEditor
