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
};

} // namespace veyrun
