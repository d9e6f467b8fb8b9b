/*
 * Draws gamepad buttons from boxes, lines and letters, and keeps the prompts in step with the pad.
 * Each `GamepadButtonPrompt` joins a shared set when built and leaves it when destroyed.
 * `UpdatePrompts` walks that set and notes which buttons are down, `Update` eases the swell
 * towards that, and `Draw` turns swell and hold progress into a size and a ring. `GamepadHint` and
 * `GamepadInfo` set a prompt beside a caption, but only the hint reacts to the controls mode.
 */
#include "game/ui/gamepad/gamepad_button_prompt.h"

#include <unordered_set>

#include "base/log.h"
#include "core/platform/platform_layer.h"
#include "engine/canvas/painter.h"

namespace veyrun {
namespace {

constexpr float Side = 38.0f;
constexpr float SmallScreenScale = 1.3f;
constexpr float HeldScale = 1.3f;

struct Face {
    std::string_view Letters;
    Color Ink = theme::Ivory;
    BoxShape Outline = BoxShape::Circle;
};

/// By `ButtonType`. Menu and Select show a symbol in place of letters.
constexpr Face Faces[] = {
    {},
    {"B", theme::Bad},
    {"A", theme::Good},
    {"X", Color::Hex(0x8cc4ff)},
    {"Y", theme::BrightGold},
    {},
    {"LT", theme::Ivory, BoxShape::Rounded},
    {"RT", theme::Ivory, BoxShape::Rounded},
    {"LB", theme::Ivory, BoxShape::CutCorners},
    {"RB", theme::Ivory, BoxShape::CutCorners},
    {"LS"},
    {"RS"},
    {},
};

std::unordered_set<GamepadButtonPrompt*> prompts;

} // namespace

void DrawGamepadButton(Painter& painter, const Rect& area, ButtonType type, float opacity) {
    if (type == ButtonType::Undefined) return;
    // The table needs one row for each enumerator, in the same order, so a new `ButtonType` must
    // get its row at the matching place. Row 0 only fills the slot of `Undefined`, which has
    // returned above.
    const Face& face = Faces[size_t(type)];
    const Color ink = face.Ink.WithAlpha(opacity);
    const float side = area.Height();
    painter.DrawBox(face.Outline == BoxShape::Circle ? area : area.Inset({-0.04f * side, 0.08f * side}),
                    {.Shape = face.Outline,
                     .Corner = side * 0.22f,
                     .Fill = {theme::RaisedSlate.WithAlpha(opacity), theme::Ink.WithAlpha(opacity)},
                     .Frame = face.Ink.WithAlpha(0.8f * opacity),
                     .FrameWidth = 2.0f,
                     .Shadow = theme::Shade.WithAlpha(0.4f * opacity),
                     .ShadowSize = 5.0f});
    if (type == ButtonType::MenuButton) {
        for (const float y : {0.35f, 0.5f, 0.65f})
            painter.DrawLine(area.At({0.29f, y}), area.At({0.71f, y}), 2.2f, ink);
    } else if (type == ButtonType::Select) {
        painter.DrawBox({area.At({0.27f, 0.31f}), area.At({0.58f, 0.57f})}, {.Frame = ink, .FrameWidth = 2.0f});
        painter.DrawBox({area.At({0.42f, 0.44f}), area.At({0.73f, 0.7f})}, {.Fill = ink});
    } else {
        // Two letters are drawn smaller to fit the same button: with a side of 50, "A" gets 30 and
        // "LT" gets 24.
        painter.DrawLetters(face.Letters, area.Center(), side * (face.Letters.size() == 1 ? 0.6f : 0.48f), ink);
    }
}

GamepadButtonPrompt::GamepadButtonPrompt(ButtonType type) : _buttonType(type) {
    if (type == ButtonType::Undefined) LogError("Button type is undefined");
    Place.Size = glm::vec2(PlatformLayer::IsSmallScreen() ? Side * SmallScreenScale : Side);
    prompts.insert(this);
}

GamepadButtonPrompt::~GamepadButtonPrompt() {
    prompts.erase(this);
}

void GamepadButtonPrompt::UpdatePrompts(const GamepadInputActions& input) {
    // Hidden prompts are updated too. A prompt whose type matches none of the buttons keeps its
    // last state.
    for (GamepadButtonPrompt* prompt : prompts)
        for (const GamepadButton* button : input.Buttons)
            if (button->Type == prompt->_buttonType) prompt->_isHolding = button->IsDown();
}

// `Hide` leaves the ring as it was, so it is emptied here; otherwise a hold that was cut short
// would reappear partly filled.
void GamepadButtonPrompt::Show() {
    SetActive(true);
    StopHold();
}

void GamepadButtonPrompt::Update() {
    FadeTowards(_swell, _isHolding, 0.08f);
}

void GamepadButtonPrompt::Draw(Painter& painter) {
    // The swell grows round the centre and changes only the drawing, not the layout: a side of 38
    // is drawn at up to 38 * 1.3 = 49.4.
    const Rect area = Rect::Around(LocalRect().Center(), Size() * std::lerp(1.0f, HeldScale, _swell));
    DrawGamepadButton(painter, area, _buttonType);
    painter.DrawArc(area.Center(), area.Width() / 2.0f + 1.5f, 5.0f, 0.0f, _holdFill, theme::BrightGold);
}

GamepadHint::GamepadHint(ButtonType type, Term caption)
    : Widget(Row(12)), Prompt(Add<GamepadButtonPrompt>("Prompt", type)),
      Caption(Add<Label>("Caption", std::move(caption), theme::Text.Shadowed())) {
    // A hint may be built at any time, so it takes on the current mode at once and does not wait
    // for the next switch.
    SetControlsMode(CurrentButtonMode());
}

// Switches the two children and not the hint itself, so a mode change does not bring back a hint
// that was hidden as a whole.
void GamepadHint::SetControlsMode(ButtonMode mode) {
    Prompt.SetActive(ShowsGamepadPrompts(mode));
    Caption.SetActive(ShowsGamepadPrompts(mode));
}

GamepadInfo::GamepadInfo(ButtonType type)
    : Widget(Row(12)), Prompt(Add<GamepadButtonPrompt>("Prompt", type)),
      _caption(Add<Label>("Caption", theme::Text.Shadowed())) {
    AsContinue();
}

} // namespace veyrun
