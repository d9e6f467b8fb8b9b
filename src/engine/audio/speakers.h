#pragma once

#include <cstdint>

namespace veyrun::engine {
class Audio;

/// Plays the mix on the system's audio device while it lives. Without a device the game runs silent.
class Speakers {
public:
    explicit Speakers(Audio& audio);
    ~Speakers();
    Speakers(const Speakers&) = delete;
    Speakers& operator=(const Speakers&) = delete;

private:
    std::uint32_t _device = 0;
};
} // namespace veyrun::engine
