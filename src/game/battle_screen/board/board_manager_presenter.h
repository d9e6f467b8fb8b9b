#pragma once

#include "core/battle/board/hex_list.h"
#include "core/commands/display/presenters.h"
#include "game/battle_screen/board/field_presenter.h"

#include <array>
#include <vector>

namespace veyrun {

class BattleScenePresenter;
class SpawnerPresenter;

/// The board in the world: its stones, what lies on them, and its spawners. It reads the displayed state whole only
/// when it is built and after an undo; every other change comes from the command that is being shown.
class BoardManagerPresenter final : public Node, public IBoardPresenter {
public:
    explicit BoardManagerPresenter(BattleScenePresenter& scene) : _scene(scene) {}

    /// Builds the views, once the scene has its HUD.
    void Initialize();

    FieldPresenter* TryGetFieldPresenter(HexCoords coords) const;
    /// By the world's x and z.
    FieldPresenter* FindFieldPresenter(glm::vec2 point) const;

    // One set is shown at a time, and only an `Action` request takes an action's set away.
    void HighlightFields(const HexList& hexes, FieldHighlightType kind);
    void StopFieldsHighlight(FieldHighlightType kind);
    void ClearHighlights() override { StopFieldsHighlight(FieldHighlightType::Action); }
    FieldHighlightType ActiveHighlight() const { return _activeHighlight; }

    void ShowPrediction(HexCoords coords, Faction faction);
    void ClearPrediction();
    int EmberCount(HexCoords coords) const;

    void RemoveAllPresenters() override;
    void RecreatePresenters() override;
    void PlayShakeAnimation(HexCoords coords) override;
    void CreateLandshapedFieldPresenter(HexCoords coords, Faction faction) override;
    void RemoveLandshapedFieldPresenter(HexCoords coords) override;
    void CreateSpecialHex(SpecialHexId id, HexCoords coords) override;
    void RemoveSpecialHex(HexCoords coords) override;
    void SetEmberCount(int hexIdx, int value) override;
    void CreateDelayedEffect(HexCoords coords, DelayedEffectId id, int delay) override;
    void UpdateDelayedEffect(HexCoords coords, int delay) override;
    void DestroyDelayedEffect(HexCoords coords) override;
    void UpdateSpawners() override;
    void UpdateSpawnerPrediction() override;
    void TriggerAllSpawnerAnims() override;
    void StonificateSpawners() override;
    std::span<SpawnerPresenter* const> SpawnerPresenters() const { return _spawnerPresenters; }

private:
    template <class T>
    using PerCell = std::array<T, Board::MaxCells>;

    struct DelayedEffectPresenter {
        Handle<Node> Marker;
        Handle<Box> Badge;
        Handle<Label> Counter;
    };

    BattleScenePresenter& _scene;
    PerCell<FieldPresenter*> _fields{};
    PerCell<Handle<Node>> _specialHexes;
    PerCell<DelayedEffectPresenter> _delayedEffects;
    std::vector<SpawnerPresenter*> _spawnerPresenters;
    BitBoard _highlighted;
    FieldHighlightType _activeHighlight = FieldHighlightType::None;
    bool _spawnersDestroyed = false;
};

} // namespace veyrun
