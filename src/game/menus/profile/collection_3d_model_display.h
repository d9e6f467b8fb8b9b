/// A unit's model to turn by dragging. It rises out of stone when drawn, and attacks at a short click.
#pragma once

#include "game/presentation/stage/stage.h"

#include <array>

namespace veyrun {

struct PawnCardData;

/// It asks for no room: give it a size.
class Collection3DModelDisplay final : public FigureView {
public:
    Collection3DModelDisplay();

    void Draw(const PawnCardData& card);
    void StopDrawing();
    /// By a distance on the canvas.
    void Drag(float delta);
    void TriggerAttackAnimation();

private:
    using FigureView::Draw;
    void Update() override;
    void Rotate(float delta);
    float RecentSpeed() const;

    std::array<float, 10> _rotateHistory{};
    size_t _samples = 0;
    float _lastRotateInput = 0;
    float _inertia = 0;
    double _clickStart = 0;
    bool _dragging = false;
};

} // namespace veyrun
