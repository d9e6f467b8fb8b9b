/*
 * Decides which talents and difficulty mods the player may choose, and switches them in the
 * profile's DifficultySettings. Both are ordered by tier: taking one brings in what lies below it,
 * and dropping one takes away what lies above. Talents are paid from MaxTalentPoints along one
 * branch, mods from the difficulty points across whole tiers.
 */
#include "core/run/rules/difficulty_choice.h"

#include "core/data/static_data.h"
#include "core/save/player_profile.h"

#include <algorithm>
#include <vector>

namespace veyrun::DifficultyChoice {
namespace {

/// From the root outwards.
std::vector<TalentData> BranchOf(const TalentData& talent) {
    // A copy, so that filtering and sorting leave the static data alone.
    std::vector<TalentData> branch = StaticData::Load().Talents.Data;
    std::erase_if(branch, [&](const TalentData& other) { return other.Branch != talent.Branch; });
    std::ranges::sort(branch, {}, &TalentData::Tier);
    return branch;
}

/// Those of the tiers from `first` up to, but not including, `end`.
DifficultyMod ModsOfTiers(int first, int end) {
    // The range is half open: (0, tier) gives all lower tiers, (tier, tier + 1) just one, and an
    // empty range no mods.
    DifficultyMod mods = DifficultyMod::None;
    for (const DifficultyData& mod : StaticData::Load().Difficulty.Data)
        if (mod.Tier >= first && mod.Tier < end) mods |= mod.Id;
    return mods;
}

int PointsLeft(const PlayerProfile& profile) {
    return Points(profile) - profile.DifficultySettings.GetDifficultyModCount();
}

} // namespace

bool IsUnlocked(const PlayerProfile& profile, Talent talent) {
    return StaticData::Load().Talents.Get(talent).UnlockOrder <= profile.UnlockedTalentsOrder();
}

bool IsAvailable(const PlayerProfile& profile, Talent talent) {
    const DifficultyInfo& chosen = profile.DifficultySettings;
    if (!IsUnlocked(profile, talent)) return false;
    if (chosen.HasTalent(talent)) return true;

    const TalentData& record = StaticData::Load().Talents.Get(talent);
    // The price covers the missing talents on the way as well. In a branch with one talent per
    // tier, the third costs 2 when the first is taken; with 4 talents chosen and a limit of 6 it
    // is just available.
    const auto price = std::ranges::count_if(BranchOf(record), [&](const TalentData& node) {
        return node.Tier <= record.Tier && !chosen.HasTalent(node.Id);
    });
    return chosen.GetTalentCount() + price <= profile.MaxTalentPoints();
}

void Toggle(PlayerProfile& profile, Talent talent) {
    DifficultyInfo& chosen = profile.DifficultySettings;
    const TalentData& record = StaticData::Load().Talents.Get(talent);
    // Fixed before the loop, which changes the very talent that it asks about.
    const bool taking = !chosen.HasTalent(talent);
    // Going from the root outwards means that points that run out leave a gap only at the far end.
    for (const TalentData& node : BranchOf(record)) {
        if (!taking && node.Tier >= record.Tier) chosen.ClearTalent(node.Id);
        if (taking && node.Tier <= record.Tier && chosen.GetTalentCount() < profile.MaxTalentPoints())
            chosen.SetTalent(node.Id);
    }
}

int Points(const PlayerProfile& profile) {
    return std::max(profile.AvailableDifficultyPoints, 0);
}

bool IsAvailable(const PlayerProfile& profile, DifficultyMod mod) {
    const int tier = StaticData::Load().Difficulty.Get(mod).Tier;
    if (tier < OpenTiers(profile)) return true;
    // With three mods per tier, 7 points open tiers 0 and 1 and reach tier 2, since 7 > 6. With 6
    // points tier 2 is not reached.
    const bool reached = Points(profile) > tier * ModsPerTier;
    // A mod already chosen stays available without points left, so that it can be switched off.
    return reached && (PointsLeft(profile) > 0 || profile.DifficultySettings.HasDifficultyMod(mod));
}

void Toggle(PlayerProfile& profile, DifficultyMod mod) {
    DifficultyInfo& chosen = profile.DifficultySettings;
    if (chosen.RelaxedMode) return;
    const int tier = StaticData::Load().Difficulty.Get(mod).Tier;
    // Points are not counted here; IsAvailable is what tests them.
    if (chosen.HasDifficultyMod(mod))
        chosen.ClearDifficultyMod(mod | ModsOfTiers(tier + 1, TierCount));
    else
        chosen.SetDifficultyMod(mod | ModsOfTiers(0, tier));
}

int OpenTiers(const PlayerProfile& profile) {
    // The division drops a tier that is paid for only in part.
    return std::min(Points(profile) / ModsPerTier, TierCount);
}

bool IsTierFull(const PlayerProfile& profile, int tier) {
    return profile.DifficultySettings.HasDifficultyMod(ModsOfTiers(tier, tier + 1));
}

void ToggleWholeTier(PlayerProfile& profile, int tier) {
    DifficultyInfo& chosen = profile.DifficultySettings;
    const int open = OpenTiers(profile);
    // The tier equal to open is let through, as the points may pay for some of it.
    if (tier > open || chosen.RelaxedMode) return;
    // A partly paid tier can never become full, so having no points left counts as full and the
    // next toggle clears it.
    if (IsTierFull(profile, tier) || (tier == open && PointsLeft(profile) == 0))
        return chosen.ClearDifficultyMod(ModsOfTiers(tier, TierCount));

    // Lower tiers go first so that PointsLeft below already accounts for them. With 7 points and
    // three mods per tier, tier 2 is left one point and gets only its first place.
    chosen.SetDifficultyMod(ModsOfTiers(0, tier));
    // A tier that the points pay for only in part is filled from its first place, as it is shown, not in the order
    // of the flags.
    std::vector<DifficultyData> places = StaticData::Load().Difficulty.Data;
    std::erase_if(places, [tier](const DifficultyData& mod) { return mod.Tier != tier; });
    std::ranges::sort(places, {}, &DifficultyData::Branch);
    // PointsLeft is asked anew for each place, since every mod set can use up a point.
    for (const DifficultyData& mod : places)
        if (tier < open || PointsLeft(profile) > 0) chosen.SetDifficultyMod(mod.Id);
}

} // namespace veyrun::DifficultyChoice
