#pragma once

#include "engine/window/window.h"

namespace veyrun {

/// The mouse cursor over the board. Over the interface the hovered widget decides.
class CursorManager {
public:
    ~CursorManager() { ReturnToDefault(); }

    void OnAttackTargetPresenterMouseOver();
    void OnMovablePawnPresenterMouseOver();
    void ReturnToDefault();
};

} // namespace veyrun
