/*
 * Steers the interface in tests with simulated gamepad presses. Confirm reaches a button through
 * FocusOn, which enters gamepad mode and then asks Focused before each press where the focus is
 * now. The button mode and the font live outside the driver, so construction and destruction both
 * reset them.
 */
#include "support/game/ui_driver.h"

#include <algorithm>
#include <array>
#include <map>

#include "game/presentation/pictures.h"
#include "game/ui/controls/mirel_slider.h"
#include "game/ui/font_manager.h"

namespace veyrun {
namespace {

// Bounds the search in FocusOn, so an unreachable target ends in an error instead of an endless
// loop.
constexpr int MostFocusMoves = 400;

void ForgetInterfaceSettings() {
    CurrentButtonMode() = ButtonMode::MouseAndKeyboard;
    FontManager::SetFont({});
}

} // namespace

UiDriver::UiDriver(glm::ivec2 windowSize, bool preparesFrames) : Driver(windowSize, preparesFrames) {
    ForgetInterfaceSettings();
    theme::Install();
    RegisterGamePictures();
}

UiDriver::~UiDriver() {
    ForgetInterfaceSettings();
}

BareController& UiDriver::AddController(const SharedPanels& panels) {
    auto& controller = Root().Add<BareController>("Controller");
    controller.Panels = panels;
    controller.InitInternal();
    return controller;
}

void UiDriver::UseGamepad() {
    if (!UISceneController::InGamepadMode()) Press(PadButton::LeftStick);
}

Widget* UiDriver::Focused() {
    Widget* focused = nullptr;
    // The walk does not stop at a match: with several active controllers, the last one visited
    // that has a leaf wins.
    Root().ForEachNode([&](Node& node) {
        const auto* controller = node.IsActiveInTree() ? dynamic_cast<UISceneController*>(&node) : nullptr;
        if (controller && controller->CurrentNavigationLeaf())
            focused = controller->CurrentNavigationLeaf()->Owner().Get<Widget>();
    });
    return focused;
}

// As a player would: press towards the target, and from a place where that has not helped, try the next best way.
void UiDriver::FocusOn(Widget& target) {
    struct Way {
        PadButton Button;
        glm::vec2 Direction;
    };
    std::array ways{Way{PadButton::DpadUp, {0, -1}}, Way{PadButton::DpadDown, {0, 1}},
                    Way{PadButton::DpadLeft, {-1, 0}}, Way{PadButton::DpadRight, {1, 0}}};
    UseGamepad();
    std::map<const Widget*, size_t> visits;
    for (int move = 0; move < MostFocusMoves; ++move) {
        Widget* focused = Focused();
        if (focused == &target) return;
        if (!focused) throw std::runtime_error("Nothing has the gamepad's focus");
        const glm::vec2 towards = target.CanvasCenter() - focused->CanvasCenter();
        std::ranges::stable_sort(ways, std::greater(),
                                 [&](const Way& way) { return glm::dot(way.Direction, towards); });
        // The count is kept per widget, so each return to one tries its next best way. With the
        // target 300 right and 100 down, the order is right, down, up, left, then right again.
        const Way& way = ways[visits[focused]++ % ways.size()];
        // On a slider a sideways turn sends no press but still counts as a visit, so the next pass
        // tries another way.
        if (way.Direction.x == 0.0f || !focused->Get<MirelSlider>()) Press(way.Button);
    }
    throw std::runtime_error("The gamepad cannot reach " + target.Path());
}

void UiDriver::Confirm(std::string_view path) {
    auto& button = Get<MirelButton>(path);
    FocusOn(button);
    Hold(PadButton::South, button.RequireHold() ? GamepadButton::HoldSeconds + 0.05 : 0.0);
}

} // namespace veyrun
