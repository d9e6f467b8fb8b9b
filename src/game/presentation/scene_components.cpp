/*
 * Small components that act on the node or widget they hang on. The outlines take the most
 * machinery: each enabled effect writes its look and group into its model late in the frame, while
 * the renderer files the effects by group, tells its camera how many groups to announce and calls
 * its subscribers before each one. The subscriber list is replaced as a whole and not edited in
 * place, so a call under way keeps the list it started with. The other components either hook
 * themselves to a widget's pointer events on creation or set a transform every frame.
 */
#include "game/presentation/scene_components.h"

#include "base/log.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/space.h"
#include "engine/render/world/camera.h"
#include "engine/render/world/effect_node.h"
#include "game/ui/controls/hex_button.h"

namespace veyrun {

// Written anew every frame, so changes to `Look` or `Enabled` need no notice. Switched off, it
// writes a default outline, since otherwise the model would keep the last one.
void HighlightEffect::LateUpdate() {
    if (auto* model = dynamic_cast<ModelNode*>(&Owner())) {
        model->Look.Outline = Enabled ? Look : Outline{};
        model->Look.OutlineGroup = EffectGroupLayerMask;
    }
}

void HighlightsRenderer::RegisterHighlight(HighlightEffect& effect) {
    const auto group = size_t(std::max(effect.EffectGroupLayerMask, 0));
    // Grows the list up to the group's own index: with one group present, registering in group 3
    // makes four, and the empty groups 1 and 2 are announced too.
    if (Effects.size() <= group) Effects.resize(group + 1);
    Effects[group].emplace_back(effect);
}

void HighlightsRenderer::UnregisterHighlight(HighlightEffect& effect) {
    const int group = effect.EffectGroupLayerMask;
    if (group < 0 || size_t(group) >= Effects.size()) return;
    // A component being destroyed has already let go of its handles.
    std::erase_if(Effects[size_t(group)],
                  [&](const Handle<HighlightEffect>& each) { return !each || each == &effect; });
}

// Copies the current list, adds to the copy and publishes it only if no other thread has published
// meanwhile. A failed exchange reloads `current`, so the next try builds on the newer list and
// loses no one's change.
int HighlightsRenderer::SubscribeOnWillRenderHighlight(Subscriber subscriber) {
    const int id = _nextSubscriber++;
    auto current = _onWillRenderHighlight.load();
    std::shared_ptr<const Subscribers> changed;
    do {
        auto next = std::make_shared<Subscribers>(*current);
        // Copied and not moved, because the loop may need the subscriber again.
        next->emplace_back(id, subscriber);
        changed = std::move(next);
    } while (!_onWillRenderHighlight.compare_exchange_weak(current, changed));
    return id;
}

// An unknown id changes nothing. A call already going through the old list still reaches the
// removed subscriber, so what it captured must outlive that call.
void HighlightsRenderer::UnsubscribeOnWillRenderHighlight(int id) {
    auto current = _onWillRenderHighlight.load();
    std::shared_ptr<const Subscribers> changed;
    do {
        auto next = std::make_shared<Subscribers>(*current);
        std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
        changed = std::move(next);
    } while (!_onWillRenderHighlight.compare_exchange_weak(current, changed));
}

// Climbs from the node itself and stops at the first camera found; one without a renderer is not
// passed over for a camera further up.
HighlightsRenderer* HighlightsRenderer::Of(Node& node) {
    for (Node* each = &node; each; each = each->Parent())
        if (auto* camera = each->Find<Camera>("Camera")) return camera->Get<HighlightsRenderer>();
    return nullptr;
}

void HighlightsRenderer::OnCreate() {
    if (auto* camera = dynamic_cast<Camera*>(&Owner())) {
        // Every group of the list is announced, also an empty one: its subscribers may still draw into it.
        camera->ListedOutlineGroups = [this] { return BeginPass(); };
        camera->BeforeOutlineGroup = [this](int group, SceneRenderer& renderer) { BeforeGroup(group, renderer); };
    }
}

void HighlightsRenderer::OnDestroy() {
    // Both callbacks capture this component, so the camera must drop them before it is gone.
    if (auto* camera = dynamic_cast<Camera*>(&Owner())) {
        camera->ListedOutlineGroups = nullptr;
        camera->BeforeOutlineGroup = nullptr;
    }
}

// Empties the lists before filing each living effect under its present group, which also sheds
// dead handles and unused groups at the end: if the only effect moves from group 3 to group 1,
// four groups become two.
void HighlightsRenderer::Rebuild() {
    std::vector<Handle<HighlightEffect>> all;
    for (const auto& group : std::exchange(Effects, {}))
        all.insert(all.end(), group.begin(), group.end());
    for (const Handle<HighlightEffect>& effect : all)
        if (effect) RegisterHighlight(*effect);
}

int HighlightsRenderer::BeginPass() {
    if (std::exchange(LayersDirty, false)) Rebuild();
    return int(Effects.size());
}

void HighlightsRenderer::BeforeGroup(int group, SceneRenderer& renderer) {
    if (group < 0 || size_t(group) >= Effects.size()) return;
    // Held, so that a subscriber may leave during the call.
    const std::shared_ptr<const Subscribers> subscribers = _onWillRenderHighlight.load();
    for (const auto& [id, subscriber] : *subscribers)
        subscriber(renderer);
}

void CameraFollowUI::OnCreate() {
    _camera = dynamic_cast<OrthographicCamera*>(&Owner());
}

// Every frame, since the window may have changed its size: a world unit is a canvas unit times the canvas's scale,
// which is a window pixel, and the camera frames the canvas from its middle.
void CameraFollowUI::LateUpdate() {
    if (!_camera) return;
    const glm::vec2 scale(_canvas.Scale());
    const glm::vec2 size = _canvas.Size();
    // A canvas of 1600 by 900 units at scale 1.2 puts the camera at (960, 540) and gives it a size
    // of 540, half the height.
    _camera->Transform.Position = {scale.x * size.x / 2, scale.y * size.y / 2, -50};
    _camera->OrthographicSize = scale.y * size.y / 2;
}

void MouseOverEffect::OnCreate() {
    Widget& widget = *Owner().Get<Widget>();
    widget.On(PointerEvent::Enter, [this] { Show(true); });
    widget.On(PointerEvent::Exit, [this] { Show(false); });
}

void MouseOverEffect::Show(bool hovered) {
    // The scale is set outright, so any other scale given to the widget is lost at the first
    // hover.
    Owner().Get<Widget>()->Scale = hovered ? 1.05f : 1.0f;
    if (Image) Image->Color = hovered ? HighlightedColor : NormalColor;
}

void MouseOverZone::OnCreate() {
    Widget& widget = *Owner().Get<Widget>();
    // The member is read when the event comes, so a callback assigned after creation still counts.
    widget.On(PointerEvent::Enter, [this] { InvokeCopy(OnMouseEnter); });
    widget.On(PointerEvent::Exit, [this] { InvokeCopy(OnMouseExit); });
}

void SelfDestruct::Start() {
    if (_seconds != 0) Run(Expire());
}

Task SelfDestruct::Expire() {
    co_await Delay(_seconds);
    Owner().Destroy();
}

void Spinner::Update() {
    glm::quat& rotation = Owner().Transform.Rotation;
    // Multiplying on the right turns about the node's own axis; a frame of 1/60 second adds 1.5
    // degrees. Normalizing keeps rounding errors from building up over the frames.
    rotation = glm::normalize(rotation * Euler({0, 0, 90 * Time().Delta}));
}

void FollowOtherTransform::Update() {
    if (Target) Owner().SetWorldPosition(Target->WorldPosition());
}

TrackUIObject::TrackUIObject(Widget& target) : _target(target) {}

void TrackUIObject::OnCreate() {
    // Each call with a living target also stores the centre it returns. If the target goes before
    // the first call, the answer is the initial (0, 0).
    Owner().Get<Widget>()->Follows = [this] { return _target ? _lastSeen = _target->CanvasCenter() : _lastSeen; };
}

void MaintainDefaultRotation::LateUpdate() {
    Owner().SetWorldRotation(Yaw(0));
}

void AnimationTriggeredVFX::TriggerVFX(int idx) {
    if (EffectNode* effect = Find(idx, "trigger")) effect->Play();
}

void AnimationTriggeredVFX::StopVFX(int idx) {
    if (EffectNode* effect = Find(idx, "stop")) effect->Stop();
}

// Only an index out of range is logged, such as 2 with two effects assigned. A valid index whose
// effect is gone gives null silently, and the callers then do nothing.
EffectNode* AnimationTriggeredVFX::Find(int idx, std::string_view verb) const {
    if (idx >= 0 && size_t(idx) < VFX.size()) return VFX[size_t(idx)].Get();
    LogError("Pawn {} tried to {} animation-based vfx {} but there are only {} assigned.\n"
             "Remember the vfx are 0-indexed",
             Owner().Name, verb, idx, VFX.size());
    return nullptr;
}

void RandomizeMesh::Start() {
    if (_models.empty()) return;
    Random random(FreshSeed());
    Owner().Add<ModelNode>("Mesh", _models[size_t(random.NextInt(int(_models.size())))]);
}

} // namespace veyrun
