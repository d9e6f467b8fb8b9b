#pragma once

/// The editor's tools: each turns strokes over the board into edits of the level.

#include "core/editor/editor_level.h"

namespace veyrun::LevelEditor {

class LevelEditorManager;

// clang-format off
enum class ToolKind {
    None, Hex, PlayerShaped, EnemyShaped, Shrines, Lumi, Camera, SpecialHex, Unit, PlacedSpecialHex, PlacedUnit, Hero, Spawner
};
// clang-format on

enum class ToolStatus { SetAside, Selected, InUse };

/// A unit at the basic, hollow, hollow+ and elite tier.
using UnitSlots = std::array<LevelData::CardSlot, 4>;

class Tool {
public:
    Tool(LevelEditorManager& editor, ToolKind kind) : Kind(kind), _editor(editor) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    const ToolKind Kind;
    int Id = NoTool;
    /// The tool whose stroke made this one; a root is its own parent.
    Tool* Parent = this;
    ToolStatus Status = ToolStatus::SetAside;

    bool SelfParent() const { return Parent == this; }
    /// It outlives level loads and cannot be removed. The camera tool is one of these too: a tool bar that lost it at
    /// every load would leave no way to move the board.
    bool Indestructible() const;
    virtual bool Editable() const { return true; }
    /// The hexes that it outlines while selected, in place of the one under the pointer.
    virtual std::optional<BitBoard> Range() const { return std::nullopt; }

    virtual void OnStartUsing(HexCoords /*coords*/) {}
    /// Called every frame of a stroke, so often with the same hex.
    virtual void OnUse(HexCoords /*coords*/) {}
    virtual void OnStopUsing() {}

protected:
    LevelEditorManager& _editor;
};

/// Edits one set of hexes. The first hex decides: a stroke that starts inside the set removes, any other adds.
class PaintingTool : public Tool {
public:
    using Tool::Tool;

    void OnStartUsing(HexCoords coords) override { _removes = Hexes()[coords]; }
    void OnUse(HexCoords coords) final { _removes ? Remove(coords) : Add(coords); }

protected:
    virtual BitBoard Hexes() const = 0;
    virtual void Add(HexCoords coords) = 0;
    virtual void Remove(HexCoords coords) = 0;

private:
    bool _removes = false;
};

/// The hex, shaping, shrine, lumi, hero, spawner and camera tools, in the order of the tool bar.
std::vector<std::unique_ptr<Tool>> MakeFixedTools(LevelEditorManager& editor);

/// A press places the player's hero; dragging does not move it further.
class HeroTool final : public Tool {
public:
    explicit HeroTool(LevelEditorManager& editor) : Tool(editor, ToolKind::Hero) {}

    /// The unit card of the hero that it places.
    CardId HeroId;

    bool Editable() const override { return false; }
    void OnStartUsing(HexCoords coords) override;
};

/// Moves the board's centre by dragging.
class CameraTool final : public Tool {
public:
    explicit CameraTool(LevelEditorManager& editor) : Tool(editor, ToolKind::Camera) {}

    void StartDrag();
    /// `offset` is the whole drag so far.
    void Drag(Vector2 offset);

private:
    Vector2 _start;
};

/// Each stroke makes a new placement, and leaves its placed tool selected for further strokes.
class RootTool : public Tool {
public:
    using Tool::Tool;

    std::optional<BitBoard> Range() const final;
    void OnStartUsing(HexCoords coords) final;
    void OnUse(HexCoords coords) final { _placed->OnUse(coords); }
    void OnStopUsing() final;

private:
    Tool* _placed = nullptr;
};

class UnitTool final : public RootTool {
public:
    UnitTool(LevelEditorManager& editor, const UnitSlots& slots, PlayerId owner)
        : RootTool(editor, ToolKind::Unit), Slots(slots), Owner(owner) {}

    UnitSlots Slots;
    PlayerId Owner;

    CardId Card() const { return Slots[0].Card.Card; }
};

class SpecialHexTool final : public RootTool {
public:
    SpecialHexTool(LevelEditorManager& editor, SpecialHexChances chances)
        : RootTool(editor, ToolKind::SpecialHex), Chances(std::move(chances)) {}

    SpecialHexChances Chances;

    /// The first real choice, which stands for the tool on the board.
    std::optional<SpecialHexId> ShownHex() const;
};

/// Owns one placement of its parent's unit or special hex, in each variant that has one.
class PlacedTool final : public PaintingTool {
public:
    PlacedTool(LevelEditorManager& editor, RootTool& parent);

    std::optional<BitBoard> Range() const override;

private:
    BitBoard Hexes() const override;
    void Add(HexCoords coords) override;
    void Remove(HexCoords coords) override;
};

} // namespace veyrun::LevelEditor
