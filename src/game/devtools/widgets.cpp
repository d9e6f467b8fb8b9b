/*
 * Gives small debugging helpers their behaviour: a button that runs a list of actions, components
 * that hook into the Widget on their owner node and do nothing without one, and checks that throw
 * or log.
 */
#include "game/devtools/widgets.h"

#include "core/save/save_game_system.h"

namespace veyrun {

PawnDevButton::PawnDevButton() : MirelButton(Term{}) {
    Init([this] {
        // The list is read at the click, so actions added after construction run too, in the order
        // they were added.
        for (const auto& action : _actions)
            action();
    });
}

void TempSaveButton::Start() {
    if (auto* button = Owner().Get<Widget>()) button->OnTap([] { SaveGameSystem::SaveGame(); });
}

void FieldTest::OnCreate() {
    auto* widget = Owner().Get<Widget>();
    if (!widget) return;
    widget->On(PointerEvent::Enter, [this](const PointerInfo&) { _cursorInside = true; });
    widget->On(PointerEvent::Exit, [this](const PointerInfo&) { _cursorInside = false; });
}

glm::vec3 FieldTest::GetHexCorner(glm::vec3 center, float size, int corner) {
    // Corner 2 lies at 60 * 2 - 30 = 90 degrees, so with size 2 the result is x = center.x and y =
    // center.z + 2.
    const float angle = glm::radians(60.0f * float(corner) - 30);
    return {center.x + size * std::cos(angle), center.z + size * std::sin(angle), 0};
}

void CardDebug::Error(const std::string& error) {
    throw std::logic_error(error);
}

void CardDebug::Error(bool condition, const std::string& error) {
    if (!condition) Error(error);
}

void CardDebug::Warning(std::string_view warning) {
    LogWarning("{}", warning);
}

void CardDebug::Warning(bool condition, std::string_view warning) {
    if (!condition) Warning(warning);
}

void CardDebug::Log(std::string_view log) {
    LogInfo("{}", log);
}

void CardDebug::Log(bool condition, std::string_view log) {
    if (!condition) Log(log);
}

} // namespace veyrun
