/// The player's level and talent score, the best victory with each guide, and every achievement.
#pragma once

#include "base/color.h"
#include "core/data/ids.h"
#include "game/menus/profile/profile_tab.h"

#include <array>
#include <span>
#include <vector>

namespace veyrun {

class AchievementFrame;
class ExperiencePanel;
class GuideAchievementCompletionDisplay;
class HexTileButton;
class RewardsPreviewPanel;

/// The mark of a guide's row for the victories from `MinimumLevel` handicaps on.
struct VictoryFrame {
    int MinimumLevel;
    Color Mark;
};

/// The highest frame that `bestCompleted` reaches; null without a victory, when the row shows the unfinished mark.
const VictoryFrame* VictoryFrameFor(int bestCompleted);

class AchievementsTab final : public ProfileTab {
public:
    AchievementsTab(UISceneController& controller, RewardsPreviewPanel& rewardsPreview);

    void Show() override;
    GamepadNavigationNode* DefaultNavigationNode() override { return Get<AutoNavigation>(); }
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    static constexpr int FramesPerRow = 4;

    /// The frames' leaves, linked as a grid.
    GamepadNavigation::Nodes AddCategory(Widget& column, std::string name, std::span<const AchievementId> achievements);
    static void LinkColumns(const GamepadNavigation::Nodes& upper, const GamepadNavigation::Nodes& lower);
    /// Whose victories the guides' rows show; the profile's choice is left alone.
    void SelectHero(HeroId hero);

    std::array<HexTileButton*, 2> _heroes{};
    ExperiencePanel* _experience;
    MirelButton* _leafSummaryButton;
    std::vector<GuideAchievementCompletionDisplay*> _guides;
    std::vector<std::pair<AchievementFrame*, AchievementId>> _frames;
};

} // namespace veyrun
