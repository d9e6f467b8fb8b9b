#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/render/world/scene_renderer.h"
#include "engine/scene/node.h"

/// Small behaviours to hang on widgets and on nodes of the world.
namespace veyrun {

namespace engine {
class Canvas;
class EffectNode;
class OrthographicCamera;
class Image;
class Widget;
} // namespace engine

/// The outline of the model it is added to, in one of the groups that a camera's `HighlightsRenderer` draws in turn.
class HighlightEffect final : public engine::Component {
public:
    explicit HighlightEffect(int effectGroupLayerMask) : EffectGroupLayerMask(effectGroupLayerMask) {}

    /// The group it is drawn in. Whoever changes it sets `HighlightsRenderer::LayersDirty`.
    int EffectGroupLayerMask;
    engine::Outline Look;
    bool Enabled = false;

private:
    void LateUpdate() override;
};

/// The outline pass of a camera: the outlines registered with it, by group, each group drawn after the ones before it
/// with the stencil cleared between them, and a call to the subscribers before each group, in which they execute
/// their command buffers to draw what that group's outlines must keep off. Add it to a camera's node.
class HighlightsRenderer final : public engine::Component {
public:
    using Subscriber = std::function<void(engine::SceneRenderer& renderer)>;

    /// Set it after changing an outline's group, and the groups are rebuilt before the next pass.
    static inline bool LayersDirty = false;
    /// Entry g holds the outlines of group g.
    std::vector<std::vector<engine::Handle<HighlightEffect>>> Effects;

    void RegisterHighlight(HighlightEffect& effect);
    void UnregisterHighlight(HighlightEffect& effect);

    /// Before each group's outlines are drawn. Returns what removes the subscriber again.
    int SubscribeOnWillRenderHighlight(Subscriber subscriber);
    void UnsubscribeOnWillRenderHighlight(int id);

    /// The one on the camera of the stage that a node is shown on, if that camera has one.
    static HighlightsRenderer* Of(engine::Node& node);

private:
    using Subscribers = std::vector<std::pair<int, Subscriber>>;

    void OnCreate() override;
    void OnDestroy() override;
    /// The groups are rebuilt here when they are dirty, before the first is drawn. Returns how many there are.
    int BeginPass();
    void BeforeGroup(int group, engine::SceneRenderer& renderer);
    void Rebuild();

    std::atomic<std::shared_ptr<const Subscribers>> _onWillRenderHighlight{std::make_shared<const Subscribers>()};
    std::atomic<int> _nextSubscriber{0};
};

/// Keeps the orthographic camera that it is on centred over a canvas and framing all of it: the canvas is drawn
/// through that camera.
class CameraFollowUI final : public engine::Component {
public:
    explicit CameraFollowUI(engine::Canvas& canvas) : _canvas(canvas) {}

private:
    void OnCreate() override;
    void LateUpdate() override;

    engine::Canvas& _canvas;
    engine::OrthographicCamera* _camera = nullptr;
};

/// A marker that an object of a scene may carry to be kept out of outlining. It has no behaviour of its own, and no
/// view of the game reads it.
class HighlightExclude final : public engine::Component {};

/// Enlarges its widget a little, and recolours `Image` if there is one, while the pointer is over it.
class MouseOverEffect final : public engine::Component {
public:
    engine::Handle<engine::Image> Image;
    Color NormalColor, HighlightedColor;

private:
    void OnCreate() override;
    void Show(bool hovered);
};

/// Hover callbacks for its widget that can be replaced, unlike the widget's own handlers.
class MouseOverZone final : public engine::Component {
public:
    std::function<void()> OnMouseEnter, OnMouseExit;

private:
    void OnCreate() override;
};

/// Destroys its node after some seconds of game time; 0 keeps it.
class SelfDestruct final : public engine::Component {
public:
    explicit SelfDestruct(float seconds = 4) : _seconds(seconds) {}

private:
    void Start() override;
    engine::Task Expire();

    float _seconds;
};

/// Turns its node about its own z axis, a quarter turn in a second of game time.
class Spinner final : public engine::Component {
private:
    void Update() override;
};

class FollowOtherTransform final : public engine::Component {
public:
    engine::Handle<engine::Node> Target;

private:
    void Update() override;
};

/// Keeps its widget on the centre of another, and where that last was once it is gone.
class TrackUIObject final : public engine::Component {
public:
    explicit TrackUIObject(engine::Widget& target);

private:
    void OnCreate() override;

    engine::Handle<engine::Widget> _target;
    glm::vec2 _lastSeen{0};
};

/// Keeps its node unturned in the world, whatever its parents do.
class MaintainDefaultRotation final : public engine::Component {
private:
    void LateUpdate() override;
};

/// The effects of a model that its clips' events start and stop. They must not end themselves.
class AnimationTriggeredVFX final : public engine::Component {
public:
    std::vector<engine::Handle<engine::EffectNode>> VFX;

    void TriggerVFX(int idx);
    void StopVFX(int idx);

private:
    engine::EffectNode* Find(int idx, std::string_view verb) const;
};

/// Gives its node one of several models, by chance and not by a battle's seed.
class RandomizeMesh final : public engine::Component {
public:
    explicit RandomizeMesh(std::vector<std::string> models) : _models(std::move(models)) {}

private:
    void Start() override;

    std::vector<std::string> _models;
};

} // namespace veyrun
