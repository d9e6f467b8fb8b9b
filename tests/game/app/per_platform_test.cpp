/*
 * Builds one small screen twice, once driven by mouse and once by touch, and checks after one
 * frame which widgets are still active and how wide the panel is laid out.
 */
#include "game/app/per_platform.h"

#include "support/game/game_driver.h"

#include <gtest/gtest.h>

namespace veyrun {
namespace {

TEST(PerPlatform, APhoneHidesWhatIsNotForItAndTakesTheSmallScreensWidth) {
    for (const bool phone : {false, true}) {
        GameDriver game({.Input = phone ? InputDevice::Touch : InputDevice::Mouse});
        auto& screen = game.Root().Add<Widget>("Screen");
        screen.PlaceAt(Fill());
        Widget& panel = screen.Add("Panel", At(Anchor::Center).Sized(10));
        panel.AddComponent<PerPlatformLayoutWidth>(100.0f, 140.0f);
        panel.AddComponent<DisablePerPlatform>(DisablePerPlatform::Platforms{.iOS = true});
        screen.Add("Exit").AddComponent<DisablePerPlatform>(DisablePerPlatform::Platforms{.Android = true});
        screen.Add("Name").AddComponent<DisableIfNotCVK>();
        game.Step();
        // Touch picks the second width, so the rect is 140 by 10 about the centre, against 100 by
        // 10 with the mouse.
        EXPECT_EQ(panel.CanvasRect(), Rect::Around({960, 540}, {phone ? 140 : 100, 10}));
        EXPECT_EQ(game.FindActive("Screen/Exit") == nullptr, phone);
        EXPECT_FALSE(game.FindActive("Screen/Name"));
    }
}

} // namespace
} // namespace veyrun
