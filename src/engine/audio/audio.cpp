/*
 * Turns events and state changes into playing scores and mixes these into the caller's sample
 * buffer. The actions come from the "events" blocks, are read once when Audio is constructed, and
 * run when PostEvent or SetState names them. One player has the music and another has all other
 * scores; both appear together when StartMixing succeeds. Until then actions do nothing, Mix gives
 * silence, and states and parameters are still recorded.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "engine/animation/ease.h"
#include "engine/audio/score_player.h"

namespace veyrun::engine {
namespace {

constexpr const char* SoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                      "/usr/share/soundfonts/default.sf2"};
// The most samples mixed under one hold of the lock, and the size of the music buffer in MixBlock.
constexpr size_t BlockSamples = 2 * 128;
constexpr float CrossFadeSeconds = 1.5f;
constexpr float CutSeconds = 0.15f;
/// Music sits under the effects.
constexpr float MusicLevel = 0.55f;

/// One line of an "events" block: what an event, or a state written "Group:State", does.
struct Action {
    // One of the fixed verbs or the name of a score; a view into the catalog's text.
    std::string_view Verb;
    /// The scores that "stop" stops; a final * matches any ending.
    std::vector<std::string_view> Patterns;
    engine::Delivery Delivery;
    float PitchVariety = 0;
};

using ActionMap = std::multimap<std::string_view, Action>;

Action ReadAction(const AssetLine& line) {
    line.AllowOptions("volume pitch speed vary");
    constexpr std::string_view Verbs[] = {"stop", "pause", "resume", "duck", "mood"};
    // A word that is no verb must name an existing score. Reading `line[1]` also fails on a line
    // that is too short, so the `begin() + 2` below stays within the words.
    if (std::ranges::count(Verbs, line[1].Text) == 0) AssetCatalog::Require(Score::Kind, line[1]);
    return {line[1].Text,
            {line.Words.begin() + 2, line.Words.end()},
            {line.Number("volume", 1), line.Number("pitch", 0), std::max(line.Number("speed", 1), 0.1f)},
            line.Number("vary", 0)};
}

ActionMap ReadActions() {
    ActionMap actions;
    for (const std::string& name : AssetCatalog::Names("events")) {
        for (const AssetLine& line : AssetCatalog::Find("events", name)->Lines) {
            // Caught for each line, so one faulty line does not cost the others. Actions with the
            // same name keep the order of their lines.
            try {
                actions.emplace(line[0].Text, ReadAction(line));
            } catch (const AssetError& error) {
                LogError("Cannot read the sound events: {}", error.what());
            }
        }
    }
    return actions;
}

bool Matches(std::string_view pattern, std::string_view name) {
    // "Battle*" matches "Battle" and "Battle2"; a lone "*" matches every name.
    return pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : name == pattern;
}

/// Leaves ordinary levels alone and bends the loudest peaks so that they stay under full scale.
float Limited(float sample) {
    constexpr float Knee = 0.75f;
    // A sample of 0.5 passes unchanged. For 1.0 the excess is 0.25, and 0.75 + 0.25 * tanh(1)
    // gives about 0.94.
    const float excess = std::abs(sample) - Knee;
    return excess <= 0 ? sample : std::copysign(Knee + (1 - Knee) * std::tanh(excess / (1 - Knee)), sample);
}

} // namespace

/// The main thread changes these under the lock; the mixer reads them under it.
struct Audio::Parts {
    // Never changes after construction, so it is read without the lock.
    const ActionMap Actions = ReadActions();
    std::mutex Lock;
    AudioStates States;
    // The set of keys is fixed, since SetParameter refuses others. Gain relies on this when it
    // uses the result of `find` unchecked.
    std::map<std::string, float, std::less<>> Parameters{
        {"master_volume", 100}, {"music_volume", 100}, {"sfx_volume", 100}};
    std::unique_ptr<ScorePlayer> Music;
    std::unique_ptr<ScorePlayer> Effects;
    float MusicDuck = 1;
    bool MusicPaused = false;
    float MusicGain = MusicLevel;
    Random Chance{FreshSeed()};

    /// A slider feels even when its gain is squared.
    float Gain(std::string_view parameter) const { return std::pow(Parameters.find(parameter)->second / 100, 2.0f); }

    void Perform(std::string_view name) {
        if (!Music) return;
        for (auto [entry, end] = Actions.equal_range(name); entry != end; ++entry)
            Perform(entry->second);
    }

    void Perform(const Action& action) {
        // Found before the lock is taken, so that reading a score does not hold up the mixer. A
        // score that cannot be read comes back null and matches none of the verbs below, so
        // nothing happens.
        const auto score = FindAsset<Score>(action.Verb);
        const std::lock_guard lock(Lock);
        if (score)
            Play(score, action);
        else if (action.Verb == "stop")
            Stop(action.Patterns);
        else if (action.Verb == "duck")
            MusicDuck = action.Delivery.Volume;
        else if (action.Verb == "mood")
            Effects->Mood = action.Delivery;
        else if (action.Verb == "pause" || action.Verb == "resume")
            MusicPaused = action.Verb == "pause";
    }

    // The caller holds the lock, here and in Stop. The mutex is not recursive, so neither may take
    // it again.
    void Play(const AssetHandle<Score>& score, const Action& action) {
        Delivery delivery = action.Delivery;
        delivery.Pitch += Chance.NextFloat(-action.PitchVariety, action.PitchVariety);
        // A new voice cuts off the one before it. This has to come before Play, or the new voice
        // would be faded out too.
        if (score->IsVoice) Effects->FadeOut([](const Score& other) { return other.IsVoice; }, CutSeconds);
        if (!score->IsMusic) return Effects->Play(score, delivery, 0);
        // Music that is already playing goes on instead of starting over.
        if (Music->IsPlaying(*score)) return;
        // Fades out all other music before the new score is added. A looping score then fades in,
        // and one that does not loop starts at once.
        Stop({});
        MusicPaused = false;
        Music->Play(score, delivery, score->Loops ? CrossFadeSeconds : 0);
    }

    /// Without patterns, all music.
    void Stop(const std::vector<std::string_view>& patterns) {
        // With no patterns this matches nothing, so stopping all music leaves the effects alone.
        const auto named = [&](const Score& score) {
            return std::ranges::any_of(patterns,
                                       [&](std::string_view pattern) { return Matches(pattern, score.Name); });
        };
        Music->FadeOut([&](const Score& score) { return patterns.empty() || named(score); }, CrossFadeSeconds);
        Effects->FadeOut(named, CutSeconds);
    }

    // `samples` must hold no more than BlockSamples values, and zeros, as Mix leaves them.
    void MixBlock(std::span<float> samples) {
        std::array<float, BlockSamples> music{};
        const float wanted = MusicPaused ? 0 : MusicLevel * MusicDuck * Gain("music_volume");
        // The step follows the length of the block, so pausing and ducking glide instead of
        // jumping.
        MusicGain = MoveTowards(MusicGain, wanted, float(samples.size()) / SampleRate);
        // A paused score is still rendered until its gain has reached zero; after that it is no
        // longer rendered.
        if (!MusicPaused || MusicGain > 0) Music->Render(std::span(music).first(samples.size()), States);
        Effects->Render(samples, States);
        const float master = Gain("master_volume");
        const float effects = Gain("sfx_volume");
        // The limiter comes last, after all gains, because it is the sum that may exceed full
        // scale.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = Limited((samples[i] * effects + music[i] * MusicGain) * master);
    }
};

Audio::Audio() : _parts(std::make_unique<Parts>()) {}

Audio::~Audio() = default;

void Audio::PostEvent(std::string_view event) {
    if (event.empty()) return;
    if (OnEvent) OnEvent(event);
    // An event without actions is reported, and Perform then finds nothing to do.
    if (!IsMapped(event)) ReportMissingAsset("sound", event);
    _parts->Perform(event);
}

void Audio::SetState(std::string_view group, std::string_view state) {
    {
        // The inner scope frees the lock before Perform, which takes it again and would otherwise
        // block on it. The state is stored first, so scores started by its actions are mixed with
        // the new value.
        const std::lock_guard lock(_parts->Lock);
        _parts->States[std::string(group)] = state;
    }
    _parts->Perform(fmt::format("{}:{}", group, state));
}

void Audio::SetParameter(std::string_view parameter, float value) {
    const auto known = _parts->Parameters.find(parameter);
    if (known == _parts->Parameters.end()) return LogError("Unknown audio parameter {}", parameter);
    const std::lock_guard lock(_parts->Lock);
    // Keeps the value within 0 to 100. NaN fails the comparison and becomes 0.
    known->second = value > 0 ? std::min(value, 100.0f) : 0;
}

void Audio::StopMusic() {
    const std::lock_guard lock(_parts->Lock);
    if (_parts->Music) _parts->Stop({});
}

std::string_view Audio::State(std::string_view group) const {
    const auto state = _parts->States.find(group);
    return state == _parts->States.end() ? std::string_view() : state->second;
}

float Audio::Parameter(std::string_view parameter) const {
    const auto known = _parts->Parameters.find(parameter);
    return known == _parts->Parameters.end() ? 0 : known->second;
}

bool Audio::IsMapped(std::string_view event) const {
    return _parts->Actions.contains(event);
}

bool Audio::StartMixing() {
    // The first font that exists is used; the later ones are not tried if it fails to load.
    const auto font = std::ranges::find_if(SoundFonts, [](const char* path) { return FileExists(path); });
    auto music = font == std::end(SoundFonts) ? nullptr : ScorePlayer::Create(*font, SampleRate);
    auto effects = music ? ScorePlayer::Create(*font, SampleRate) : nullptr;
    if (!effects) {
        LogWarning("Cannot load the sound font {}, so the game runs silent", SoundFonts[0]);
        return false;
    }
    // Both players are loaded before the lock is taken and set under one hold of it, so testing
    // Music elsewhere also vouches for Effects.
    const std::lock_guard lock(_parts->Lock);
    _parts->Music = std::move(music);
    _parts->Effects = std::move(effects);
    return true;
}

void Audio::Mix(std::span<float> samples) {
    std::ranges::fill(samples, 0.0f);
    // The lock is taken anew for each block, so the main thread can get in between. A buffer of
    // 600 samples is mixed as 256, 256 and 88.
    for (size_t at = 0; at < samples.size(); at += BlockSamples) {
        const std::lock_guard lock(_parts->Lock);
        if (_parts->Music) _parts->MixBlock(samples.subspan(at, std::min(BlockSamples, samples.size() - at)));
    }
}

} // namespace veyrun::engine
