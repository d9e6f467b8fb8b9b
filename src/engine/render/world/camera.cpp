/*
 * Paints the tree under a node, either straight into the device's target or through an off-screen
 * picture that a screen pass finishes with bloom, smoothed edges or both. On the second path the
 * world comes first, then the blurred highlights, then the finish that reads them. The viewport
 * conversions use the same viewpoint as the painting, with the aspect of `_picture`, whatever
 * target is being painted.
 */
#include "engine/render/world/camera.h"

#include "engine/render/space.h"
#include "engine/render/world/drawables.h"

namespace veyrun::engine {

void DrawScreenPass(RenderDevice& device, const Shader& shader, std::initializer_list<Texture*> sources,
                    glm::vec2 step) {
    device.Draw({.Program = shader, .Mesh = ScreenTriangle(), .Textures = sources, .Blend = BlendMode::Opaque},
                {{"uShown", glm::vec2(1)}, {"uStep", step}});
}

Camera::Camera(Node& world)
    : _world(world),
      _picture(Texture::Painted({1280, 720}, [this](RenderDevice& device) { Paint(device); }, {.Depth = true})) {}

Camera::~Camera() {
    // The picture can outlive the camera, and its painter captures `this`.
    _picture->Freeze();
}

void Camera::Paint(RenderDevice& device) {
    static const Shader finishes[] = {Shader("screen", "FXAA"), Shader("screen", "BLOOM"),
                                      Shader("screen", "FXAA_BLOOM")};
    if (!Bloom && !Fxaa) return DrawWorld(device);
    _unfinished->Resize(device.TargetSize());
    device.PaintInto(*_unfinished, [&] { DrawWorld(device); });
    if (Bloom) BlurHighlights(device);
    // Fxaa alone gives index 0, bloom alone 1 and both 2. Neither would give -1, but that case has
    // returned above.
    DrawScreenPass(device, finishes[Bloom * 2 + Fxaa - 1], {_unfinished.get(), _highlights[0].get()},
                   1.0f / glm::vec2(device.TargetSize()));
}

void Camera::DrawWorld(RenderDevice& device) {
    engine::Lighting lighting = Lighting;
    // Pushes the fog out of sight in a copy, leaving the camera's own lighting alone.
    if (!Fog) lighting.FogStart = lighting.FogEnd = 1e6f;
    device.Clear(Premultiplied({Background}));
    _renderer.Begin(CurrentViewpoint());
    // `DrawTree` applies the root's own transform, so it must start from the parent's matrix; the
    // world's own would count that transform twice.
    DrawTree(_renderer, _world, _world.Parent() ? _world.Parent()->WorldMatrix() : glm::mat4(1));
    const int listed = ListedOutlineGroups ? ListedOutlineGroups() : 0;
    _renderer.Draw(device, lighting, Backdrop.get(), BeforeOutlineGroup, listed);
}

void Camera::BlurHighlights(RenderDevice& device) {
    static const Shader bright("screen", "BRIGHT");
    static const Shader blur("screen", "BLUR");
    // A fixed height makes the glow the same width at every resolution.
    constexpr float Height = 160;
    // In a 16:9 picture this is about 284 by 160.
    const glm::vec2 size(Height * _unfinished->Aspect(), Height);
    Texture& first = *_highlights[0];
    Texture& second = *_highlights[1];
    first.Resize(size);
    second.Resize(size);
    device.PaintInto(first, [&] { DrawScreenPass(device, bright, {_unfinished.get()}, 0.25f / size); });
    // Blurs sideways into the second texture and then up and down back into the first, where
    // `Paint` looks for the result. Two are needed because a pass cannot read the target it draws
    // into.
    device.PaintInto(second, [&] { DrawScreenPass(device, blur, {&first}, {1 / size.x, 0}); });
    device.PaintInto(first, [&] { DrawScreenPass(device, blur, {&second}, {0, 1 / size.y}); });
}

void Camera::LookAt(glm::vec3 eye, glm::vec3 target) {
    Transform.Position = eye;
    Transform.Rotation = LookAlong(target - eye);
}

Viewpoint Camera::CurrentViewpoint() const {
    // The tangent of half the height grows as the picture narrows, so the width stays. With a
    // `NarrowestAspect` of 1.6 and an aspect of 0.8 it doubles, and 30 degrees become about 56.
    const float slope = std::tan(glm::radians(FieldOfView) / 2) * std::max(1.0f, NarrowestAspect / _picture->Aspect());
    return {WorldPosition(), WorldRotation(), glm::degrees(2 * std::atan(slope))};
}

glm::vec2 Camera::WorldToViewport(glm::vec3 point) const {
    const glm::vec4 clip = CurrentViewpoint().ViewProjection(_picture->Aspect()) * glm::vec4(point, 1);
    // The lower limit on w avoids dividing by zero or a negative number for points beside or
    // behind the camera.
    return glm::vec2(clip.x, -clip.y) / std::max(clip.w, 1e-4f) / 2.0f + 0.5f;
}

glm::vec3 Camera::ViewportToWorld(glm::vec2 point, float depth) const {
    const Viewpoint view = CurrentViewpoint();
    const glm::vec2 slope = (point * 2.0f - 1.0f) * std::tan(glm::radians(view.FieldOfView) / 2);
    // The ray has a z of 1, so `depth` is measured along the camera's axis, not along the ray.
    return view.Eye + view.Rotation * glm::vec3(slope.x * _picture->Aspect(), -slope.y, 1) * depth;
}

std::optional<glm::vec3> Camera::ViewportToGround(glm::vec2 point, float height) const {
    const glm::vec3 eye = WorldPosition();
    // The 100 cancels out, since `reach` is a share of this vector. From a height of 10, a sight
    // that drops by 50 meets the ground at 0.2 of it.
    const glm::vec3 sight = ViewportToWorld(point, 100) - eye;
    const float reach = (height - eye.y) / sight.y;
    // Written as a negation so that NaN fails too, as from a level sight with the eye on the
    // plane. A level sight elsewhere gives infinity.
    if (!(reach > 0) || std::isinf(reach)) return std::nullopt;
    return eye + sight * reach;
}

} // namespace veyrun::engine
