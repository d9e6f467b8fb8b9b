#pragma once

#include <functional>
#include <optional>

#include "engine/render/world/scene_renderer.h"
#include "engine/scene/node.h"

namespace veyrun::engine {

/// Looks along its +Z at the drawables under a node and keeps a picture of them, painted in each frame in which
/// something shows it. Viewport points run from (0, 0) at the picture's top left to (1, 1).
class Camera : public Node {
public:
    /// `world` is an ancestor, or otherwise outlives the camera.
    explicit Camera(Node& world);
    ~Camera() override;

    /// Vertical, in degrees.
    float FieldOfView = 30;
    /// In a picture narrower than this the view widens, so that it shows as much from side to side.
    float NarrowestAspect = 0;
    engine::Lighting Lighting;
    /// Covers the picture behind the world; without one that is `Background`.
    TexturePtr Backdrop;
    Color Background{0, 0, 0, 0};
    bool Bloom = false;
    bool Fxaa = true;
    bool Fog = true;
    /// Asked once before the outlines are drawn: groups 0 to the number it gives less one are each announced and
    /// drawn, with or without figures in them; those that the figures are in beyond them are drawn too.
    std::function<int()> ListedOutlineGroups;
    /// Told of each group of outlines just before it is drawn.
    SceneRenderer::OutlineGroupCallback BeforeOutlineGroup;

    const TexturePtr& Picture() const { return _picture; }
    void SetPictureSize(glm::ivec2 pixels) { _picture->Resize(pixels); }
    /// Paints into the device's target, which needs a depth buffer.
    void Paint(RenderDevice& device);

    /// Stands at `eye` and faces `target`, both in the parent's space.
    void LookAt(glm::vec3 eye, glm::vec3 target);

    glm::vec2 WorldToViewport(glm::vec3 point) const;
    /// The world point `depth` in front of the camera that is seen at a viewport point.
    glm::vec3 ViewportToWorld(glm::vec2 point, float depth) const;
    /// Where the line of sight meets the level plane at that height; nothing above the horizon.
    std::optional<glm::vec3> ViewportToGround(glm::vec2 point, float height = 0) const;

private:
    void LateUpdate() override { _picture->Invalidate(); }
    Viewpoint CurrentViewpoint() const;
    void DrawWorld(RenderDevice& device);
    void BlurHighlights(RenderDevice& device);

    Node& _world;
    SceneRenderer _renderer;
    TexturePtr _picture;
    TexturePtr _unfinished = Texture::Target({1, 1}, {.Depth = true});
    TexturePtr _highlights[2] = {Texture::Target({1, 1}), Texture::Target({1, 1})};
};

/// Covers the device's target with a variant of the "screen" shader; `step` is its unit of offset in the source.
void DrawScreenPass(RenderDevice& device, const Shader& shader, std::initializer_list<Texture*> sources,
                    glm::vec2 step = {});

} // namespace veyrun::engine
