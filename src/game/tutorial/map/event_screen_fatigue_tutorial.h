#pragma once

#include "game/ui/theme.h"

namespace veyrun {

/// Explains fatigue over an event whose choices cost some. A click anywhere puts it away.
class EventScreenFatigueTutorial : public Box {
public:
    EventScreenFatigueTutorial();

    void Show();
};

} // namespace veyrun
