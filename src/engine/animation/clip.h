#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset_text.h"

namespace veyrun::engine {

/// How far a joint is from rest; all zeros is the model as it was written.
struct JointPose {
    enum Channel { Pitch, Yaw, Roll, X, Y, Z, Grow, Stretch, ChannelCount };

    std::array<float, ChannelCount> Values{};
};

/// A movement of a model's joints. Times inside it run from 0 to 1.
struct Clip {
    /// One channel of one joint: eased keys plus a wave. Tracks on the same channel add up.
    struct Track {
        int Joint = 0;
        JointPose::Channel Channel = JointPose::Pitch;
        std::vector<glm::vec2> Keys;
        float Amplitude = 0;
        float Cycles = 1;
        float Phase = 0;

        float Sample(float time) const;
        /// The same movement on the other side of the body, half a cycle later if `alternate`.
        Track Mirrored(int joint, bool alternate) const;
    };

    /// "Name=time", or "Name:argument=time" for an event that carries a number.
    struct Event {
        std::string Name;
        float Time = 0;
        int Argument = 0;
    };

    std::string Name;
    float Seconds = 1;
    std::vector<Track> Tracks;
    std::vector<Event> Events;

    void Sample(float time, std::span<JointPose> pose) const;
};

bool IsChannelName(std::string_view word);

/// The tracks of a line such as "arm rx .3:-90 .5:20 y ~.1,2", for joint 0.
std::vector<Clip::Track> ReadTracks(const AssetLine& line);

} // namespace veyrun::engine
