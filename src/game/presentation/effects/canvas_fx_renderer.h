#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/random.h"
#include "engine/canvas/widget.h"

namespace veyrun {

/// Light drawn over the interface: the trace of a drag, a spark that flies to a card, and the bursts of a transfer.
/// Let it fill the screen, above what it decorates. Points are on the canvas, and it never stops the pointer.
class CanvasFXRenderer : public engine::Widget {
public:
    static constexpr float FlightSeconds = 0.45f;
    static constexpr float BurstSeconds = 0.6f;

    Color Light = Color::Hex(0xffe7a8);

    /// Stays until `HideTrace`.
    void DrawTrace(glm::vec2 start, glm::vec2 end) { _trace = {start, end}; }
    void HideTrace() { _trace.reset(); }
    void TriggerProjectileFX(glm::vec2 start, glm::vec2 end);
    /// An item leaves `source` for `target`: light gathers at the one and bursts from the other.
    void TriggerAddFx(glm::vec2 source, glm::vec2 target);
    void TriggerRemoveFx(glm::vec2 source, glm::vec2 target) { TriggerAddFx(target, source); }

    bool IsShowing() const { return _trace || !_particles.empty() || !_bursts.empty(); }

protected:
    void Update() override;
    void Draw(engine::Painter& painter) override;

private:
    struct ParticleInFlight {
        std::array<glm::vec2, 4> ControlPoints;
        float Progress = 0;
        bool BurstShown = false;

        glm::vec2 At(float progress) const;
    };

    struct Burst {
        glm::vec2 Center;
        bool Gathers = false;
        float Progress = 0;
    };

    void DrawSpark(engine::Painter& painter, glm::vec2 point, float size, float opacity) const;
    void DrawBurst(engine::Painter& painter, const Burst& burst) const;

    std::optional<std::pair<glm::vec2, glm::vec2>> _trace;
    std::vector<ParticleInFlight> _particles;
    std::vector<Burst> _bursts;
    Random _random{FreshSeed()};
};

} // namespace veyrun
