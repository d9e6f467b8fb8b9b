#pragma once

namespace veyrun::engine {

/// Smooth gradient noise in about 0..1, which is 0.5 at whole coordinates. It repeats every `period` units.
float PerlinNoise(float x, float y, int period = 256);

/// Several octaves of `PerlinNoise`, each twice as fine and half as strong as the last.
float FractalNoise(float x, float y, int octaves, int period = 256);

} // namespace veyrun::engine
