#pragma once

#include <string>
#include <vector>

#include "engine/render/staging/backdrop.h"
#include "engine/render/world/camera.h"
#include "engine/render/world/effect_node.h"

namespace veyrun::engine {

/// A small staged scene: a backdrop, a moving camera, and figures, pictures and effects that come and go. It serves
/// as a video and, at one chosen moment, as a still.
struct TimedScene {
    static constexpr std::string_view Kind = "scene";
    static TimedScene Read(const AssetBlock& block);

    struct Shot {
        float Time = 0;
        glm::vec3 Eye{0, 4, -18};
        glm::vec3 Target{0, 2, 0};
        float FieldOfView = 30;
    };

    /// One of a model, an effect and a picture.
    struct Actor {
        AssetHandle<engine::Model> Model;
        AssetHandle<engine::Effect> Effect;
        std::string Picture;
        Paint Tint;
        bool Flat = false;
        engine::Transform Place;
        glm::vec3 Destination{0};
        /// When it is on stage, and when it moves to its destination.
        glm::vec2 Presence{0};
        glm::vec2 Moving{0};
        /// Clips and when they start; it idles before and after each.
        std::vector<std::pair<std::string, float>> Acts;
        std::string Idle;
    };

    std::string BackdropName;
    float Length = 4;
    float StillTime = 1;
    /// Seconds of fading from black at the start and to black at the end.
    glm::vec2 Fades{0};
    std::vector<Shot> Shots;
    std::vector<Actor> Actors;
};

/// A timed scene being played. It stands outside the frame loop and moves only when told to.
class Performance {
public:
    explicit Performance(AssetHandle<TimedScene> scene);

    void Advance(float seconds);
    float Time() const { return _time; }
    engine::Camera& Camera() { return _camera; }

private:
    void PlaceCamera();
    void PlaceActor(const TimedScene::Actor& actor, Node& node, float seconds) const;

    AssetHandle<TimedScene> _scene;
    Node _stage;
    engine::Camera& _camera;
    Billboard& _curtain;
    std::vector<Node*> _actors;
    float _time = 0;
};

/// The provider of "scene:<name>", the scene's still.
TexturePtr SceneTexture(std::string_view name);

} // namespace veyrun::engine
