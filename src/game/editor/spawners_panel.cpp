/*
 * Shows the current variant's spawner plan as a grid of cells and changes it directly, with no
 * confirm step. ShowGrid builds the whole grid from the variant, and the handlers that change the
 * plan or the selection are wrapped by Edit, which shows the grid again afterwards. A click
 * selects a cell and a click in the palette then fills it. The palette is read from the editor's
 * tools when the panel is shown.
 */
#include "game/editor/spawners_panel.h"

#include "core/data/card_data.h"
#include "engine/canvas/scroll_view.h"
#include "game/ui/controls/mirel_toggle.h"

namespace veyrun::LevelEditor {
namespace {

constexpr glm::vec2 CellSize{176, 64};
constexpr float TurnWidth = 160;

} // namespace

SpawnersPanel::SpawnersPanel(UiPanelGroup& group, LevelEditorManager& editor)
    : DialogPanel(group, editor, "Spawners", 1360),
      _grid(_body.Add<ScrollView>("Grid", Height(480), Column(6)).Content),
      _palette(_body.Add<ScrollView>("Palette", Height(TileSize.y + 14), Row(10)).Content),
      _unitsCount(_body.Add<Label>("UnitsCount", theme::Text)),
      _silentFog(AddToggle(_body, "Silent fog after the last turn")) {
    _silentFog.Init(false, [this](bool on) { _editor.SilentFog = on; });
}

std::function<void()> SpawnersPanel::Edit(std::function<void()> change) {
    // The handlers hold cell references and turn numbers that adding or removing a turn can make
    // stale, so the rebuild has to follow the change: it replaces the buttons together with their
    // handlers.
    return [this, change = std::move(change)] {
        change();
        ShowGrid();
    };
}

void SpawnersPanel::OnShow() {
    _selectedCell.reset();
    _palette.DestroyChildren();
    for (const UnitTool* tool : _editor.Tools.UnitTools()) {
        AddTile(_palette, fmt::format("Tool{}", tool->Id), PictureOf(tool->Card()), LabelOf(tool->Card()->StringId),
                Edit([this, id = tool->Id] {
                    // Without a selected cell the click changes nothing. With one, the new unit
                    // starts at a count of 1, whatever the cell held.
                    if (_selectedCell) CellAt(*_selectedCell) = {id, 1};
                }));
    }
    ShowGrid();
}

void SpawnersPanel::ShowGrid() {
    const LevelStruct::Variant& variant = _editor.CurrentVariant();
    _grid.DestroyChildren();
    Widget& headers = _grid.Add("Headers", Row(6));
    headers.Add("Corner", Width(TurnWidth));
    for (const HexCoords spawner : variant.Spawners)
        headers.Add<Label>("Spawner", Width(CellSize.x), fmt::format("{}, {}", spawner.x, spawner.y),
                           theme::Quiet.Centered());

    int units = 0;
    for (int turn = 0; turn < variant.Turns; ++turn) {
        Widget& row = _grid.Add(fmt::format("Turn{}", turn), Row(6));
        AddCrossButton(row, "Remove", Edit([this, turn] {
                           _editor.RemoveTurn(turn);
                           // The later turns move up by one, so the selection is dropped. With
                           // three turns and the last one selected, index 2 would lie past the end
                           // after a removal.
                           _selectedCell.reset();
                       }),
                       40);
        // Button, gap and caption take 40 + 6 + 114 = 160, the width of the header's corner, so
        // the cells line up with their spawners.
        row.Add<Label>("Caption", Width(TurnWidth - 46), fmt::format("Turn: {}", turn + 1), theme::Text);
        for (size_t spawner = 0; spawner < variant.Spawners.size(); ++spawner) {
            AddCell(row, {spawner, size_t(turn)});
            units += CellAt({spawner, size_t(turn)}).Count;
        }
    }
    if (variant.Turns < TurnsLimit)
        AddButton(_grid, "Add turn", Edit([this] { _editor.AddTurn(); })).Place.Alignment = Align::Start;
    _unitsCount.SetText(fmt::format("Units: {}", units));
}

void SpawnersPanel::AddCell(Widget& row, CellIndex index) {
    SpawnerCell& cell = CellAt(index);
    auto& button = row.Add<MirelButton>(fmt::format("Cell{}", index.Spawner), Sized(CellSize.x, CellSize.y),
                                        _selectedCell == index ? theme::ChosenButton : theme::CardButton);
    button.Flow = Row(4).Centered();
    button.Init(Edit([this, index] { _selectedCell = index; }));
    if (cell.ToolId == NoTool) return;

    auto& unit = button.Add<MirelButton>("Unit", Sized(58)).Init(Edit([&cell] { cell = {}; }));
    unit.Add<Image>("Picture", Fill(), PictureOf(_editor.Tools.UnitOf(cell.ToolId).Card()));
    const auto addStep = [&](std::string name, int step) {
        MirelButton& arrow =
            AddIconButton(button, std::move(name), "icon:plain-arrow", Edit([&cell, step] { cell.Count += step; }), 34);
        arrow.Glyph().Angle = step > 0 ? 180 : 0;
        // The arrows stop at 0 and at MaxUnitsPerCell. At 0 the cell keeps its tool, so the count
        // can rise again; a click on the picture is what empties the cell.
        arrow.SetInteractable(step > 0 ? cell.Count < MaxUnitsPerCell : cell.Count > 0);
    };
    addStep("Down", -1);
    button.Add<Label>("Counter", Width(24), std::to_string(cell.Count),
                      theme::Number.Colored(cell.Count > 0 ? Color() : theme::Bad));
    addStep("Up", 1);
}

} // namespace veyrun::LevelEditor
