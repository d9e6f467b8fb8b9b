/*
 * Ages and draws short-lived light on the canvas. Triggers only append to the lists of flying
 * sparks and bursts; `Update` advances both and drops what has finished, and `Draw` reads them
 * without changing them. A spark near its end adds a burst of its own. The trace has no age: its
 * motion comes from the clock alone.
 */
#include "game/presentation/effects/canvas_fx_renderer.h"

#include "engine/animation/ease.h"
#include "engine/canvas/painter.h"
#include "engine/render/space.h"

namespace veyrun {

using namespace engine;

namespace {

/// The most that a spark's path bends to either side.
constexpr float CurveWidth = 260;
constexpr float TraceSpacing = 26;

} // namespace

// Walks the cubic Bézier curve by repeated blending, in a copy that leaves the control points
// intact. With x values 0, 0, 90, 90 and progress 0.5, they become 0, 45, 90, then 22.5, 67.5,
// then 45.
glm::vec2 CanvasFXRenderer::ParticleInFlight::At(float progress) const {
    std::array<glm::vec2, 4> points = ControlPoints;
    for (size_t count = 3; count > 0; --count)
        for (size_t i = 0; i < count; ++i)
            points[i] = glm::mix(points[i], points[i + 1], progress);
    return points[0];
}

void CanvasFXRenderer::TriggerProjectileFX(glm::vec2 start, glm::vec2 end) {
    ParticleInFlight particle{{start, glm::mix(start, end, 0.33f), glm::mix(start, end, 0.33f), end}};
    particle.ControlPoints[1].x += _random.NextFloat(-CurveWidth, CurveWidth);
    particle.ControlPoints[2].x += _random.NextFloat(-CurveWidth, CurveWidth);
    _particles.push_back(particle);
}

void CanvasFXRenderer::TriggerAddFx(glm::vec2 source, glm::vec2 target) {
    _bursts.push_back({source, true});
    _bursts.push_back({target, false});
}

void CanvasFXRenderer::Update() {
    // Bursts age before the sparks, so one born in the loop below is first drawn at progress 0.
    for (Burst& burst : _bursts)
        burst.Progress += Time().Delta / BurstSeconds;
    for (ParticleInFlight& particle : _particles) {
        particle.Progress += Time().Delta / FlightSeconds;
        // The burst comes while the spark is on its last stretch; one that arrives within a frame shows none.
        if (particle.Progress > 0.7f && particle.Progress < 1 && !std::exchange(particle.BurstShown, true))
            _bursts.push_back({particle.ControlPoints[3]});
    }
    std::erase_if(_particles, [](const ParticleInFlight& particle) { return particle.Progress >= 1; });
    std::erase_if(_bursts, [](const Burst& burst) { return burst.Progress >= 1; });
}

void CanvasFXRenderer::Draw(Painter& painter) {
    if (_trace) {
        const auto [start, end] = *_trace;
        const float length = glm::distance(start, end);
        // Marks drift 60 units a second and wrap every 26, each taking its neighbour's place, so
        // the row seems endless. The fade over the first 80 units hides new marks appearing, and a
        // zero length never reaches the division.
        for (auto along = float(std::fmod(Time().Now * 60, TraceSpacing)); along < length; along += TraceSpacing)
            DrawSpark(painter, glm::mix(start, end, along / length), 12, std::min(1.0f, along / 80));
        DrawSpark(painter, end, 28, 1);
    }
    constexpr int TailSparks = 12;
    for (const ParticleInFlight& particle : _particles) {
        for (int i = 0; i < TailSparks; ++i) {
            const float strength = 1 - float(i) / TailSparks;
            // The tail is the same curve sampled a little earlier for each spark; the clamp keeps
            // it bunched at the start until the head has moved on.
            DrawSpark(painter, particle.At(std::max(0.0f, particle.Progress - float(i) * 0.018f)), 34 * strength,
                      strength);
        }
    }
    for (const Burst& burst : _bursts)
        DrawBurst(painter, burst);
}

void CanvasFXRenderer::DrawSpark(Painter& painter, glm::vec2 point, float size, float opacity) const {
    painter.DrawGlow(Rect::Around(FromCanvas(point), glm::vec2(size * 3)), Light.WithAlpha(0.7f * opacity));
    painter.DrawGlow(Rect::Around(FromCanvas(point), glm::vec2(size * 1.3f)), Color().WithAlpha(opacity));
}

void CanvasFXRenderer::DrawBurst(Painter& painter, const Burst& burst) const {
    constexpr int Sparks = 10;
    // Gathering runs the radius backwards: the arc shrinks from 90 to 20, where an outward burst
    // grows from 20 to 90.
    const float reach = Eased(Ease::OutCubic, burst.Gathers ? 1 - burst.Progress : burst.Progress);
    const float opacity = 1 - burst.Progress;
    DrawSpark(painter, burst.Center, 90 * opacity, opacity * 0.8f);
    painter.DrawArc(FromCanvas(burst.Center), 20 + 70 * reach, 1 + 5 * opacity, 0, 1, Light.WithAlpha(opacity));
    for (int i = 0; i < Sparks; ++i) {
        const float angle = float(i) * FullTurn / Sparks;
        const glm::vec2 way(std::cos(angle), std::sin(angle));
        DrawSpark(painter, burst.Center + way * reach * (i % 2 ? 125.0f : 95.0f), 12, opacity);
    }
}

} // namespace veyrun
