/*
 * Clears the process-wide run pointers, save system, profile and write hook around a test, so that
 * nothing carries over to the next one. Restart clears first and loads afterwards; the other order
 * would wipe what was just loaded.
 */
#include "support/core/scoped_progress.h"

#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun {
namespace {

void Forget() {
    GameState::CurrentRun = GameState::NormalRun = GameState::TutorialRun = nullptr;
    SaveGameSystem::Reset();
    PlayerProfile::SetStandIn(std::nullopt);
    PlayerProfile::Real() = {};
    PlatformLayer::BeforeWriteStep = nullptr;
}

} // namespace

ScopedProgress::ScopedProgress() {
    PlatformLayer::SelectBackend(PlatformLayer::Backend::Desktop);
    Restart();
}

ScopedProgress::~ScopedProgress() {
    Forget();
    // The backend is global too, and a test may have switched it.
    PlatformLayer::SelectBackend(PlatformLayer::Backend::Desktop);
}

void ScopedProgress::Restart() {
    Forget();
    PlayerProfile::Real() = SaveGameSystem::LoadPlayerProfile();
    GameState::NormalRun = SaveGameSystem::LoadGameNormalRun();
    GameState::TutorialRun = SaveGameSystem::LoadTutorialRun();
}

} // namespace veyrun
