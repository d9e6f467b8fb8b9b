#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace veyrun::engine {
/// The game's sound: named events, states and parameters, which the files in assets/sound map to scores. Nothing is
/// synthesized until someone pulls the mix, so a game without speakers pays nothing.
class Audio {
public:
    static constexpr int SampleRate = 44100;

    Audio();
    ~Audio();

    /// An event that is not mapped gives one warning; an empty name is ignored.
    void PostEvent(std::string_view event);
    void SetState(std::string_view group, std::string_view state);
    /// "master_volume", "music_volume" or "sfx_volume", from 0 to 100.
    void SetParameter(std::string_view parameter, float value);
    /// Fades out the music that is playing.
    void StopMusic();

    /// The group's last state, empty when it was never set.
    std::string_view State(std::string_view group) const;
    float Parameter(std::string_view parameter) const;
    bool IsMapped(std::string_view event) const;

    /// Loads the instruments. Until then events are only checked; false when the instruments are missing.
    bool StartMixing();
    /// Fills interleaved stereo frames. May be called from another thread.
    void Mix(std::span<float> samples);

    /// Told of every posted event.
    std::function<void(std::string_view event)> OnEvent;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};
} // namespace veyrun::engine
