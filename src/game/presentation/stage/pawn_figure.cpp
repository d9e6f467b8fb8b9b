/*
 * Builds what puts a unit on a board: the model with its animation controller, and the decals
 * under it. The base keeps its side's colour apart from the decals, so a stone fade is mixed
 * afresh from it at each call and can run forwards or backwards.
 */
#include "game/presentation/stage/pawn_figure.h"

#include "engine/assets/textures.h"
#include "engine/render/space.h"

#include <algorithm>

namespace veyrun {

using namespace engine;

namespace {

constexpr float BaseSize = 3.9f;
/// Figures stand a little larger than life, to be read from the battle camera's distance.
constexpr float BoardScale = 1.15f;
constexpr std::string_view FrontArcPicture = "picture:board/front_arc";

} // namespace

PawnFigure::PawnFigure(std::string_view model)
    : Body(Add<ModelNode>("Body", model)), Animation(Body.AddComponent<PawnAnimationController>()) {
    Body.Transform = {{}, Yaw(90), glm::vec3(BoardScale)};
}

PawnBase::PawnBase(Color color)
    : Disc(Add<Decal>("Disc", "picture:board/base", BaseSize)),
      FrontalArc(Add<Decal>("FrontalArc", FrontArcPicture, BaseSize)),
      Emission(Disc.Add<Decal>("Emission", "picture:board/base", BaseSize)) {
    Emission.Glows = true;
    Emission.Opacity = 0;
    SetColor(color);
}

// Sets the disc's tint back to the plain colour but leaves its opacity, which belongs to the stone
// fade.
void PawnBase::SetColor(Color color) {
    _color = color;
    Disc.Color = color;
    Emission.Color = Lerp(color, Color(), 0.4f);
    FrontalArc.Color = Lerp(color, Color(), 0.25f);
}

void PawnBase::SetStonePhase(float phase) {
    static constexpr Color Stone = Color::Hex(0xc4c8bf);
    // Grey is complete at phase 0.5, and only then does the opacity begin to fall: at 0.75 the
    // disc is full stone at opacity 0.5.
    Disc.Color = Lerp(_color, Stone, std::min(2 * phase, 1.0f));
    Disc.Opacity = std::clamp(2 - 2 * phase, 0.0f, 1.0f);
}

void PawnBase::SetVigilant(bool vigilant) {
    FrontalArc.Picture = LoadTexture(vigilant ? "picture:board/full_arc" : FrontArcPicture);
}

} // namespace veyrun
