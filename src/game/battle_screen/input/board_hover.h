#pragma once

#include "core/battle/pawns/pawn.h"
#include "engine/scene/handle.h"

#include <optional>

namespace veyrun {

class BattleScenePresenter;
class PawnPresenter;
struct DelayedEffectInstance;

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
    /// Each frame, pointer or not: the details follow what they describe as the battle moves on under them, and
    /// close when it is gone.
    void KeepDetailsCurrent();

private:
    /// What the hex details boxes describe, to see when the battle has changed it.
    struct FieldContents {
        std::optional<SpecialHexId> Special;
        const DelayedEffectInstance* Effect = nullptr;
        int EffectRounds = 0;
        int Embers = 0;
        bool Spawner = false;
        bool operator==(const FieldContents&) const = default;
    };

    void ShowPawnDetails(const Pawn& pawn);
    void ShowComingSpawn(HexCoords coords);
    FieldContents ReadField(HexCoords coords) const;
    void ShowFieldDetails(const FieldContents& contents);
    void CloseFieldDetails(bool spawner);

    BattleScenePresenter& _scene;
    engine::Handle<PawnPresenter> _currentlyHighlighted;
    HexCoords _pawnHoverField = OffBoard;
    HexCoords _hoveredFieldCoords = OffBoard;
    /// Whose details are shown, and as of when: filling them is too dear for every frame.
    const Pawn* _detailsPawn = nullptr;
    PawnStatusSnapshot _detailsSnapshot;
    size_t _detailsKeywords = 0;
    FieldContents _hoveredContents;
};

} // namespace veyrun
