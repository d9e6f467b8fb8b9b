/*
 * Turns the words of an asset line into tracks and samples them into joint poses. A track adds a
 * sine wave to a curve through its keys, and `Clip::Sample` sums the tracks onto a pose that
 * starts at rest.
 */
#include "engine/animation/clip.h"

#include <algorithm>

#include "engine/render/space.h"

namespace veyrun::engine {
namespace {

// In the order of `JointPose::Channel`, because `ReadTracks` takes the channel from the position
// found here.
constexpr std::string_view ChannelNames[JointPose::ChannelCount] = {"rx", "ry", "rz", "x", "y", "z", "s", "sy"};

// "~.1,2" means amplitude 0.1 and 2 cycles; numbers left out keep the track's defaults.
void ReadWave(AssetWord word, Clip::Track& track) {
    word.Text.remove_prefix(1);
    const auto numbers = word.Split(',');
    track.Amplitude = numbers[0].Number();
    if (numbers.size() > 1) track.Cycles = numbers[1].Number();
    if (numbers.size() > 2) track.Phase = numbers[2].Number();
}

} // namespace

float Clip::Track::Sample(float time) const {
    // `Phase` is in cycles, so 0.5 is half a turn.
    const float wave = Amplitude == 0 ? 0 : Amplitude * std::sin((time * Cycles + Phase) * FullTurn);
    glm::vec2 from(0, 0);
    // Without keys at the ends, the curve leaves rest at 0 and returns to it at 1. With ".3:-90
    // .5:20", time 0.15 gives -45, 0.4 gives -35 and 0.75 gives 10.
    glm::vec2 to(1, 0);
    for (const glm::vec2 key : Keys) {
        if (key.x > time) {
            to = key;
            break;
        }
        from = key;
    }
    // A key at time 1 leaves no span at the end, so its value is used as it is.
    return wave + (to.x > from.x ? std::lerp(from.y, to.y, glm::smoothstep(from.x, to.x, time)) : from.y);
}

Clip::Track Clip::Track::Mirrored(int joint, bool alternate) const {
    Track other = *this;
    other.Joint = joint;
    // Shifts the wave only; keys keep their times. On the channels negated below, the half turn
    // and the sign change cancel out, so that wave is the same on both sides.
    if (alternate) other.Phase += 0.5f;
    if (Channel == JointPose::Yaw || Channel == JointPose::Roll || Channel == JointPose::X) {
        other.Amplitude = -Amplitude;
        for (glm::vec2& key : other.Keys)
            key.y = -key.y;
    }
    return other;
}

// `pose` needs an entry for every joint the tracks name; the index is not checked.
void Clip::Sample(float time, std::span<JointPose> pose) const {
    std::ranges::fill(pose, JointPose{});
    for (const Track& track : Tracks)
        pose[track.Joint].Values[track.Channel] += track.Sample(time);
}

bool IsChannelName(std::string_view word) {
    return std::ranges::find(ChannelNames, word) != std::end(ChannelNames);
}

std::vector<Clip::Track> ReadTracks(const AssetLine& line) {
    std::vector<Clip::Track> tracks;
    // Word 0 is not part of the tracks. A channel name must precede its values, which go to the
    // last track opened.
    for (size_t i = 1; i < line.Count(); ++i) {
        const AssetWord word = line[i];
        if (const auto name = std::ranges::find(ChannelNames, word.Text); name != std::end(ChannelNames)) {
            tracks.push_back({.Channel = JointPose::Channel(name - ChannelNames)});
        } else if (word.Text.starts_with('~')) {
            ReadWave(word, tracks.back());
        } else if (word.Text.find(':') == std::string_view::npos) {
            // A plain number holds for the whole clip. The key at 1 prevents the easing back to
            // rest.
            tracks.back().Keys = {{0, word.Number()}, {1, word.Number()}};
        } else {
            std::vector<glm::vec2>& keys = tracks.back().Keys;
            keys.push_back(word.Pair(':'));
            // `Track::Sample` stops at the first key beyond the time, so it depends on this order.
            if (keys.size() > 1 && keys.back().x <= keys[keys.size() - 2].x) line.Fail("keys must rise in time");
        }
    }
    return tracks;
}

} // namespace veyrun::engine
