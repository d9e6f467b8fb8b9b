#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/clip.h"
#include "engine/render/geometry.h"

namespace veyrun::engine {

/// A faceted figure or prop: solids on joints, and the clips that move them. It stands on y = 0 and faces +Z.
struct Model {
    static constexpr std::string_view Kind = "model";
    static constexpr int MaxJoints = 24;
    static Model Read(const AssetBlock& block);

    struct Joint {
        std::string Name;
        /// Always an earlier joint; -1 for the root.
        int Parent = -1;
        glm::vec3 Pivot{0};
    };

    /// The soft light around a glowing part.
    struct Halo {
        int Joint;
        glm::vec3 Center;
        float Radius;
        veyrun::Color Color;
    };

    std::vector<Joint> Joints{{"root"}};
    std::vector<Clip> Clips;
    std::vector<Halo> Halos;
    /// Every corner at rest, for framing.
    std::vector<glm::vec3> Corners;
    float Height = 1;
    /// The reach from the upright axis.
    float Radius = 1;
    /// The ball that a portrait shows (centre and radius); the whole figure when there is none.
    std::optional<glm::vec4> Bust;
    /// The glow behind its portrait.
    Color Accent = Color::Hex(0x9fb2b0);
    /// Set for what is stood on: such a model is weathered, takes shadows and grows moss of this colour.
    std::optional<Color> Moss;
    /// Effects that go with the model wherever it is shown: address and place.
    std::vector<std::pair<std::string, glm::vec3>> Effects;
    /// Effects that wait, stopped, for the clips' events "TriggerVFX:i" and "StopVFX:i", i counting these from 0.
    std::vector<std::pair<std::string, glm::vec3>> CuedEffects;

    /// Position, normal, colour with glow in its alpha, joint.
    Geometry Facets{{{3}, {3}, {4, VertexAttribute::Type::UnitByte}, {1}}};
    /// The same with shared corners and smooth normals, for outlines and shadows.
    Geometry Hull{{{3}, {3}, {4, VertexAttribute::Type::UnitByte}, {1}}};

    /// -1 when there is none.
    int FindJoint(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;
    /// One matrix to a joint, from the model at rest to the world. An empty pose is the rest pose.
    void PlaceJoints(const glm::mat4& world, std::span<const JointPose> pose, std::span<glm::mat4> matrices) const;
};

} // namespace veyrun::engine
