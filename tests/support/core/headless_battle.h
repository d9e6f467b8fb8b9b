#pragma once

/// Battles played without a screen, through the real dispatcher, undo, end-turn driver and battle context.

#include "core/battle/battle_state.h"
#include "core/commands/flow/battle_playback.h"
#include "core/commands/flow/computer_player.h"
#include "core/commands/setup/battle_context.h"
#include "core/commands/setup/battle_host.h"
#include "support/core/recording_presenters.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veyrun {

/// A computer player that makes the moves it has been given and then ends its turn.
class ScriptedComputerPlayer final : public IComputerPlayer {
public:
    void BeginTurn(const BattleState& state) override;
    bool IsTurnComplete() const override { return _turnComplete; }
    std::optional<CommandList> TryExecuteNextMove(BattleState& state) override;
    std::optional<std::string> TakeError() override { return std::exchange(Error, std::nullopt); }
    void Stop() override { ++Stops; }

    std::deque<std::function<CommandList(BattleState&)>> Moves;
    /// While set, it never gets to ending its turn.
    bool Stalls = false;
    std::optional<std::string> Error;

    /// The sides that it was asked to play, in order.
    std::vector<PlayerId> Turns;
    int Stops = 0;

private:
    bool _turnComplete = false;
};

/// A battle scene over whatever state is displayed. Unless it is given another, its computer player is `Computer`.
class HeadlessScene : private IBattleScene {
public:
    explicit HeadlessScene(IComputerPlayer* computer = nullptr);

    /// For a position that was built by hand: displays it as if its match had started.
    void Adopt(std::shared_ptr<BattleState> state);

    /// One frame, in which this much game time passes.
    void Frame(float seconds);
    /// Runs frames until everything has been shown and the human is to move, or an end screen is up. Throws when that
    /// takes absurdly many.
    void Settle();
    /// Settles, stepping the task once a frame, and then runs frames until the task has ended too.
    void Settle(FrameTask& task);

    // What a player does. Each settles afterwards.
    void Show(CommandList executed);
    void Mulligan(MulliganSelection selected = {});
    void EndTurn();
    void Undo();

    RecordingPresenters Screen;
    ScriptedComputerPlayer Computer;
    BattlePlayback Playback;

private:
    IHudPresenter& UI() override { return Screen.Views().UI; }
    IHandPresenter& Hand() override { return Screen.Views().Hand; }
    IEnemyPanelPresenter& EnemyPanel() override { return Screen.Views().EnemyPanel; }
    ICardHistoryPresenter& CardHistory() override { return Screen.Views().CardHistory; }
    IDialoguePresenter& Dialogue() override { return Screen.Views().Dialogue; }
    IBoardPresenter& Board() override { return Screen.Views().Board; }
    IPawnsPresenter& Pawns() override { return Screen.Views().Pawns; }
    IPawnStatsPresenter& Stats() override { return Screen.Views().Stats; }
    IEffectsPresenter& VFX() override { return Screen.Views().VFX; }
    IBoardInput& Actions() override { return Screen.Views().Actions; }
    ICameraPresenter& Camera() override { return Screen.Views().Camera; }
    ISoundPresenter& Sound() override { return Screen.Views().Sound; }
    IBattleClock& Clock() override { return Screen.Views().Clock; }
    CommandDisplayDispatcher& CmdDispatch() override { return Playback.Dispatcher; }
};

/// A whole battle, begun on construction and settled up to the human's first decision:
///
///     HeadlessBattle battle(BattleContext::CreateDebugContext(descriptor), &computer);
///     battle.Mulligan();
///     while (!battle.IsOver()) {
///         battle.Show(battle.State().Actions().Move(...));
///         battle.EndTurn();
///     }
class HeadlessBattle final : public HeadlessScene, IBattleHost {
public:
    explicit HeadlessBattle(std::shared_ptr<BattleContext> context, IComputerPlayer* computer = nullptr);
    ~HeadlessBattle() override;

    /// An undo replaces the state, and with it every pawn.
    BattleState& State() const { return *BattleState::DisplayedState(); }
    bool IsOver() const { return Screen.EndScreen != RecordingPresenters::Outcome::None; }

    const std::shared_ptr<BattleContext> Context;

private:
    // Scene changes and the tutorial's hooks take no time, and are noted in `Screen.Calls`.
    void OnBattleStart(bool isVuzo) override;
    void ChangeToBattleScene(std::function<void()> onLoaded) override;
    void PrepareScene(BattleContext& context, std::function<void(BattlePlayback&)> onReady) override;
    void EndSceneTransition() override;
    void ReturnToRoguelikeMap(std::function<void()> onReturned) override;
    void ReturnToMainMenu() override;
    void ReturnToLevelEditor(std::string_view levelId) override;
    void TutorialBeforeStart(const TutorialSetup& tutorial, BattleDescriptor& descriptor) override;
    void TutorialPrepareScene(const TutorialSetup& tutorial) override;
    void TutorialPostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run) override;
};

} // namespace veyrun
