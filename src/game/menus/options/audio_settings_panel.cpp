/*
 * Ties three sliders to the sound manager's volumes. Moving a slider sets its volume, redraws the
 * caption and notes the time; Update saves once that time is old enough, and OnDisable saves what
 * is still pending. Enabling the panel reads all the volumes again.
 */
#include "game/menus/options/audio_settings_panel.h"

#include "base/strings.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/controls/mirel_slider.h"

namespace veyrun {
namespace {

// Each change restarts the wait: after changes at 10.0 and 10.3, the save comes just after 10.8.
constexpr double SaveDelay = 0.5;

struct Volume {
    const char* Name;
    std::string_view Caption;
    float (*Get)();
    void (*Set)(float);
};

// Controls and volumes share an index, so both must have the same length.
constexpr Volume Volumes[] = {
    {"MasterVolume", "UI_master_volume", SFXManager::GetMasterVolume, SFXManager::SetMasterVolume},
    {"MusicVolume", "UI_music_volume", SFXManager::GetMusicVolume, SFXManager::SetMusicVolume},
    {"SfxVolume", "UI_sfx_volume", SFXManager::GetSfxVolume, SFXManager::SetSfxVolume},
};

} // namespace

AudioSettingsPanel::AudioSettingsPanel() : Widget(Column(4).Padded({8, 4, 8, 0})) {
    for (size_t i = 0; i < _controls.size(); ++i) {
        _controls[i] = {&Add<Label>("Caption", Margins({16, 6, 16, 0}), theme::Text),
                        &Add<MirelSlider>(Volumes[i].Name, 0.0f, 100.0f)};
        _controls[i].Slider->OnValueChanged = [this, i](float value) {
            _lastChange = Time().Now;
            Volumes[i].Set(value);
            ShowVolume(i);
        };
    }
}

void AudioSettingsPanel::OnEnable() {
    for (size_t i = 0; i < _controls.size(); ++i)
        ShowVolume(i);
}

void AudioSettingsPanel::ShowVolume(size_t index) {
    const float value = Volumes[index].Get();
    // Without notifying, or merely showing a volume would count as a change to be saved.
    _controls[index].Slider->SetValueWithoutNotify(value);
    _controls[index].Caption->SetTerm(UiTerm(Volumes[index].Caption), [value](std::string text) {
        return ReplaceAll(text, "$0", std::to_string(std::lround(value)));
    });
}

void AudioSettingsPanel::Update() {
    if (_lastChange && Time().Now - *_lastChange > SaveDelay) Save();
}

void AudioSettingsPanel::Save() {
    // Clears the time while testing it, so a change is saved once.
    if (std::exchange(_lastChange, std::nullopt)) SFXManager::SaveSettings();
}

} // namespace veyrun
