#pragma once

#include "game/editor/ui_panel.h"

namespace veyrun::LevelEditor {

/// The current variant's spawner plan: a column for each spawner and a row for each turn. A click on a unit of the
/// palette puts it in the selected cell, and every change goes straight into the level.
class SpawnersPanel final : public DialogPanel {
public:
    SpawnersPanel(UiPanelGroup& group, LevelEditorManager& editor);

private:
    struct CellIndex {
        size_t Spawner = 0, Turn = 0;

        bool operator==(const CellIndex&) const = default;
    };

    void OnShow() override;
    void ShowGrid();
    void AddCell(Widget& row, CellIndex index);
    SpawnerCell& CellAt(CellIndex index) { return _editor.CurrentVariant().SpawnerSequence[index.Spawner][index.Turn]; }
    /// A click handler that makes the change and shows the grid anew.
    std::function<void()> Edit(std::function<void()> change);

    Widget& _grid;
    Widget& _palette;
    Label& _unitsCount;
    MirelToggle& _silentFog;
    std::optional<CellIndex> _selectedCell;
};

} // namespace veyrun::LevelEditor
