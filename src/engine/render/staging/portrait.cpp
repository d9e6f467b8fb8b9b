/*
 * Makes square pictures of models. ModelTexture returns a painted texture whose painter builds a
 * small scene with the model, a glow and a camera; FrameModel then places the camera, and
 * PaintSmoothly renders at double size and copies the result down to the target.
 */
#include "engine/render/staging/portrait.h"

#include "engine/render/space.h"
#include "engine/render/world/camera.h"
#include "engine/render/world/drawables.h"

namespace veyrun::engine {
namespace {

constexpr int PortraitSize = 384;
constexpr float PortraitFieldOfView = 20;

/// The centre and half the height of a square, facing the viewer, that holds the whole model.
glm::vec4 WholeView(const Model& model, glm::quat rotation) {
    // The bounds are taken along the viewer's axes, hence the inverse rotation, and their centre
    // is turned back afterwards. A model seen 2 wide and 3 high gets 3 / 2 * 1.12 = 1.68, a margin
    // of 12 percent.
    glm::vec3 least(1e6f), most(-1e6f);
    for (const glm::vec3 corner : model.Corners) {
        const glm::vec3 seen = glm::conjugate(rotation) * corner;
        least = glm::min(least, seen);
        most = glm::max(most, seen);
    }
    if (model.Corners.empty()) return {0, 0, 0, 1};
    return {rotation * ((least + most) / 2.0f), std::max(most.x - least.x, most.y - least.y) / 2 * 1.12f};
}

TexturePtr ModelTexture(std::string_view name, bool bust) {
    const size_t slash = name.find('/');
    const auto model = FindAsset<Model>(name.substr(0, slash));
    if (!model) return nullptr;
    // Copied into a string because the painter runs later, when the viewed name may be gone.
    const std::string clip(slash == std::string_view::npos ? "" : name.substr(slash + 1));
    const auto paint = [model, clip, bust](RenderDevice& device) {
        Node studio;
        auto& figure = studio.Add<ModelNode>("Model", model);
        figure.Look.CastsShadow = false;
        figure.Strike(clip, 0.5f);
        auto& camera = studio.Add<Camera>("Camera", studio);
        FrameModel(camera, *model, bust);
        // Needs the camera already placed by FrameModel. Twice the radius beyond the origin puts
        // the glow behind the model; at depth 10 the view is about 3.53 high and the glow 3.95.
        const float depth = glm::length(camera.Transform.Position) + model->Radius * 2;
        const float height = 2 * depth * std::tan(glm::radians(PortraitFieldOfView / 2));
        studio.Add<Billboard>("Glow", "picture:fx/glow", height * 1.12f, model->Accent.WithAlpha(0.7f))
            .Transform.Position = camera.ViewportToWorld({0.5f, 0.5f}, depth);
        PaintSmoothly(device, camera);
    };
    return Texture::Painted(glm::ivec2(PortraitSize), paint, {.Mipmaps = true});
}

} // namespace

TexturePtr PortraitTexture(std::string_view name) {
    return ModelTexture(name, true);
}

TexturePtr FigureTexture(std::string_view name) {
    return ModelTexture(name, false);
}

void FrameModel(Camera& camera, const Model& model, bool bust) {
    const bool close = bust && model.Bust;
    // What is long is seen more from the side; what is upright from near the front, clear of the weapon it holds.
    const auto reach = [&](int axis) {
        float most = 0;
        for (const glm::vec3 corner : model.Corners)
            most = std::max(most, std::abs(corner[axis]));
        return most;
    };
    const float turn = reach(2) > reach(0) * 1.6f ? 42 : close ? 13 : 21;
    const glm::quat rotation = Euler({close ? 5 : 13, 180 + turn, 0});
    const glm::vec4 view = close ? *model.Bust : WholeView(model, rotation);
    // The distance at which half the view's height fills half the field of view: 1.68 / tan(10°)
    // is about 9.5.
    const float distance = view.w / std::tan(glm::radians(PortraitFieldOfView / 2));
    camera.FieldOfView = PortraitFieldOfView;
    camera.Transform = {glm::vec3(view) - rotation * WorldForward * distance, rotation};
    camera.Lighting = {.Rim = Lerp(model.Accent, Color{}, 0.4f), .Ambient = Color::Hex(0x929aa0)};
}

void PaintSmoothly(RenderDevice& device, Camera& camera) {
    static const Shader copy("screen");
    // Sized before PaintInto changes the target: 384 becomes 768, four pixels for each final one.
    const TexturePtr large = Texture::Target(device.TargetSize() * 2, {.Depth = true});
    // Stays off on the caller's camera afterwards.
    camera.Fxaa = false;
    device.PaintInto(*large, [&] { camera.Paint(device); });
    // PaintInto has restored the earlier target, so the copy lands there.
    DrawScreenPass(device, copy, {large.get()});
}

} // namespace veyrun::engine
