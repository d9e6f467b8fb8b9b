/*
 * Works the level editor through simulated mouse and keyboard input, up to a whole sample level.
 * Small gestures, such as choosing a tool, painting a stroke or replacing a field's text, are
 * strung together by two longer passes. The first pass paints the ground and creates the unit and
 * hex tools; the second fills the level's panels. What is selected or open lives in the editor, so
 * each gesture relies on the state that the one before it left.
 */
#include "support/game/editor_driver.h"

namespace veyrun::LevelEditor {

EditorDriver::EditorDriver(const GameOptions& options) : GameDriver(options) {
    Game().ReturnToLevelEditor({});
    // Scene() dereferences what it finds in the tree, so nothing may call it before the editor's
    // scene is open.
    WaitForScene(SceneName::LevelEditor);
    Wait(2);
}

void EditorDriver::Paint(const std::vector<HexCoords>& hexes) {
    Step(2);
    // The press lands on the first hex, so the list must not be empty. The loop hovers that hex
    // once more before it moves on.
    MouseDown(Scene().Board.HexToCanvas(hexes.front()));
    for (const HexCoords hex : hexes) {
        Hover(Scene().Board.HexToCanvas(hex));
        Step();
    }
    MouseUp();
    Step(2);
}

void EditorDriver::PaintWith(const std::string& tool, const std::vector<HexCoords>& hexes) {
    Click("ToolBar/Tabs/Tab0");
    Click("List/" + tool);
    Paint(hexes);
}

void EditorDriver::Enter(const std::string& field, const std::string& text) {
    Click(field);
    // Erases at most twelve characters, so the start of a longer text would survive in front of
    // the new one. An empty new text just clears the field.
    for (int i = 0; i < 12; ++i)
        Press(Key::Backspace);
    Type(text);
}

void EditorDriver::NewTool(const std::string& kind) {
    Click("ToolBar/Tabs/Tab0");
    Click("AddTool");
    Click("AddToolMenu/" + kind);
}

void EditorDriver::EditSelected(const std::string& tool) {
    Click("List/" + tool);
    Click("ToolMenu/Edit");
}

void EditorDriver::PlaceUnitsAndHexes(const OnView& onView) {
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
    // The search for TUSK would keep wu_burr out of the list, so it is cleared before that unit is
    // clicked.
    Enter("UnitPanel/Search", "");
    Click("UnitPanel/wu_burr");
    onView("unit");
    Click("UnitPanel/Confirm");
    PaintWith("tusker", {{3, 1}, {4, 1}});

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
    // The weight "x" has to be refused here: the next line types 50 into the same panel, which
    // must still be open.
    Click("HexPanel/Confirm");
    Enter("Entry1/Weight", "50");
    onView("hex");
    Click("HexPanel/Confirm");
    PaintWith("mire", {{3, 3}});
}

void EditorDriver::FillLevelPanels(const OnView& onView) {
    PaintWith("Spawners", {{6, 0}, {5, 0}});
    EditSelected("Spawners");
    Click("Add turn");
    Click("Add turn");
    Click("Turn1/Cell1");
    Click("Palette/Tool8");
    Click("Turn1/Cell1/Up");
    onView("spawners");
    Click("Turn0/Remove");
    Click("SpawnersPanel/Close");

    PaintWith("Shrines", {{0, 4}});
    EditSelected("Shrines");
    Enter("ShrinesPanel/none", "many");
    Click("ShrinesPanel/Confirm");
    Enter("ShrinesPanel/none", "2.5");
    onView("shrines");
    Click("ShrinesPanel/Confirm");
    Click("List/Lumi");
    EditSelected("Lumi");
    Enter("Weight of 2", "1.5");
    // A weight of 1.5 is refused, and 7 then goes into the same open panel. The Shrines panel
    // differs: it refuses "many" but takes 2.5.
    Click("LumiPanel/Confirm");
    Enter("Weight of 2", "7");
    onView("lumi");
    Click("LumiPanel/Confirm");
    Click("Commands/Settings");
    Click("AddRule");
    onView("rules");
    // Takes the first rule by its index, so that no rule's name is fixed here.
    Click("ListPanel/" + EnviroRuleId(0)->StringId);
    Enter("SettingsPanel/Name", "Tinker's Ford");
    Enter("SettingsPanel/Description", "Hold the crossing");
    onView("settings");
    Click("SettingsPanel/Close");
}

void EditorDriver::BuildSampleLevel(const OnView& onView) {
    onView("empty");
    PlaceUnitsAndHexes(onView);
    FillLevelPanels(onView);
    Click("Variants/Add");
    PaintWith("Spawners", {{6, 0}, {5, 0}});
    PaintWith("tusker", {{5, 2}});
    Click("Variants/1");
    Click("ToolBar/Tabs/Tab0");
    Click("List/Shrines");
    // The pointer rests on the hex without a press, so the callback sees the chosen tool over the
    // board and nothing is painted.
    Hover(Scene().Board.HexToCanvas({4, 1}));
    onView("board");
    Click("Commands/Leave");
    onView("leave");
    Press(Key::Escape);
}

} // namespace veyrun::LevelEditor
