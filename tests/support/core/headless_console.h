#pragma once

#include "core/console/console_host.h"
#include "support/core/headless_battle.h"

namespace veyrun {

/// The developer console without a screen. Its battles are played against the game's own computer player.
struct HeadlessConsole : IConsoleHost {
    std::unique_ptr<IComputerPlayer> Computer = MakeThreadedComputerPlayer();
    std::unique_ptr<HeadlessBattle> Battle;
    bool InRunScene = false;

    ~HeadlessConsole() override;

    /// The reply, or "<silent>", once everything that the line set off has been shown.
    std::string Enter(std::string_view line);

    BattlePlayback* Playback() override { return Battle ? &Battle->Playback : nullptr; }
    void BeginBattle(std::shared_ptr<BattleContext> context) override;
    void Replay(std::shared_ptr<BattleContext> context, std::vector<std::string> lines) override;
    bool IsInRunScene() const override { return InRunScene; }
    void AllowAllActions(bool) override {}
    void ContinueRun() override {}
    void ClearProfile() override {}
    void ToggleCoords(bool) override {}
    void ToggleCounters() override {}
    void SetFreeCam(bool) override {}
    void PostSound(std::string_view) override {}
};

} // namespace veyrun
