/*
 * Draws the two aids seen while an action is aimed: the marks for choosing a facing on a hex, and
 * the dotted line from where a drag began to where it aims. `Show` decides which marks are offered
 * and chosen, `Update` eases their sizes and their spread, and `Draw` and `DrawOccluders` both
 * take the layout from `MarkRect` and `Way`, so the shapes that block the outlines match the
 * shapes on the canvas. The trace takes new end points at each call of `DrawTrace`, but starts a
 * new blend of looks only when its state changes.
 */
#include "game/battle_screen/input/aiming_aids.h"

#include "core/battle/board/terrain_data.h"
#include "engine/animation/ease.h"
#include "engine/canvas/painter.h"
#include "engine/clock.h"
#include "engine/render/space.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {

namespace {

// Scales a facing's world vector, so it is measured on the board, while the sizes below are
// measured on the canvas.
constexpr float ArrowDistance = 2.2f;
/// Half the length of an arrow on the canvas; a chosen one is twice as large, the default's hint nearly so.
constexpr float ArrowSize = 18;
// Half the width of the dot, since `MarkRect` doubles a mark's size.
constexpr float DotSize = 11;
/// The width of the dark rim around each mark.
constexpr float RimWidth = 3;

// The board lies in the x-z plane, so the second coordinate of the flat direction becomes z and
// the height stays 0.
glm::vec3 WorldWay(Direction direction) {
    const Vector2 way = ToWorldDirection2D(direction);
    return {way.x, 0, way.y};
}

/// A triangle pointing along `way`, clockwise on the screen.
std::array<glm::vec2, 3> ArrowHead(glm::vec2 at, glm::vec2 way, float size) {
    // With a size of 18 the tip lies 18 ahead of `at`, the back edge 9.9 behind it, and the back
    // corners 14.4 to either side. `way` must be of unit length for these to hold.
    const glm::vec2 side(-way.y, way.x);
    const glm::vec2 tip = at + way * size;
    const glm::vec2 back = at - way * (size * 0.55f);
    std::array<glm::vec2, 3> points{tip, back + side * (size * 0.8f), back - side * (size * 0.8f)};
    const glm::vec2 a = points[1] - points[0], b = points[2] - points[0];
    if (a.x * b.y - a.y * b.x < 0) std::swap(points[1], points[2]);
    return points;
}

} // namespace

MovementIndicator::MovementIndicator(const Stage& stage) : _stage(stage) {
    Place = Fill();
    Interactive = false;
    Hide();
}

void MovementIndicator::OnCreate() {
    // The camera may have no such renderer; the marks are then drawn all the same, without
    // blocking anything.
    _highlightsRenderer = _stage.Camera.Get<HighlightsRenderer>();
    if (_highlightsRenderer)
        _occluderSubscription = _highlightsRenderer->SubscribeOnWillRenderHighlight(
            [this](engine::SceneRenderer& renderer) { DrawOccluders(renderer); });
}

// The subscribed callback holds `this`, so it must be gone before the indicator is.
void MovementIndicator::OnDestroy() {
    if (_highlightsRenderer) _highlightsRenderer->UnsubscribeOnWillRenderHighlight(_occluderSubscription);
}

// May be called every frame with the same arguments, which changes nothing. A new choice on the
// same hex only gives the marks other sizes to ease towards; a new hex starts the arrows again
// from its middle. `valid` is read only in that last case, so another offer on the same hex needs
// a `Hide` first.
void MovementIndicator::Show(HexCoords coords, std::span<const Direction> valid, Direction selected,
                             Direction byDefault) {
    if (IsActive() && coords == _activeField && selected == _selected) return;
    _selected = selected;
    _byDefault = byDefault;
    if (IsActive() && coords == _activeField) return;
    _activeField = coords;
    _spread = 0;
    // The index is the value of the `Direction`. Arrows grow from nothing while the dot has its
    // full size at once, which `TargetSize` works out from the choice stored above.
    for (size_t i = 0; i < _offered.size(); ++i) {
        _offered[i] = std::ranges::find(valid, Direction(i)) != valid.end();
        _sizes[i] = IsValid(Direction(i)) ? 0 : TargetSize(Direction(i));
    }
    SetActive(true);
}

void MovementIndicator::Hide() {
    _activeField = OffBoard;
    SetActive(false);
}

// An arrow is 18 at rest, 36 when chosen, and 31.5 when it is the default and nothing is chosen
// yet. The dot goes from 11 to 13.2.
float MovementIndicator::TargetSize(Direction direction) const {
    if (!IsValid(direction)) return direction == _selected ? DotSize * 1.2f : DotSize;
    if (direction == _selected) return ArrowSize * 2;
    return _selected == Direction::None && direction == _byDefault ? ArrowSize * 1.75f : ArrowSize;
}

Rect MovementIndicator::MarkRect(Direction direction) const {
    const glm::vec3 centre = HexPosition(_activeField);
    const glm::vec2 middle = _stage.WorldToCanvas(centre);
    const float size = _sizes[size_t(direction)];
    if (!IsValid(direction)) return Rect::Around(middle, glm::vec2(2 * size));
    const glm::vec2 end = _stage.WorldToCanvas(centre + WorldWay(direction) * ArrowDistance);
    // Where the board is seen small the arrows still stand clear of the dot and of each other.
    const float reach = std::max(glm::distance(middle, end), DotSize + ArrowSize * 1.6f);
    // The eased spread carries an arrow from the middle of the hex out to its full reach, which is
    // at least 11 + 28.8 = 39.8 canvas units.
    const glm::vec2 way = glm::normalize(end - middle);
    return Rect::Around(middle + way * (reach * Eased(Ease::OutCirc, _spread)), glm::vec2(2 * size));
}

// Taken between projected points, because the camera's perspective turns the board's directions on
// the canvas. An arrow thus points along the line on which `MarkRect` places it.
glm::vec2 MovementIndicator::Way(Direction direction) const {
    const glm::vec3 centre = HexPosition(_activeField);
    return glm::normalize(_stage.WorldToCanvas(centre + WorldWay(direction) * ArrowDistance) -
                          _stage.WorldToCanvas(centre));
}

void MovementIndicator::Update() {
    // The sizes change at a steady 18 * 12 = 216 canvas units a second, so an arrow that becomes
    // the chosen one grows from 18 to 36 in a twelfth of a second.
    FadeTowards(_spread, true, 0.5f);
    for (size_t i = 0; i < _sizes.size(); ++i)
        _sizes[i] = MoveTowards(_sizes[i], TargetSize(Direction(i)), Time().RealDelta * ArrowSize * 12);
}

void MovementIndicator::Draw(Painter& painter) {
    const Color shade = theme::Shade.WithAlpha(0.85f);
    for (size_t i = 0; i < _offered.size(); ++i) {
        const auto direction = Direction(i);
        if (!_offered[i]) continue;
        const Color color = direction == _selected ? Color::Hex(0xffc53d) : theme::Ivory;
        const Rect rect = MarkRect(direction);
        if (!IsValid(direction)) {
            painter.DrawBox(rect,
                            BoxStyle{.Shape = BoxShape::Circle, .Fill = color, .Frame = shade, .FrameWidth = RimWidth});
            continue;
        }
        const glm::vec2 way = Way(direction);
        const glm::vec2 at = rect.Center();
        // The dark arrow goes first and the coloured one covers its middle. Being 5 larger and set
        // 2 back, it shows 3 units of rim beyond the tip, as wide as `RimWidth`.
        painter.DrawPolygon(ArrowHead(at - way * 2.0f, way, _sizes[i] + 5), shade);
        painter.DrawPolygon(ArrowHead(at, way, _sizes[i]), color);
    }
}

void MovementIndicator::DrawOccluders(engine::SceneRenderer& renderer) {
    // This is called by the highlights renderer and not by the canvas, so it has to check for
    // itself that the marks are shown.
    if (!IsActiveInTree()) return;
    _cb.Clear();
    // The marks are laid out on the canvas, while the scene's renderer draws in the viewport, so
    // each corner is converted just before it is recorded.
    const auto toViewport = [this](glm::vec2 point) { return _stage.CanvasToViewport(point); };
    for (size_t i = 0; i < _offered.size(); ++i) {
        const auto direction = Direction(i);
        if (!_offered[i]) continue;
        const Rect rect = MarkRect(direction);
        if (IsValid(direction)) {
            const glm::vec2 way = Way(direction);
            // Must stay the same shape as the dark arrow in `Draw`; a smaller one would let
            // outlines show through the rim.
            std::array<glm::vec2, 3> corners = ArrowHead(rect.Center() - way * 2.0f, way, _sizes[i] + 5);
            std::ranges::transform(corners, corners.begin(), toViewport);
            _cb.DrawShape(corners);
            continue;
        }
        // A polygon of 16 corners stands in for the circle. Its radius takes in the rim: 11 + 3 =
        // 14 for a dot at rest.
        std::array<glm::vec2, 16> corners;
        for (size_t k = 0; k < corners.size(); ++k) {
            const float angle = FullTurn * float(k) / float(corners.size());
            corners[k] = toViewport(rect.Center() +
                                    glm::vec2(std::cos(angle), std::sin(angle)) * (rect.Size().x / 2 + RimWidth));
        }
        _cb.DrawShape(corners);
    }
    renderer.ExecuteCommandBuffer(_cb);
}

CardTrace::CardTrace(const Stage& stage) : _stage(stage) {
    constexpr Color Hostile = Color::Hex(0xff6a55);
    DefaultState = {.TraceEndColor = theme::BrightGold, .Opacity = 0.9f};
    // Fields left out here take the defaults of the struct, not those of `DefaultState`: a `Move`
    // trace has an opacity of 1, the default one 0.9. A state without an entry gets
    // `DefaultState`.
    TraceStateDefinitions = {
        {.State = TraceState::Move, .TraceEndColor = theme::BrightGold},
        {.State = TraceState::Attack, .TraceEndColor = Hostile, .TraceWidth = 10, .TraceEndSize = 1.2f},
        {.State = TraceState::Target, .TraceEndColor = Hostile, .TraceEndSize = 1.2f},
        {.State = TraceState::FriendlyTarget, .TraceEndColor = theme::Good},
        {.State = TraceState::Spawn, .TraceEndColor = Color::Hex(0xc9a2ff)},
    };
    _fromLook = _toLook = DefaultState;
    HideTrace();
}

void CardTrace::DrawTrace(const Node& start, glm::vec2 end, TraceState state) {
    const auto* element = dynamic_cast<const Widget*>(&start);
    DrawTrace(element ? element->CanvasRect().At({0.5f, 0.1f}) : _stage.WorldToCanvas(start.WorldPosition()), end,
              state);
}

void CardTrace::DrawTrace(glm::vec2 start, glm::vec2 end, TraceState state) {
    _start = start;
    _end = end;
    SetActive(true);
    // Hiding the trace does not reset the state, so a trace shown again in the same state keeps
    // its look without a new blend.
    if (_currentState == state) return;
    _currentState = state;
    // Must be read before `_toLook` and `_lookChanged` are set, as it is computed from them. A
    // change in the middle of a blend then goes on from the look on screen without a jump.
    _fromLook = CurrentLook();
    const auto defined = std::ranges::find(TraceStateDefinitions, state, &TraceStateSetup::State);
    _toLook = defined == TraceStateDefinitions.end() ? DefaultState : *defined;
    _lookChanged = Time().Now;
}

CardTrace::TraceStateSetup CardTrace::CurrentLook() const {
    // A duration of zero applies the new look at once and avoids the division.
    const float t = TraceAnimateDuration > 0 ? float(Time().Now - _lookChanged) / TraceAnimateDuration : 1;
    const float blend = Eased(Ease::OutCirc, t);
    return {_toLook.State, Lerp(_fromLook.TraceEndColor, _toLook.TraceEndColor, blend),
            std::lerp(_fromLook.Opacity, _toLook.Opacity, blend),
            std::lerp(_fromLook.TraceWidth, _toLook.TraceWidth, blend),
            std::lerp(_fromLook.TraceEndSize, _toLook.TraceEndSize, blend)};
}

void CardTrace::Draw(Painter& painter) {
    constexpr float Spacing = 26;
    const TraceStateSetup look = CurrentLook();
    const BoxStyle dot{
        .Shape = BoxShape::Circle, .Fill = look.TraceEndColor, .Shadow = theme::Shade.WithAlpha(0.3f), .ShadowSize = 4};
    const float length = glm::distance(_start, _end);
    // The dots advance by one and a half gaps, 39 units, a second. The wrap at 1 is not seen as a
    // jump, because each dot then stands where the next one was.
    const auto drift = float(std::fmod(Time().RealNow * 1.5, 1.0));
    // The first dot stands 26 to 52 units from the start, and none comes within 14 of the end,
    // where the ring is. A trace of 40 units or less has no dots, so a length of zero is not
    // divided by.
    for (float along = Spacing * (1 + drift); along < length - 14; along += Spacing) {
        const float t = along / length;
        painter.DrawBox(Rect::Around(glm::mix(_start, _end, t), glm::vec2(look.TraceWidth * (0.75f + 0.5f * t))), dot);
    }
    const Color end = look.TraceEndColor.WithAlpha(look.TraceEndColor.A * look.Opacity);
    painter.DrawGlow(Rect::Around(_end, glm::vec2(56 * look.TraceEndSize)), end.WithAlpha(end.A * 0.45f));
    painter.DrawArc(_end, 11 * look.TraceEndSize, 3, 0, 1, end);
}

} // namespace veyrun
