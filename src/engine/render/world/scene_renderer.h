#pragma once

#include <functional>
#include <optional>

#include <vector>

#include "engine/render/model/model.h"
#include "engine/render/world/sprite_batch.h"

namespace veyrun::engine {

/// The light of a scene. The key comes from the viewer's upper left, the fill from the right, the rim from behind.
struct Lighting {
    Color Key = Color::Hex(0xfff0d2);
    Color Fill = Color::Hex(0x4d7399);
    Color Rim = Color::Hex(0xbfe6e0);
    Color Ambient = Color::Hex(0x6b7a85);
    Color Fog = Color::Hex(0x15232a);
    /// Distances from the eye between which the fog closes.
    float FogStart = 500;
    float FogEnd = 1000;
};

struct Outline {
    /// Transparent for none.
    veyrun::Color Color{1, 1, 1, 0};
    /// In pixels of a picture 1080 high.
    float Width = 4;
};

/// How one instance of a model is shown.
struct ModelLook {
    Color Tint;
    /// Light added to every facet, times its alpha: a hover, a hit, a pulse.
    Color Flash{1, 1, 1, 0};
    /// 0 is alive; by 0.5 it has turned to stone from the feet up, and by 1 it has crumbled away.
    float StoneficationPhase = 0;
    engine::Outline Outline;
    /// Outlines are drawn group by group in ascending order, and each group's may cross the figures of those before.
    int OutlineGroup = 0;
    /// Shows, in this colour, whatever of the model other figures hide; transparent for nothing.
    Color Silhouette{1, 1, 1, 0};
    bool CastsShadow = true;
};

/// Where a picture is taken from.
struct Viewpoint {
    glm::vec3 Eye{0};
    glm::quat Rotation{1, 0, 0, 0};
    /// Vertical, in degrees.
    float FieldOfView = 30;

    glm::mat4 ViewProjection(float aspect) const;
};

/// How a command buffer draws a model. Its draws leave the colours alone: they mark what they cover, so that the
/// outlines drawn next keep off it.
struct Material {
    /// Only the parts that nothing nearer hides are marked; otherwise the whole model is.
    bool DepthTested = true;
};

class CommandBuffer;

enum class SpriteLayer {
    /// On the ground, under the figures.
    Decal,
    /// Among the figures.
    World,
    /// Over everything.
    Overlay,
};

/// Collects a frame's models, sprites and lights and draws them in few calls: the instances of a model go together.
class SceneRenderer {
public:
    SceneRenderer();

    void Begin(const Viewpoint& viewpoint);
    /// The model must live until `Draw`.
    void AddModel(const Model& model, const glm::mat4& world, std::span<const JointPose> pose, const ModelLook& look);
    /// Only the first few of a frame shine.
    void AddLight(glm::vec3 position, glm::vec3 color, float radius);
    SpriteBatch& Sprites(SpriteLayer layer) { return _sprites[int(layer)]; }
    /// Told of each group of outlines just before it is drawn, while the buffers it executes can keep them off.
    using OutlineGroupCallback = std::function<void(int group, SceneRenderer& renderer)>;
    /// Draws into the device's target, which has depth and was cleared. The backdrop covers it and may be null.
    /// Groups 0 to `listedGroups` less one are announced and drawn even when no figure's outline is in them.
    void Draw(RenderDevice& device, const Lighting& lighting, Texture* backdrop,
              const OutlineGroupCallback& beforeOutlines = {}, int listedGroups = 0);
    /// Only from the callback before a group of outlines; the buffer's draws come before that group.
    void ExecuteCommandBuffer(const CommandBuffer& buffer);

    /// The viewer's place and axes, for what must face them.
    glm::vec3 Eye{0};
    glm::vec3 Right{1, 0, 0};
    glm::vec3 Up{0, 1, 0};

private:
    enum class Pass { Ground, Shadow, Figures, Outlined, Outline, Hidden, Occluder, Blocker };
    struct Instance {
        const engine::Model* Model;
        ModelLook Look;
        size_t FirstRow;
    };
    static constexpr size_t MaxLights = 4;

    static bool TakesPart(const Instance& instance, Pass pass);
    /// Only the outlined of one group, for the outline passes.
    void DrawPass(RenderDevice& device, Pass pass, std::optional<int> group = std::nullopt);
    void DrawInstances(RenderDevice& device, Pass pass, std::span<const Instance> instances, std::optional<int> group);
    /// What the command buffers executed since the last group of outlines keep off the next.
    void DrawOccluders(RenderDevice& device);
    void DrawRun(RenderDevice& device, Pass pass, const Instance& first, int count);
    void SetLighting(const Lighting& lighting);
    /// Adds the rows of the model's joints.
    Instance Place(const Model& model, const glm::mat4& world, std::span<const JointPose> pose, const ModelLook& look,
                   std::array<glm::mat4, Model::MaxJoints>& joints);

    Viewpoint _viewpoint;
    glm::mat4 _viewProjection{1};
    std::vector<Instance> _instances;
    /// From command buffers: marked where seen, and marked whole.
    std::vector<Instance> _occluders, _blockers;
    std::vector<glm::vec2> _blockedShapes;
    Geometry _shapeGeometry{{{2}}};
    /// Three rows of a matrix for each joint of each instance.
    std::vector<glm::vec4> _rows;
    std::vector<glm::vec4> _runRows;
    std::vector<glm::vec4> _runLooks;
    std::array<glm::vec4, 9> _lighting{};
    std::array<glm::vec4, 2 * MaxLights> _lights{};
    size_t _lightCount = 0;
    SpriteBatch _sprites[3];
    TexturePtr _glow;
};

} // namespace veyrun::engine
