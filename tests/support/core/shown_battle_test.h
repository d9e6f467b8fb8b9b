#pragma once

#include "core/commands/flow/game_manager.h"
#include "support/core/headless_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>

namespace veyrun {

/// A hand-built position whose commands are also played, on a recording screen. The first one displays the position;
/// after the last, the views must match the model.
class ShownBattleTest : public BattleTest {
protected:
    using When = ScriptTrigger::Kind;

    void TearDown() override {
        if (BattleState::AnyDisplayed()) {
            EXPECT_EQ(Screen.FindViewMismatch(), "");
        }
        GameManager::Instance = {};
    }

    /// The displayed state, which is `State` until an undo.
    BattleState& Shown() {
        if (!BattleState::AnyDisplayed()) Scene.Adopt(SharedState);
        return *BattleState::DisplayedState();
    }
    BattleStateActions Act() { return Shown().Actions(); }
    void Show(CommandList executed) { Scene.Show(std::move(executed)); }

    template <class Command, class... Args>
    void Play(Args&&... args) {
        Shown();
        Show(Run<Command>(std::forward<Args>(args)...));
    }
    void PlayScript(std::string_view script, HexCoords target, Direction direction = Dir1) {
        Shown();
        Show(Cast(script, target, One, direction));
    }

    /// A trigger that does nothing but show up in `Said`.
    static TriggerText Says(When when, const std::string& word) { return {when, "start_dialogue(" + word + ");"}; }
    /// The words of the triggers that have fired, in order.
    std::string Said() const {
        std::string words;
        for (const std::string& call : Screen.Only({"StartById"}))
            words += (words.empty() ? "" : " ") + call.substr(call.find(' ') + 1);
        return words;
    }

    ScopedProgress Progress;
    HeadlessScene Scene;
    RecordingPresenters& Screen = Scene.Screen;
};

} // namespace veyrun
