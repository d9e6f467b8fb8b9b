#pragma once

#include <string_view>

#include "core/commands/display/presenters.h"
#include "core/save/player_profile.h"

namespace veyrun {

enum class ActorMood { None, Neutral, Happy, Sad, Amazed, Upset };

/// The game's front end to sound: volumes, the battle music's intensity and the speakers' voices.
namespace SFXManager {

/// Posts a named event; the files in assets/sound say what it plays.
void PostEvent(std::string_view event);
void SetState(std::string_view group, std::string_view state);

// Volumes run from 0 to 100. These change the profile in memory; `SaveSettings` has it written.
void SetMasterVolume(float value);
void SetSfxVolume(float value);
void SetMusicVolume(float value);
float GetMasterVolume();
float GetSfxVolume();
float GetMusicVolume();
void SaveSettings();
/// Sets what is heard and leaves the profile alone.
void ApplyVolumeValues(const PlayerProfile::SoundSettingsStruct& settings);

void StartMusic(std::string_view music, bool isBoss);

// Within a battle the music's intensity only rises: at the first damage, and when the end draws near.
void OnBattleStart(bool isVuzo);
void OnCombatStart();
void OnCloseToVictoryOrDefeat();

/// An unknown speaker has no voice, and `ActorMood::None` leaves the mood as it was.
void TriggerDialogueSound(std::string_view actorId, ActorMood mood);

} // namespace SFXManager

/// What a battle's commands sound through.
class SoundPresenter final : public ISoundPresenter {
public:
    void PostEvent(std::string_view event) override { SFXManager::PostEvent(event); }
    void SetState(std::string_view group, std::string_view state) override { SFXManager::SetState(group, state); }
    void OnCombatStart() override { SFXManager::OnCombatStart(); }
    void OnCloseToVictoryOrDefeat() override { SFXManager::OnCloseToVictoryOrDefeat(); }
};

} // namespace veyrun
