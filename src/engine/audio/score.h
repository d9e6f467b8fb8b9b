#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_text.h"

namespace veyrun::engine {

/// A piece of music or a sound effect: notes for the synthesizer's instruments, and sweeps of noise. Times are seconds.
struct Score {
    static constexpr std::string_view Kind = "score";
    static Score Read(const AssetBlock& block);

    static constexpr int Drums = 128;

    struct Track {
        /// A General MIDI program, or `Drums`.
        int Program = 0;
        float Volume = 1;
        float Pan = 0;
        float Reverb = 0.4f;
        /// A layer sounds only while this state group is in one of these states.
        std::string StateGroup;
        std::vector<std::string> States;
    };

    struct Note {
        float Start = 0;
        float Length = 0;
        int Track = 0;
        int Key = 60;
        int Velocity = 90;
    };

    /// Noise through a band that glides between two frequencies: a whoosh, a hiss or a thud.
    struct Sweep {
        float Start = 0;
        float Length = 0;
        glm::vec2 Hertz{0};
        float Volume = 1;
        /// The share of its length over which it swells.
        float Attack = 0.2f;
    };

    std::string Name;
    std::vector<Track> Tracks;
    /// In order of their start.
    std::vector<Note> Notes;
    std::vector<Sweep> Sweeps;
    float Length = 0;
    /// Music follows the music volume, and a new piece fades out the one before.
    bool IsMusic = false;
    bool Loops = false;
    /// A speaker's motif, which follows the mood.
    bool IsVoice = false;
};

} // namespace veyrun::engine
