/*
 * Implements what each tool does with a stroke, which runs through `OnStartUsing`, `OnUse` and
 * `OnStopUsing`. Painting tools supply only their set of hexes and how to add or remove one; the
 * base class picks between the two at the first hex. Root tools paint nothing themselves: they
 * create a placed tool at the start of a stroke, pass the stroke on to it and leave it selected.
 * The tools keep no copy of the hexes they paint, but read and change the editor's level directly.
 */
#include "core/editor/tools.h"

#include "core/editor/level_editor_manager.h"

namespace veyrun::LevelEditor {
namespace {

// No range means that the hex under the pointer is outlined; an empty range would outline nothing
// at all.
std::optional<BitBoard> UnlessEmpty(BitBoard hexes) {
    return hexes.IsEmpty() ? std::nullopt : std::optional(hexes);
}

// Both edits go through the editor, since the lumi area and the shaped hexes have to follow the
// board.
class HexTool final : public PaintingTool {
public:
    explicit HexTool(LevelEditorManager& editor) : PaintingTool(editor, ToolKind::Hex) {}

    bool Editable() const override { return false; }

private:
    BitBoard Hexes() const override { return _editor.Level.Board; }
    void Add(HexCoords coords) override { _editor.AddHex(coords); }
    void Remove(HexCoords coords) override { _editor.RemoveHex(coords); }
};

class ShapedHexTool final : public PaintingTool {
public:
    ShapedHexTool(LevelEditorManager& editor, PlayerId side)
        : PaintingTool(editor, side == PlayerId::One ? ToolKind::PlayerShaped : ToolKind::EnemyShaped), _side(side) {}

    bool Editable() const override { return false; }

private:
    BitBoard Hexes() const override { return _editor.CurrentVariant().ShapedFor(_side); }
    // Adding goes through the editor because the hex must also leave the other side's set;
    // removing concerns this side alone.
    void Add(HexCoords coords) override { _editor.AddShape(coords, _side); }
    void Remove(HexCoords coords) override { _editor.CurrentVariant().ShapedFor(_side).Clear(coords); }

    PlayerId _side;
};

/// The shrines tool and the lumi tool: an area of the board, which stops following it once it is painted by hand.
class AreaTool final : public PaintingTool {
public:
    using PaintingTool::PaintingTool;

    std::optional<BitBoard> Range() const override { return Area(); }
    // Ends the automatic mode for either kind of stroke, adding or removing, before the first hex
    // is painted.
    void OnStartUsing(HexCoords coords) override {
        (Kind == ToolKind::Lumi ? _editor.Level.IsLumiAuto : _editor.Level.IsShrinesAuto) = false;
        PaintingTool::OnStartUsing(coords);
    }

private:
    // The lumi area belongs to the whole level, the shrine positions to the variant shown.
    BitBoard& Area() const {
        return Kind == ToolKind::Lumi ? _editor.Level.LumiArea : _editor.CurrentVariant().ShrinePositions;
    }
    BitBoard Hexes() const override { return Area(); }
    // Off the board the intersection is empty, so nothing is added.
    void Add(HexCoords coords) override { Area().Set(BitBoard(coords) & _editor.Level.Board); }
    void Remove(HexCoords coords) override { Area().Clear(coords); }
};

class SpawnerTool final : public PaintingTool {
public:
    explicit SpawnerTool(LevelEditorManager& editor) : PaintingTool(editor, ToolKind::Spawner) {}

    bool Editable() const override { return !Hexes().IsEmpty(); }
    std::optional<BitBoard> Range() const override { return UnlessEmpty(Hexes()); }

private:
    BitBoard Hexes() const override { return BitBoard(_editor.CurrentVariant().Spawners); }
    // The result is ignored: a stroke over a hex that has a spawner, or past the limit, just adds
    // nothing.
    void Add(HexCoords coords) override { _editor.AddSpawner(coords); }
    void Remove(HexCoords coords) override { std::erase(_editor.CurrentVariant().Spawners, coords); }
};

} // namespace

// Unit and special hex tools are their own parents, yet can be removed. Placed tools fail the
// first test, as their parent is the root tool.
bool Tool::Indestructible() const {
    return SelfParent() && Kind != ToolKind::Unit && Kind != ToolKind::SpecialHex;
}

// No `Id` is assigned here, so the tools come out with `NoTool`.
std::vector<std::unique_ptr<Tool>> MakeFixedTools(LevelEditorManager& editor) {
    std::vector<std::unique_ptr<Tool>> tools;
    tools.push_back(std::make_unique<HexTool>(editor));
    tools.push_back(std::make_unique<ShapedHexTool>(editor, PlayerId::One));
    tools.push_back(std::make_unique<ShapedHexTool>(editor, PlayerId::Two));
    tools.push_back(std::make_unique<AreaTool>(editor, ToolKind::Shrines));
    tools.push_back(std::make_unique<AreaTool>(editor, ToolKind::Lumi));
    tools.push_back(std::make_unique<HeroTool>(editor));
    tools.push_back(std::make_unique<SpawnerTool>(editor));
    tools.push_back(std::make_unique<CameraTool>(editor));
    return tools;
}

void HeroTool::OnStartUsing(HexCoords coords) {
    _editor.PlaceHero(coords, HeroId, Id);
}

void CameraTool::StartDrag() {
    _start = _editor.Level.CenterOffset;
}

// Reckons from the centre kept by `StartDrag`, which must run first, since `offset` grows over the
// drag. From 0.5, an offset of 100 gives 1.5 and then 120 gives 1.7; adding to the current centre
// would count the first 100 twice.
void CameraTool::Drag(Vector2 offset) {
    constexpr float Multiplier = 0.01f;
    _editor.Level.CenterOffset = {_start.x + offset.x * Multiplier, _start.y + offset.y * Multiplier};
}

std::optional<BitBoard> RootTool::Range() const {
    // `_placed` is null outside a stroke, so it may be followed only while the tool is in use.
    return Status == ToolStatus::InUse ? _placed->Range() : std::nullopt;
}

void RootTool::OnStartUsing(HexCoords coords) {
    // The new placement has no hexes yet, so its stroke always adds. The tool belongs to `Tools`
    // and must live until the stroke stops.
    _placed = &_editor.Tools.AddPlacedTool(*this);
    _placed->OnStartUsing(coords);
}

void RootTool::OnStopUsing() {
    // `_placed` is already null when `SelectTool` runs, so no pointer outlasts the stroke.
    _editor.Tools.SelectTool(std::exchange(_placed, nullptr));
}

// Entry 0 is not a real choice, so a list of one entry has nothing to show.
std::optional<SpecialHexId> SpecialHexTool::ShownHex() const {
    return Chances.Object.size() > 1 ? std::optional(Chances.Object[1]) : std::nullopt;
}

PlacedTool::PlacedTool(LevelEditorManager& editor, RootTool& parent)
    : PaintingTool(editor, parent.Kind == ToolKind::Unit ? ToolKind::PlacedUnit : ToolKind::PlacedSpecialHex) {
    // Replaces the default of being its own parent, which is how the editor tells placed tools
    // from the others.
    Parent = &parent;
}

std::optional<BitBoard> PlacedTool::Range() const {
    return UnlessEmpty(Hexes());
}

BitBoard PlacedTool::Hexes() const {
    // The variant shown may have no placement under this `Id`; that reads as an empty set, and a
    // stroke there adds.
    const BitBoard* hexes = _editor.CurrentVariant().FindPlacement(Id);
    return hexes ? *hexes : BitBoard();
}

void PlacedTool::Add(HexCoords coords) {
    _editor.AddToPlacement(_editor.CurrentVariant(), *this, BitBoard(coords));
}

void PlacedTool::Remove(HexCoords coords) {
    // Clears hexes only: the placement itself stays, even when its last hex goes.
    if (BitBoard* hexes = _editor.CurrentVariant().FindPlacement(Id)) hexes->Clear(coords);
}

} // namespace veyrun::LevelEditor
