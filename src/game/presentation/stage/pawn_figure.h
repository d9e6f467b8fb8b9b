#pragma once

#include "engine/render/world/drawables.h"
#include "game/presentation/stage/pawn_animation_controller.h"

namespace veyrun {

/// A unit's model as it stands on a board. It faces +X, so that a yaw of `ToAngle(direction)` turns it to a facing.
/// Its stone fade, outline and flash are in `Body.Look`.
class PawnFigure : public engine::Node {
public:
    explicit PawnFigure(std::string_view model);

    engine::ModelNode& Body;
    PawnAnimationController& Animation;

    /// The top of its head above the ground.
    float Height() const { return Body.Model->Height * Body.Transform.Scale.y * Transform.Scale.y; }
};

/// The disc that a pawn stands on, in its side's colour, with the arc that shows what it faces (+X).
class PawnBase : public engine::Node {
public:
    explicit PawnBase(Color color);

    engine::Decal& Disc;
    engine::Decal& FrontalArc;
    /// The disc's own light, off at first; its opacity is the glow's strength.
    engine::Decal& Emission;

    void SetColor(Color color);
    /// A vigilant pawn's arc goes all the way round.
    void SetVigilant(bool vigilant);
    /// 0 for the side's colour, 1 for crumbled away: it greys to stone, then crumbles as a figure does.
    void SetStonePhase(float phase);

private:
    Color _color;
};

} // namespace veyrun
