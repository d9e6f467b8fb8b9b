#pragma once

#include "core/battle/board/hex.h"
#include "engine/scene/handle.h"

namespace veyrun {

class BattleScenePresenter;
class Pawn;
class PawnPresenter;

/// What the screen tells about the hex under the pointer or the gamepad's cursor: outlines, reach and details.
class BoardHover {
public:
    explicit BoardHover(BattleScenePresenter& scene) : _scene(scene) {}

    /// A hex off the board clears the hover.
    void CheckPawnHover(HexCoords coords);
    void ClearPawnHover();
    /// Makes the view, which may be null, the outlined one and shows its reach; false if it already is. The caller
    /// chooses the outline.
    bool SwitchHighlight(PawnPresenter* view);
    void ShowPawnDetails(const Pawn& pawn);

    void SetFieldHover(HexCoords coords);
    void ClearHover();

private:
    void ShowComingSpawn(HexCoords coords);

    BattleScenePresenter& _scene;
    engine::Handle<PawnPresenter> _currentlyHighlighted;
    HexCoords _pawnHoverField = OffBoard;
    HexCoords _hoveredFieldCoords = OffBoard;
    /// A hash of the pawn that the details were last filled with.
    size_t _detailsStamp = 0;
};

} // namespace veyrun
