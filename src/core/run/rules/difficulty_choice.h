/// What the talent tree lets a player choose for the next run, and what each choice takes along with it. The changes
/// are made in the profile's `DifficultySettings`; saving them is left to the caller.
#pragma once

#include "core/run/inventory/difficulty_info.h"

namespace veyrun {

struct PlayerProfile;

namespace DifficultyChoice {

inline constexpr int TierCount = 3;
inline constexpr int ModsPerTier = DifficultyModCount / TierCount;

bool IsUnlocked(const PlayerProfile& profile, Talent talent);
/// Taken already, or the points left pay for the whole way to it.
bool IsAvailable(const PlayerProfile& profile, Talent talent);
/// Takes the way from the root as far as the points allow, or gives up the talent and all beyond it.
void Toggle(PlayerProfile& profile, Talent talent);

/// How many handicaps may be taken; never negative, which the stored number can be.
int Points(const PlayerProfile& profile);
bool IsAvailable(const PlayerProfile& profile, DifficultyMod mod);
/// Taking a handicap takes all lower tiers; giving it up gives up all higher ones. Nothing in relaxed mode.
void Toggle(PlayerProfile& profile, DifficultyMod mod);

/// The tiers that the points pay for in full.
int OpenTiers(const PlayerProfile& profile);
bool IsTierFull(const PlayerProfile& profile, int tier);
/// Fills the tier and those below it as far as the points allow; when it can take no more, empties it and those above.
/// Nothing in relaxed mode, where the handicaps are hidden and would otherwise be changed unseen.
void ToggleWholeTier(PlayerProfile& profile, int tier);

} // namespace DifficultyChoice
} // namespace veyrun
