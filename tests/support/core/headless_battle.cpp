/*
 * Runs the battle playback by advancing its frames in a loop instead of on a screen.
 * `HeadlessScene` passes on what a player does and then settles, which means running frames until
 * the display is idle. `HeadlessBattle` also acts as the battle's host and calls scene callbacks
 * back at once, so its constructor can carry the battle to the first decision. The displayed
 * state, the game manager and the current context are global, so only one battle should stand at a
 * time.
 */
#include "support/core/headless_battle.h"

#include "core/commands/flow/game_manager.h"

#include <stdexcept>
#include <thread>
#include <utility>

namespace veyrun {
namespace {

/// Longer than anything that a command waits for.
constexpr float LongFrameSeconds = 4;
constexpr int MaxFramesToSettle = 100'000;

} // namespace

void ScriptedComputerPlayer::BeginTurn(const BattleState& state) {
    Turns.push_back(state.CurrentPlayerId());
    _turnComplete = false;
}

// Makes one move per call. The move leaves the queue before it runs, so it may itself queue
// others. `Stalls` matters only once the queue is empty.
std::optional<CommandList> ScriptedComputerPlayer::TryExecuteNextMove(BattleState& state) {
    if (!Moves.empty()) {
        const auto move = std::move(Moves.front());
        Moves.pop_front();
        return move(state);
    }
    if (Stalls) return std::nullopt;
    _turnComplete = true;
    return state.Actions().EndTurn();
}

// `Playback` is declared after `Screen` and `Computer`, so both exist by the time it is
// constructed.
HeadlessScene::HeadlessScene(IComputerPlayer* computer) : Playback(*this, computer ? *computer : Computer) {}

// The state has to be displayed first, since the pawn presenters are recreated for it. Calls are
// cleared last, so that the setup leaves none on record.
void HeadlessScene::Adopt(std::shared_ptr<BattleState> state) {
    BattleState::SetDisplayedState(std::move(state));
    GameManager::Instance = {};
    Playback.Dispatcher.Init(Playback.Scene);
    Playback.Dispatcher.SetDontWait(false);
    Playback.Presenters.Pawns().RemoveAllPresentersImmediate();
    Playback.Presenters.Pawns().RecreateAllPresenters();
    Screen.Calls.clear();
}

void HeadlessScene::Frame(float seconds) {
    Screen.Time += seconds;
    Playback.Update();
}

void HeadlessScene::Settle() {
    FrameTask none;
    Settle(none);
}

void HeadlessScene::Settle(FrameTask& task) {
    // The ending never completes. Frames spent waiting for a computer player on another thread do not count: the
    // driver's own time limit bounds those.
    for (int frames = 0;
         (!Playback.IsIdle() || !task.Done()) && Screen.EndScreen != RecordingPresenters::Outcome::Ending;) {
        const bool isShowing = !Playback.Dispatcher.IsIdle();
        if (isShowing && ++frames > MaxFramesToSettle) throw std::runtime_error("The battle's display never ends");
        // Nothing is being shown, so the computer player's thread gets a chance to run.
        if (!isShowing) std::this_thread::yield();
        // Game time stands still during such a wait, and otherwise jumps 4 seconds a frame to get
        // through delays quickly.
        Frame(isShowing ? LongFrameSeconds : 0);
        task.Step();
    }
}

void HeadlessScene::Show(CommandList executed) {
    Playback.Dispatcher.Dispatch(std::move(executed));
    Settle();
}

void HeadlessScene::Mulligan(MulliganSelection selected) {
    // Taking the callback out before calling it ensures that one mulligan is confirmed once. With
    // none open, this only settles.
    if (const auto confirm = std::exchange(Screen.ConfirmMulligan, nullptr)) confirm(selected);
    Settle();
}

void HeadlessScene::EndTurn() {
    Playback.EndTurnLogic.EndTurn();
    Settle();
}

void HeadlessScene::Undo() {
    GameManager::Instance.RequestUndo(Playback.Dispatcher);
    Settle();
}

HeadlessBattle::HeadlessBattle(std::shared_ptr<BattleContext> context, IComputerPlayer* computer)
    : HeadlessScene(computer), Context(std::move(context)) {
    if (!Context) throw std::invalid_argument("The battle cannot be played");
    // Comes after the null check, and in the constructor's body, when all members that the host
    // callbacks use exist.
    Context->Begin(*this);
    Settle();
}

HeadlessBattle::~HeadlessBattle() {
    BattleContext::ClearCurrent();
}

void HeadlessBattle::OnBattleStart(bool /*isVuzo*/) {
    Screen.Calls.emplace_back("OnBattleStart");
}

void HeadlessBattle::ChangeToBattleScene(std::function<void()> onLoaded) {
    onLoaded();
}

void HeadlessBattle::PrepareScene(BattleContext& /*context*/, std::function<void(BattlePlayback&)> onReady) {
    onReady(Playback);
}

void HeadlessBattle::EndSceneTransition() {
    Screen.Calls.emplace_back("EndSceneTransition");
}

void HeadlessBattle::ReturnToRoguelikeMap(std::function<void()> onReturned) {
    // Noted before the callback, so anything that the callback records comes after it.
    Screen.Calls.emplace_back("ReturnToRoguelikeMap");
    onReturned();
}

void HeadlessBattle::ReturnToMainMenu() {
    Screen.Calls.emplace_back("ReturnToMainMenu");
}

void HeadlessBattle::ReturnToLevelEditor(std::string_view levelId) {
    Screen.Calls.push_back("ReturnToLevelEditor " + std::string(levelId));
}

void HeadlessBattle::TutorialBeforeStart(const TutorialSetup& /*tutorial*/, BattleDescriptor& /*descriptor*/) {
    Screen.Calls.emplace_back("TutorialBeforeStart");
}

void HeadlessBattle::TutorialPrepareScene(const TutorialSetup& /*tutorial*/) {
    Screen.Calls.emplace_back("TutorialPrepareScene");
}

void HeadlessBattle::TutorialPostVictory(const TutorialSetup& /*tutorial*/, RoguelikeRunState& /*run*/) {
    Screen.Calls.emplace_back("TutorialPostVictory");
}

} // namespace veyrun
