/*
 * Shows a setting with its current value and lets the player change it from a list, or by a plain
 * click when there are two values. A click runs Toggle, which closes the list, picks the other
 * value or calls Open to fill and place the rows. A row's click leads to Choose, which stores the
 * index, notifies, renews the caption and closes. The list's active flag is the open state, so
 * there is no separate one to keep in step.
 */
#include "game/ui/controls/settings_dropdown.h"

#include "core/data/localization.h"
#include "engine/canvas/painter.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

constexpr int VisibleElements = 8;
constexpr float ListPadding = 10.0f;
constexpr float ListGap = 6.0f;

} // namespace

SettingsDropdownOption::SettingsDropdownOption() : MirelButton(theme::FlatButton) {
    Caption().Style = theme::Text.OneLine();
    // The 40 on the left leaves room for the current option's diamond, which Draw puts between x =
    // 15 and 27.
    Flow = Row().Padded({40, 0, 16, 0});
    Sound.Kind = ButtonKind::SettingsButton;
}

void SettingsDropdownOption::Show(std::string_view text, int idx, bool isCurrent, HexButton::Callback onClick,
                                  HexButton::Callback onSelect) {
    // Each opening of the list sets the callbacks, text and mark afresh, so nothing stays from the
    // row's earlier use.
    Init(idx, std::move(onClick), std::move(onSelect));
    Caption().SetText(text);
    Caption().Style.Bold = _isCurrent = isCurrent;
}

void SettingsDropdownOption::Draw(Painter& painter) {
    MirelButton::Draw(painter);
    if (_isCurrent)
        painter.DrawBox(Rect::Around({21.0f, Size().y / 2.0f}, {12.0f, 12.0f}),
                        {.Shape = BoxShape::Diamond, .Fill = theme::GoldFrame});
}

SettingsDropdown::SettingsDropdown()
    : MirelButton(theme::CardButton), _list(Add<Box>("List", theme::Panel)),
      _scroll(_list.Add<ScrollView>("Scroll", Column().Padded(ListPadding))), _options(_scroll.Content, "Option") {
    Caption().Style = theme::Text;
    // The wide right padding keeps the caption clear of the chevrons, which are centred 32 from
    // the right edge.
    Flow = Row().Padded({24, 6, 56, 6});
    Sound.Kind = ButtonKind::SettingsButton;
    _list.Style.Corner = 12.0f;
    _list.Style.Fill = {theme::RaisedSlate, theme::Ink};
    _list.Layer = theme::ListLayer;
    _list.AddComponent<Entrance>(glm::vec2(0.0f, -8.0f));
    // Swallows clicks between the rows, and keeps automatic navigation inside the list.
    _list.OnTap([] {});
    _list.AddComponent<AutoNavigation>();
    _list.SetActive(false);
}

SettingsDropdown& SettingsDropdown::Init(Setup setup) {
    const int count = int(setup.OptionKeys.size());
    const int index = setup.CurrentOption < count ? setup.CurrentOption : 0;
    // Taken before setup is moved away. With three keys, a CurrentOption of 5 reads key 0, while
    // -1 gives an empty key.
    std::string key = index >= 0 && index < count ? setup.OptionKeys[size_t(index)] : "";
    return Init(std::move(setup), std::move(key));
}

SettingsDropdown& SettingsDropdown::Init(Setup setup, std::string currentOptionKey) {
    MirelButton::Init(_myIdx, [this](int) { Toggle(); });
    // What a close brings back, whatever a screen links the leaf to meanwhile.
    _originalNavigationNodeDown = Leaf().Down;
    _setup = std::move(setup);
    const auto current = std::ranges::find(_setup.OptionKeys, currentOptionKey);
    // The index is derived from the key again, so of two equal keys the first becomes current. An
    // unknown key gives -1.
    _setup.CurrentOption = current == _setup.OptionKeys.end() ? -1 : int(current - _setup.OptionKeys.begin());
    // Hides the list directly, so a repeated Init on an open dropdown does not call OnClose.
    _list.SetActive(false);
    ShowOption(std::move(currentOptionKey));
    return *this;
}

void SettingsDropdown::ShowOption(std::string key) {
    _currentOptionKey = std::move(key);
    // A label "Quality" with the option "High" reads "Quality <b>High</b>"; an empty label drops
    // the space. This changes the caption alone, not CurrentOption.
    Caption().SetTerm(UiTerm(_setup.LabelKey), [this](const std::string& label) {
        return label + (label.empty() ? "<b>" : " <b>") + OptionText(_currentOptionKey) + "</b>";
    });
}

std::string SettingsDropdown::OptionText(const std::string& key) const {
    return _setup.TranslateOptions ? LocalizationHelper::GetUIDescription(key) : key;
}

void SettingsDropdown::SetInteractive(bool interactive) {
    BlocksPointer = interactive;
    SetInteractable(interactive);
}

GamepadNavigationLeaf* SettingsDropdown::GetCurrentOptionNav() const {
    // With no current option, -1 becomes 0 and the first row is used.
    const auto index = size_t(std::max(_setup.CurrentOption, 0));
    return index < Options().size() ? &Options()[index]->Leaf() : nullptr;
}

void SettingsDropdown::Toggle() {
    if (IsOpen())
        Close();
    else if (_setup.OptionKeys.size() == 2)
        Choose((_setup.CurrentOption + 1) % 2);
    else if (!_setup.OptionKeys.empty())
        Open();
}

// Needs at least one option, which Toggle ensures: the height is measured from the first row, and
// the focus goes to a row.
void SettingsDropdown::Open() {
    const int count = int(_setup.OptionKeys.size());
    const auto follow = [this, count](int idx) {
        // Under the pointer the list must hold still.
        if (ControlsMode() == ButtonMode::Gamepad)
            UiUtility::EnsureElementVisibility(_scroll, idx, _prevIdx, VisibleElements, count);
        _prevIdx = idx;
    };
    for (int i = 0; SettingsDropdownOption * option : _options.PrepareDisplays(size_t(count))) {
        option->Show(
            OptionText(_setup.OptionKeys[size_t(i)]), i, i == _setup.CurrentOption, [this](int idx) { Choose(idx); },
            follow);
        option->SetControlsMode(ControlsMode());
        ++i;
    }
    GamepadNavigation::ConnectColumn(GamepadNavigation::LeavesOf(Options()));

    // The list opens to the side that has room for it.
    const Rect button = CanvasRect();
    // Twelve rows of 50 ask for 8 * 50 + 20 = 420; the others are reached by scrolling.
    const float wanted =
        Options().front()->Place.MinSize.y * float(std::min(count, VisibleElements)) + 2.0f * ListPadding;
    const float below = CanvasSize().y - button.Max.y, above = button.Min.y;
    // Opens downwards if the whole list fits there or if there is no more room above. Otherwise it
    // opens upwards, and on either side the height is cut to the room less the margin.
    const bool down = below >= wanted + theme::Margin || below >= above;
    _list.Place = (down ? Between(Anchor::BottomLeft, Anchor::BottomRight).Pivoted(Anchor::Top)
                        : Between(Anchor::TopLeft, Anchor::TopRight).Pivoted(Anchor::Bottom))
                      .Height(std::min(wanted, (down ? below : above) - theme::Margin));
    _list.Place.Offset.y = down ? ListGap : -ListGap;
    _list.SetActive(true);

    InvokeCopy(_setup.OnOpen, _myIdx);
    GetCurrentOptionNav()->SetSelected(true);
    // Without a gamepad the row's selected flag is cleared again, because LateUpdate would draw a
    // selected row as hovered.
    if (ControlsMode() != ButtonMode::Gamepad)
        Options()[size_t(std::max(_setup.CurrentOption, 0))]->OnGamepadSelected(false);
    _scroll.JumpTo(_scroll.Offset());
}

void SettingsDropdown::Choose(int idx) {
    // A copy, since OnSelected may call Init and replace the keys. The new index is stored before
    // that callback, so it can read CurrentOption(), but the caption still shows the old value.
    const std::string key = _setup.OptionKeys[size_t(idx)];
    _setup.CurrentOption = idx;
    InvokeCopy(_setup.OnSelected, idx);
    ShowOption(key);
    Close();
}

void SettingsDropdown::Close() {
    // Also reached after a switch between two options, when no list was open; OnClose is not
    // called then.
    if (!IsOpen()) return;
    _list.SetActive(false);
    for (SettingsDropdownOption* option : Options())
        option->OnGamepadSelected(false);
    Leaf().Down = _originalNavigationNodeDown;
    InvokeCopy(_setup.OnClose);
}

void SettingsDropdown::Draw(Painter& painter) {
    MirelButton::Draw(painter);
    const Color ink = Blend(Blend(theme::Gold, theme::BrightGold, HoverFade()), Look.DisabledInk, DisabledFade());
    const glm::vec2 center(Size().x - 32.0f, Size().y / 2.0f);
    const auto chevron = [&](glm::vec2 at, glm::vec2 tip) {
        // The side vector swaps the tip's axes and doubles them: a tip of (0, 4) gives the points
        // (-8, -4), (0, 4) and (8, -4), a chevron pointing down.
        const glm::vec2 side(tip.y * 2.0f, tip.x * 2.0f);
        painter.DrawPath(std::array{at - tip - side, at + tip, at - tip + side}, 2.5f, ink);
    };
    if (_setup.OptionKeys.size() != 2) return chevron(center, {0.0f, IsOpen() ? -4.0f : 4.0f});
    chevron(center - glm::vec2(7.0f, 0.0f), {-3.0f, 0.0f});
    chevron(center + glm::vec2(7.0f, 0.0f), {3.0f, 0.0f});
}

} // namespace veyrun
