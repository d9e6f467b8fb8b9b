#pragma once

#include "core/run/rules/node_rules.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/display_array.h"

namespace veyrun {

class InventoryItemButton;

/// The offers of the current refuge, of which one can be bought for lumi.
class ShopScreen final : public RunSceneScreen {
public:
    explicit ShopScreen(RoguelikeMapController& controller);

    /// `seed` is the refuge's, so that the same refuge offers the same. `onFinished` follows a purchase.
    void Show(uint32_t seed, std::function<void()> onFinished);
    void OnReturn() override;
    void Hide() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override { _continueButton->UpdateInput(input.Special); }

private:
    static constexpr int NoOffer = -1;

    void RefreshAvailability();
    void Select(int idx);
    void Complete();

    std::optional<DisplayArray<InventoryItemButton>> _tiles;
    MirelButton* _hideButton;
    MirelButton* _continueButton;
    std::vector<Shop::Option> _options;
    int _selected = NoOffer;
    std::function<void()> _onFinished;
};

} // namespace veyrun
