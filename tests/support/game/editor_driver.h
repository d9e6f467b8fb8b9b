#pragma once

#include "game/editor/level_editor_scene.h"
#include "support/game/game_driver.h"

namespace veyrun::LevelEditor {

/// The game in its level editor, with a new level, worked with the mouse.
class EditorDriver : public GameDriver {
public:
    using OnView = std::function<void(std::string_view name)>;

    explicit EditorDriver(const GameOptions& options = {});

    LevelEditorUIManager& Scene() { return *Root().GetInChildren<LevelEditorUIManager>(); }
    LevelEditorManager& Editor() { return Scene().Editor; }

    /// One stroke of the selected tool.
    void Paint(const std::vector<HexCoords>& hexes);
    void PaintWith(const std::string& tool, const std::vector<HexCoords>& hexes);
    /// Replaces a field's text.
    void Enter(const std::string& field, const std::string& text);
    void NewTool(const std::string& kind);
    void EditSelected(const std::string& tool);

    /// Builds a level of two variants with every tool and panel, and calls back whenever one is worth a look. Most
    /// panels are first given something that they must refuse; one that closed on it would fail the next click.
    void BuildSampleLevel(const OnView& onView);

private:
    void PlaceUnitsAndHexes(const OnView& onView);
    void FillLevelPanels(const OnView& onView);
};

} // namespace veyrun::LevelEditor
