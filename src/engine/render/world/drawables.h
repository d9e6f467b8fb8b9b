#pragma once

#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/world/scene_renderer.h"
#include "engine/scene/node.h"

/// The nodes that a `Camera` sees.
namespace veyrun::engine {

class EffectNode;

class Drawable : public Node {
public:
    virtual void Draw(SceneRenderer& renderer, const glm::mat4& world) const = 0;
};

/// Hands the renderer every active drawable under `root`, whether or not the root itself is active.
void DrawTree(SceneRenderer& renderer, const Node& root, const glm::mat4& parentWorld = glm::mat4(1));

/// One instance of a model, with the effects that belong to it.
class ModelNode : public Drawable {
public:
    explicit ModelNode(std::string_view address) : ModelNode(LoadAsset<engine::Model>(address)) {}
    explicit ModelNode(AssetHandle<engine::Model> model);

    const AssetHandle<engine::Model> Model;
    ModelLook Look;
    /// One entry to a joint; an `Animator` keeps it moving.
    std::vector<JointPose> Pose;
    /// The model's cued effects in their order, made stopped.
    std::vector<Handle<EffectNode>> CuedEffects;

    /// Holds a moment (0 to 1) of a clip, or the rest pose when the model has no such clip, with the cued effects as
    /// its events leave them then.
    void Strike(std::string_view clip, float time);
    void Draw(SceneRenderer& renderer, const glm::mat4& world) const override;
};

/// A tinted picture that faces the viewer.
class Billboard : public Drawable {
public:
    /// `size` is the picture's height in world units.
    Billboard(std::string_view address, float size, veyrun::Color color = {});

    TexturePtr Picture;
    float Size;
    veyrun::Color Color;
    /// Multiplies the colour's alpha.
    float Opacity = 1;
    /// Adds light rather than covering.
    bool Glows = false;
    SpriteLayer Layer = SpriteLayer::World;

    void Draw(SceneRenderer& renderer, const glm::mat4& world) const override;
};

/// A tinted picture that lies on the ground, its top towards the node's +Z and its right towards +X.
class Decal : public Billboard {
public:
    Decal(std::string_view address, float size, veyrun::Color color = {});

    void Draw(SceneRenderer& renderer, const glm::mat4& world) const override;
};

/// A ribbon through points of the world, whatever the node's own place.
class LineNode : public Drawable {
public:
    /// The picture's width runs along each piece of the line.
    explicit LineNode(std::string_view address = "picture:fx/beam");

    TexturePtr Picture;
    std::vector<glm::vec3> Points;
    float Width = 0.3f;
    /// From the first point to the last.
    std::vector<Paint> Colors{Paint{}};
    /// Waves of brightness that run along the line each second.
    float Flow = 0;
    SpriteLayer Layer = SpriteLayer::World;

    void Draw(SceneRenderer& renderer, const glm::mat4& world) const override;

private:
    void Update() override;

    float _flowPhase = 0;
};

} // namespace veyrun::engine
