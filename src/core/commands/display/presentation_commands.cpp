/*
 * Turns each screen-only step into calls on the views reached through `PresenterManagers`, made
 * when the dispatcher begins the step. The pause alone defines its own completion check here; the
 * other steps make their calls and return. Pawns and the deck are held by reference, so they must
 * outlive the queued step.
 */
#include "core/commands/display/presentation_commands.h"

#include "core/battle/battle_state.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presenter_managers.h"
#include "core/data/presentation_refs.h"
#include "core/save/player_profile.h"

namespace veyrun {

void DelayCommand::BeginEffects(PresenterManagers& presenters) {
    // Taken here rather than at construction, so time spent waiting in the queue does not shorten
    // the pause.
    _startTime = presenters.Clock().Time();
}

bool DelayCommand::EffectsCompleted(PresenterManagers& presenters) {
    // A delay of 500 is held as 0.5: begun at 12.0, it completes on the first poll at 12.5 or
    // later. In no-wait mode the dispatcher moves on whatever this returns.
    return presenters.Clock().Time() - _startTime >= _durationSeconds;
}

void ShowVFXCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.PlayEffect(_vfx->Address, _coords, Direction::None);
}

void ShowVFXDirCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.PlayEffect(_vfx->Address, _coords, _dir);
}

void ShowCardCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Hand().ShowCard(_handIdx, _card, _unstable);
    if (_unstable && !presenters.State().Descriptor->Tutorial) {
        presenters.UI().ShowTutorialBubbleAtHandSlot(_handIdx, TutorialPrompt::UnstableCard);
    }
}

void RefreshUnstableStatesCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Hand().RefreshUnstableStates(_deck);
}

void HidePawnPresenterCommand::BeginEffects(PresenterManagers& presenters) {
    if (IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_pawn)) {
        view->Deactivate();
    }
    // Outside the check, so the stats are hidden even for a pawn that has no view.
    presenters.Stats().HideStats(_pawn);
}

void HideEnemyPanelCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.EnemyPanel().Hide();
}

void SetCommandQueueDontWait::BeginEffects(PresenterManagers& presenters) {
    // The dispatcher's loop reads the mode again on its next pass, so the new value already
    // governs how this command is polled.
    presenters.CmdDispatch().SetDontWait(_value);
}

void EnableGamepadInputCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.UI().EnableNavigation();
    presenters.UI().UnlockGamepadInputUpdate();
}

void PrepareEndTurnPresenterCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.UI().InitTurnEndButton(_presenter);
}

void ResolveBuffDisplaysCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Stats().ResolveBuffs();
    presenters.Pawns().ResolveBuffs();
}

void StartDialogueCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Dialogue().StartById(_id);
}

void ShowTutorialCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.UI().ShowTutorialBubble({}, _prompt, false);
}

void UnlockAchievementCommand::BeginEffects(PresenterManagers& /*presenters*/) {
    PlayerProfile::Current().CompleteAchievement(_achievement);
}

void UpdatePawnStatusDisplayCommand::Execute(BattleState& /*state*/, CommandContext& /*ctx*/) {
    // Copied now because later commands may change the pawn before this one is shown. If a value
    // falls from 5 to 3 and then to 1, with an update after each change, the steps carry 3 and 1;
    // reading the pawn at display time could give 1 twice.
    _snapshot = _pawn.Snapshot();
}

void UpdatePawnStatusDisplayCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.Stats().UpdateSnapshot(_pawn, _snapshot);
}

} // namespace veyrun
