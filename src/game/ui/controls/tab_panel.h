#pragma once

#include <vector>

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

/// One tab of a `TabPanel`. The gamepad switches tabs with its bumpers, so the focus never rests here.
class DeckBuilderTabButton : public MirelButton {
public:
    explicit DeckBuilderTabButton(Term caption);

    void MarkActive();
    void MarkInactive();

protected:
    void LateUpdate() override;
    void Draw(Painter& painter) override;

private:
    bool _active = false;
    float _activeFade = 0.0f;
};

/// A strip of tabs that shows one page at a time. The pages may be anywhere in the tree.
class TabPanel : public Widget, public IControlsModeListener {
public:
    /// `left` tells that the previous-tab button was used, for the page to choose where the focus enters.
    using SwitchCallback = std::function<void(int idx, bool left)>;

    explicit TabPanel(ButtonType leftPrompt = ButtonType::BumperLeft, ButtonType rightPrompt = ButtonType::BumperRight);

    /// The button is named "Tab" and its number. Tabs that only filter one list have no page.
    DeckBuilderTabButton& AddTab(Term caption, Node* page = nullptr);
    /// Shows the first page without calling back.
    void Init(SwitchCallback onSwitchTab);
    void SwitchTab(int idx, bool left = false);
    /// To the previous or the next tab, round the ends.
    void Turn(bool left);
    int CurrentTab() const { return _currentTab; }
    /// Whether it switched.
    bool UpdateGamepadInput(GamepadButton& inputLeft, GamepadButton& inputRight);
    void SetControlsMode(ButtonMode mode) override;

private:
    struct Tab {
        DeckBuilderTabButton* TabButton;
        Handle<Node> Page;
    };

    void ShowTab(int idx);

    GamepadButtonPrompt& _leftPrompt;
    Widget& _strip;
    GamepadButtonPrompt& _rightPrompt;
    std::vector<Tab> _tabs;
    SwitchCallback _onSwitchTab;
    int _currentTab = 0;
};

/// Pages through its slides, one to a click or a press. Hidden until it is shown.
class SlideShow : public Widget {
public:
    SlideShow();

    /// An empty slide that covers the slide show.
    Widget& AddSlide();
    void Show(std::function<void()> onFinished);
    bool IsShowing() const { return IsActive(); }
    void UpdateInput(GamepadButton& confirm);

private:
    void MoveTo(size_t cursor);

    std::vector<Widget*> _slides;
    std::function<void()> _onFinished;
    size_t _cursor = 0;
};

} // namespace veyrun
