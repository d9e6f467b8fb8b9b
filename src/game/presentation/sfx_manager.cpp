/*
 * Passes event, state and parameter names on to the engine's audio, and keeps the volumes in the
 * player's profile. A volume setter changes both the profile in memory and what is heard, and
 * nothing is written out until the settings are saved. The battle music's intensity is not stored
 * here: it lives in the audio engine as a state, which is read back before it is raised.
 */
#include "game/presentation/sfx_manager.h"

#include "core/save/save_game_system.h"
#include "engine/engine.h"

namespace veyrun::SFXManager {
namespace {

// Indexed by the step, unchecked, so steps must be 0 to 2.
constexpr std::string_view IntensityStateNames[] = {"Intensity01", "Intensity02", "Intensity03"};
// Indexed by `ActorMood`, so both must keep the same order. The first entry only fills the place
// of `None`, which is never looked up.
constexpr std::string_view MoodStateNames[] = {"", "Neutral", "Happy", "Sad", "Amazed", "Upset"};
constexpr std::pair<std::string_view, std::string_view> Narrations[] = {
    {"lady", "Play_Lady_narration"},     {"path", "Play_Pathfinder_narration"}, {"deigo", "Play_Deigo_narration"},
    {"erlain", "Play_Erlain_narration"}, {"raiku", "Play_Raiku_narration"},     {"baralai", "Play_Baralai_narration"},
    {"kusta", "Play_Kusta_narration"},   {"aya", "Play_Aya_narration"},         {"vuzo", "Play_Vuzo_narration"},
    {"enju", "Play_Enju_narration"}};

engine::Audio& Audio() {
    return engine::Engine::Get().Audio;
}

PlayerProfile::SoundSettingsStruct& SoundSettings() {
    return PlayerProfile::Current().SoundSettings;
}

void SetBattleMusicIntensity(int step) {
    SetState("Intensity", IntensityStateNames[step]);
}

} // namespace

void PostEvent(std::string_view event) {
    Audio().PostEvent(event);
}

void SetState(std::string_view group, std::string_view state) {
    Audio().SetState(group, state);
}

void SetMasterVolume(float value) {
    Audio().SetParameter("master_volume", SoundSettings().MasterVolume = value);
}

void SetSfxVolume(float value) {
    Audio().SetParameter("sfx_volume", SoundSettings().SfxVolume = value);
}

void SetMusicVolume(float value) {
    Audio().SetParameter("music_volume", SoundSettings().MusicVolume = value);
}

float GetMasterVolume() {
    return SoundSettings().MasterVolume;
}

float GetSfxVolume() {
    return SoundSettings().SfxVolume;
}

float GetMusicVolume() {
    return SoundSettings().MusicVolume;
}

void SaveSettings() {
    SaveGameSystem::SavePlayerProfile();
}

void ApplyVolumeValues(const PlayerProfile::SoundSettingsStruct& settings) {
    Audio().SetParameter("master_volume", settings.MasterVolume);
    Audio().SetParameter("music_volume", settings.MusicVolume);
    Audio().SetParameter("sfx_volume", settings.SfxVolume);
}

void StartMusic(std::string_view music, bool isBoss) {
    // A boss fight overrides whatever music was asked for.
    PostEvent(isBoss ? "Play_Music_Boss" : music);
}

void OnBattleStart(bool isVuzo) {
    SetState("Hero", isVuzo ? "Vuzo" : "Lady");
    SetBattleMusicIntensity(0);
}

void OnCombatStart() {
    // Raised only from the lowest step; without the test, a late call would bring the music down
    // from the third step to the second.
    if (Audio().State("Intensity") == IntensityStateNames[0]) SetBattleMusicIntensity(1);
}

void OnCloseToVictoryOrDefeat() {
    SetBattleMusicIntensity(2);
}

void TriggerDialogueSound(std::string_view actorId, ActorMood mood) {
    // An id that matches no row posts nothing, but the mood below is still set.
    for (const auto& [actor, narration] : Narrations)
        if (actor == actorId) PostEvent(narration);
    if (mood != ActorMood::None) SetState("Mood", MoodStateNames[int(mood)]);
}

} // namespace veyrun::SFXManager
