/*
 * Walks a tree of nodes and adds what can be drawn to a `SceneRenderer` as models and sprites.
 * `DrawTree` hands the world matrices down, and the `Draw` methods change no node. Billboards and
 * lines turn towards the viewer by the renderer's axes and eye, so the renderer must have begun
 * with a viewpoint before the walk.
 */
#include "engine/render/world/drawables.h"

#include "engine/assets/textures.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"

namespace veyrun::engine {
namespace {

/// Keeps decals clear of the stone that they lie on.
constexpr float DecalLift = 0.05f;

} // namespace

// An inactive child is left out with everything below it. The root itself is not checked.
void DrawTree(SceneRenderer& renderer, const Node& root, const glm::mat4& parentWorld) {
    const glm::mat4 world = parentWorld * root.Transform.Matrix();
    if (const auto* drawable = dynamic_cast<const Drawable*>(&root)) drawable->Draw(renderer, world);
    for (const Node& child : root.Children())
        if (child.IsActive()) DrawTree(renderer, child, world);
}

ModelNode::ModelNode(AssetHandle<engine::Model> model) : Model(std::move(model)), Pose(Model->Joints.size()) {
    for (const auto& [address, place] : Model->Effects) {
        auto& effect = Add<EffectNode>(address, address);
        effect.Transform.Position = place;
        effect.EndsItself = false;
    }
    for (const auto& [address, place] : Model->CuedEffects) {
        auto& effect = Add<EffectNode>(address, address);
        effect.Transform.Position = place;
        effect.EndsItself = false;
        // Cued effects wait until a clip's event starts them. Their order in `CuedEffects` must
        // match the model's, because events name them by index.
        effect.Stop();
        CuedEffects.emplace_back(effect);
    }
}

// Here `time` is a share of the clip, like the times of its events. An unknown clip samples an
// empty one and leaves the effects alone.
void ModelNode::Strike(std::string_view clip, float time) {
    const Clip* found = Model->FindClip(clip);
    (found ? *found : Clip{}).Sample(time, Pose);
    if (!found) return;
    // A still shows the cued effects as the clip's events have left them by then.
    for (const Clip::Event& event : found->Events) {
        const bool starts = event.Name == "TriggerVFX";
        if (event.Time > time || (!starts && event.Name != "StopVFX")) continue;
        if (event.Argument < 0 || size_t(event.Argument) >= CuedEffects.size()) continue;
        if (EffectNode* effect = CuedEffects[size_t(event.Argument)].Get(); effect && starts) {
            // Begun at the event, then aged to the moment.
            effect->Play();
            effect->Advance(0);
            // Turns shares into seconds: from an event at 0.25 to 0.5 in a clip of 2 seconds is
            // 0.5 seconds.
            effect->Advance((time - event.Time) * found->Seconds);
        } else if (effect) {
            effect->Stop();
        }
    }
}

void ModelNode::Draw(SceneRenderer& renderer, const glm::mat4& world) const {
    renderer.AddModel(*Model, world, Pose, Look);
}

Billboard::Billboard(std::string_view address, float size, veyrun::Color color)
    : Picture(LoadTexture(address)), Size(size), Color(color) {}

void Billboard::Draw(SceneRenderer& renderer, const glm::mat4& world) const {
    if (Opacity * Color.A <= 0) return;
    // The node's rotation is ignored, and of its scale just the Y axis counts. Size 2 at a Y scale
    // of 3 gives a half height of 3, and a picture twice as wide as high gives a half width of 6.
    const float half = Size / 2 * glm::length(glm::vec3(world[1]));
    renderer.Sprites(Layer).Add(*Picture, world[3], renderer.Right * half * Picture->Aspect(), renderer.Up * half,
                                Premultiplied({Color, Glows}, Opacity));
}

Decal::Decal(std::string_view address, float size, veyrun::Color color) : Billboard(address, size, color) {
    Layer = SpriteLayer::Decal;
}

void Decal::Draw(SceneRenderer& renderer, const glm::mat4& world) const {
    if (Opacity * Color.A <= 0) return;
    // Unlike a billboard, a decal lies along the node's own X and Z axes, so it turns and
    // stretches with the node.
    renderer.Sprites(Layer).Add(*Picture, glm::vec3(world[3]) + WorldUp * DecalLift,
                                world[0] * (Size / 2 * Picture->Aspect()), world[2] * (Size / 2),
                                Premultiplied({Color, Glows}, Opacity));
}

LineNode::LineNode(std::string_view address) : Picture(LoadTexture(address)) {}

void LineNode::Update() {
    // Keeping the fraction leaves the pulse unchanged, since it repeats after 1, and stops the
    // phase from growing.
    _flowPhase = glm::fract(_flowPhase + Flow * Time().Delta);
}

void LineNode::Draw(SceneRenderer& renderer, const glm::mat4&) const {
    const auto edge = [&](size_t i, float u, float side) -> SpriteBatch::Vertex {
        // The direction at a point runs from the one before to the one after, or to the point
        // itself at either end. The maximum comes before the subtraction so that index 0 does not
        // wrap around.
        const glm::vec3 run = Points[std::min(i + 1, Points.size() - 1)] - Points[std::max<size_t>(i, 1) - 1];
        const glm::vec3 across = glm::cross(run, renderer.Eye - Points[i]);
        const float along = float(i) / float(Points.size() - 1);
        // A flowing line varies between 0.4 and 1 of its strength along its length.
        const float pulse = Flow == 0 ? 1 : 0.7f + 0.3f * std::sin((along - _flowPhase) * FullTurn);
        // The lower limit avoids dividing by zero where the line points straight at the eye.
        return {Points[i] + across * (side * Width / 2 / std::max(glm::length(across), 1e-6f)),
                {u, side / 2 + 0.5f},
                Premultiplied(Colors, along, pulse)};
    };
    // Neighbouring pieces share an edge, so bends leave no gap, and each piece shows the whole
    // picture. Fewer than two points draw nothing, which also keeps `along` from dividing by zero.
    for (size_t i = 1; i < Points.size(); ++i)
        renderer.Sprites(Layer).Add(*Picture, {edge(i - 1, 0, -1), edge(i, 1, -1), edge(i, 1, 1), edge(i - 1, 0, 1)});
}

} // namespace veyrun::engine
