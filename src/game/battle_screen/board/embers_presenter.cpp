#include "game/battle_screen/board/embers_presenter.h"

#include "engine/clock.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"

namespace veyrun {

void EmbersPresenter::SetCount(int count) {
    while (Count() < count)
        _pieces.push_back(&Add<EffectNode>("Ember", "effect:ember"));
    while (Count() > std::max(count, 0)) {
        Add<EffectNode>("Burst", "effect:ember_burst").Transform.Position = _pieces.back()->Transform.Position;
        _pieces.back()->Destroy();
        _pieces.pop_back();
    }
}

void EmbersPresenter::Update() {
    constexpr float RadiansPerSecond = 1.2f;
    constexpr float Inertia = 0.2f;
    const float radius = Count() == 1 && _centersSingle ? 0 : _radius;
    for (int i = 0; i < Count(); ++i) {
        const float angle = FullTurn * float(i) / float(Count()) + float(Time().Now) * RadiansPerSecond;
        const glm::vec3 target(radius * std::sin(angle), _height, radius * std::cos(angle));
        glm::vec3& position = _pieces[i]->Transform.Position;
        position = glm::mix(target, position, std::exp(-Time().Delta / Inertia));
    }
}

} // namespace veyrun
