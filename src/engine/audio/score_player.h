#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "base/random.h"
#include "engine/assets/assets.h"
#include "engine/audio/score.h"

struct _fluid_synth_t;
struct _fluid_hashtable_t;

namespace veyrun::engine {

/// The state that each state group is in.
using AudioStates = std::map<std::string, std::string, std::less<>>;

/// How a score is played this time.
struct Delivery {
    float Volume = 1;
    /// In semitones.
    float Pitch = 0;
    float Speed = 1;
};

/// One synthesizer and the scores that are sounding on it. Not safe to share between threads.
class ScorePlayer {
public:
    /// Null when the sound font cannot be loaded.
    static std::unique_ptr<ScorePlayer> Create(const std::string& soundFont, int sampleRate);
    ~ScorePlayer();

    /// Applies to the scores that are voices.
    Delivery Mood;

    void Play(AssetHandle<Score> score, Delivery delivery, float fadeInSeconds);
    void FadeOut(const std::function<bool(const Score&)>& which, float seconds);
    /// Whether the score is playing and not fading out.
    bool IsPlaying(const Score& score) const;

    /// Overwrites interleaved stereo frames; notes begin on the boundaries between calls.
    void Render(std::span<float> samples, const AudioStates& states);

private:
    static constexpr int ChannelCount = 64;

    struct Part {
        int Channel = 0;
        /// How far a layer has faded in; negative before the first step.
        float Presence = -1;
        int SentVolume = -1;
    };

    struct Playback {
        AssetHandle<engine::Score> Score;
        engine::Delivery Delivery;
        std::vector<Part> Parts;
        /// The two memories of each sweep's filter.
        std::vector<glm::vec2> Filters;
        double Time = 0;
        size_t NextNote = 0;
        float Fade = 1;
        float FadePerSecond = 0;
    };

    struct HeldNote {
        int Channel;
        int Key;
        double End;
    };

    ScorePlayer() = default;
    void Step(Playback& playback, float seconds, const AudioStates& states);
    void SetVolumes(Playback& playback, float seconds, const AudioStates& states);
    void AddSweeps(Playback& playback, std::span<float> samples);

    _fluid_hashtable_t* _settings = nullptr;
    _fluid_synth_t* _synth = nullptr;
    int _font = 0;
    int _sampleRate = 0;
    double _clock = 0;
    /// When each channel was last in use; the one that has rested longest is taken next.
    std::array<double, ChannelCount> _lastUsed{};
    std::vector<Playback> _playbacks;
    std::vector<HeldNote> _held;
    Random _noise{1};
};

} // namespace veyrun::engine
