/*
 * Runs console commands and battle replays in one process without a screen. Replayed commands go
 * through Enter too, so the battle is settled after each of them.
 */
#include "support/core/headless_console.h"

#include "core/commands/flow/game_manager.h"
#include "core/console/battle_replay.h"
#include "core/console/console.h"

namespace veyrun {

HeadlessConsole::~HeadlessConsole() {
    // The flag is static and outlives this console, so a value left set would carry over to the
    // next one.
    GameManager::DEBUG_AI_DISABLED = false;
}

std::string HeadlessConsole::Enter(std::string_view line) {
    const std::string reply = RunConsoleCommand(*this, line).value_or("<silent>");
    if (Battle) Battle->Settle();
    return reply;
}

void HeadlessConsole::BeginBattle(std::shared_ptr<BattleContext> context) {
    // Frees the old battle first; otherwise the new one would be built while both held the same
    // Computer.
    Battle.reset();
    Battle = std::make_unique<HeadlessBattle>(std::move(context), Computer.get());
}

void HeadlessConsole::Replay(std::shared_ptr<BattleContext> context, std::vector<std::string> lines) {
    BeginBattle(std::move(context));
    BattleAutoplay autoplay(std::move(lines));
    autoplay.RunCommand = [&](std::string_view command) { Enter(command); };
    autoplay.ConfirmMulligan = [&](MulliganSelection selected) {
        // False while no confirm handler is set; otherwise the comma expression hands the
        // selection over and yields true.
        return Battle->Screen.ConfirmMulligan && (Battle->Mulligan(selected), true);
    };
    while (!autoplay.IsFinished()) {
        FrameTask shown = autoplay.PlayNextLine(Battle->Playback);
        Battle->Settle(shown);
    }
}

} // namespace veyrun
