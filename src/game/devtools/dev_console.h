#pragma once

#include "core/console/console.h"
#include "core/console/console_host.h"
#include "game/ui/theme.h"

namespace veyrun {

namespace engine {
class ScrollView;
class TextField;
} // namespace engine
class Game;

/// The console's window, over every scene. The back-quote key opens it while the game is in debug mode.
class DevConsole final : public Widget, private IConsoleHost {
public:
    explicit DevConsole(Game& game);

    void OnCommandEntered(const std::string& line);
    /// Adds a line to the history text.
    void Log(std::string_view text);
    const std::string& HistoryText() const;
    bool IsReplaying() const { return _replaying; }

private:
    void Update() override;
    void SwitchWindow();
    void ShowHoveredPawn();
    Task PlayLog(std::vector<std::string> lines);

    BattlePlayback* Playback() override;
    void BeginBattle(std::shared_ptr<BattleContext> context) override;
    void Replay(std::shared_ptr<BattleContext> context, std::vector<std::string> lines) override;
    void AllowAllActions(bool allow) override;
    bool IsInRunScene() const override;
    void ContinueRun() override;
    void ClearProfile() override;
    void ToggleCoords(bool cellIndices) override;
    void ToggleCounters() override;
    void SetFreeCam(bool on) override;
    void PostSound(std::string_view event) override;

    Game& _game;
    Widget& _counterDisplay;
    Box& _window;
    ScrollView& _scroll;
    Label& _historyText;
    Label& _mouseOverInfo;
    TextField& _inputField;
    CommandHistory _commandHistory;
    TaskHandle _replay;
    bool _replaying = false;
};

} // namespace veyrun
