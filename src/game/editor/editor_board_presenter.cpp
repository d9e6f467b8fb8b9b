/*
 * Draws the level editor's current variant on a board and feeds pointer strokes to the current
 * tool. Update handles the pointer first, so the fields and pieces drawn after it already show the
 * edits of that frame. Pieces follow no change events: WantedPieces derives the whole set from the
 * level, and ShowPieces compares it with the last set and replaces just the views that differ. The
 * last set, _pieces, also tells Provide where a figure stood, so that it can stay there.
 */
#include "game/editor/editor_board_presenter.h"

#include "core/data/static_data.h"
#include "engine/animation/tween.h"
#include "engine/render/space.h"
#include "game/battle_screen/board/field_presenter.h"
#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/pawn_figure.h"

namespace veyrun::LevelEditor {
namespace {

constexpr int HeroKey = -1;
constexpr int EnemyHeroKey = -2;
// Spawner keys count down from here by board index, clear of the two hero keys: index 3 gives
// -103.
constexpr int FirstSpawnerKey = -100;
constexpr float StoneOutSeconds = 0.4f;

std::string EditorSkin() {
    return StaticData::Load().Worlds.TryFindById(LevelStruct::DefaultPlacementName).value_or(WorldId())->Skin;
}

std::string ModelOf(CardId card) {
    return card.IsUnit() ? card.AsUnit()->Get().PrefabRef : "";
}

Faction FactionOf(PlayerId side) {
    return side == PlayerId::One ? Faction::Forest : side == PlayerId::Two ? Faction::Wilds : Faction::Neutral;
}

// A piece without a figure goes at once. A figure loses its base, turns to stone for 0.4 seconds
// and is destroyed after that. ShowPieces has by then taken the view out of _views, so a successor
// with the same key can already stand on the board.
void Dismiss(Node& view) {
    auto* figure = view.GetInChildren<PawnFigure>();
    if (!figure) return view.Destroy();
    view.GetInChildren<PawnBase>()->SetActive(false);
    TweenTo(view, figure->Body.Look.StoneficationPhase, 1.0f, StoneOutSeconds);
    CallAfter(view, StoneOutSeconds, [&view] { view.Destroy(); });
}

} // namespace

EditorBoardPresenter::EditorBoardPresenter(LevelEditorManager& editor)
    : Stage(EditorSkin()), _editor(editor), _boardCamera(Camera.AddComponent<BoardCamera>()) {
    // The tool bar is taller than a battle's hand, so the board is shown smaller and higher up.
    _boardCamera.AnimConfig.FinalFoV = 33.5f;
    _boardCamera.AnimConfig.CameraAngleBias = 4.2f;
    // Fields are made once for all valid hexes, whether or not the level has them; ShowFields
    // later switches their stones and ghosts on and off.
    for (const HexCoords coords : BitBoard::Valid)
        _fields.push_back(&World.Add<FieldPresenter>(fmt::format("Field [{},{}]", coords.x, coords.y), coords, *Skin(),
                                                     IsAtEdge(BitBoard::Valid, coords)));
    for (FieldPresenter* field : _fields)
        field->Add<Decal>("Ghost", "picture:board/hex_outline", 4.3f, theme::Ivory.WithAlpha(0.45f));

    On(PointerEvent::Down, [this](const PointerInfo& pointer) {
        if (pointer.Button != MouseButton::Left) return;
        // The camera tool works with pointer positions instead of hexes, so it takes the press
        // before the hex lookup and can start a drag beside the board.
        if (auto* camera = dynamic_cast<CameraTool*>(_editor.Tools.CurrentTool())) return camera->StartDrag();
        // The first hex is used here, on the press itself; HandlePointer carries the stroke on for
        // as long as the button is down.
        if (const auto hex = HoveredHex(); hex && _editor.Tools.StartUsing(*hex)) _editor.Tools.Use(*hex);
    });
    On(PointerEvent::Drag, [this](const PointerInfo& pointer) {
        // Measured from the press, not from the last event. A drag from (100, 50) to (130, 40) is
        // (30, -10) and reaches the tool as (-30, -10).
        const glm::vec2 drag = pointer.Position - pointer.PressPosition;
        if (auto* camera = dynamic_cast<CameraTool*>(_editor.Tools.CurrentTool())) camera->Drag({-drag.x, drag.y});
    });
}

glm::vec2 EditorBoardPresenter::HexToCanvas(HexCoords coords) const {
    return WorldToCanvas(HexPosition(coords));
}

std::optional<HexCoords> EditorBoardPresenter::ShownAt(int toolId) const {
    const auto piece = _pieces.find(toolId);
    return piece == _pieces.end() ? std::nullopt : std::optional(piece->second.Coords);
}

void EditorBoardPresenter::Update() {
    Stage::Update();
    HandlePointer();
    if (_fitted != glm::vec2(_editor.Level.CenterOffset.x, _editor.Level.CenterOffset.y)) FitCamera(false);
    ShowFields();
    ShowPieces(WantedPieces());
}

std::optional<HexCoords> EditorBoardPresenter::HoveredHex() const {
    const auto ground = IsHovered() ? CanvasToGround(PointerOnCanvas()) : std::nullopt;
    return ground ? TryGetCoords({ground->x, ground->z}, BitBoard::Valid) : std::nullopt;
}

// The button's state is read each frame instead of waiting for a release event, so a stroke also
// ends when the pointer is let go off the board. While the button is held, Use is called every
// frame, also repeatedly for the same hex.
void EditorBoardPresenter::HandlePointer() {
    ToolsManager& tools = _editor.Tools;
    const auto hovered = HoveredHex();
    if (!GetInput().Pointer.IsDown(MouseButton::Left))
        tools.StopUsing();
    else if (hovered)
        tools.Use(*hovered);
    // The outline is the current tool's range if it has one, else the hovered hex alone, else
    // nothing.
    const auto range = tools.CurrentTool() ? tools.CurrentTool()->Range() : std::nullopt;
    _outlined = range.value_or(hovered ? BitBoard(*hovered) : BitBoard());
}

/// With the hex tool, all that could be.
BitBoard EditorBoardPresenter::ShownHexes() const {
    // An empty board shows all hexes with any tool; otherwise there would be nothing to see.
    const bool showsAll = _editor.Tools.CurrentToolKind() == ToolKind::Hex || _editor.Level.Board.IsEmpty();
    return showsAll ? BitBoard::Valid : _editor.Level.Board;
}

void EditorBoardPresenter::FitCamera(bool fall) {
    // The camera frames every hex that could be on the board, whatever is: one that followed the board, or the tool,
    // would slide the hexes away under a stroke, and a click would land on the wrong hex.
    _fitted = {_editor.Level.CenterOffset.x, _editor.Level.CenterOffset.y};
    _boardCamera.Recalculate(BitBoard::Valid, _fitted, fall);
}

void EditorBoardPresenter::ShowFields() {
    const LevelStruct::Variant& variant = _editor.CurrentVariant();
    for (FieldPresenter* field : _fields) {
        const HexCoords coords = field->Coords;
        const bool exists = _editor.Level.Board[coords];
        field->Stone.SetActive(exists);
        // Ghosts mark hexes that could be added. With another tool and a board that has hexes,
        // ShownHexes is the board itself, so no ghost appears.
        field->Find("Ghost")->SetActive(!exists && ShownHexes()[coords]);
        field->SetHighlight(_outlined[coords] ? FieldHighlightType::Action : FieldHighlightType::None);
        const auto shape = variant.PlayerShapedHexes[coords]  ? std::optional(Faction::Forest)
                           : variant.EnemyShapedHexes[coords] ? std::optional(Faction::Wilds)
                                                              : std::nullopt;
        if (field->ShownShape() != shape) field->SetShape(shape);
    }
}

// Heroes are placed before the units and block their hexes. Units of all sides go through Provide
// together, so that no two of them share a hex. Special hexes get a pass of their own with nothing
// taken, since a unit may stand on one.
EditorBoardPresenter::Pieces EditorBoardPresenter::WantedPieces() const {
    const LevelStruct::Variant& variant = _editor.CurrentVariant();
    Pieces wanted;
    for (const HexCoords spawner : variant.Spawners)
        wanted[FirstSpawnerKey - Board::CoordsToIdx(spawner)] = {spawner, Skin()->Spawner, std::nullopt};
    BitBoard heroes;
    // A hero whose start is not on the board is neither shown nor in the way of units.
    if (_editor.Level.Board[variant.PlayerHeroPosition]) {
        wanted[HeroKey] = {variant.PlayerHeroPosition, ModelOf(_editor.Level.HeroId), PlayerId::One};
        heroes.Set(variant.PlayerHeroPosition);
    }
    if (variant.EnemyHero && variant.EnemyHero->Position.IsValid()) {
        const HexCoords coords = variant.EnemyHero->Position.Fields.front();
        wanted[EnemyHeroKey] = {coords, ModelOf(variant.EnemyHero->Pawn.LeveledCardId.Card), PlayerId::Two};
        heroes.Set(coords);
    }
    Placements units = variant.PlayerUnits;
    units.insert(variant.NeutralUnits.begin(), variant.NeutralUnits.end());
    units.insert(variant.EnemyUnits.begin(), variant.EnemyUnits.end());
    Provide(wanted, units, heroes);
    Provide(wanted, variant.SpecialHexes, {});
    return wanted;
}

// Two passes, so that newcomers don't push out figures that already stand. Say placement 7 is new
// and may use A or B, while 8 may use A alone and stood there: the first pass keeps 8 on A and the
// second gives B to 7. In a single pass 7 could take A and leave 8 without a hex. A placement that
// finds no free hex is left out of wanted.
void EditorBoardPresenter::Provide(Pieces& wanted, const Placements& placements, BitBoard taken) const {
    const auto put = [&](int toolId, HexCoords coords) {
        wanted[toolId] = PieceOf(toolId, coords);
        taken.Set(coords);
    };
    for (const auto& [toolId, hexes] : placements)
        if (const auto stood = ShownAt(toolId); stood && (hexes & ~taken)[*stood]) put(toolId, *stood);
    for (const auto& [toolId, hexes] : placements)
        if (const BitBoard free = hexes & ~taken; !wanted.contains(toolId) && !free.IsEmpty())
            put(toolId, *free.begin());
}

// A special hex with nothing to show gets an empty model name. It has no side, by which AddView
// knows to make a plain prop instead of a pawn.
EditorBoardPresenter::Piece EditorBoardPresenter::PieceOf(int toolId, HexCoords coords) const {
    if (_editor.Tools.GetTool(toolId).Kind == ToolKind::PlacedUnit) {
        const UnitTool& unit = _editor.Tools.UnitOf(toolId);
        return {coords, ModelOf(unit.Card()), unit.Owner};
    }
    const auto hex = _editor.Tools.SpecialHexOf(toolId).ShownHex();
    return {coords,
            !hex                        ? ""
            : hex->Get().Prefab.empty() ? hex->Get().ReplacementHexPrefab
                                        : hex->Get().Prefab,
            std::nullopt};
}

void EditorBoardPresenter::ShowPieces(const Pieces& wanted) {
    // A changed piece counts as gone: its view leaves _views here, and the next loop builds a new
    // one under the same key.
    for (const auto& [key, piece] : _pieces)
        if (!wanted.contains(key) || wanted.at(key) != piece) Dismiss(*_views.extract(key).mapped());
    for (const auto& [key, piece] : wanted)
        if (!_views.contains(key)) _views[key] = &AddView(piece);
    // Stored last, because the first loop needs the old set; ShownAt answers from this one until
    // the next frame.
    _pieces = wanted;
}

Node& EditorBoardPresenter::AddView(const Piece& piece) {
    Node& view = World.Add("Piece");
    view.Transform.Position = HexPosition(piece.Coords);
    if (piece.Side) {
        view.Transform.Rotation = Yaw(ToAngle(Direction::Dir3));
        view.Add<PawnBase>("Base", SideColor(FactionOf(*piece.Side)));
        view.Add<PawnFigure>("Figure", piece.Model);
    } else {
        AddProp(view, "Prop", piece.Model);
    }
    return view;
}

} // namespace veyrun::LevelEditor
