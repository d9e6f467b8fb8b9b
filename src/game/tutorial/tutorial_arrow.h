#pragma once

#include "game/ui/theme.h"

#include <functional>
#include <optional>

namespace veyrun {

/// A bobbing arrow that stands beside something and points at it, wherever that goes. It shows while its target does.
class TutorialArrow : public Widget {
public:
    /// The area of the canvas to point at, or nothing while there is none.
    using Target = std::function<std::optional<Rect>()>;

    /// `side` is where on the target the tip rests, such as `Anchor::Top` for an arrow that points down.
    explicit TutorialArrow(glm::vec2 side, Target target = {});

    Target PointsAt;

    /// `widget` may be null, or destroyed later.
    static Target Towards(Handle<Widget> widget);

private:
    void LateUpdate() override;
    void Draw(Painter& painter) override;

    const glm::vec2 _side;
    glm::vec2 _tip{0};
};

} // namespace veyrun
