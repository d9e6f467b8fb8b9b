#pragma once

#include "core/editor/tools.h"

#include <memory>

namespace veyrun::LevelEditor {

/// Numbers and keeps the tools, knows which is selected, and passes the strokes to it. An id is never used twice.
class ToolsManager {
public:
    explicit ToolsManager(LevelEditorManager& editor);

    /// In the order of their making.
    std::vector<Tool*> All() const;
    /// The k-th is unit slot k of the saved level.
    std::vector<UnitTool*> UnitTools() const;
    Tool& GetTool(int toolId) const { return *_tools.at(toolId); }
    /// The unit tool with this id, or that made the placed tool with it; likewise for special hexes.
    UnitTool& UnitOf(int toolId) const { return dynamic_cast<UnitTool&>(*GetTool(toolId).Parent); }
    SpecialHexTool& SpecialHexOf(int toolId) const { return dynamic_cast<SpecialHexTool&>(*GetTool(toolId).Parent); }

    HeroTool& Hero() const;
    Tool* CurrentTool() const { return _current; }
    ToolKind CurrentToolKind() const { return _current ? _current->Kind : ToolKind::None; }
    /// Null selects nothing.
    void SelectTool(Tool* tool);
    /// The first of that kind, if there is one.
    void SelectTool(ToolKind kind);

    /// Whether a stroke began.
    bool StartUsing(HexCoords coords);
    void Use(HexCoords coords);
    void StopUsing();

    UnitTool& AddUnitTool(const UnitSlots& slots, PlayerId owner);
    SpecialHexTool& AddSpecialHexTool(SpecialHexChances chances);
    PlacedTool& AddPlacedTool(RootTool& parent);
    /// Its placements change sides with it, in every variant.
    void ApplyEditedUnitTool(int toolId, const UnitSlots& slots, PlayerId owner);

    /// Copies a placed tool with its placement, and selects the copy.
    void DuplicateCurrent();
    /// A root goes with its placements and spawner cells in every variant. A placed tool leaves the current variant,
    /// and goes once no other has it.
    void RemoveCurrent();

    /// Replaces the tools that can be removed by those of the level, and enters its placements and spawner plans in
    /// the edited level, which must have been extracted from it.
    void LoadLevel(const LevelData& level);

private:
    template <class T>
    T& Register(std::unique_ptr<T> tool);
    void RemoveRoot(int toolId);

    LevelEditorManager& _editor;
    std::map<int, std::unique_ptr<Tool>> _tools;
    Tool* _current = nullptr;
    int _nextId = 0;
};

} // namespace veyrun::LevelEditor
