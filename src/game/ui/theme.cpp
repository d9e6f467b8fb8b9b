/*
 * Defines the looks of the interface's buttons and the helpers that draw and animate its common
 * parts. The button looks are constants, mostly derived from one shape and one tone by Glass,
 * while Install hands the text engine its translations and inline sprites as callbacks. Fades run
 * on real time through FadeTowards, which Entrance also uses to bring a widget in whenever it is
 * enabled.
 */
#include "game/ui/theme.h"

#include <cmath>

#include "core/data/localization.h"
#include "engine/canvas/painter.h"
#include "engine/engine.h"
#include "game/ui/font_manager.h"
#include "game/ui/gamepad/gamepad_button_prompt.h"

namespace veyrun {
namespace theme {
namespace {

constexpr TextStyle ButtonCaption{.Font = Font::Heading,
                                  .Size = 28,
                                  .Horizontal = Align::Center,
                                  .MinSize = 20,
                                  .LineHeight = 1.05f,
                                  .Shadow = Shade};
constexpr Color FaintInk = Mist.WithAlpha(0.5f);

constexpr BoxStyle Restyled(BoxStyle style, Gradient fill, Gradient frame, Color glow = Transparent) {
    style.Fill = fill;
    style.Frame = frame;
    style.Glow = glow;
    return style;
}

/// The four states of a framed control whose glass has the colour `tone`.
constexpr ButtonLook Glass(BoxStyle shape, Color tone, Gradient frame, glm::vec2 size, Color ink = Ivory) {
    shape.Shadow = Shade;
    shape.ShadowSize = 12;
    shape.GlowSize = 18;
    // Built from slate and ink instead of the tone, so disabled buttons look alike whatever their
    // colour. The copy has already taken the shadow set above, which is why it is removed again.
    BoxStyle disabled = Restyled(shape, {Slate.WithAlpha(0.75f), Ink.WithAlpha(0.75f)}, Mist.WithAlpha(0.25f));
    disabled.Shadow = Transparent;
    // The values follow the field order of ButtonLook. Hover brightens the tone, while Pressed
    // turns the gradient round, from 0.4 up to 0.85 of the tone instead of from full down to 0.48,
    // so the glass seems pushed in.
    return {Restyled(shape, {tone, tone.Scaled(0.48f)}, frame),
            Restyled(shape, {tone.Scaled(1.5f), tone.Scaled(0.7f)}, {BrightGold, Gold}, Gold.WithAlpha(0.32f)),
            Restyled(shape, {tone.Scaled(0.4f), tone.Scaled(0.85f)}, {DeepGold, Gold}),
            disabled,
            ink,
            Color::Hex(0xfff6dc),
            FaintInk,
            ButtonCaption,
            size};
}

constexpr BoxStyle Bar{.Shape = BoxShape::Lozenge, .Corner = 20, .FrameWidth = 2};
constexpr BoxStyle Card{.Shape = BoxShape::CutCorners, .Corner = 12, .FrameWidth = 1.4f};
constexpr Color Teal = Color::Hex(0x233b45);
constexpr Gradient QuietFrame{Gold.WithAlpha(0.75f), DeepGold.WithAlpha(0.8f)};

// Replaces the heading caption that Glass sets with body text, for cards that carry sentences.
constexpr ButtonLook Written(ButtonLook look) {
    look.Caption = Text.Centered();
    return look;
}

void DrawHexSprite(Painter& painter, const Rect& area, Color color) {
    painter.DrawBox(
        Rect::Around(area.Center(), area.Size() * glm::vec2(HexagonAspect, 1.0f) * 0.92f),
        {.Shape = BoxShape::Hexagon, .Fill = color.WithAlpha(color.A * 0.45f), .Frame = color, .FrameWidth = 2});
}

/// A mouse with its right button lit.
void DrawRightClickSprite(Painter& painter, const Rect& area, Color color) {
    const Rect body = Rect::Around(area.Center(), area.Size() * glm::vec2(0.7f, 1.0f));
    // Covers the upper right part of the body and is drawn first, so that the outline lies over
    // its edges.
    painter.DrawBox({body.At({0.5f, 0.06f}), body.At({0.94f, 0.5f})},
                    {.Shape = BoxShape::Rounded, .Corner = body.Width() * 0.18f, .Fill = Gold.WithAlpha(color.A)});
    painter.DrawBox(
        body, {.Shape = BoxShape::Rounded, .Corner = body.Width() * 0.42f, .Frame = Ivory * color, .FrameWidth = 2});
    painter.DrawLine(body.At({0.05f, 0.5f}), body.At({0.95f, 0.5f}), 1.5f, Ivory * color);
}

} // namespace

// These looks are constant-initialised, so static objects in other source files can read them
// whatever the order of initialisation.
constinit const ButtonLook Button = Glass(Bar, Teal, QuietFrame, {240, 64});
constinit const ButtonLook PrimaryButton = Glass({.Shape = BoxShape::Lozenge, .Corner = 22, .FrameWidth = 3},
                                                 Color::Hex(0x8f6224), GoldFrame, {280, 72}, Color::Hex(0xfff6dc));
constinit const ButtonLook DangerButton = Glass(Bar, Color::Hex(0x6b2a28), QuietFrame, {240, 64});
constinit const ButtonLook IconButton = Glass({.Shape = BoxShape::Hexagon, .FrameWidth = 3}, Teal, GoldFrame, {69, 80});
constinit const ButtonLook CardButton = Written(Glass(Card, Teal, Gold.WithAlpha(0.35f), {120, 64}));
constinit const ButtonLook ChosenButton = Written(Glass(Card, Color::Hex(0x5c4a26), GoldFrame, {120, 64}, BrightGold));
constinit const ButtonLook FlatButton{Card,
                                      Restyled(Card, Gold.WithAlpha(0.14f), Gold.WithAlpha(0.35f)),
                                      Restyled(Card, Gold.WithAlpha(0.26f), Gold.WithAlpha(0.6f)),
                                      Card,
                                      Ivory,
                                      BrightGold,
                                      FaintInk,
                                      ButtonCaption,
                                      {120, 56}};
// Size is left out and keeps its default of zero, so this look demands no least size.
constinit const ButtonLook BareButton{Card, Card, Card, Card, Ivory, BrightGold, FaintInk, ButtonCaption};

void DrawFocusRing(Painter& painter, const Rect& area, const BoxStyle& control, float opacity) {
    if (opacity <= 0.0f) return;
    // The gap shrinks from 12 to 6 as the ring fades in, 9 at half opacity, so the ring closes in
    // on the control.
    const float gap = 6.0f + 6.0f * (1.0f - opacity);
    // Swings between 0.7 and 1.0 about every 1.6 seconds; at full opacity the glow's alpha thus
    // runs from 0.21 to 0.3.
    const float breath = 0.85f + 0.15f * float(std::sin(Time().RealNow * 4.0));
    // Pointed ends reach further out than flat sides, for the ring to keep its distance all round.
    const Insets reach = control.Shape == BoxShape::Hexagon   ? Insets(-gap, -gap / HexagonAspect)
                         : control.Shape == BoxShape::Lozenge ? Insets(-gap * 1.2f, -gap)
                                                              : Insets(-gap);
    // The insets are negative and enlarge the area. The corner grows with the gap to keep the
    // ring's curve in step with the control: 20 becomes 23.6 at full opacity.
    painter.DrawBox(area.Inset(reach), {.Shape = control.Shape,
                                        .Corner = control.Corner + gap * 0.6f,
                                        .Frame = BrightGold.WithAlpha(opacity),
                                        .FrameWidth = 2.5f,
                                        .Glow = BrightGold.WithAlpha(0.3f * opacity * breath),
                                        .GlowSize = 14.0f});
}

void Install() {
    TextServices& text = Engine::Get().Text;
    text.Translate = LocalizationHelper::Get;
    text.Revision = Localization::Revision;
    // The enum value is used as an index, so Languages must keep the order of the language enum.
    text.Language = [] { return Languages[size_t(Localization::CurrentLanguage())].Code; };
    // Acts on labels created from now on; those that exist before Install get no FontChanger from
    // it.
    text.OnLabelCreated = [](Label& label) { label.AddComponent<FontChanger>(); };
    text.Sprites["hex"] = DrawHexSprite;
    text.Sprites["CancelMouse"] = DrawRightClickSprite;
    constexpr std::pair<const char*, ButtonType> GamepadSprites[] = {{"CancelGamepad", ButtonType::Cancel},
                                                                     {"ConfirmGamepad", ButtonType::Confirm},
                                                                     {"SecondaryGamepad", ButtonType::SecondaryConfirm},
                                                                     {"SpecialGamepad", ButtonType::Special},
                                                                     {"HandGamepad", ButtonType::BumperRight},
                                                                     {"SkillGamepad", ButtonType::SkillSelect}};
    // Each sprite's function keeps its own copy of the button type, since it is called long after
    // this loop has ended.
    for (const auto& [name, button] : GamepadSprites)
        text.Sprites[name] = [type = button](Painter& painter, const Rect& area, Color color) {
            // The negative inset enlarges the picture by 6% of its width on each side, 1.2 for a
            // width of 20. Only the alpha of the text's colour is passed on.
            DrawGamepadButton(painter, area.Inset(-area.Width() * 0.06f), type, color.A);
        };
}

} // namespace theme

ButtonLook Lerp(const ButtonLook& from, const ButtonLook& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Caption and size are not blended but switch over at the halfway point; at 0.25 they still
    // come from the first look, while the inks are already a quarter of the way. The loops below
    // overwrite the states and inks copied here.
    ButtonLook look = t < 0.5f ? from : to;
    for (const auto state : {&ButtonLook::Rest, &ButtonLook::Hover, &ButtonLook::Pressed, &ButtonLook::Disabled})
        look.*state = Lerp(from.*state, to.*state, t);
    for (const auto ink : {&ButtonLook::Ink, &ButtonLook::HoverInk, &ButtonLook::DisabledInk})
        look.*ink = Blend(from.*ink, to.*ink, t);
    return look;
}

Box& AddPanel(Widget& parent, std::string name, Placement place, Flow flow) {
    Box& panel = parent.Add<Box>(std::move(name), place, theme::Panel, flow);
    panel.BlocksPointer = true;
    return panel;
}

Widget& AddDivider(Widget& parent, bool ornate) {
    const auto paint = [ornate](Painter& painter, const Rect& area) {
        const Color strong = theme::Gold.WithAlpha(ornate ? 0.8f : 0.45f), faint = theme::Gold.WithAlpha(0.04f);
        const glm::vec2 middle = area.Center();
        // The diamond reaches 6 to each side of the middle, so a gap of 14 leaves 8 clear between
        // it and each line.
        const float gap = ornate ? 14.0f : 0.0f;
        painter.DrawBox({{0.0f, middle.y - 0.6f}, {middle.x - gap, middle.y + 0.6f}},
                        {.Fill = Gradient::Horizontal(faint, strong)});
        painter.DrawBox({{middle.x + gap, middle.y - 0.6f}, {area.Max.x, middle.y + 0.6f}},
                        {.Fill = Gradient::Horizontal(strong, faint)});
        if (ornate)
            painter.DrawBox(Rect::Around(middle, {12.0f, 12.0f}),
                            {.Shape = BoxShape::Diamond, .Fill = theme::GoldFrame});
    };
    return parent.Add<Drawing>("Divider", Height(ornate ? 12.0f : 2.0f).Aligned(Align::Stretch), paint);
}

Widget& AddSpacer(Widget& parent) {
    return parent.Add("Spacer", Grow());
}

void FadeTowards(float& amount, bool on, float seconds) {
    // The step is linear: with the default 0.14 s, a frame of 0.035 s moves the amount by a
    // quarter. The caller keeps the amount between frames, so a fade can turn back midway.
    amount = MoveTowards(amount, on ? 1.0f : 0.0f, Time().RealDelta / seconds);
}

void Entrance::OnEnable() {
    // Restarts the entrance each time the widget is enabled, not just the first time.
    _progress = 0.0f;
}

void Entrance::LateUpdate() {
    // Once finished, it stops writing Opacity and Shift, which leaves them free for other
    // components.
    if (_progress >= 1.0f) return;
    FadeTowards(_progress, true, 0.2f);
    Widget& widget = *Owner().Get<Widget>();
    widget.Opacity = Eased(Ease::OutCubic, _progress);
    // The shift follows the eased opacity, so both arrive together. Halfway through, the opacity
    // is 0.875 and the default offset of 16 has shrunk to 2.
    widget.Shift = _from * (1.0f - widget.Opacity);
}

} // namespace veyrun
