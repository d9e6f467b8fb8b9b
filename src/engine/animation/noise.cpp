/*
 * Makes repeatable noise without stored state. A hash gives each grid corner one of eight
 * directions, `PerlinNoise` blends the slopes of the four corners around a point, and
 * `FractalNoise` sums finer layers of it.
 */
#include "engine/animation/noise.h"

#include <cmath>
#include <cstdint>

namespace veyrun::engine {
namespace {

float Slope(int cellX, int cellY, int period, float dx, float dy) {
    // Brings negative cells into range too: with period 256, cell -1 becomes 255.
    const auto wrap = [period](int cell) { return uint32_t((cell % period + period) % period); };
    uint32_t hash = wrap(cellX) * 0x9E3779B1u + wrap(cellY) * 0x85EBCA77u + 0x1234567u;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    constexpr float Cosines[] = {1, 0.7071f, 0, -0.7071f, -1, -0.7071f, 0, 0.7071f};
    const uint32_t direction = hash >> 29;
    // The top three hash bits choose the direction. Its sine is the cosine two steps back, hence
    // the + 6 modulo 8.
    return Cosines[direction] * dx + Cosines[(direction + 6) % 8] * dy;
}

// Flat at 0 and 1 in slope and curvature, so neighbouring cells join without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float PerlinNoise(float x, float y, int period) {
    const int left = int(std::floor(x));
    const int top = int(std::floor(y));
    const float dx = x - float(left);
    const float dy = y - float(top);
    const auto row = [&](int offset) {
        return std::lerp(Slope(left, top + offset, period, dx, dy - float(offset)),
                         Slope(left + 1, top + offset, period, dx - 1, dy - float(offset)), Fade(dx));
    };
    return 0.5f + 0.7071f * std::lerp(row(0), row(1), Fade(dy));
}

float FractalNoise(float x, float y, int octaves, int period) {
    float sum = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        const int scale = 1 << octave;
        // The period grows with the scale, so all octaves repeat over the same distance. Taking
        // off 0.5 centres each layer before it is weakened.
        sum += (PerlinNoise(x * float(scale), y * float(scale), period * scale) - 0.5f) / float(scale);
    }
    return 0.5f + sum * 0.75f;
}

} // namespace veyrun::engine
