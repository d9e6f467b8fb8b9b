#pragma once

#include "game/ui/theme.h"

#include <vector>

namespace veyrun {

/// The embers that circle over a hex or around a pawn.
class EmbersPresenter final : public Node {
public:
    /// A single ember rests in the middle unless something stands there.
    EmbersPresenter(float height, float radius, bool centersSingle)
        : _height(height), _radius(radius), _centersSingle(centersSingle) {}

    /// The newest burst first.
    void SetCount(int count);
    int Count() const { return int(_pieces.size()); }

private:
    void Update() override;

    float _height;
    float _radius;
    bool _centersSingle;
    std::vector<Node*> _pieces;
    /// One per piece: each eases towards its place on the orbit as a critically damped spring.
    std::vector<glm::vec3> _velocities;
};

} // namespace veyrun
