#pragma once

#include "core/battle/pawns/pawn.h"
#include "engine/scene/handle.h"

namespace veyrun {

class BattleScenePresenter;
class PawnPresenter;

/// What the screen tells about the hex under the pointer or the gamepad's cursor: outlines, reach and details.
class BoardHover {
public:
    explicit BoardHover(BattleScenePresenter& scene) : _scene(scene) {}

    /// A hex off the board clears the hover.
    void CheckPawnHover(HexCoords coords);
    void ClearPawnHover();
    /// Takes the outline and the reach away but leaves the details, which may be those of something else by now.
    void ForgetPawn();
    /// Makes the view, which may be null, the outlined one and shows its reach; false if it already is. The caller
    /// chooses the outline.
    bool SwitchHighlight(PawnPresenter* view);

    void SetFieldHover(HexCoords coords);
    void ClearHover();

private:
    void ShowPawnDetails(const Pawn& pawn);
    void ShowComingSpawn(HexCoords coords);

    BattleScenePresenter& _scene;
    engine::Handle<PawnPresenter> _currentlyHighlighted;
    HexCoords _pawnHoverField = OffBoard;
    HexCoords _hoveredFieldCoords = OffBoard;
    /// Whose details are shown, and as of when: filling them is too dear for every frame.
    const Pawn* _detailsPawn = nullptr;
    PawnStatusSnapshot _detailsSnapshot;
    size_t _detailsKeywords = 0;
};

} // namespace veyrun
