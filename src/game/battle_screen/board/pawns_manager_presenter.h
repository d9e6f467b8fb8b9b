#pragma once

#include "game/battle_screen/board/pawn_presenter.h"

#include <vector>

namespace veyrun {

class BattleResourceManager;
class BattleScenePresenter;
class BossPresenter;

/// Keeps a view and a stat bar for every pawn that is being shown, and those of absent pawns for their return.
class PawnsManagerPresenter final : public Node, public IPawnsPresenter {
public:
    PawnsManagerPresenter(BattleScenePresenter& scene, BattleResourceManager& resources)
        : _scene(scene), _resources(resources) {}

    /// The shown views, oldest first.
    std::vector<PawnPresenter*> Presenters;

    PawnPresenter* TryGetPawnPresenter(const Pawn& pawn) override;
    void CreatePawnPresenter(Pawn& pawn, HexCoords coords, bool inMulligan) override;
    void RemovePawnPresenter(const Pawn& pawn) override;
    void HidePresenter(const Pawn& pawn) override;
    void PhaseIn(const Pawn& pawn, HexCoords coords, Direction direction) override;
    void ReplaceFactionObjects(const Pawn& pawn, Faction faction) override;
    void RemoveAllPresentersImmediate() override;
    bool RemovedPresentersAreGone() const override { return _fadingOut == 0; }
    void RecreateAllPresenters() override;
    void ResolveBuffs() override;
    void ClearHighlights() override;
    void EnableHighlightsAfterMulligan() override;
    void StonificateOut(PlayerId player) override;
    void SpawnBossPresenter(Vector3 position) override;
    IBossPresenter* BossPresenter() override;

    /// The figure that a point of the canvas shows, if any: the one standing on the hex whose ground lies under the
    /// point when it covers the point, else the nearest that covers it.
    const PawnPresenter* FigureAt(glm::vec2 canvasPoint, std::optional<HexCoords> ground = std::nullopt) const;
    /// Outlines each pawn of the side to move by what it can still do.
    void OutlineCurrentPlayer();

private:
    void LateUpdate() override;
    void FadeOutAndDestroy(PawnPresenter& view, bool fast);

    BattleScenePresenter& _scene;
    BattleResourceManager& _resources;
    std::vector<PawnPresenter*> _hiddenPresenters;
    veyrun::BossPresenter* _boss = nullptr;
    int _fadingOut = 0;
};

} // namespace veyrun
