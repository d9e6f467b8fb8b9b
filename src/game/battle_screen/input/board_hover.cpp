/*
 * Turns a hex into what the screen shows about it, along two independent tracks: the pawn on it,
 * with outline, reach and details, and the field itself, with its special hex, delayed effect,
 * embers and spawner. Each track remembers its own hex, with OffBoard meaning none, and repeated
 * calls for an unchanged hex do little work. Battle facts are read afresh from the displayed
 * state, while KeepDetailsCurrent compares them with what was last shown and refills or closes the
 * boxes.
 */
#include "game/battle_screen/input/board_hover.h"

#include "core/battle/battle_state.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"

namespace veyrun {

void BoardHover::CheckPawnHover(HexCoords coords) {
    const BattleState& state = *BattleState::DisplayedState();
    const Pawn* pawn = state.BoardManager.FieldExists(coords) ? state.PawnsManager.TryGetPawn(coords) : nullptr;
    PawnPresenter* view = pawn ? _scene.Pawns.TryGetPawnPresenter(*pawn) : nullptr;
    if (view) ShowPawnDetails(*pawn);

    // Both flags are computed before either is used, since each call also stores the new hover.
    // With a pawn that walks off under a resting cursor, hexChanged is false but viewChanged is
    // true, so the hex's coming spawn is still looked up.
    const bool hexChanged = std::exchange(_pawnHoverField, coords) != coords;
    const bool viewChanged = SwitchHighlight(view);
    if (view && viewChanged) view->SetOutline(PawnOutline::Hovered);
    if (!view && (hexChanged || viewChanged)) ShowComingSpawn(coords);
}

// Refills the box only when the pawn, its snapshot or its keyword count differs, or when the box
// no longer shows this pawn's id because something else took it over.
void BoardHover::ShowPawnDetails(const Pawn& pawn) {
    if (_detailsPawn == &pawn && _scene.UI.PawnDetails.ShownPawnId() == pawn.Handle.Id &&
        _detailsSnapshot == pawn.Snapshot() && _detailsKeywords == pawn.Keywords.size())
        return;
    _detailsPawn = &pawn;
    _detailsSnapshot = pawn.Snapshot();
    _detailsKeywords = pawn.Keywords.size();
    _scene.UI.ShowPawnDetails(pawn);
}

void BoardHover::ShowComingSpawn(HexCoords coords) {
    const BattleState& state = *BattleState::DisplayedState();
    // Forgetting the pawn makes the next hover over it fill the box again.
    _detailsPawn = nullptr;
    const auto spawner = state.BoardManager.TryGetSpawner(coords);
    const auto spawn = spawner ? state.GetSpawnerSpawn(*spawner, 0) : SpawnerSequencesInstance::Element();
    // A hex without a spawner gets a default element, so it ends here along with spawners that
    // have nothing due.
    if (spawn.Count < 1) return _scene.UI.HidePawnDetails();
    const int level = state.DifficultyInfo().AdjustEnemyLevel(spawn.Pawn, spawn.Level);
    _scene.UI.ShowPawnDetails(
        PawnDetailsData(spawn.Pawn.Get(), CardUpgrades::WithLevel(level), state.EnemyPlayer(), false),
        MatchFactions::AI(state));
}

void BoardHover::ClearPawnHover() {
    // Hides the box only if a hex was being hovered, so a repeated call leaves alone details that
    // something else has opened since.
    if (_pawnHoverField != OffBoard) _scene.UI.HidePawnDetails();
    ForgetPawn();
}

void BoardHover::ForgetPawn() {
    SwitchHighlight(nullptr);
    _pawnHoverField = OffBoard;
    _detailsPawn = nullptr;
}

bool BoardHover::SwitchHighlight(PawnPresenter* view) {
    // An outlined view that has been destroyed leaves its reach behind.
    if (!view && !_currentlyHighlighted && _scene.Board.ActiveHighlight() == FieldHighlightType::Los)
        _scene.Board.StopFieldsHighlight(FieldHighlightType::Los);
    if (_currentlyHighlighted == view) return false;

    if (PawnPresenter* previous = _currentlyHighlighted.Get()) {
        // Pawns of the current player fall back to their active outline instead of losing it.
        if (previous->Pawn.Owner == BattleState::DisplayedState()->CurrentPlayerId())
            previous->OutlineActive();
        else
            previous->OutlineOff();
    }
    _currentlyHighlighted = view;
    // The old reach goes before the new one is drawn; highlights of other types are left as they
    // are.
    if (_scene.Board.ActiveHighlight() == FieldHighlightType::Los)
        _scene.Board.StopFieldsHighlight(FieldHighlightType::Los);
    if (view && view->Pawn.EffectiveAttack() > 0)
        _scene.Board.HighlightFields(view->Pawn.GetVisibleTargetFieldsInAttackRange(), FieldHighlightType::Los);
    return true;
}

void BoardHover::SetFieldHover(HexCoords coords) {
    if (coords == _hoveredFieldCoords) return;
    ClearHover();
    if (!Board::CoordsValid(coords)) return;
    // Must be set before ShowFieldDetails, which looks up the spawner at this hex.
    _hoveredFieldCoords = coords;
    if (FieldPresenter* field = _scene.Board.TryGetFieldPresenter(coords)) field->Hover();
    _hoveredContents = ReadField(coords);
    ShowFieldDetails(_hoveredContents);
}

void BoardHover::ClearHover() {
    const HexCoords coords = std::exchange(_hoveredFieldCoords, OffBoard);
    if (coords == OffBoard) return;
    if (FieldPresenter* field = _scene.Board.TryGetFieldPresenter(coords)) field->HoverOff();
    CloseFieldDetails(_hoveredContents.Spawner);
}

void BoardHover::KeepDetailsCurrent() {
    const BattleState& state = *BattleState::DisplayedState();
    if (const auto shown = _scene.UI.PawnDetails.ShownPawnId()) {
        const Pawn* pawn = state.FindPawn(*shown);
        // A pawn that is out of play or has no view closes its details.
        if (pawn && pawn->IsInPlay() && _scene.Pawns.TryGetPawnPresenter(*pawn)) {
            ShowPawnDetails(*pawn);
        } else {
            _detailsPawn = nullptr;
            _scene.UI.HidePawnDetails();
        }
    }
    if (_hoveredFieldCoords == OffBoard) return;
    FieldContents contents = ReadField(_hoveredFieldCoords);
    // The rounds are compared as a copied number: when an effect goes from 2 rounds to 1 its
    // pointer stays equal, and only EffectRounds reveals the change.
    if (contents == _hoveredContents) return;
    // Closing goes by the old contents, so the box of a spawner that has just vanished is closed
    // too.
    CloseFieldDetails(_hoveredContents.Spawner);
    _hoveredContents = contents;
    ShowFieldDetails(_hoveredContents);
}

BoardHover::FieldContents BoardHover::ReadField(HexCoords coords) const {
    const BattleState& state = *BattleState::DisplayedState();
    const DelayedEffectInstance* effect = state.DelayedEffectManager.TryGetEffect(coords);
    return {.Special = state.BoardManager.TryGetSpecialHex(coords),
            .Effect = effect,
            .EffectRounds = effect ? effect->RoundsLeft : 0,
            .Embers = _scene.Board.EmberCount(coords),
            .Spawner = state.BoardManager.HasSpawner(coords)};
}

void BoardHover::ShowFieldDetails(const FieldContents& contents) {
    _scene.UI.ShowSpecialFields(contents.Special, contents.Effect);
    _scene.UI.ShowEmberDetails(contents.Embers);
    if (!contents.Spawner) return;
    if (const auto spawner = BattleState::DisplayedState()->BoardManager.TryGetSpawner(_hoveredFieldCoords))
        _scene.UI.ShowSpawnerDetails(*spawner);
}

void BoardHover::CloseFieldDetails(bool spawner) {
    _scene.UI.CloseSpecialFieldDetails();
    _scene.UI.ShowEmberDetails(0);
    // This also closes a card's details, which should stay while that card is aimed.
    if (spawner) _scene.UI.CloseSpawnerDetails();
}

} // namespace veyrun
