#include "support/game/game_driver.h"

#include "core/ai/ai_runner.h"
#include "core/data/game_data_loader.h"
#include "core/data/localization.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun {
namespace {

/// Ends no frame while the computer is thinking, so that a stepped game is the same on every machine.
class PatientWithTheComputer final : public Node {
    void LateUpdate() override { AIRunner::WaitUntilIdle(); }
};

} // namespace

ShippedGameData::ShippedGameData(InputDevice input) : Data(GameDataLoader::LoadNoMods()) {
    if (input == InputDevice::Touch) PlatformLayer::SelectBackend(PlatformLayer::Backend::Mobile);
}

GameDriver::GameDriver(const GameOptions& options)
    : ShippedGameData(options.Input), UiDriver(options.WindowSize, options.PreparesFrames), Input(options.Input) {
    Root().Add<PatientWithTheComputer>("Patience");
    Launch();
    if (options.Language == Localization::CurrentLanguage()) return;
    // Saved, as the options screen would, so that it outlasts a restart.
    Localization::SetLanguage(PlayerProfile::Real().Settings.Language = options.Language);
    SaveGameSystem::SavePlayerProfile();
}

GameDriver::~GameDriver() {
    Localization::SetLanguage(GameOptions::DefaultLanguage);
}

void GameDriver::Launch() {
    Root().Add<veyrun::Game>("Game");
}

void GameDriver::WaitForScene(std::string_view name) {
    if (!WaitUntil([&] { return Game().ScenesManager.IsIn(name) && !FindActive("LoadingScreen"); }))
        throw std::runtime_error(fmt::format("The scene {} does not open", name));
}

void GameDriver::Restart() {
    Game().Destroy();
    Step();
    Progress.Restart();
    Launch();
}

} // namespace veyrun
