#pragma once

#include "core/battle/board/bit_board.h"
#include "core/commands/display/presenters.h"
#include "game/battle_screen/board/pawn_stats_presenter.h"

namespace veyrun {

/// The layer of stat bars between the board and the HUD. It lets the pointer through.
class PawnStatsManagerPresenter final : public Widget, public IPawnStatsPresenter {
public:
    explicit PawnStatsManagerPresenter(const Stage& stage);

    /// Those of dying pawns included.
    std::vector<PawnStatsPresenter*> AllPresenters;
    /// Foretells what befalls a pawn that the aimed action would bring.
    PawnStatsPredictionPresenter& PredictionPresenter;

    /// Null for a pawn whose arrival has not been shown yet.
    PawnStatsPresenter* Find(const Pawn& pawn) const;
    std::vector<PawnStatsPresenter*> FindPresentersOf(std::string_view unitId) const;

    void CreatePresenter(PawnPresenter& view);
    void RemoveStats(const PawnPresenter& view);
    void PhaseIn(const Pawn& pawn);
    /// For bars that are made anew in the middle of a battle.
    void RefreshStatusIcons();

    void PositionNewPawnPrediction(HexCoords coords);
    void ClearAllPrediction();

    void UpdateSnapshot(const Pawn& pawn, const PawnStatusSnapshot& status) override;
    void UpdateAllSnapshots() override;
    void ResolveBuffs() override;
    void HideStats(const Pawn& pawn) override;
    void HideForPlayer(PlayerId player) override;
    void ShowAddKeyword(const Pawn& pawn, KeywordId keyword) override;
    void ShowRemoveKeyword(const Pawn& pawn, KeywordId keyword) override;
    void ShowStatChange(const Pawn& pawn, int attack, int health, int buffId,
                        const PawnStatusSnapshot& status) override;
    void ShowPermanentBuff(const Pawn& pawn, int attack, int health, int buffId,
                           const PawnStatusSnapshot& status) override;
    void ShowPermanentDebuff(const Pawn& pawn, int attack, int health, int buffId,
                             const PawnStatusSnapshot& status) override;
    void ShowPermanentCostReduction(const Pawn& pawn, int cost, int buffId, const PawnStatusSnapshot& status) override;

private:
    void Queue(const Pawn& pawn, const PawnStatsPresenter::BuffChange& change,
               const PawnStatusSnapshot* status = nullptr);

    const Stage& _stage;
};

/// Marks the empty hexes on which the aimed action would leave an ember.
class EmberManagerPresenter final : public Widget {
public:
    explicit EmberManagerPresenter(const Stage& stage) : _stage(stage) {}

    void ShowEmbers(BitBoard hexes);
    void HideEmbers() { _embers.Hide(); }

private:
    const Stage& _stage;
    DisplayArray<Image> _embers{*this, "Ember", "icon:flame", Color::Hex(0xffa24a)};
};

} // namespace veyrun
