#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/mods/mod_loader.h"
#include "core/save/player_profile.h"
#include "game/devtools/dev_console.h"
#include "game/editor/level_editor_scene.h"
#include "support/base/log_capture.h"
#include "support/game/game_driver.h"

#include <gmock/gmock.h>

namespace veyrun::LevelEditor {
namespace {

using testing::HasSubstr;

struct EditorScreen : testing::Test, GameDriver {
    EditorScreen() { Open(""); }

    void Open(std::string_view level) {
        Game().ReturnToLevelEditor(level);
        WaitForScene(SceneName::LevelEditor);
        Wait(2);
    }

    LevelEditorUIManager& Scene() { return *Root().GetInChildren<LevelEditorUIManager>(); }
    LevelEditorManager& Editor() { return Scene().Editor; }

    void Paint(const std::vector<HexCoords>& hexes) {
        Step(2);
        MouseDown(Scene().Board.HexToCanvas(hexes.front()));
        for (const HexCoords hex : hexes) {
            Hover(Scene().Board.HexToCanvas(hex));
            Step();
        }
        MouseUp();
        Step(2);
    }

    void PaintWith(const std::string& tool, const std::vector<HexCoords>& hexes) {
        Click("ToolBar/Tabs/Tab0");
        Click("List/" + tool);
        Paint(hexes);
    }

    void Enter(const std::string& field, const std::string& text) {
        Click(field);
        for (int i = 0; i < 12; ++i)
            Press(Key::Backspace);
        Type(text);
    }

    void NewTool(const std::string& kind) {
        Click("ToolBar/Tabs/Tab0");
        Click("AddTool");
        Click("AddToolMenu/" + kind);
    }

    void EditSelected(const std::string& tool) {
        Click("List/" + tool);
        Click("ToolMenu/Edit");
    }

    void Shoot(const std::string& name) {
        Wait(0.6);
        EXPECT_THAT(TextProblems(), testing::IsEmpty()) << name;
        if (std::getenv("VEYRUN_PICTURES")) SavePicture("editor_" + name);
    }
};

TEST_F(EditorScreen, ALevelIsBuiltWithTheMouseTestedSavedAndPlayed) {
    PaintWith("Board", BitBoard::Valid.ToCoordsList());
    PaintWith("Hero", {{2, 5}});
    PaintWith("Player ground", {{2, 4}, {3, 4}});

    NewTool("Unit");
    Click("UnitPanel/Confirm");
    Enter("UnitPanel/Search", "TUSK");
    Click("UnitPanel/wu_tusker");
    Click("UnitPanel/Add Mastery");
    Click("Choice/Hollow");
    Click("Choice/Elite");
    Enter("UnitPanel/Search", "");
    Click("UnitPanel/wu_burr");
    Shoot("unit");
    Click("UnitPanel/Confirm");
    PaintWith("tusker", {{3, 1}, {4, 1}});
    EXPECT_TRUE(Editor().Tools.UnitTools().at(0)->Slots[1].IsActive) << "the elite slot is barred by a hollow one";

    NewTool("Unit");
    Click("UnitPanel/Tabs/Tab3");
    Click("UnitPanel/fc_sprig");
    Click("UnitPanel/Ally");
    Click("UnitPanel/Confirm");
    PaintWith("sprig (ally)", {{1, 5}});

    NewTool("Special hex");
    Click("HexPanel/Confirm");
    Click("HexPanel/hex_mire");
    Click("HexPanel/Entries/Add");
    Enter("Entry1/Weight", "x");
    Click("HexPanel/Confirm");
    Enter("Entry1/Weight", "50");
    Shoot("hex");
    Click("HexPanel/Confirm");
    PaintWith("mire", {{3, 3}});

    PaintWith("Spawners", {{6, 0}, {5, 0}});
    EditSelected("Spawners");
    Click("Add turn");
    Click("Add turn");
    Click("Turn1/Cell1");
    Click("Palette/Tool8");
    Click("Turn1/Cell1/Up");
    Shoot("spawners");
    Click("Turn0/Remove");
    Click("SpawnersPanel/Close");

    PaintWith("Shrines", {{0, 4}});
    EditSelected("Shrines");
    Enter("ShrinesPanel/none", "many");
    Click("ShrinesPanel/Confirm");
    Enter("ShrinesPanel/none", "2.5");
    Shoot("shrines");
    Click("ShrinesPanel/Confirm");
    Click("List/Lumi");
    EditSelected("Lumi");
    Enter("Weight of 2", "7");
    Click("LumiPanel/Confirm");
    Click("Commands/Settings");
    Click("AddRule");
    Click("ListPanel/" + EnviroRuleId(0)->StringId);
    Shoot("settings");
    Click("SettingsPanel/Close");

    Click("Variants/Add");
    PaintWith("Spawners", {{6, 0}, {5, 0}});
    PaintWith("tusker", {{5, 2}});
    Click("Variants/1");
    Click("ToolBar/Tabs/Tab0");
    Click("List/Shrines");
    Shoot("board");

    const LevelStruct before = Editor().Level;
    Click("Commands/Test");
    WaitForScene(SceneName::RoguelikeBattle);
    EXPECT_NE(&PlayerProfile::Current(), &PlayerProfile::Real());
    BattleContext::Current()->FinishDefeat();
    WaitForScene(SceneName::LevelEditor);
    EXPECT_EQ(&PlayerProfile::Current(), &PlayerProfile::Real());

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
    auto& console = *Root().GetInChildren<DevConsole>();
    {
        const LogCapture progress; // The loader reports its progress as errors.
        console.OnCommandEntered("mods");
    }
    EXPECT_FALSE(std::filesystem::exists(ModLoader::ModsLogsFile()));
    console.OnCommandEntered("battle ed_ridge");
    WaitForScene(SceneName::RoguelikeBattle);
    EXPECT_EQ(BattleContext::Current()->BattleDescriptor.LevelData->StringId, "ed_ridge");
}

TEST_F(EditorScreen, APlacementsFigureMakesWayForTheHeroAndForErasing) {
    PaintWith("Board", {{2, 3}, {3, 3}, {4, 3}, {5, 3}});
    NewTool("Unit");
    Click("UnitPanel/wu_tusker");
    Click("UnitPanel/Confirm");
    PaintWith("tusker", {{4, 3}, {5, 3}});
    const int placed = Editor().Tools.CurrentTool()->Id;
    EXPECT_EQ(Scene().Board.Outlined(), BitBoard::Of({{4, 3}, {5, 3}}));
    Paint({{2, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), (HexCoords{4, 3}));
    Paint({{4, 3}, {2, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), (HexCoords{5, 3}));
    PaintWith("Hero", {{5, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), std::nullopt);
    Paint({{2, 3}});
    EXPECT_EQ(Scene().Board.ShownAt(placed), (HexCoords{5, 3}));

    Click("List/tusker");
    Click("List/tusker");
    Click("ToolMenu/Remove");
    Step();
    EXPECT_EQ(Scene().Board.ShownAt(placed), std::nullopt);
}

TEST_F(EditorScreen, LoadingAnUnknownLevelSaysSoAndKeepsThePanel) {
    const LogCapture log;
    Click("Commands/Load");
    Enter("LoadPanel/Level ID", "lv_none");
    Click("LoadPanel/Confirm");
    EXPECT_THAT(VisibleText(), HasSubstr("Level by id lv_none not found"));
    Enter("LoadPanel/Level ID", "lv_meadow");
    Click("LoadPanel/Confirm");
    EXPECT_EQ(Editor().Level.Name, "meadow");
    EXPECT_FALSE(FindActive("LoadPanel"));
}

} // namespace
} // namespace veyrun::LevelEditor
