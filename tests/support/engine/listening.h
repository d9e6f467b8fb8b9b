#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"

namespace veyrun::engine {

/// How loud a stretch of the mix is; full scale is 1.
struct Loudness {
    float Peak = 0;
    float Rms = 0;
};

/// Renders the next seconds of the mix.
inline Loudness Listen(Audio& audio, float seconds) {
    std::vector<float> samples(size_t(seconds * Audio::SampleRate) * 2);
    audio.Mix(samples);
    Loudness loudness;
    double energy = 0;
    for (const float sample : samples) {
        loudness.Peak = std::max(loudness.Peak, std::abs(sample));
        energy += sample * sample;
    }
    loudness.Rms = float(std::sqrt(energy / double(samples.size())));
    return loudness;
}

} // namespace veyrun::engine
