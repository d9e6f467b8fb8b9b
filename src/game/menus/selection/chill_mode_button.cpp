/*
 * A hexagonal button that carries two faces, the relaxed one built upside down, and turns between
 * them. SetTransition takes a position from 0 to 1 and derives the angle, the text colour and the
 * opacity of both faces from it; it keeps no clock, so the owner must call it repeatedly to
 * animate the turn. The colours of the glass are separate: Recolour takes them from the profile's
 * mode, at once and whatever the angle.
 */
#include "game/menus/selection/chill_mode_button.h"

#include "core/save/player_profile.h"
#include "engine/text/label.h"

#include <algorithm>

namespace veyrun {
namespace {

constexpr float FaceHeight = 320;

/// The hexagonal button in the glass of one mode.
ButtonLook ModeLook(Color tone) {
    ButtonLook look = theme::IconButton;
    look.Rest.Fill = {tone, tone.Scaled(0.45f)};
    look.Hover.Fill = {tone.Scaled(1.4f), tone.Scaled(0.65f)};
    // The pressed gradient runs from dark to light, the reverse of the other two.
    look.Pressed.Fill = {tone.Scaled(0.4f), tone.Scaled(0.8f)};
    look.Size = glm::vec2(FaceHeight * HexagonAspect, FaceHeight);
    return look;
}

/// A face shows only in the half turn nearer to it, so that the two never show at once.
float FaceOpacity(float f) {
    // The lower half of the range gives 0 and the upper half is eased: 0.5 gives 0, and 0.75 gives
    // t = 0.5 and so 0.25 * (3 - 1) = 0.5.
    const float t = std::clamp(f * 2 - 1, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Widget& AddFace(Widget& button, std::string_view name, std::string_view icon, std::string_view term, float angle) {
    Widget& face = button.Add(std::string(name), At(Anchor::Center), Column(16).Centered());
    face.Angle = angle;
    face.Interactive = false;
    face.Add<Image>("Emblem", Sized(150), std::string(icon));
    face.Add<Label>("Caption", UiTerm(term), theme::Heading.Sized(34).Centered());
    return face;
}

Label& CaptionOf(Widget& face) {
    return *face.Find<Label>("Caption");
}

} // namespace

// Look still holds the journey's colours given to the base, and _journeyColors copies them before
// Recolour can replace them.
ChillModeButton::ChillModeButton()
    : MirelButton(ModeLook(Color::Hex(0x1f4150))), _chillTextColor(Color::Hex(0xffd9a0)),
      _journeyTextColor(theme::Ivory),
      // The relaxed face stands upside down, to read upright once the button has turned half over.
      _chillText(AddFace(*this, "ChillFace", "icon:campfire", "UI_mode_chill", 180)),
      _journeyText(AddFace(*this, "JourneyFace", "icon:mountain-road", "UI_mode_journey", 0)),
      _chillColors(ModeLook(Color::Hex(0x6a3a1c))), _journeyColors(Look) {
    Place = Place.Sized(Look.Size.x, Look.Size.y);
    WithSound(ButtonKind::DifficultyButton);
    SetTransition(0);
}

void ChillModeButton::Init(std::function<void()> onClick, std::function<void()> onMouseEnter,
                           std::function<void()> onMouseExit) {
    _onClick = std::move(onClick);
    _onMouseEnter = std::move(onMouseEnter);
    _onMouseExit = std::move(onMouseExit);
    // The base gets no click callback, because OnClick runs the stored one itself.
    MirelButton::Init(
        0, {}, [this](int) { InvokeCopy(_onMouseEnter); }, [this](int) { InvokeCopy(_onMouseExit); });
    Recolour();
}

void ChillModeButton::OnClick() {
    MirelButton::OnClick();
    InvokeCopy(_onClick);
    // Must follow the click callback, which may change the mode that Recolour reads.
    Recolour();
    InvokeCopy(_onMouseEnter);
}

void ChillModeButton::Recolour() {
    Look = PlayerProfile::Current().DifficultySettings.RelaxedMode ? _chillColors : _journeyColors;
}

// At 0.5 the button stands at 90 degrees and both faces are invisible, which hides the change from
// one to the other.
void ChillModeButton::SetTransition(float f) {
    _transitionState = f;
    Angle = 180 * f;
    const Color text = Lerp(_journeyTextColor, _chillTextColor, f);
    for (Widget* face : {&_chillText, &_journeyText}) {
        CaptionOf(*face).Style.Color = text;
        face->Find<Image>("Emblem")->Color = text;
    }
    _chillText.Opacity = FaceOpacity(f);
    _journeyText.Opacity = FaceOpacity(1 - f);
}

} // namespace veyrun
