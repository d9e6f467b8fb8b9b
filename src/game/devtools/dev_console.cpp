/*
 * Takes command lines, runs them and shows their replies in a scrolling history. Typed lines, the
 * button and replayed logs all go through OnCommandEntered, which hands the line to
 * RunConsoleCommand with this object as its host. The command may then call back into the
 * overrides at the end, which act on the game or on the current battle scene. A replay is a
 * coroutine that feeds in one line at a time, each once the battle has finished showing the one
 * before. While scenes change, commands are refused and Playback returns null.
 */
#include "game/devtools/dev_console.h"

#include "core/battle/battle_state.h"
#include "core/console/battle_replay.h"
#include "engine/canvas/scroll_view.h"
#include "engine/input/input.h"
#include "game/app/game.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/devtools/overlays.h"
#include "game/presentation/stage/board_camera.h"
#include "game/ui/controls/input_field.h"
#include "game/ui/controls/mirel_button.h"

namespace veyrun {
namespace {

constexpr int ConsoleLayer = 2000;
constexpr TextStyle ConsoleText = theme::Text.Sized(20);

// Runs while the console is still being constructed, so it may only store the reference to it. The
// callbacks use the console later, when the user submits something.
TextField& AddCommandLine(Widget& window, DevConsole& console) {
    Widget& row = window.Add("CommandLine", Row(12));
    auto& field = row.Add<InputField>("Input", Grow());
    // The back-quote key opens and closes the window, so its character must not end up in the
    // text.
    field.Accepts = [](char32_t character) { return character != U'`'; };
    field.OnSubmit = [&console](const std::string& line) { console.OnCommandEntered(line); };
    row.Add<MirelButton>("Execute", "icon:play-button").Init([&] { console.OnCommandEntered(field.Text()); });
    return field;
}

const Pawn* HoveredPawn() {
    // The pawn is known only through the id that the details panel shows. Without an interface, a
    // shown pawn or a displayed battle, the answer is null.
    const auto id = UIManager::Instance ? UIManager::Instance->PawnDetails.ShownPawnId() : std::nullopt;
    return id && BattleState::DisplayedState() ? BattleState::DisplayedState()->FindPawn(*id) : nullptr;
}

} // namespace

// The members are initialised in the order of their declaration, and later ones are built inside
// earlier ones: the scroll view needs the window, and the history text needs the scroll view.
// Reordering the declarations would use a reference before it is bound.
DevConsole::DevConsole(Game& game)
    : _game(game), _counterDisplay(Add<DebugCounterDisplay>(
                       "Counters", Between({0, 0.25f}, {0, 0.75f}).Pivoted(Anchor::Left).Width(340).Margins(8))),
      _window(Add<Box>("Window", Between(Anchor::TopLeft, Anchor::TopRight),
                       BoxStyle{.Fill = theme::Ink.WithAlpha(0.97f)})),
      _scroll(_window.Add<ScrollView>("History", Grow())),
      _historyText(_scroll.Content.Add<Label>("Text", ConsoleText)),
      _mouseOverInfo(
          _window.Add<Label>("MouseOver", At(Anchor::TopRight, {-32, 12}), ConsoleText.Colored(theme::Gold))),
      _inputField(AddCommandLine(_window, *this)) {
    Place = Fill();
    Layer = ConsoleLayer;
    _window.Flow = Column(8).Padded(12);
    _window.BlocksPointer = true;
    // Only the window is hidden. The console itself stays active, so that Update can still notice
    // the key that opens it.
    _window.SetActive(false);
    _counterDisplay.SetActive(false);
}

void DevConsole::OnCommandEntered(const std::string& entered) {
    const std::string line = entered; // It may be the input's own text.
    // Stored before the check for a transition, so a refused line can be called back with the Up
    // key and tried again.
    _commandHistory.Push(line);
    _inputField.SetText("");
    // A replay sends commands while the window may be closed, and a hidden field must not take the
    // keyboard.
    if (_window.IsActive()) _inputField.Focus();
    // The scene that is on its way counts on the run and the battle staying as they are.
    const auto reply =
        _game.ScenesManager.InTransition() ? "Error: a scene is loading" : RunConsoleCommand(*this, line);
    // A command without a reply leaves no trace in the history, not even its echo.
    if (reply) Log("\n" + EchoOfCommand(line) + "\n" + *reply);
}

void DevConsole::Log(std::string_view text) {
    // A replayed log may answer hundreds of thousands of lines, and all of them laid out at once took gigabytes: the
    // history keeps the latest lines that a developer could still scroll back to, from the start of a line.
    constexpr size_t MaxHistoryLength = 64 * 1024;
    std::string history = _historyText.Text() + std::string(text) + "\n";
    if (history.size() > MaxHistoryLength) {
        // With 100 characters too many, the search starts at index 100. If the next line break is
        // at 130, the first 131 characters go and the history begins with a whole line. When that
        // break is the very last character, as after one huge line, cutting behind it would leave
        // nothing, so the cut is made at 100 itself.
        const size_t from = history.size() - MaxHistoryLength;
        const size_t lineEnd = history.find('\n', from);
        history.erase(0, lineEnd != std::string::npos && lineEnd + 1 < history.size() ? lineEnd + 1 : from);
    }
    _historyText.SetPlainText(history);
    // The furthest scroll offset depends on the height of the new text, so the layout has to be
    // done before the jump.
    LayOutNow();
    _scroll.JumpTo(_scroll.MaxOffset());
}

const std::string& DevConsole::HistoryText() const {
    return _historyText.Text();
}

void DevConsole::Update() {
    if (!_game.DebugMode) return;
    const auto& keys = GetInput().Keys;
    // Comes before the check for an open window, since a closed one must still react to this key.
    if (keys.WasPressed(Key::Backquote)) SwitchWindow();
    if (!_window.IsActive()) return;
    if (keys.WasPressed(Key::Up))
        _inputField.SetText(_commandHistory.Older());
    else if (keys.WasPressed(Key::Down))
        _inputField.SetText(_commandHistory.Newer());
    ShowHoveredPawn();
}

void DevConsole::SwitchWindow() {
    _window.SetActive(!_window.IsActive());
    if (!_window.IsActive()) return;
    // The height is chosen anew at each opening: the whole canvas with Control held, otherwise a
    // quarter. A canvas 1080 high gives 270.
    _window.Place.Size.y = CanvasSize().y / (GetInput().Keys.IsDown(Key::Control) ? 1 : 4);
    _inputField.SetText("");
    _inputField.Focus();
}

void DevConsole::ShowHoveredPawn() {
    const Pawn* pawn = HoveredPawn();
    _mouseOverInfo.SetActive(pawn != nullptr);
    if (!pawn) return;
    _mouseOverInfo.SetPlainText(fmt::format("Idx {} : {}", pawn->Handle.Id, pawn->ToString()));
    // Tab appends the id of the pawn under the mouse as an argument, with a space only where one
    // is missing: "kill" and "kill " both become "kill 12".
    if (!GetInput().Keys.WasPressed(Key::Tab)) return;
    const std::string& typed = _inputField.Text();
    _inputField.SetText(fmt::format("{}{}{}", typed, typed.ends_with(' ') ? "" : " ", pawn->Handle.Id));
}

// Null during a transition even if a battle scene exists, so that nobody plays onto a scene that
// is being replaced.
BattlePlayback* DevConsole::Playback() {
    BattleScenePresenter* scene = BattleScenePresenter::Instance();
    return scene && !_game.ScenesManager.InTransition() ? &scene->Playback() : nullptr;
}

void DevConsole::BeginBattle(std::shared_ptr<BattleContext> context) {
    _game.BeginBattle(*context);
}

void DevConsole::Replay(std::shared_ptr<BattleContext> context, std::vector<std::string> lines) {
    // The earlier replay must end first, or its remaining lines would be fed into the new battle.
    _replay.Stop();
    BeginBattle(std::move(context));
    _replay = Run(PlayLog(std::move(lines)));
}

// The lines are taken by value because the coroutine outlives the call that starts it. It ends
// when the lines run out, or when there is neither a battle nor a transition that could bring one.
Task DevConsole::PlayLog(std::vector<std::string> lines) {
    BattleAutoplay autoplay(std::move(lines));
    // Commands in the log take the same path as typed ones, so they too appear in the command
    // history and have their replies logged.
    autoplay.RunCommand = [this](std::string_view command) { OnCommandEntered(std::string(command)); };
    autoplay.ConfirmMulligan = [](MulliganSelection selected) {
        return UIManager::Instance->PlayerHand.ConfirmMulligan(selected);
    };
    _replaying = true;
    // The scene is looked up afresh for every line, since a line may restart the battle.
    while (_game.ScenesManager.InTransition() || Playback()) {
        // A new line waits until the playback is idle and the camera has come to rest, so that it
        // does not cut into what the previous one shows.
        if (BattlePlayback* playback = Playback();
            playback && playback->IsIdle() && BattleScenePresenter::Instance()->Camera.AnimationCompleted()) {
            if (autoplay.IsFinished()) break;
            FrameTask shown = autoplay.PlayNextLine(*playback);
            // One step a frame. The playback is compared after each wait and before the step, so
            // the task is never stepped once its battle is gone.
            while (!shown.Done()) {
                co_await NextFrame();
                // A battle that has been left ends the wait for what it was showing.
                if (Playback() != playback) break;
                shown.Step();
            }
        }
        // Hands control back each time round. Without it the loop would spin within one frame and
        // the transition or animation it waits for could not advance.
        co_await NextFrame();
    }
    _replaying = false;
}

// Outside a battle there is no scene to act on and the call does nothing. The switches for
// coordinates and the free camera behave the same way.
void DevConsole::AllowAllActions(bool allow) {
    if (auto* scene = BattleScenePresenter::Instance()) scene->Actions.DEBUG_AllowActions = allow;
}

bool DevConsole::IsInRunScene() const {
    return _game.ScenesManager.IsIn(SceneName::RoguelikeMap);
}

void DevConsole::ContinueRun() {
    ContinueRunScene(*_game.ScenesManager.CurrentScene());
}

void DevConsole::ClearProfile() {
    _game.ReturnToMainMenu();
    _game.ClearPlayerProfile();
}

void DevConsole::ToggleCoords(bool cellIndices) {
    if (auto* scene = BattleScenePresenter::Instance()) CoordDisplay::ToggleFieldCoordDisplays(*scene, cellIndices);
}

// The counters are a child of the console and not of its window, so they remain visible after the
// window is closed.
void DevConsole::ToggleCounters() {
    _counterDisplay.SetActive(!_counterDisplay.IsActive());
}

void DevConsole::SetFreeCam(bool on) {
    if (auto* scene = BattleScenePresenter::Instance()) FreeCam::Switch(*scene, on);
}

void DevConsole::PostSound(std::string_view event) {
    SFXManager::PostEvent(event);
}

} // namespace veyrun
