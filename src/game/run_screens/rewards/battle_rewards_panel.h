#pragma once

#include "core/run/reward_set.h"
#include "game/run_screens/rewards/reward_choice_screen.h"

/// The two choices that are made from a row of cards: a reward, and what a spell becomes.
namespace veyrun {

class BattleRewardsPanel final : public RewardChoiceScreen {
public:
    explicit BattleRewardsPanel(RoguelikeMapController& controller) : RewardChoiceScreen(controller, true, false) {}

    /// The set at the head of the run's queue. Its items count as discovered, taken or not.
    void Show(const RewardSet& rewards);
    /// The scene's controller hands it the gamepad every frame.
    void UpdateGamepadInput(GamepadInputActions&) override {}

private:
    void DisplayOption(int idx, CardDetailsPresenter& card) override;
    void Submit(const std::vector<int>& taken) override;
    void Finish() override;

    RewardSet _displayedRewards;
    std::vector<bool> _isNew;
};

/// Leaving it without a choice spends nothing.
class SpellUpgradePanel final : public RewardChoiceScreen {
public:
    explicit SpellUpgradePanel(RoguelikeMapController& controller) : RewardChoiceScreen(controller, false, true) {
        // A spell is changed for good, so nothing is ready to confirm until the player has tapped an option.
        _marksFirstOnPhone = false;
    }

    /// `onSelected` receives the option chosen; `onFinished` follows, chosen or not.
    void Display(const SpellCardData& baseSpell, const UpgradeSlots& existingUpgrades, std::vector<CardId> options,
                 std::function<void(CardId)> onSelected, std::function<void()> onFinished, MatchFactions factions);

private:
    void DisplayOption(int idx, CardDetailsPresenter& card) override;
    void Submit(const std::vector<int>& taken) override;
    void Finish() override;

    const SpellCardData* _baseSpell = nullptr;
    UpgradeSlots _existingUpgrades;
    std::vector<CardId> _options;
    std::function<void(CardId)> _onSelected;
    std::function<void()> _onFinished;
    MatchFactions _factions;
};

} // namespace veyrun
