/*
 * Draws stats as numbers on hexagonal badges, and lumi amounts on pills. `Display` derives a trend
 * and a badge colour from its values, `SetLook` applies them to the styles, and `DrawTrend` reads
 * the stored trend when painting. The lumi labels share `ShowAt`, which ties them to an anchor or
 * leaves them at their own place.
 */
#include "game/ui/items/stat_display.h"

#include "core/data/static_data.h"
#include "engine/canvas/painter.h"
#include "game/ui/controls/hex_button.h"

namespace veyrun {
namespace {

constexpr Color RaisedText = Color::Hex(0xd8ffc8);
constexpr Color LoweredText = Color::Hex(0xffd9cf);
constexpr Color Strengthened = Color::Hex(0xe0641f);
constexpr Color Fatigued = Color::Hex(0x7a4fc4);
constexpr Color Upgraded = Color::Hex(0x3d9447);

constexpr BoxStyle Pill{.Shape = BoxShape::Lozenge,
                        .Corner = 12,
                        .Fill = {theme::Slate, theme::Ink},
                        .Frame = theme::Lumi.WithAlpha(0.55f),
                        .Shadow = theme::Shade,
                        .ShadowSize = 8};

} // namespace

// The number takes 60% of the height: 48 gives 28.8, rounded to 29.
StatDisplay::StatDisplay(Color color, float height)
    : Background(Add<Box>("Badge", Fill(), theme::Badge(color))),
      Text(Add<Label>("Value", Fill(), theme::Number.Sized(std::round(height * 0.6f)).ShrinkingTo(12))), _color(color) {
    Place.Size = HexSize(height);
    Add<Drawing>("Trend", Fill(), [this](Painter& painter, const Rect& area) { DrawTrend(painter, area); });
}

void StatDisplay::Display(int value, int bonusBuffStacks, int baseValue, bool specialColor) {
    // The value is raised to 0 before it is compared, so -2 with a base of 3 shows 0 as a debuff.
    const Drawn wanted{std::max(value, 0), bonusBuffStacks, baseValue, specialColor};
    if (_drawn == wanted) return;
    Text.SetText(std::to_string(wanted.Value));
    const Trend trend = wanted.Value > baseValue   ? Trend::Buff
                        : wanted.Value < baseValue ? Trend::Debuff
                                                   : Trend::Default;
    // The special colour wins over bonus stacks, and both win over the badge's own colour.
    SetLook(trend, specialColor ? Fatigued : bonusBuffStacks > 0 ? Strengthened : _color);
    // Has to follow `SetLook`, which clears the record; set before it, the early return above
    // would never apply.
    _drawn = wanted;
}

void StatDisplay::DeckbuilderBuffDisplay() {
    SetLook(Trend::Buff, Upgraded);
}

void StatDisplay::OrbUpgradeDisplay() {
    SetLook(Trend::Default, _color);
    // The test keeps a second call from making "+1" into "++1".
    if (!Text.Text().starts_with('+')) Text.SetText("+" + Text.Text());
}

void StatDisplay::BeginFadeout() {
    _fading = Look{Background.Style, Background.Scale, Text.Style.Color, _trend};
}

void StatDisplay::ContinueFadeout(float alpha) {
    // Restored on every call, so a `Display` during the fade changes the number but not the look.
    // Without an earlier `BeginFadeout` only the opacity is set.
    if (_fading) {
        Background.Style = _fading->Badge;
        Background.Scale = _fading->Scale;
        Text.Style.Color = _fading->Text;
        _trend = _fading->Arrow;
    }
    // The whole badge fades, its arrowhead with it.
    Opacity = alpha;
}

void StatDisplay::SetLook(Trend trend, Color background) {
    // A look set from outside `Display` makes the record stale. Clearing it lets the next
    // `Display` redraw even with the same values.
    _drawn.reset();
    _trend = trend;
    Background.Style = theme::Badge(trend == Trend::Debuff ? background.Scaled(0.72f) : background);
    Background.Scale = trend == Trend::Buff ? 1.08f : 1.0f;
    Text.Style.Color = trend == Trend::Buff ? RaisedText : trend == Trend::Debuff ? LoweredText : Color();
}

void StatDisplay::DrawTrend(Painter& painter, const Rect& area) const {
    if (_trend == Trend::Default) return;
    const bool up = _trend == Trend::Buff;
    // Heights as fractions of the area: the upward tip lies just above the top edge, the downward
    // one mirrors it below the bottom.
    const float side = up ? 0.12f : 0.88f, tip = up ? -0.06f : 1.06f;
    const glm::vec2 chevron[] = {area.At({0.16f, side}), area.At({0.5f, tip}), area.At({0.84f, side})};
    // The dark stroke is twice as wide and goes first, leaving a rim around the coloured one. At a
    // height of 48 they are 7.68 and 3.84 wide.
    painter.DrawPath(chevron, area.Height() * 0.16f, theme::Ink);
    painter.DrawPath(chevron, area.Height() * 0.08f, up ? theme::Good : theme::Bad);
}

LumiLabel::LumiLabel(float textSize)
    : Box(Pill, Row(6).Centered().Padded({16, 6})),
      Icon(Add<Image>("Icon", Sized(textSize + 2), StaticData::Load().Sprites.InventoryItems.Lumi, theme::Lumi)),
      Amount(Add<Label>("Amount", theme::Number.Sized(textSize))) {}

void LumiLabel::SetAmount(int lumi, bool affordable) {
    Amount.SetText(std::to_string(lumi));
    Amount.Style.Color = affordable ? theme::Ivory : theme::Bad;
    Amount.Style.Strike = !affordable;
}

void LumiLabel::ShowAt(Widget* anchor) {
    // Cleared first, so that a call without an anchor stops following the previous one.
    Follows = nullptr;
    if (anchor) {
        PlaceAt(At(Anchor::Center));
        // The handle is tested each time the position is asked for. Once the anchor is gone the
        // label goes far off the canvas instead of reading a dead widget.
        Follows = [target = Handle<Widget>(anchor)] { return target ? target->CanvasCenter() : glm::vec2(-1000.0f); };
    }
    SetActive(true);
}

LumiCostDisplay::LumiCostDisplay() {
    Interactive = false;
    SetActive(false);
}

void LumiCostDisplay::ShowCost(int cost, Widget* anchor) {
    SetAmount(cost);
    ShowAt(anchor);
}

LumiGainDisplay::LumiGainDisplay() : _globe(Add<Image>("Globe", Sized(30), "icon:crystal-ball", theme::BrightGold)) {
    Amount.Style.Color = theme::Good;
    Interactive = false;
    SetActive(false);
}

void LumiGainDisplay::ShowLumiGain(int cost, Widget* anchor, bool withGlobe) {
    // The format always writes the sign: 5 becomes "+5" and 0 becomes "+0".
    Amount.SetText(fmt::format("{:+}", cost));
    _globe.SetActive(withGlobe);
    ShowAt(anchor);
}

} // namespace veyrun
