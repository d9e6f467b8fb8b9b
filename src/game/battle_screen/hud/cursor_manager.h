#pragma once

#include "engine/window/window.h"

namespace veyrun {

/// The mouse cursor over the board. Over the interface the hovered widget decides.
class CursorManager {
public:
    void OnAttackTargetPresenterMouseOver() { SetCursor(engine::Cursor::Crosshair); }
    void OnMovablePawnPresenterMouseOver() { SetCursor(engine::Cursor::Move); }
    void ReturnToDefault() { SetCursor(engine::Cursor::Arrow); }

private:
    void SetCursor(engine::Cursor cursor);

    engine::Cursor _current = engine::Cursor::Arrow;
};

} // namespace veyrun
