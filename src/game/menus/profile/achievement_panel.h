/// The profile screen: achievements, glossary and collection, each on a tab.
#pragma once

#include "game/ui/shared_panels.h"

#include <array>

namespace veyrun {

class ProfileTab;
class RewardsPreviewPanel;
class TabPanel;

class AchievementPanel final : public SharedScreen {
public:
    AchievementPanel();

    void Show(UISceneController& controller) override;

    void Hide() override;
    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    /// Waits for the first show: most scenes pass without one.
    void Build(UISceneController& controller);
    ProfileTab& CurrentPage() const;

    UISceneController* _controller = nullptr;
    RewardsPreviewPanel* _rewardsPreview = nullptr;
    TabPanel* _tabs = nullptr;
    std::array<ProfileTab*, 3> _pages{};
};

} // namespace veyrun
