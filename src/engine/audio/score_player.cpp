/*
 * Plays scores through one FluidSynth synthesizer and adds their noise sweeps itself. Play gives
 * each track a channel and records a playback; sound comes only from Render, which moves the
 * clock, releases ended notes, steps the playbacks, lets the synthesizer fill the buffer and then
 * mixes the sweeps on top. Two times run side by side: the clock counts real seconds and times
 * note ends, while a playback's own time counts score seconds and moves with its speed.
 */
#include "engine/audio/score_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fluidsynth.h>

namespace veyrun::engine {
namespace {

constexpr int VolumeControl = 7;
constexpr int PanControl = 10;
constexpr int ReverbControl = 91;
constexpr float LayerFadeSeconds = 2;
constexpr size_t MaxPlaybacks = 16;

// Rounds to the nearest step, so 0.5 becomes 64, the centre for pan. Shares above 1 stay at 127.
int ToControl(float share) {
    return std::clamp(int(share * 127 + 0.5f), 0, 127);
}

// A layer whose group was never set is silent.
bool Sounds(const Score::Track& track, const AudioStates& states) {
    if (track.StateGroup.empty()) return true;
    const auto state = states.find(track.StateGroup);
    return state != states.end() && std::ranges::count(track.States, state->second) > 0;
}

} // namespace

std::unique_ptr<ScorePlayer> ScorePlayer::Create(const std::string& soundFont, int sampleRate) {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    std::unique_ptr<ScorePlayer> player(new ScorePlayer);
    const char* noDrivers[] = {nullptr};
    // An empty list registers no audio driver, as the samples are pulled through Render. It comes
    // before the settings are created, which pick up the options of registered drivers.
    fluid_audio_driver_register(noDrivers);
    fluid_settings_t* settings = player->_settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", 0.75);
    fluid_settings_setint(settings, "synth.midi-channels", ChannelCount);
    fluid_settings_setint(settings, "synth.polyphony", 96);
    // Turns off the synthesizer's own locking, so callers must keep their calls from overlapping.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.72);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.35);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.9);
    player->_synth = new_fluid_synth(settings);
    player->_sampleRate = sampleRate;
    player->_font = player->_synth ? fluid_synth_sfload(player->_synth, soundFont.c_str(), 0) : FLUID_FAILED;
    // Earlier than any clock value, so untouched channels are taken first.
    player->_lastUsed.fill(-1);
    // On failure the player is destroyed here, and its destructor frees what was created.
    return player->_font == FLUID_FAILED ? nullptr : std::move(player);
}

ScorePlayer::~ScorePlayer() {
    // The synthesizer uses the settings, so it goes first.
    delete_fluid_synth(_synth);
    delete_fluid_settings(_settings);
}

void ScorePlayer::Play(AssetHandle<Score> score, Delivery delivery, float fadeInSeconds) {
    // The same sound twice in an instant would only be louder.
    const auto justBegan = [&](const Playback& other) { return other.Score == score && other.Time < 0.03; };
    // At the limit a new score is dropped, music too. Time moves only in Render, so an effect
    // posted several times between two renders plays once.
    if (_playbacks.size() == MaxPlaybacks || (!score->IsMusic && std::ranges::any_of(_playbacks, justBegan))) return;

    Playback playback{score, delivery, {}, std::vector(score->Sweeps.size(), glm::vec2(0))};
    if (fadeInSeconds > 0) {
        playback.Fade = 0;
        playback.FadePerSecond = 1 / fadeInSeconds;
    }
    for (const Score::Track& track : score->Tracks) {
        const int channel = int(std::ranges::min_element(_lastUsed) - _lastUsed.begin());
        // Playing channels are stamped with the clock itself. The small extra makes this one newer
        // still, so the next track of the score picks another. When all are busy, one that is
        // sounding gets taken over.
        _lastUsed[channel] = _clock + 1e-6;
        const bool drums = track.Program == Score::Drums;
        // Silences what the channel's previous user left ringing before the instrument changes.
        fluid_synth_all_sounds_off(_synth, channel);
        // Sound fonts keep drum kits in bank 128, so Score::Drums serves as the bank there, with
        // program 0.
        fluid_synth_program_select(_synth, channel, _font, drums ? Score::Drums : 0, drums ? 0 : track.Program);
        fluid_synth_cc(_synth, channel, PanControl, ToControl(track.Pan / 2 + 0.5f));
        fluid_synth_cc(_synth, channel, ReverbControl, ToControl(track.Reverb));
        playback.Parts.push_back({channel});
    }
    _playbacks.push_back(std::move(playback));
}

// The fade starts from the present level. A negative rate also marks the playback as ending, for
// IsPlaying and for the clean-up in Render.
void ScorePlayer::FadeOut(const std::function<bool(const Score&)>& which, float seconds) {
    for (Playback& playback : _playbacks)
        if (which(*playback.Score)) playback.FadePerSecond = -1 / seconds;
}

bool ScorePlayer::IsPlaying(const Score& score) const {
    return std::ranges::any_of(_playbacks, [&](const Playback& playback) {
        // Compares addresses, so an equal score loaded elsewhere does not count.
        return playback.Score.get() == &score && playback.FadePerSecond >= 0;
    });
}

void ScorePlayer::Render(std::span<float> samples, const AudioStates& states) {
    const int frames = int(samples.size() / 2);
    const float seconds = float(frames) / float(_sampleRate);
    _clock += seconds;
    // The clock has already moved to the end of this buffer, so a note ending within it is
    // released at its beginning. Notes outlive their playback in this list and are still released.
    std::erase_if(_held, [this](const HeldNote& note) {
        if (note.End <= _clock) fluid_synth_noteoff(_synth, note.Channel, note.Key);
        return note.End <= _clock;
    });
    for (Playback& playback : _playbacks)
        Step(playback, seconds, states);
    // Left and right go to the same buffer, at offsets 0 and 1 with a stride of 2. This overwrites
    // the samples, so sweeps are added afterwards.
    fluid_synth_write_float(_synth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
    for (Playback& playback : _playbacks)
        AddSweeps(playback, samples);
    std::erase_if(_playbacks, [](const Playback& playback) {
        return (playback.FadePerSecond < 0 && playback.Fade <= 0) ||
               (!playback.Score->Loops && playback.Time >= playback.Score->Length);
    });
}

void ScorePlayer::Step(Playback& playback, float seconds, const AudioStates& states) {
    const Score& score = *playback.Score;
    const Delivery mood = score.IsVoice ? Mood : Delivery{};
    const float speed = playback.Delivery.Speed * mood.Speed;
    playback.Fade = std::clamp(playback.Fade + playback.FadePerSecond * seconds, 0.0f, 1.0f);
    // Must precede the notes: it lifts Presence from its negative start, and the loop below skips
    // parts without presence.
    SetVolumes(playback, seconds, states);
    if (score.Loops && playback.Time >= score.Length) {
        // Keeps the overshoot so that loops stay in tempo: 16.01 in a score of 16 seconds goes on
        // at 0.01.
        playback.Time -= score.Length;
        playback.NextNote = 0;
    }
    playback.Time += seconds * speed;
    for (; playback.NextNote < score.Notes.size(); ++playback.NextNote) {
        const Score::Note& note = score.Notes[playback.NextNote];
        if (note.Start >= playback.Time) break;
        const Part& part = playback.Parts[note.Track];
        // The note is passed over, not delayed, so a layer that returns joins in at its next note.
        if (part.Presence <= 0) continue;
        // A drum's key chooses the drum, so pitch must not shift it.
        const bool tuned = score.Tracks[note.Track].Program != Score::Drums;
        const int key =
            std::clamp(note.Key + (tuned ? int(std::lround(playback.Delivery.Pitch + mood.Pitch)) : 0), 0, 127);
        // Forgets the earlier strike of this key, whose end would otherwise cut off the new note.
        std::erase_if(_held, [&](const HeldNote& held) { return held.Channel == part.Channel && held.Key == key; });
        fluid_synth_noteon(_synth, part.Channel, key, note.Velocity);
        // Length is in score seconds and the clock in real ones: a one-second note at speed 2 ends
        // after half a second.
        _held.push_back({part.Channel, key, _clock + note.Length / speed});
    }
}

void ScorePlayer::SetVolumes(Playback& playback, float seconds, const AudioStates& states) {
    for (size_t i = 0; i < playback.Parts.size(); ++i) {
        const Score::Track& track = playback.Score->Tracks[i];
        Part& part = playback.Parts[i];
        const float wanted = Sounds(track, states) ? 1 : 0;
        // A part that has not been stepped has presence -1, and a step of 2 takes it straight to 0
        // or 1. A new score therefore starts with its layers in place, and later changes of state
        // fade.
        const float step = part.Presence < 0 ? 2 : seconds / LayerFadeSeconds;
        part.Presence += std::clamp(wanted - part.Presence, -step, step);
        // The synthesizer squares this control.
        const int volume =
            ToControl(std::sqrt(track.Volume * playback.Delivery.Volume * playback.Fade * part.Presence));
        // Sends the control only when it changed; the initial -1 differs from every real value, so
        // the first is sent.
        if (std::exchange(part.SentVolume, volume) != volume)
            fluid_synth_cc(_synth, part.Channel, VolumeControl, volume);
        // Keeps the channel from looking rested while its playback lasts, even through silence.
        _lastUsed[part.Channel] = _clock;
    }
}

void ScorePlayer::AddSweeps(Playback& playback, std::span<float> samples) {
    const float frameSeconds = playback.Delivery.Speed / float(_sampleRate);
    // Step has already moved the time to the end of the buffer, so its beginning is worked out
    // backwards.
    const float begin = float(playback.Time) - frameSeconds * float(samples.size() / 2);
    for (size_t i = 0; i < playback.Filters.size(); ++i) {
        const Score::Sweep& sweep = playback.Score->Sweeps[i];
        if (playback.Time < sweep.Start || begin > sweep.Start + sweep.Length) continue;
        // The band moves once per buffer, by equal ratios: halfway from 400 to 1600 hertz it is at
        // 800.
        const float glide = std::clamp((begin - sweep.Start) / sweep.Length, 0.0f, 1.0f);
        const float hertz =
            sweep.Hertz.x * std::pow(sweep.Hertz.y / sweep.Hertz.x, glide) * std::exp2(playback.Delivery.Pitch / 12);
        // The limits keep the filter stable at the top and the tuning above zero, as the gain
        // divides by its root.
        const float tuning =
            2 * std::sin(std::numbers::pi_v<float> * std::clamp(hertz / float(_sampleRate), 1e-3f, 0.16f));
        // A low band lets less noise through, which is made up for.
        const float gain = sweep.Volume * playback.Delivery.Volume * playback.Fade * 0.22f / std::sqrt(tuning);
        // A reference, so the filter carries on from the last buffer without a click.
        glm::vec2& filter = playback.Filters[i];
        for (size_t frame = 0; frame < samples.size() / 2; ++frame) {
            const float along =
                std::clamp((begin + frameSeconds * float(frame) - sweep.Start) / sweep.Length, 0.0f, 1.0f);
            // Rises to 1 over the attack and falls to 0 over the rest. With attack 0.2 it is 0.5
            // both at 0.1 and at 0.6 of the length, and squaring makes that 0.25. Frames outside
            // the sweep get 0.
            const float swell = std::min(along / sweep.Attack, (1 - along) / (1 - sweep.Attack));
            // A state-variable filter: x is the low-pass and y the band-pass that is heard. The
            // second line needs the x just updated.
            filter.x += tuning * filter.y;
            filter.y += tuning * (_noise.NextFloat(-1, 1) - filter.x - 0.6f * filter.y);
            samples[frame * 2] += filter.y * swell * swell * gain;
            samples[frame * 2 + 1] += filter.y * swell * swell * gain;
        }
    }
}

} // namespace veyrun::engine
