/*
 * Shows one refusal message at a time and fades it in and out. `Show` sets the text and place,
 * `Hide` only marks the prompt as gone, and `Update` moves the opacity and ends the display by
 * time, click or a straying pointer. A kind that arrives while another is showing waits in
 * `_pendingChange` until `Update` finds the old one faded out.
 */
#include "game/ui/popups/error_prompt.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ease.h"
#include "engine/canvas/painter.h"

namespace veyrun {
namespace {

constexpr float ActiveZoneRadiusMul = 2.5f;

/// By kind.
constexpr std::string_view TermIds[] = {
    "",
    "UI_error_summoning_sickness",
    "UI_error_attacked_this_turn",
    "UI_error_already_moved",
    "UI_error_mulligan_accept",
    "UI_error_mulligan_unit",
    "UI_error_mulligan_skill",
    "UI_error_mulligan",
    "UI_error_los",
    "UI_error_enemy_unit",
    "UI_error_neutral_unit",
    "UI_error_no_mana",
    "UI_error_hero_entombed",
    "UI_error_can_only_discard_once",
    "UI_error_no_valid_target",
    "UI_warning_upgrade_spell",
    "UI_warning_upgrade",
    "UI_warning_heal",
    "UI_warning_destroy",
    "UI_error_middle_hex",
    "UI_error_middle_hex_spell",
    "UI_warning_upgrade_no_dust",
    "UI_error_leave_entomb",
    "UI_error_hero_cant_move",
    "UI_error_moved_foe_not_in_front",
};
// Catches a kind added at the end without a text. It checks the count only, so the order must be
// kept in step with the enum by hand.
static_assert(std::size(TermIds) == size_t(ErrorPromptKind::MovedAndFoeNotInFront) + 1);

/// A little board on which the six straight lines from the middle are lit.
void DrawLinesOfSight(Painter& painter, const Rect& area) {
    constexpr int radius = 2;
    const float step = area.Width() / (2 * radius + 1);
    for (int q = -radius; q <= radius; ++q) {
        // The limits keep `q + r` within the radius too, which makes the board a hexagon: for `q`
        // = -2, `r` runs from 0 to 2.
        for (int r = std::max(-radius, -q - radius); r <= std::min(radius, radius - q); ++r) {
            const glm::vec2 center =
                area.Center() + glm::vec2(float(q) + float(r) / 2.0f, float(r) * HexagonAspect) * step;
            // The three axes through the middle, each giving two of the six lines.
            const bool inLine = q == 0 || r == 0 || q == -r;
            const Color color = q == 0 && r == 0 ? theme::Good : inLine ? theme::Gold : theme::Mist.WithAlpha(0.2f);
            painter.DrawBox(Rect::Around(center, glm::vec2(1.0f, 1.0f / HexagonAspect) * (step - 3.0f)),
                            {.Shape = BoxShape::Hexagon, .Fill = color});
        }
    }
}

} // namespace

ErrorPrompt::ErrorPrompt()
    : Box(theme::Panel, Row(16).Padded({24, 16})), _text(Add<Label>("Text", theme::Text)),
      _rangesInfo(Add<Drawing>("Ranges", Sized(120, 112), DrawLinesOfSight)) {
    Place = At(Anchor::Top, {0, 160}).AtMost(600);
    Style.Corner = 12.0f;
    Style.Fill = {Color::Hex(0x3a1f20, 0.97f), Color::Hex(0x160f12, 0.97f)};
    Style.Frame = theme::Bad.WithAlpha(0.7f);
    Layer = theme::TooltipLayer;
    Opacity = 0.0f;
    Interactive = false;
    // The text and the drawing were added in the initializer list, so the sign has to be moved
    // before them.
    Add<Image>("Sign", Sized(36), "icon:hazard-sign", theme::Bad).SetSiblingIndex(0);
    OnTap([this] { Hide(); });
}

std::string_view ErrorPrompt::Get(Kind kind) {
    return size_t(kind) < std::size(TermIds) ? TermIds[size_t(kind)] : "";
}

void ErrorPrompt::Show(Kind kind) {
    if (kind == Kind::None) return;
    // If several kinds arrive meanwhile, the last one wins. A prompt that is already fading out
    // counts as `None`, so a new kind replaces it at once.
    if (_shown != Kind::None) {
        _pendingChange = kind;
        return Hide();
    }
    _shown = kind;
    _pendingChange = Kind::None;
    _displayStart = Time().Now;
    _text.SetTerm(UiTerm(Get(kind)));
    _rangesInfo.SetActive(kind == Kind::SpellTargetNotInLos);
    Interactive = true;
    SetActive(true);

    // The old shift would distort the centre that `PlaceBesidePointer` measures from, and an old
    // base position would keep the straying test alive.
    Shift = {};
    _basePosition.reset();
    if (PositionOnMouse && _buttonMode == ButtonMode::MouseAndKeyboard) PlaceBesidePointer();
}

void ErrorPrompt::PlaceBesidePointer() {
    // The text has just changed, so size and centre must be brought up to date before they are
    // used.
    LayOutNow();
    const glm::vec2 pointer = PointerOnCanvas();
    // Above and to the right of the pointer, where a finger does not hide it. Near the right edge it jumps to the
    // left by the whole margin rather than stopping at the edge, so that it does not slide along under the pointer.
    glm::vec2 corner(pointer.x + Offset.x, std::max(pointer.y - Offset.y, TopScreenMargin));
    // On a canvas 1920 wide the limit is 1280, so a corner at 1420 moves to 780.
    if (corner.x > CanvasSize().x - RightScreenMargin) corner.x -= RightScreenMargin;
    _basePosition = corner;
    // Scaled from the actual distance, so the pointer starts inside the zone even after a jump to
    // the left. The plain offset of 20 and 24 is about 31 long and gives a radius of about 78.
    _activeZoneRadius = glm::distance(corner, pointer) * ActiveZoneRadiusMul;
    // `corner` is the lower left one; half the width and minus half the height lead from it to the
    // wanted centre.
    Shift = corner + glm::vec2(Size().x, -Size().y) / 2.0f - CanvasCenter();
}

void ErrorPrompt::Hide() {
    _shown = Kind::None;
    Interactive = false;
}

void ErrorPrompt::Update() {
    // Runs before the early return, so fading goes on during the minimum time. Clicks seen here,
    // straying and a pending kind have to wait until that time is over.
    FadeTowards(Opacity, _shown != Kind::None);
    const double shownFor = Time().Now - _displayStart;
    if (shownFor < MinimumDisplayTime) return;
    const bool strayed = _basePosition && _buttonMode == ButtonMode::MouseAndKeyboard &&
                         glm::distance(*_basePosition, PointerOnCanvas()) > _activeZoneRadius;
    if (GetInput().Pointer.WasPressed(MouseButton::Left) || shownFor > DisplayTime || strayed) Hide();
    if (_pendingChange != Kind::None && Opacity <= 0.0f) Show(_pendingChange);
}

} // namespace veyrun
