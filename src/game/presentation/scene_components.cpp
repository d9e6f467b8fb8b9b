#include "game/presentation/scene_components.h"

#include "base/log.h"
#include "engine/canvas/image.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"
#include "game/ui/controls/hex_button.h"

namespace veyrun {

void MouseOverEffect::OnCreate() {
    Widget& widget = *Owner().Get<Widget>();
    widget.On(PointerEvent::Enter, [this] { Show(true); });
    widget.On(PointerEvent::Exit, [this] { Show(false); });
}

void MouseOverEffect::Show(bool hovered) {
    Owner().Get<Widget>()->Scale = hovered ? 1.05f : 1.0f;
    if (Image) Image->Color = hovered ? HighlightedColor : NormalColor;
}

void MouseOverZone::OnCreate() {
    Widget& widget = *Owner().Get<Widget>();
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
    rotation = glm::normalize(rotation * Euler({0, 0, 90 * Time().Delta}));
}

void FollowOtherTransform::Update() {
    if (Target) Owner().SetWorldPosition(Target->WorldPosition());
}

TrackUIObject::TrackUIObject(Widget& target) : _target(target) {}

void TrackUIObject::OnCreate() {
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
