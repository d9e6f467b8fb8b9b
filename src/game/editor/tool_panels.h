#pragma once

/// The panels that make and edit unit tools and special-hex tools. Each opens for a new tool; `Edit` follows to turn
/// that into an edit.

#include "game/editor/ui_panel.h"

namespace veyrun {
class TabPanel;
}

namespace veyrun::LevelEditor {

/// Tiles to choose from, under tabs and a search field.
class Catalogue final : public Widget {
public:
    struct Entry {
        std::string StringId, Picture;
        std::function<void()> Choose;
    };

    Catalogue();

    void AddTab(std::string_view caption, std::vector<Entry> entries);
    void OpenFirstTab();

private:
    void FillTiles();

    TabPanel& _tabs;
    InputField& _search;
    Widget& _tiles;
    std::vector<std::vector<Entry>> _lists;
};

class AddUnitUiPanel final : public DialogPanel {
public:
    AddUnitUiPanel(UiPanelGroup& group, LevelEditorManager& editor);

    void Edit(const UnitTool& tool);

private:
    void OnShow() override;
    void Choose(PawnCardId unit);
    int MaxLevel() const;
    void SwitchMastery();
    void SelectSlot(size_t slot);
    void ShowChoice();
    bool Confirm();

    Widget& _choice;
    Catalogue& _catalogue;
    UnitSlots _units;
    std::array<bool, 4> _opened{};
    size_t _selectedSlot = 0;
    bool _withMastery = false;
    PlayerId _owner = PlayerId::Two;
    std::optional<int> _editedTool;
};

class AddHexUiPanel final : public DialogPanel {
public:
    AddHexUiPanel(UiPanelGroup& group, LevelEditorManager& editor);

    void Edit(const SpecialHexTool& tool);

private:
    /// One weighted choice; without a hex it is the chance of none.
    struct ToolEntry {
        std::optional<SpecialHexId> Hex;
        std::string Weight = "100";
    };

    void OnShow() override;
    void ShowEntries();
    bool Confirm();

    Widget& _rows;
    Catalogue& _catalogue;
    std::vector<ToolEntry> _entries;
    size_t _selected = 0;
    std::optional<int> _editedTool;
};

} // namespace veyrun::LevelEditor
