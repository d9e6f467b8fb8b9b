/*
 * Turns a unit's figure with the pointer and lets it spin on after release. A drag event rotates
 * the figure at once and leaves its distance for Update, which stores one sample per frame in a
 * ring of ten. The end of the drag makes an inertia of these samples, which later updates apply
 * and reduce.
 */
#include "game/menus/profile/collection_3d_model_display.h"

#include "core/data/card_data.h"
#include "engine/animation/tween.h"
#include "engine/render/space.h"
#include "game/presentation/stage/pawn_animation_controller.h"

namespace veyrun {

using namespace engine;

namespace {

constexpr float DegreesPerUnit = 0.5f;
constexpr float RotationDrag = 1.1f;
constexpr float MomentumMemory = 0.6f;
constexpr float RisingSeconds = 0.7f;
constexpr double LongestClick = 0.2;
/// In heights of the screen.
constexpr float FarthestClick = 0.05f;

} // namespace

Collection3DModelDisplay::Collection3DModelDisplay() {
    HoverCursor = Cursor::Move;
    On(PointerEvent::BeginDrag, [this] {
        // Samples of an earlier drag must not count towards this one's inertia.
        _samples = 0;
        _dragging = true;
    });
    On(PointerEvent::Drag, [this](const PointerInfo& pointer) { Drag(pointer.Delta.x); });
    On(PointerEvent::EndDrag, [this] {
        _inertia = RecentSpeed();
        _dragging = false;
    });
    On(PointerEvent::Down, [this] { _clickStart = Time().Now; });
    On(PointerEvent::Click, [this](const PointerInfo& pointer) {
        const float moved = glm::distance(pointer.Position, pointer.PressPosition) / CanvasSize().y;
        // Both limits must hold, so a quick flick does not attack: on a canvas 1080 high, the
        // pointer must have moved less than 54.
        if (Time().Now - _clickStart < LongestClick && moved < FarthestClick) TriggerAttackAnimation();
    });
}

void Collection3DModelDisplay::Draw(const PawnCardData& card) {
    StopDrawing();
    ModelNode& figure = Show(card.PrefabRef);
    auto& animation = figure.AddComponent<PawnAnimationController>();
    const auto rise = [&figure, &animation](float progress) {
        // Starts at 0.3, so the figure is 0.7 stone and moves at 0.3 of its speed; halfway it is
        // 0.35 stone at 0.65.
        const float alive = glm::mix(0.3f, 1.0f, progress);
        figure.Look.StoneficationPhase = 1 - alive;
        animation.SetSpeed(alive);
    };
    // Sets the stone look at once, without waiting for the animation's first step.
    rise(0);
    Animate(figure, RisingSeconds, rise);
}

void Collection3DModelDisplay::StopDrawing() {
    Clear();
    // Otherwise the next figure would inherit the spin.
    _inertia = 0;
}

void Collection3DModelDisplay::Drag(float delta) {
    Rotate(delta);
    _lastRotateInput = delta;
}

void Collection3DModelDisplay::TriggerAttackAnimation() {
    if (Figure()) Figure()->Get<PawnAnimationController>()->PlayAttack(false);
}

void Collection3DModelDisplay::Rotate(float delta) {
    // Normalizing keeps rounding errors from building up over many small turns.
    if (Figure())
        Figure()->Transform.Rotation = glm::normalize(Yaw(-DegreesPerUnit * delta) * Figure()->Transform.Rotation);
}

float Collection3DModelDisplay::RecentSpeed() const {
    float sum = 0, weights = 0, weight = 1;
    for (size_t i = 0; i < std::min(_samples, _rotateHistory.size()); ++i, weight *= MomentumMemory) {
        sum += _rotateHistory[i] * weight;
        weights += weight;
    }
    // Without samples, as when a drag ends before any update, this avoids a division by zero.
    return weights > 0 ? sum / weights : 0;
}

void Collection3DModelDisplay::Update() {
    FigureView::Update();
    if (_dragging) {
        // Taking the value leaves 0 behind, so frames in which the pointer rests count as standing
        // still.
        _rotateHistory[_samples++ % _rotateHistory.size()] = std::exchange(_lastRotateInput, 0.0f);
    } else {
        Rotate(_inertia);
        // An inertia of 10 goes to 9.1, then 8.3, and adds up to about 110 units, or 55 degrees.
        _inertia /= RotationDrag;
    }
}

} // namespace veyrun
