/*
 * Builds the level editor's main panel and keeps it in step with the level. The constructor
 * creates the dialogs in the shared group and then fills the command bar, the tool bar and the two
 * pop-up menus. Clicks change the editor or its selected tool, not the widgets. Update notices the
 * change by comparing Signature with the text of the last build, and only then makes the variant
 * buttons and tool tiles anew. LookOf supplies the captions for both the tiles and that signature.
 */
#include "game/editor/level_editor_panel.h"

#include "base/strings.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/static_data.h"
#include "engine/canvas/scroll_view.h"
#include "game/app/game.h"
#include "game/editor/level_panels.h"
#include "game/editor/spawners_panel.h"
#include "game/editor/tool_panels.h"
#include "game/ui/controls/tab_panel.h"

namespace veyrun::LevelEditor {
namespace {

// The values are tab indices, so they must keep the order in which AddToolBar adds the tabs.
enum Tab { ToolsTab, PlacedTab };

struct ToolLook {
    std::string Picture, Caption;
    std::string_view Hint;
};

ToolLook LookOf(const Tool& tool, const LevelEditorManager& editor) {
    // A tool that is its own parent places new things; any other stands for something already
    // placed, whose hexes are being edited.
    const std::string_view placing = tool.SelfParent()
                                         ? "Drag over the hexes on which it may start; the battle picks one."
                                         : "Add or erase hexes. Click the tool again for its menu.";
    switch (tool.Kind) {
    case ToolKind::Hex: return {"icon:honeycomb", "Board", "Drag to add hexes, or start on one to erase."};
    case ToolKind::PlayerShaped:
        return {"icon:oak-leaf", "Player ground", "Paint the hexes that start shaped for the player."};
    case ToolKind::EnemyShaped:
        return {"icon:claw-slashes", "Enemy ground", "Paint the hexes that start shaped for the enemy."};
    case ToolKind::Shrines:
        return {"icon:obelisk", "Shrines", "Paint where a shrine may stand. Click the tool again for the chances."};
    case ToolKind::Lumi:
        return {"icon:crystal-cluster", "Lumi", "Paint where lumi may lie. Click the tool again for how much."};
    case ToolKind::Hero: return {PictureOf(editor.Level.HeroId), "Hero", "Click where the hero starts."};
    case ToolKind::Spawner:
        return {"icon:magic-portal", "Spawners", "Place up to six. Click the tool again to plan their turns."};
    case ToolKind::Unit:
    case ToolKind::PlacedUnit: {
        const UnitTool& unit = editor.Tools.UnitOf(tool.Id);
        const char* side = unit.Owner == PlayerId::One ? " (ally)" : unit.Owner == PlayerId::Two ? "" : " (neutral)";
        return {PictureOf(unit.Card()), LabelOf(unit.Card()->StringId) + side, placing};
    }
    case ToolKind::SpecialHex:
    case ToolKind::PlacedSpecialHex: {
        const auto hex = editor.Tools.SpecialHexOf(tool.Id).ShownHex();
        return {hex ? PictureOf(*hex) : "icon:cancel", hex ? LabelOf(hex->Get().StringId) : "none", placing};
    }
    default: return {"icon:move", "Camera", "Drag to move the board's centre."};
    }
}

} // namespace

// Dialogs are added to the group, beside this panel and not inside it. Each gets the group and the
// editor first, then its own arguments.
template <class Panel, class... Args>
Panel& LevelEditorPanel::AddDialog(std::string name, Args&&... args) {
    return _group.Add<Panel>(std::move(name), _group, _editor, std::forward<Args>(args)...);
}

LevelEditorPanel::LevelEditorPanel(UiPanelGroup& group, LevelEditorManager& editor, std::function<void()> onLoaded)
    : UiPanel(group, editor), _confirm(AddDialog<ConfirmPanel>("ConfirmPanel")),
      _addUnitPanel(AddDialog<AddUnitUiPanel>("UnitPanel")), _addHexPanel(AddDialog<AddHexUiPanel>("HexPanel")),
      _toolPanels{{ToolKind::Shrines, &AddDialog<ShrinesPanel>("ShrinesPanel")},
                  {ToolKind::Lumi, &AddDialog<LumiPanel>("LumiPanel")},
                  {ToolKind::Spawner, &AddDialog<SpawnersPanel>("SpawnersPanel")}},
      _variants(AddPanel(*this, "Variants", At(Anchor::TopRight, {-24, 24}), Row(10).Padded(12))),
      _addTool(Add<PopAndHide>("AddToolMenu")), _toolMenu(Add<PopAndHide>("ToolMenu")) {
    // This has to wait for the constructor's body: the load and save dialogs made in it take
    // _confirm, which must exist by then.
    AddCommands(std::move(onLoaded));
    AddToolBar();
    AddButton(_addTool, "Unit", [this] { Open(_addUnitPanel); });
    AddButton(_addTool, "Special hex", [this] { Open(_addHexPanel); });
    AddButton(_toolMenu, "Edit", [this] {
        // EditTool has no branch for placed kinds such as PlacedUnit, so a placed tool is edited
        // through its parent.
        if (const Tool* tool = _editor.Tools.CurrentTool()) EditTool(*tool->Parent);
    });
    AddButton(_toolMenu, "Duplicate", [this] { _editor.Tools.DuplicateCurrent(); });
    AddButton(
        _toolMenu, "Remove", [this] { _editor.Tools.RemoveCurrent(); }, theme::DangerButton);
}

void LevelEditorPanel::AddCommands(std::function<void()> onLoaded) {
    Box& bar = AddPanel(*this, "Commands", At(Anchor::TopLeft, {24, 24}), Row(10).Padded(12));
    const auto opens = [&](std::string_view caption, UiPanel& panel) {
        AddButton(bar, caption, [this, &panel] { Open(panel); });
    };
    AddIconButton(bar, "Leave", "icon:exit-door", [this] { Leave(); });
    opens("Load", AddDialog<LoadPanel>("LoadPanel", _confirm, std::move(onLoaded)));
    _savePanel = &AddDialog<SavePanel>("SavePanel", _confirm);
    AddButton(bar, "Save", [this] { Save(); });
    opens("Save as", *_savePanel);
    // The list panel is made first, as an argument, because the settings panel is handed a
    // reference to it.
    opens("Settings", AddDialog<SettingsPanel>("SettingsPanel", AddDialog<ObjectivesAndEnviroListPanel>("ListPanel")));
    AddButton(
        bar, "Test", [this] { Test(); }, theme::PrimaryButton);
}

void LevelEditorPanel::AddToolBar() {
    Box& bar =
        AddPanel(*this, "ToolBar", Between(Anchor::BottomLeft, Anchor::BottomRight).Margins(16), Column(4).Padded(12));
    Widget& header = bar.Add("Header", Row(24));
    _tabs = &header.Add<TabPanel>("Tabs");
    _tabs->AddTab({}).Caption().SetPlainText("Tools");
    _tabs->AddTab({}).Caption().SetPlainText("Placed");
    _tabs->Init([this](int tab, bool) {
        const Tool* tool = _editor.Tools.CurrentTool();
        // Puts down a tool that doesn't belong on the newly chosen tab. Without this, a placed
        // tool would stay current when the user turns to the Tools tab, and Update would switch
        // straight back to Placed. When Update itself switches to Placed for a placed tool, both
        // sides are false and the tool stays selected.
        if (tool && tool->SelfParent() != (tab == ToolsTab)) _editor.Tools.SelectTool(nullptr);
    });
    _hint = &header.Add<Label>("Hint", Grow(), theme::Quiet);
    _tools = &bar.Add<ScrollView>("List", Height(TileSize.y + 10), Row(8)).Content;
}

// Where the level has a name, the button saves under it; asking for the name every time would invite a typing error
// that saves the work somewhere else.
void LevelEditorPanel::Save() {
    const std::string& name = _editor.Level.Name;
    if (IsBlank(name)) {
        Open(*_savePanel);
    } else if (LevelEditorManager::IsSaved(name) && LevelEditorManager::IdFor(name) != _editor.SavedId()) {
        _confirm.Ask(*this, fmt::format("The mod {} is already there. Overwrite it?", LevelEditorManager::IdFor(name)),
                     "Overwrite", [this, name] { _editor.SaveLevelByName(name); });
    } else if (IsOnTop()) {
        _editor.SaveLevelByName(name);
    }
}

void LevelEditorPanel::Leave() {
    const auto leave = [] { Game::Instance().ReturnToMainMenu(); };
    if (!_editor.HasUnsavedWork()) {
        // With nothing to lose there is no question, but the panel leaves only while no other
        // panel covers it.
        if (IsOnTop()) leave();
        return;
    }
    _confirm.Ask(*this,
                 "The level has changes that are not saved. It waits in the editor, which the main menu opens again, "
                 "until the game is closed.",
                 "Leave", leave);
}

// One press undoes one layer: a menu first, then the selected tool, and with neither of them the
// editor itself.
void LevelEditorPanel::OnEscape() {
    if (_addTool.IsActive() || _toolMenu.IsActive()) {
        _addTool.SetActive(false);
        _toolMenu.SetActive(false);
    } else if (_editor.Tools.CurrentTool()) {
        _editor.Tools.SelectTool(nullptr);
    } else {
        Leave();
    }
}

void LevelEditorPanel::Test() {
    // Preparation may yield no battle; the editor then stays open.
    if (const auto context = _editor.PrepareTestBattle()) Game::Instance().BeginBattle(*context);
}

// Shrines, Lumi and Spawner have fixed dialogs in _toolPanels that just open. The unit and hex
// dialogs also serve to add new tools, so they must be told which tool to edit, and that happens
// only if they did open.
void LevelEditorPanel::EditTool(const Tool& tool) {
    if (const auto panel = _toolPanels.find(tool.Kind); panel != _toolPanels.end()) Open(*panel->second);
    if (tool.Kind == ToolKind::Unit && Open(_addUnitPanel)) _addUnitPanel.Edit(_editor.Tools.UnitOf(tool.Id));
    if (tool.Kind == ToolKind::SpecialHex && Open(_addHexPanel)) _addHexPanel.Edit(_editor.Tools.SpecialHexOf(tool.Id));
}

// The first click on a tile selects its tool; a click on the selected one opens the menu above it,
// provided the tool can be edited.
void LevelEditorPanel::OnToolClicked(Tool& tool, const Widget& button) {
    if (&tool != _editor.Tools.CurrentTool()) return _editor.Tools.SelectTool(&tool);
    if (!tool.Editable()) return;
    for (const char* entry : {"Duplicate", "Remove"})
        _toolMenu.Find(entry)->SetActive(!tool.Indestructible());
    _toolMenu.OpenAbove(button);
}

void LevelEditorPanel::Update() {
    const Tool* current = _editor.Tools.CurrentTool();
    // The tab follows the selection, so that a placed tool selected from elsewhere has its tile in
    // view.
    if (current && !current->SelfParent() && _tabs->CurrentTab() != PlacedTab) _tabs->SwitchTab(PlacedTab);
    // Building anew every frame would destroy buttons in the middle of a click and is needed just
    // when the text differs.
    if (std::string signature = Signature(); signature != _shown) {
        _shown = std::move(signature);
        ShowVariants();
        ShowTools();
    }
}

// The Tools tab lists the tools that are their own parent, the Placed tab those with a placement
// in the current variant. Changing the variant can therefore change the second list.
std::vector<Tool*> LevelEditorPanel::ListedTools() const {
    std::vector<Tool*> tools = _editor.Tools.All();
    std::erase_if(tools, [this](const Tool* tool) {
        return _tabs->CurrentTab() == ToolsTab ? !tool->SelfParent()
                                               : !_editor.CurrentVariant().FindPlacement(tool->Id);
    });
    return tools;
}

// With the first of two variants, the Tools tab and a selected board tool with id 3, the text
// begins "0 2 0" and has ";3 true Board" for that tool. Selecting another tool changes the flags,
// and a new card changes the caption; both lead to a rebuild. Anything new that the tiles show
// should be added here, or it will go stale.
std::string LevelEditorPanel::Signature() const {
    std::string signature =
        fmt::format("{} {} {}", _editor.CurrentVariantIndex(), _editor.Level.Variants.size(), _tabs->CurrentTab());
    for (const Tool* tool : ListedTools())
        signature +=
            fmt::format(";{} {} {}", tool->Id, tool == _editor.Tools.CurrentTool(), LookOf(*tool, _editor).Caption);
    return signature;
}

void LevelEditorPanel::ShowVariants() {
    _variants.DestroyChildren();
    _variants.Add<Label>("Caption", Margins(8), "Variants", theme::Quiet);
    const int count = Count(_editor.Level.Variants);
    for (int v = 0; v < count; ++v) {
        // Variants are counted from 0 but labelled from 1, so index 2 has the button "3".
        const bool isCurrent = v == _editor.CurrentVariantIndex();
        AddButton(
            _variants, std::to_string(v + 1), [this, v] { _editor.SetVariant(v); },
            isCurrent ? theme::PrimaryButton : theme::Button);
        const auto remove = [this, v] {
            _confirm.Ask(*this, fmt::format("Remove variant {} and all that is placed in it?", v + 1), "Remove",
                         [this, v] { _editor.RemoveVariant(v); });
        };
        // The last variant gets no cross, so a level can't be left without one from here.
        if (count > 1) AddCrossButton(_variants, fmt::format("Remove{}", v + 1), remove, 36);
    }
    if (count < MaxVariants) AddIconButton(_variants, "Add", "icon:health-normal", [this] { _editor.AddVariant(); });
}

void LevelEditorPanel::ShowTools() {
    const Tool* current = _editor.Tools.CurrentTool();
    _hint->SetText(current                         ? LookOf(*current, _editor).Hint
                   : _editor.Level.Board.IsEmpty() ? "Begin with the board."
                                                   : "Choose a tool.");
    _tools->DestroyChildren();
    for (Tool* tool : ListedTools()) {
        const ToolLook look = LookOf(*tool, _editor);
        MirelButton& button = AddTile(*_tools, look.Caption, look.Picture, look.Caption, {}, tool == current);
        // The tile keeps a plain pointer to its tool. A tool that leaves the list changes the
        // signature, and Update then replaces the tiles.
        button.Init([this, tool, &button] { OnToolClicked(*tool, button); });
    }
    // New tools are made on the Tools tab alone, where this tile stands last.
    if (_tabs->CurrentTab() != ToolsTab) return;
    MirelButton& add = AddTile(*_tools, "AddTool", "icon:health-normal", "New tool", {});
    add.Init([this, &add] {
        _editor.Tools.SelectTool(nullptr);
        _addTool.OpenAbove(add);
    });
}

} // namespace veyrun::LevelEditor
