/*
 * Remembers the cursor the board asked for and passes on changes alone, an arrow giving way to the
 * hovered widget's own cursor.
 */
#include "game/battle_screen/hud/cursor_manager.h"

#include "engine/canvas/widget.h"
#include "engine/engine.h"

#include <utility>

namespace veyrun {

void CursorManager::SetCursor(engine::Cursor cursor) {
    if (std::exchange(_current, cursor) == cursor) return;
    engine::Engine& services = engine::Engine::Get();
    const engine::Widget* hovered = services.Canvas.Hovered();
    services.Window.SetCursor(hovered && cursor == engine::Cursor::Arrow ? hovered->HoverCursor : cursor);
}

} // namespace veyrun
