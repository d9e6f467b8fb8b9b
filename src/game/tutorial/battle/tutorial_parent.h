#pragma once

#include "game/battle_screen/hud/ui_manager.h"
#include "game/tutorial/battle/tutorial_screen.h"

#include <map>

namespace veyrun {

class TutorialScript;

/// The nine places, inside the screen's safe area, under which a lesson lifts a section of the interface.
enum class ScreenAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The layer of a battle's interface on which a lesson speaks: one screen at a time, a shade that chosen panels can be
/// lifted over, and arrows that outlast screens. It lets the pointer through.
class TutorialParent final : public Widget, public ITutorialOverlay {
public:
    explicit TutorialParent(UIManager& ui);

    /// `script` is a child of this overlay.
    void RunScript(TutorialScript& script) { _activeScript = &script; }

    /// Replaces the current screen, whose callback is dropped. `look` must outlive the screen.
    void ShowScreen(const TutorialScreenTemplate& look, std::function<void()> onComplete);
    void EndCurrentScreen();
    /// Also switches the overlay off, until the next screen.
    void Close();
    TutorialScreen* CurrentScreen() const { return _screen; }

    /// Until the screen changes. The element stays where it stands and is drawn over the shade; an anchor that names
    /// no place leaves it as it is, though it is still put back with the others.
    void MoveToForeground(Widget& element, ScreenAnchor anchor);
    void Attach(const std::string& id, glm::vec2 side, TutorialArrow::Target target);
    void DeleteAttachments(const std::string& id);

    void StartLesson() override;
    bool IsDisplayed() const override { return _screen != nullptr; }
    bool HandleInput(GamepadInputActions& input) override;
    void SetControlsMode(ButtonMode mode) override;

private:
    void Update() override;
    void ResetForeground();

    UIManager& _ui;
    Box& _shade;
    Widget& _screenParent;
    TutorialScript* _activeScript = nullptr;
    TutorialScreen* _screen = nullptr;
    std::map<std::string, std::vector<Widget*>> _attachments;
    struct ForegroundRecord {
        Handle<Widget> Element;
        int SiblingIndex = 0;
        bool Lifted = false;
    };
    /// In the order in which they were moved.
    std::vector<ForegroundRecord> _foregroundUIElements;
};

} // namespace veyrun
