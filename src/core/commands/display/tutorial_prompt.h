#pragma once

/// The hints that a profile is shown once. The values are stored in saves.

#include "base/flags.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace veyrun {

enum class TutorialPrompt : std::int32_t {
    None = 0,
    UnstableCard = 1 << 0,
    DeckButton = 1 << 1,
    EnemyHero = 1 << 2,
    EntombBoss = 1 << 3,
    SilentFog = 1 << 4,
    Shrine = 1 << 5,
    Fatigue = 1 << 6,
    FatigueExhaust = 1 << 7,
    DelayedEffect = 1 << 8,
    Push = 1 << 9,
    FirstExhaustedCard = 1 << 10,
    Entomb = 1 << 11,
    GainLumiDust = 1 << 12,
    FirstOrb = 1 << 13,
    DifficultyTree = 1 << 14,
    Mastery = 1 << 15,
    ChillMode = 1 << 16,
};
VEYRUN_FLAGS(TutorialPrompt)

namespace TutorialPrompts {

/// The id of the hint's text; empty for a mark that has none and for several flags at once.
std::string_view ToLocString(TutorialPrompt prompt);
std::optional<TutorialPrompt> FromLocString(std::string_view id);

} // namespace TutorialPrompts

} // namespace veyrun
