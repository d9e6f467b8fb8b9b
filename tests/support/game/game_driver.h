#pragma once

#include "core/data/static_data.h"
#include "game/app/game.h"
#include "support/core/scoped_progress.h"
#include "support/game/ui_driver.h"

namespace veyrun {

enum class InputDevice { Mouse, Touch, Gamepad };

struct GameOptions {
    /// What `veyrun_soak --language` sets, for every game that it starts.
    static inline int DefaultLanguage = 0;

    /// Touch also selects the phone's platform.
    InputDevice Input = InputDevice::Mouse;
    glm::ivec2 WindowSize{1920, 1080};
    bool PreparesFrames = false;
    /// A position in `Languages`.
    int Language = DefaultLanguage;
};

/// The shipped content and a new player's data folder.
struct ShippedGameData {
    explicit ShippedGameData(InputDevice input = InputDevice::Mouse);

    ScopedStaticData Data;
    ScopedProgress Progress;
};

/// The whole application under the driver, with no scene open yet.
class GameDriver : public ShippedGameData, public UiDriver {
public:
    explicit GameDriver(const GameOptions& options = {});
    ~GameDriver();

    const InputDevice Input;

    veyrun::Game& Game() const { return veyrun::Game::Instance(); }

    /// Steps until that scene is open and the loading screen is gone; throws if it never is.
    void WaitForScene(std::string_view name);

    /// Quits, and starts again from the save files with no scene open.
    void Restart();

private:
    void Launch();
};

} // namespace veyrun
