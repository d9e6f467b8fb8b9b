#include "game/battle_screen/board/embers_presenter.h"

#include "engine/clock.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"

namespace veyrun {
namespace {

/// Moves `position` towards `target` for `delta` seconds as a critically damped spring that settles in about
/// `smoothTime`: it gathers speed from rest, follows a moving target closely and never overshoots a still one.
void SpringTowards(glm::vec3& position, glm::vec3& velocity, glm::vec3 target, float smoothTime, float delta) {
    const float omega = 2 / smoothTime;
    const glm::vec3 offset = position - target;
    const glm::vec3 drift = velocity + omega * offset;
    const float decay = std::exp(-omega * delta);
    position = target + (offset + drift * delta) * decay;
    velocity = (velocity - omega * drift * delta) * decay;
}

} // namespace

void EmbersPresenter::SetCount(int count) {
    while (Count() < count)
        _pieces.push_back(&Add<EffectNode>("Ember", "effect:ember"));
    while (Count() > std::max(count, 0)) {
        Add<EffectNode>("Burst", "effect:ember_burst").Transform.Position = _pieces.back()->Transform.Position;
        _pieces.back()->Destroy();
        _pieces.pop_back();
    }
    if (_velocities.size() < _pieces.size()) _velocities.resize(_pieces.size());
}

void EmbersPresenter::Update() {
    constexpr float RadiansPerSecond = 1.2f;
    constexpr float Inertia = 0.2f;
    const float radius = Count() == 1 && _centersSingle ? 0 : _radius;
    for (int i = 0; i < Count(); ++i) {
        const float angle = FullTurn * float(i) / float(Count()) + float(Time().Now) * RadiansPerSecond;
        const glm::vec3 target(radius * std::sin(angle), _height, radius * std::cos(angle));
        SpringTowards(_pieces[i]->Transform.Position, _velocities[i], target, Inertia, Time().Delta);
    }
}

} // namespace veyrun
