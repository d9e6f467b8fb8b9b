#pragma once

#include "core/battle/board/bit_board.h"
#include "core/data/faction.h"
#include "engine/render/world/drawables.h"
#include "engine/render/world/effect_node.h"
#include "game/ui/theme.h"

namespace veyrun {

class EmbersPresenter;
class Pawn;
struct BattleSkin;

enum class FieldHighlightType { None, Action, Los, SpellPreview };

/// The hex that holds a point, given as the world's x and z. An edge belongs to the earlier of its two cells.
std::optional<HexCoords> TryGetCoords(glm::vec2 point, BitBoard hexes);

/// The colour of a side on the board, where it has to stand off grey stone.
Color SideColor(Faction faction);

/// None to three quarter turns, always the same for a seed.
glm::quat QuarterTurns(uint32_t seed);

/// Adds the model or the effect at an address.
Node& AddProp(Node& parent, std::string name, std::string_view address);

/// One hex of a board: its stone, and the marks and embers on it. It stands at its hex from the start.
class FieldPresenter final : public Node {
public:
    FieldPresenter(HexCoords coords, const BattleSkin& skin, bool atEdge);

    const HexCoords Coords;
    ModelNode& Stone;

    /// The displayed state's pawn on this hex, or null.
    Pawn* TryGetPawn() const;

    void Hover() { _hovered = true; }
    void HoverOff() { _hovered = false; }
    void SetHighlight(FieldHighlightType kind) { _highlight = kind; }
    void PlayShakeAnimation();

    /// Nothing for an unshaped hex; the old look fades out.
    void SetShape(std::optional<Faction> faction);
    std::optional<Faction> ShownShape() const { return _shape; }
    void ShowShapePrediction(Faction faction);
    void ClearPrediction() { _shapePrediction.SetActive(false); }

    void SetEmberCount(int count);
    int EmberCount() const;

    /// Shows a model in place of the stone.
    void SetReplacement(std::string_view address);
    void ClearReplacement();

private:
    void Update() override;

    Decal& _fill;
    Decal& _outline;
    Billboard& _shapePrediction;
    EmbersPresenter& _embers;
    Handle<EffectNode> _emberGround;
    bool _emberGroundLit = false;
    Handle<Node> _shapeLook;
    Handle<Node> _replacement;
    std::optional<Faction> _shape;
    FieldHighlightType _highlight = FieldHighlightType::None;
    bool _hovered = false;
    float _highlightAmount = 0;
    float _hoverAmount = 0;
};

} // namespace veyrun
