/*
 * Compares a state on which an action was played with the displayed one and draws the differences
 * on the board, the pawns' bars and the interface. Part of the result comes from comparing the two
 * states, part from the log that the predicted state carries, which knows of hits, heals, pushes
 * and deaths. Pawns are matched between the states by id. Show first clears what an earlier call
 * drew, and ends the predicted turn only after the other steps have read that state. Clear takes
 * everything back and does nothing when no prediction is shown.
 */
#include "game/battle_screen/input/outcome_prediction.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/hud/mana_indicator.h"
#include "game/battle_screen/hud/ui_manager.h"

namespace veyrun {
namespace {

template <class List, class T>
bool Holds(const List& list, const T& item) {
    return std::ranges::find(list, item) != list.end();
}

// Compares ids only, so a pawn of the displayed state is found among handles that were logged by
// the predicted one.
bool Lists(const std::vector<PawnHandle>& handles, const Pawn& pawn) {
    return std::ranges::find(handles, pawn.Handle.Id, &PawnHandle::Id) != handles.end();
}

/// The entries of a log that are about one pawn.
auto About(const auto& entries, const Pawn& pawn) {
    // The view is lazy and refers to the log's own list, so it must be used while the predicted
    // state is alive. The id is copied into the filter, which leaves it independent of the pawn.
    return entries | std::views::filter([id = pawn.Handle.Id](const auto& entry) { return entry.Pawn.Id == id; });
}

/// What the log says of a pawn of the prediction, with the keywords that `hadKeyword` does not know.
PawnPrediction ReadLog(const Pawn& pawn, const auto& hadKeyword) {
    // The log is reached through the pawn's own battle, so the pawn must belong to the predicted
    // state and not to the displayed one.
    const PredictionData& log = *pawn.Battle().PredictionLog;
    PawnPrediction result;
    // Several hits add up to one number: 2 and then 3 show as 5.
    for (const auto& hit : About(log.DamagedPawns, pawn))
        result.Damage += hit.Amount;
    for (const auto& heal : About(log.HealedPawns, pawn)) {
        result.Heal += heal.Amount;
        // Set as soon as any heal was logged, so the sum alone does not decide whether a heal is
        // shown.
        result.ForceShowHeal = true;
    }
    // Additions and removals of a kind are netted: 3 stacks added and 1 removed leave a change of
    // 2.
    for (const auto& change : About(log.ModsAdded, pawn))
        result.ModifierChanges.at(size_t(change.Kind)) += change.Amount;
    for (const auto& change : About(log.ModsRemoved, pawn))
        result.ModifierChanges.at(size_t(change.Kind)) -= change.Amount;
    // Only keywords that are visible and have a status icon are reported, and only those the
    // callback does not already count as the pawn's own.
    for (const KeywordId keyword : pawn.Keywords)
        if (keyword->Visible() && !keyword->StatusIcon.empty() && !hadKeyword(keyword))
            result.GainedKeywords.push_back(keyword);
    return result;
}

// The first pawn is from the displayed state, the second is the same unit in the predicted one.
// Swapping them would flip the signs and read the wrong battle's log.
PawnPrediction PredictChange(const Pawn& before, const Pawn& after) {
    const BattleState& predicted = after.Battle();
    PawnPrediction result = ReadLog(after, [&](KeywordId keyword) { return before.HasKeyword(keyword); });
    result.AttackChange = after.Attack - before.Attack;
    // Fatigue has an icon of its own.
    result.HealthChange = after.BaseMaxHp + after.TempHpBuff - before.BaseMaxHp - before.TempHpBuff;
    // Being off the board is not enough here: the predicted state must also list the pawn as
    // entombed.
    result.Entomb = !after.IsOnBoard() && predicted.PawnsManager.IsEntombed(after.Handle);
    // Only losing the last stack counts as breaking. From 2 to 0 is broken, from 2 to 1 is not.
    result.BrokenShield = after.ModifierStacks.Shield == 0 && before.ModifierStacks.Shield > 0;
    // Looked up where the pawn stands now, because its bar is drawn there even if the action moves
    // it elsewhere.
    result.Ember = predicted.PredictionLog->EmbersCreated[before.Coordinates];
    return result;
}

// A newcomer has no earlier self to compare with, so its base values serve instead: base attack 2
// and attack 3 show as +1. Keywords from its data or its upgrades came with it and are not
// reported as gained.
PawnPrediction PredictArrival(const Pawn& pawn) {
    PawnPrediction result = ReadLog(pawn, [&](KeywordId keyword) {
        return Holds(pawn.Data->Keywords, keyword) || Holds(pawn.Upgrades->Keywords, keyword);
    });
    result.AttackChange = pawn.Attack - pawn.BaseAttack;
    result.HealthChange = pawn.EffectiveMaxHp() - pawn.BaseMaxHp;
    result.Entomb = !pawn.IsOnBoard();
    result.Ember = pawn.Battle().PredictionLog->EmbersCreated[pawn.Coordinates];
    return result;
}

} // namespace

void OutcomePrediction::Show(BattleState& predicted, bool startNewTurnBeforeObjectivesShow) {
    // Must come before the flag is set, since Clear resets the flag and relies on it to know
    // whether there is something to remove.
    Clear();
    _shown = true;
    const BattleState& displayed = *BattleState::DisplayedState();
    const PredictionData& log = *predicted.PredictionLog;
    UIManager& ui = _scene.UI;

    ui.ManaIndicator.ShowPrediction(predicted.HumanPlayer().Mana);
    ShowShapes(predicted, displayed);
    ShowPawns(predicted, displayed);
    ShowPushes(predicted, displayed);
    ui.HighlightEnviroRules(log.TriggeredEnviroRules);
    ui.HighlightEnhancements(log.TriggeredEnhancements);

    // Works on a copy of the logged hexes. Those under a displayed pawn are taken out, as
    // PredictChange reports their ember on that pawn's bar.
    BitBoard embers = log.EmbersCreated;
    for (const HexCoords coords : log.EmbersCreated)
        if (displayed.PawnsManager.TryGetPawn(coords)) embers.Clear(coords);
    _scene.Embers.ShowEmbers(embers);

    // Ending the turn changes the predicted state, so it has to follow every step that shows the
    // outcome of the action itself. A finished game has no next turn to start.
    if (startNewTurnBeforeObjectivesShow && !predicted.GameFinished) predicted.Actions().EndTurn();
    ui.UpdateGameConditionPanel(ObjectivesSnapshot::Of(displayed), predicted.GameStateManager.MainObjectiveStatus,
                                predicted.GameStateManager.SideObjectiveStatus);
}

void OutcomePrediction::ShowShapes(const BattleState& predicted, const BattleState& displayed) {
    for (const HexCoords coords : BitBoard::Valid) {
        const PlayerId owner = predicted.BoardManager.GetShape(coords);
        // Only a hex that passes to a player is marked. One that turns neutral, or keeps its
        // owner, shows nothing.
        if (owner != PlayerId::Neutral && owner != displayed.BoardManager.GetShape(coords))
            _scene.Board.ShowPrediction(coords, displayed.GetPlayer(owner).Faction);
    }
}

void OutcomePrediction::ShowPawns(const BattleState& predicted, const BattleState& displayed) {
    const PredictionData& log = *predicted.PredictionLog;
    PawnStatsManagerPresenter& bars = _scene.PawnStats;
    for (const Pawn* pawn : displayed.PawnsManager.Pawns()) {
        // A pawn whose arrival has not been shown yet has no bar.
        PawnStatsPresenter* bar = pawn->Parent ? nullptr : bars.Find(*pawn);
        if (!bar) continue;
        // A pawn still found in the prediction shows its changes. Otherwise one of the two death
        // lists must name it. The flag given to ShowDeath is true only for a pawn that fatigue
        // alone accounts for; if both lists name it, damage wins.
        if (const Pawn* after = predicted.FindPawn(pawn->Handle.Id))
            bar->Prediction.Show(PredictChange(*pawn, *after));
        else if (Lists(log.DeathsToDamage, *pawn) || Lists(log.DeathsToFatigue, *pawn))
            bar->Prediction.ShowDeath(!Lists(log.DeathsToDamage, *pawn));
        else
            LogError("Pawn {} doesnt exist in prediction, but was not killed - this should never happen",
                     pawn->ToString());
    }
    // Ids are handed out in rising order, so the newcomers lie between the two counters. With 7
    // displayed and 9 predicted, they are 7 and 8.
    for (int id = displayed.NextPawnId(); id < predicted.NextPawnId(); ++id) {
        const Pawn* pawn = predicted.FindPawn(id);
        // A pawn may have been created and lost again within the same action.
        if (!pawn) continue;
        bars.PredictionPresenter.Show(PredictArrival(*pawn));
        // An entombed newcomer has no hex of its own; its preview stands over the pawn that holds it.
        const bool isEntombed = predicted.PawnsManager.IsEntombed(pawn->Handle);
        bars.PositionNewPawnPrediction(isEntombed ? predicted.PawnsManager.FindEntombedPawnCoords(*pawn)
                                                  : pawn->Coordinates);
    }
}

void OutcomePrediction::ShowPushes(const BattleState& predicted, const BattleState& displayed) {
    // Serves both lists, with the member function that draws the arrow passed in. Pawns are looked
    // up in the displayed state, so one that exists only in the prediction gets no arrow.
    const auto mark = [&](const std::vector<PredictionData::Push>& pushes, auto show) {
        for (const PredictionData::Push& push : pushes) {
            const Pawn* pawn = displayed.FindPawn(push.Pawn.Id);
            if (PawnStatsPresenter* bar = pawn ? _scene.PawnStats.Find(*pawn) : nullptr)
                (bar->*show)(GetEDirectionBetweenCoordinates(push.From, push.To));
        }
    };
    mark(predicted.PredictionLog->Pushes, &PawnStatsPresenter::ShowPushDirection);
    mark(predicted.PredictionLog->Collisions, &PawnStatsPresenter::ShowCollisionDirection);
}

void OutcomePrediction::Clear() {
    // Reads the flag and resets it in one step, so repeated calls do not refresh the interface
    // again.
    if (!std::exchange(_shown, false)) return;
    _scene.PawnStats.ClearAllPrediction();
    _scene.Board.ClearPrediction();
    _scene.Embers.HideEmbers();
    UIManager& ui = _scene.UI;
    ui.ManaIndicator.ClearPrediction();
    ui.ClearEnviroRuleHighlights();
    ui.ClearEnhancementHighlights();
    // The condition panel was filled with predicted statuses and has no clearing call here, so the
    // objectives are updated anew.
    ui.UpdateObjectives();
}

} // namespace veyrun
