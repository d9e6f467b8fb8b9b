#include "game/battle_screen/input/aiming_aids.h"

#include "engine/animation/ease.h"
#include "engine/canvas/painter.h"
#include "engine/clock.h"
#include "engine/render/space.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {

MovementIndicator::MovementIndicator() {
    for (size_t i = 0; i < _marks.size(); ++i) {
        const auto direction = Direction(i);
        _marks[i] = &Add<Decal>(std::string(ToString(direction)),
                                IsValid(direction) ? "picture:board/arrow" : "picture:fx/dot", 1.0f);
        _marks[i]->Transform.Rotation = Yaw(ToAngle(direction));
        _marks[i]->Layer = SpriteLayer::Overlay;
    }
    Hide();
}

void MovementIndicator::Show(HexCoords coords, std::span<const Direction> valid, Direction selected,
                             Direction byDefault) {
    _selected = selected;
    _hinted = selected == Direction::None ? byDefault : selected;
    if (IsActive() && coords == _activeField) return;
    _activeField = coords;
    _spread = 0;
    Transform.Position = HexPosition(coords);
    for (size_t i = 0; i < _marks.size(); ++i) {
        _marks[i]->SetActive(std::ranges::find(valid, Direction(i)) != valid.end());
        _marks[i]->Size = 0;
    }
    SetActive(true);
}

void MovementIndicator::Update() {
    constexpr float ArrowDistance = 2;
    FadeTowards(_spread, true, 0.3f);
    for (size_t i = 0; i < _marks.size(); ++i) {
        const auto direction = Direction(i);
        Decal& mark = *_marks[i];
        const float size = direction == _selected ? 2.2f : direction == _hinted ? 1.7f : 1.35f;
        const float distance = IsValid(direction) ? ArrowDistance * Eased(Ease::OutCubic, _spread) : 0;
        mark.Size = MoveTowards(mark.Size, size, Time().RealDelta * 12);
        mark.Color = direction == _selected ? Color::Hex(0xffd35c) : theme::Ivory;
        mark.Transform.Position = mark.Transform.Rotation * glm::vec3(distance, 0, 0);
    }
}

void CardTrace::DrawTrace(glm::vec2 start, glm::vec2 end) {
    _start = start;
    _end = end;
    SetActive(true);
}

void CardTrace::Draw(Painter& painter) {
    constexpr float Spacing = 26;
    constexpr BoxStyle Dot{
        .Shape = BoxShape::Circle, .Fill = theme::BrightGold, .Shadow = theme::Shade.WithAlpha(0.3f), .ShadowSize = 4};
    const float length = glm::distance(_start, _end);
    const glm::vec2 bend = (_start + _end) / 2.0f - glm::vec2(0, std::abs(_end.x - _start.x) * 0.3f);
    const auto drift = float(std::fmod(Time().RealNow * 1.5, 1.0));
    for (float along = Spacing * (1 + drift); along < length - 14; along += Spacing) {
        const float t = along / length;
        const glm::vec2 point = glm::mix(glm::mix(_start, bend, t), glm::mix(bend, _end, t), t);
        painter.DrawBox(Rect::Around(point, glm::vec2(7 + 5 * t)), Dot);
    }
    painter.DrawGlow(Rect::Around(_end, glm::vec2(56)), theme::BrightGold.WithAlpha(0.45f));
    painter.DrawArc(_end, 11, 3, 0, 1, theme::BrightGold);
}

} // namespace veyrun
