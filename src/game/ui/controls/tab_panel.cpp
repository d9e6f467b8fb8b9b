/*
 * Provides a row of tabs that shows one page at a time, and a slide show that steps through its
 * slides until the last is passed. Tab clicks and gamepad turns meet in SwitchTab, which shows the
 * page first and then notifies. The slide show keeps one cursor, and MoveTo derives from it which
 * slide is active and whether the show is over.
 */
#include "game/ui/controls/tab_panel.h"

#include "engine/canvas/painter.h"

namespace veyrun {

DeckBuilderTabButton::DeckBuilderTabButton(Term caption) : MirelButton(std::move(caption), theme::FlatButton) {
    Look.Hover.Frame = Look.Pressed.Frame = Transparent;
    Look.Hover.Fill = theme::Gold.WithAlpha(0.08f);
    Caption().Style.Wraps = false;
    Sound.Kind = ButtonKind::PanelChange;
    // Keeps the tabs out of gamepad navigation; the gamepad turns them through UpdateGamepadInput
    // instead.
    ForceUnselectable = true;
    MarkInactive();
}

void DeckBuilderTabButton::MarkActive() {
    _active = true;
    Look.Ink = theme::BrightGold;
}

void DeckBuilderTabButton::MarkInactive() {
    _active = false;
    Look.Ink = theme::Mist;
}

void DeckBuilderTabButton::LateUpdate() {
    FadeTowards(_activeFade, _active);
    MirelButton::LateUpdate();
}

void DeckBuilderTabButton::Draw(Painter& painter) {
    MirelButton::Draw(painter);
    const Rect area = LocalRect();
    const glm::vec2 foot = area.At(Anchor::Bottom);
    painter.DrawBox({area.At({0.0f, 1.0f}) - glm::vec2(0.0f, 0.6f), area.Max + glm::vec2(0.0f, 0.6f)},
                    {.Fill = theme::Gold.WithAlpha(0.25f)});
    if (_activeFade <= 0.0f) return;
    painter.DrawBox(area.Inset({8.0f, 8.0f, 8.0f, 0.0f}),
                    {.Fill = {Transparent, theme::Gold.WithAlpha(0.2f * _activeFade)}});
    // The underline grows from the middle: a tab 160 wide has one of 72 at half fade and 144 at
    // full.
    painter.DrawBox(Rect::Around(foot, {(area.Width() - 16.0f) * _activeFade, 3.0f}), {.Fill = theme::Gold});
    painter.DrawBox(Rect::Around(foot, glm::vec2(12.0f * _activeFade)),
                    {.Shape = BoxShape::Diamond, .Fill = theme::BrightGold});
}

TabPanel::TabPanel(ButtonType leftPrompt, ButtonType rightPrompt)
    : Widget(Row(16).Centered()), _leftPrompt(Add<GamepadButtonPrompt>("LeftPrompt", leftPrompt)),
      _strip(Add("Strip", Row())), _rightPrompt(Add<GamepadButtonPrompt>("RightPrompt", rightPrompt)) {
    SetControlsMode(CurrentButtonMode());
}

DeckBuilderTabButton& TabPanel::AddTab(Term caption, Node* page) {
    auto& button = _strip.Add<DeckBuilderTabButton>("Tab" + std::to_string(_tabs.size()), std::move(caption));
    // The id is the tab's index, so it must be read before the push_back below. The page stays as
    // it is until the next ShowTab, so tabs are best added before Init.
    button.Init(int(_tabs.size()), [this](int idx) { SwitchTab(idx, false); });
    _tabs.push_back({&button, page});
    return button;
}

void TabPanel::Init(SwitchCallback onSwitchTab) {
    _onSwitchTab = std::move(onSwitchTab);
    // Shows the first tab without calling the callback. With no tabs, at() in ShowTab throws.
    ShowTab(0);
}

void TabPanel::SwitchTab(int idx, bool left) {
    ShowTab(idx);
    InvokeCopy(_onSwitchTab, idx, left);
}

void TabPanel::ShowTab(int idx) {
    _currentTab = idx;
    // Hides everything before showing one page, so a page shared by two tabs ends up visible.
    for (const Tab& tab : _tabs) {
        tab.TabButton->MarkInactive();
        if (tab.Page) tab.Page->SetActive(false);
    }
    const Tab& shown = _tabs.at(size_t(idx));
    shown.TabButton->MarkActive();
    if (shown.Page) shown.Page->SetActive(true);
}

bool TabPanel::UpdateGamepadInput(GamepadButton& inputLeft, GamepadButton& inputRight) {
    const bool left = inputLeft.ConsumePress();
    // If both are pressed at once, left wins and the right press is not consumed.
    if (!left && !inputRight.ConsumePress()) return false;
    Turn(left);
    return true;
}

void TabPanel::Turn(bool left) {
    const int count = int(_tabs.size());
    // The sound is played here because a turn does not pass through the tab button's OnClick.
    PlayClickSound(ButtonKind::PanelChange);
    // Wraps at both ends: with four tabs, left from 0 gives (0 + 3) % 4 = 3, and right from 3
    // gives 0. At least one tab is needed for the remainder.
    SwitchTab((_currentTab + (left ? count - 1 : 1)) % count, left);
}

void TabPanel::SetControlsMode(ButtonMode mode) {
    _leftPrompt.SetActive(ShowsGamepadPrompts(mode));
    _rightPrompt.SetActive(ShowsGamepadPrompts(mode));
}

SlideShow::SlideShow() {
    OnTap([this] { MoveTo(_cursor + 1); });
    SetActive(false);
}

Widget& SlideShow::AddSlide() {
    Widget& slide = Add("Slide" + std::to_string(_slides.size()), Fill());
    slide.AddComponent<Entrance>(glm::vec2(0.0f));
    return *_slides.emplace_back(&slide);
}

void SlideShow::Show(std::function<void()> onFinished) {
    _onFinished = std::move(onFinished);
    MoveTo(0);
}

void SlideShow::UpdateInput(GamepadButton& confirm) {
    // The check comes first so that a hidden show leaves the confirm press unconsumed.
    if (IsShowing() && confirm.ConsumePress()) MoveTo(_cursor + 1);
}

// With three slides, a cursor of 3 hides them all and the show itself, then calls _onFinished.
// With no slides, Show finishes at once.
void SlideShow::MoveTo(size_t cursor) {
    _cursor = cursor;
    for (size_t i = 0; i < _slides.size(); ++i)
        _slides[i]->SetActive(i == cursor);
    SetActive(cursor < _slides.size());
    if (!IsShowing()) InvokeCopy(_onFinished);
}

} // namespace veyrun
