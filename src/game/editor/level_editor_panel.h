#pragma once

#include "game/editor/ui_panel.h"

namespace veyrun {
class TabPanel;
}

namespace veyrun::LevelEditor {

class AddHexUiPanel;
class AddUnitUiPanel;

/// The bottom of the stack: the commands, the variants and the tool bar. It builds the other panels and opens them.
class LevelEditorPanel final : public UiPanel {
public:
    LevelEditorPanel(UiPanelGroup& group, LevelEditorManager& editor, std::function<void()> onLoaded);

    /// Saves under the level's name, or asks for one when it has none yet.
    void Save();
    /// Goes to the main menu, after a question when the level has unsaved changes.
    void Leave();
    /// Closes what is open over the board, else puts the tool down, else leaves.
    void OnEscape();

private:
    void Update() override;
    void OnCover() override { _editor.Tools.SelectTool(nullptr); }

    template <class Panel, class... Args>
    Panel& AddDialog(std::string name, Args&&... args);
    void AddCommands(std::function<void()> onLoaded);
    void AddToolBar();
    void Test();
    void EditTool(const Tool& tool);
    void OnToolClicked(Tool& tool, const Widget& button);
    /// All that the variant buttons and the tool bar show, to tell when they must be built anew.
    std::string Signature() const;
    std::vector<Tool*> ListedTools() const;
    void ShowVariants();
    void ShowTools();

    ConfirmPanel& _confirm;
    UiPanel* _savePanel = nullptr;
    AddUnitUiPanel& _addUnitPanel;
    AddHexUiPanel& _addHexPanel;
    std::map<ToolKind, UiPanel*> _toolPanels;
    Widget& _variants;
    TabPanel* _tabs = nullptr;
    Label* _hint = nullptr;
    Widget* _tools = nullptr;
    PopAndHide& _addTool;
    PopAndHide& _toolMenu;
    std::string _shown;
};

} // namespace veyrun::LevelEditor
