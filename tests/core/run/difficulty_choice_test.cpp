/*
 * Checks which talents and difficulty modifiers a player can afford, and what toggling one does to
 * the others. The fixture fills the data with fifteen of each, and Tree draws the profile's state
 * as a string, so a test changes points or toggles an entry and compares the whole picture.
 */
#include "core/run/rules/difficulty_choice.h"

#include <gtest/gtest.h>

#include "core/data/static_data.h"
#include "core/save/player_profile.h"

namespace veyrun {
namespace {

using namespace DifficultyChoice;

/// Bit k is at place k % 5 of branch, or tier, k / 5. Trees are written as three groups of five.
class DifficultyChoiceTest : public testing::Test {
protected:
    DifficultyChoiceTest() {
        for (int bit = 0; bit < 15; ++bit) {
            _db->Talents.Data.push_back(
                {.Id = Talent(1 << bit), .Tier = bit % 5, .Branch = bit / 5, .UnlockOrder = bit % 5 * 3 + 1});
            _db->Difficulty.Data.push_back({.Id = DifficultyMod(1 << bit), .Tier = bit / 5, .Branch = bit % 5});
        }
    }

    /// "x" is taken, "o" available, "." neither.
    template <class Flag>
    std::string Tree(Flag taken) const {
        std::string tree;
        for (int bit = 0; bit < 15; ++bit) {
            if (bit == 5 || bit == 10) tree += ' ';
            // Taken is tested first, so an entry that is both taken and available shows as x.
            tree += HasAny(taken, Flag(1 << bit)) ? 'x' : IsAvailable(_profile, Flag(1 << bit)) ? 'o' : '.';
        }
        return tree;
    }
    std::string Talents() const { return Tree(_profile.DifficultySettings.Talents); }
    std::string Mods() const { return Tree(_profile.DifficultySettings.DifficultyMods); }

    ScopedStaticData _db;
    PlayerProfile _profile;
};

TEST_F(DifficultyChoiceTest, ATalentCostsTheWholeWayToIt) {
    EXPECT_EQ(Talents(), "..... ..... .....");
    _db->LocalSettings.AdditionalTalentScore = 12;
    // A price of 4 per talent gives these trees: 12 points reach three deep, and taking one leaves
    // 8, enough for two more.
    EXPECT_EQ(Talents(), "ooo.. ooo.. ooo..");
    Toggle(_profile, Talent(1 << 5));
    EXPECT_EQ(Talents(), "oo... xoo.. oo...");
    // The way to this talent needs 12 points and 8 are left, so only its first two steps are
    // taken. Giving back the first step later drops the second as well.
    Toggle(_profile, Talent(1 << 2));
    EXPECT_EQ(Talents(), "xx... x.... .....");
    Toggle(_profile, Talent(1 << 0));
    EXPECT_EQ(Talents(), "oo... xoo.. oo...");

    _db->LocalSettings.AdditionalTalentScore = 24;
    EXPECT_EQ(Talents(), "oooo. xooo. oooo.") << "the last are paid for, but still locked";
}

TEST_F(DifficultyChoiceTest, PointsOpenTheTiersInTurn) {
    const std::pair<int, const char*> cases[] = {{-7, "..... ..... ....."}, {0, "..... ..... ....."},
                                                 {1, "ooooo ..... ....."},  {5, "ooooo ..... ....."},
                                                 {6, "ooooo ooooo ....."},  {16, "ooooo ooooo ooooo"}};
    for (const auto& [points, tree] : cases) {
        _profile.AvailableDifficultyPoints = points;
        EXPECT_EQ(Mods(), tree) << points;
    }
}

TEST_F(DifficultyChoiceTest, AHandicapStandsOnTheTiersBelowIt) {
    _profile.AvailableDifficultyPoints = 7;
    // At a price of 1 each, the five below and this one use 6 of the 7 points. The whole tier can
    // then gain just one more.
    Toggle(_profile, DifficultyMod(1 << 6));
    EXPECT_EQ(Mods(), "xxxxx oxooo .....");
    ToggleWholeTier(_profile, 1);
    EXPECT_EQ(Mods(), "xxxxx xx... .....");
    // Dropping one modifier of the lowest tier also drops the tier above, which needs it complete.
    Toggle(_profile, DifficultyMod(1 << 1));
    EXPECT_EQ(Mods(), "xoxxx ooooo .....");
    ToggleWholeTier(_profile, 0);
    EXPECT_EQ(Mods(), "xxxxx ooooo .....");
    ToggleWholeTier(_profile, 0);
    // Tier 2 would need 11 points, so nothing is taken at all.
    ToggleWholeTier(_profile, 2);
    EXPECT_EQ(Mods(), "ooooo ooooo .....");

    _profile.DifficultySettings.RelaxedMode = true;
    Toggle(_profile, DifficultyMod(1));
    EXPECT_EQ(_profile.DifficultySettings.DifficultyMods, DifficultyMod::None);
}

TEST_F(DifficultyChoiceTest, ATierPaidForInPartIsFilledFromItsFirstPlace) {
    // Reverses the places in tier 1. The two points left after tier 0 go to Branch 0 and 1, now
    // bits 9 and 8, which shows that the order follows Branch and not the position in the data.
    for (DifficultyData& mod : _db->Difficulty.Data)
        if (mod.Tier == 1) mod.Branch = 4 - mod.Branch;
    _profile.AvailableDifficultyPoints = 7;
    ToggleWholeTier(_profile, 1);
    EXPECT_EQ(Mods(), "xxxxx ...xx .....");
}

} // namespace
} // namespace veyrun
