#pragma once

#include "engine/canvas/box.h"
#include "engine/canvas/image.h"
#include "engine/text/label.h"

namespace veyrun {

// Screens are written in the engine's vocabulary on nearly every line.
using namespace engine;

/// How a control looks in each of its states; it fades between them.
struct ButtonLook {
    BoxStyle Rest, Hover, Pressed, Disabled;
    /// Of the caption and the icon.
    Color Ink, HoverInk, DisabledInk;
    TextStyle Caption;
    /// The least size of a button with a caption, and the size of one with only an icon.
    glm::vec2 Size{0.0f};
};

ButtonLook Lerp(const ButtonLook& from, const ButtonLook& to, float t);

/// Dark glass and thin gold: every colour, text style and frame of the interface.
namespace theme {

inline constexpr Color Ink = Color::Hex(0x0c1418);
inline constexpr Color Slate = Color::Hex(0x15232a);
inline constexpr Color RaisedSlate = Color::Hex(0x1c2f37);
inline constexpr Color Ivory = Color::Hex(0xf3ead7);
inline constexpr Color Mist = Color::Hex(0x9fb2b0);
inline constexpr Color Gold = Color::Hex(0xd9b36a);
inline constexpr Color DeepGold = Color::Hex(0x94682a);
/// Focus and legal targets.
inline constexpr Color BrightGold = Color::Hex(0xffe7a8);
inline constexpr Color Mana = Color::Hex(0x2f7fc4);
inline constexpr Color Attack = Color::Hex(0xc9862b);
inline constexpr Color Health = Color::Hex(0xb8403c);
inline constexpr Color Lumi = Color::Hex(0x7fe6ff);
/// Good and bad news, light enough for text.
inline constexpr Color Good = Color::Hex(0x9be39a);
inline constexpr Color Bad = Color::Hex(0xff8f7d);
inline constexpr Color Shade{0.0f, 0.0f, 0.0f, 0.5f};

inline constexpr float Margin = 32.0f;
/// How long controls and panels take to change their look.
inline constexpr float FadeSeconds = 0.14f;

// Values for `Widget::Layer`. Screens are on 0.
inline constexpr int ListLayer = 10;
/// The menus that open over any scene.
inline constexpr int MenuLayer = 60;
inline constexpr int ChromeLayer = 100;
inline constexpr int PopupLayer = 200;
inline constexpr int TooltipLayer = 300;

inline constexpr TextStyle Title{
    .Font = Font::Heading, .Size = 56, .Color = Gold, .MinSize = 40, .LineHeight = 1.15f, .Shadow = Shade};
inline constexpr TextStyle Heading{.Font = Font::Heading, .Size = 34, .Color = Gold, .MinSize = 24, .LineHeight = 1.2f};
inline constexpr TextStyle Text{.Size = 24, .Color = Ivory, .MinSize = 20};
inline constexpr TextStyle Quiet = Text.Sized(22).Colored(Mist);
inline constexpr TextStyle Number{.Font = Font::Numbers,
                                  .Size = 28,
                                  .Color = {},
                                  .Bold = true,
                                  .Horizontal = Align::Center,
                                  .Wraps = false,
                                  .MinSize = 18,
                                  .LineHeight = 1.0f,
                                  .Shadow = Shade};

inline constexpr Gradient GoldFrame{Color::Hex(0xf6e2a6), Color::Hex(0xa9772f)};

/// Opaque: panels open over other panels and their words, which would show through any glass.
inline constexpr BoxStyle Panel{.Shape = BoxShape::CutCorners,
                                .Corner = 16,
                                .Fill = {RaisedSlate, Ink},
                                .Frame = {Gold.WithAlpha(0.7f), Gold.WithAlpha(0.4f)},
                                .FrameWidth = 1.4f,
                                .Shadow = Shade,
                                .ShadowSize = 26};
/// A card or row that stands on a panel.
inline constexpr BoxStyle RaisedPanel{.Shape = BoxShape::CutCorners,
                                      .Corner = 10,
                                      .Fill = {Color::Hex(0x243c46), RaisedSlate},
                                      .Frame = Gold.WithAlpha(0.22f),
                                      .FrameWidth = 1,
                                      .Shadow = Shade.WithAlpha(0.3f),
                                      .ShadowSize = 10};
/// A hollow in a panel, for a list or a field.
inline constexpr BoxStyle Well{.Shape = BoxShape::CutCorners,
                               .Corner = 8,
                               .Fill = Color::Hex(0x070d10, 0.7f),
                               .Frame = Mist.WithAlpha(0.25f),
                               .FrameWidth = 1};
/// Dims what lies behind a popup or an overlaid screen.
inline constexpr BoxStyle Scrim{.Fill = Ink.WithAlpha(0.72f)};

/// The small hexagon behind a cost, attack or health number.
constexpr BoxStyle Badge(Color color) {
    return {.Shape = BoxShape::Hexagon,
            .Fill = {Lerp(color, Color(), 0.22f), color.Scaled(0.8f)},
            .Frame = Ink,
            .FrameWidth = 2,
            .Shadow = Shade.WithAlpha(0.4f),
            .ShadowSize = 6};
}

extern const ButtonLook Button;
/// One to a screen.
extern const ButtonLook PrimaryButton;
extern const ButtonLook DangerButton;
/// Only its caption until it is pointed at: menu entries, rows of a list.
extern const ButtonLook FlatButton;
/// A hexagon, as for the back and settings buttons.
extern const ButtonLook IconButton;
/// A panel that is pressed as a whole: an event's choice, a world, a reward.
extern const ButtonLook CardButton;
/// The same, marked as chosen; also a toggle that is on.
extern const ButtonLook ChosenButton;
/// Draws nothing but the gamepad's focus ring, for buttons that bring their own picture.
extern const ButtonLook BareButton;

/// The ring that marks the gamepad's focus around a control of that style.
void DrawFocusRing(Painter& painter, const Rect& area, const BoxStyle& control, float opacity);

/// Gives the engine's labels the game's translations, inline sprites and text-size option. Call once per engine.
void Install();

} // namespace theme

/// The term of an interface text: `UiTerm("UI_back")`.
inline Term UiTerm(std::string_view id) {
    return {"UI/" + std::string(id)};
}

/// A framed panel that stops the pointer.
Box& AddPanel(Widget& parent, std::string name, Placement place, Flow flow = Column(16).Padded(theme::Margin));
/// A hairline across a column that fades out at both ends; an ornate one has a small diamond in the middle.
Widget& AddDivider(Widget& parent, bool ornate = false);
/// Empty room that pushes its neighbours in a row or column apart.
Widget& AddSpacer(Widget& parent);

/// Moves `amount` between 0 and 1 towards a state at the theme's pace, in real time.
void FadeTowards(float& amount, bool on, float seconds = theme::FadeSeconds);

/// Fades and lifts its widget in each time that is shown, so that nothing pops. It owns `Opacity` and `Shift`
/// meanwhile.
class Entrance : public Component {
public:
    explicit Entrance(glm::vec2 from = {0.0f, 16.0f}) : _from(from) {}

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    glm::vec2 _from;
    float _progress = 0.0f;
};

} // namespace veyrun
