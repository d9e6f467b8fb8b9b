#pragma once

// What is drawn while an action is aimed: the line to the pointer, and the arrows among which a facing is chosen.

#include "core/battle/board/hex.h"
#include "engine/render/world/drawables.h"
#include "game/ui/theme.h"

#include <span>

namespace veyrun {

/// An arrow on a hex for each facing on offer, and a dot in its middle for none. The chosen one is the largest.
class MovementIndicator final : public Node {
public:
    MovementIndicator();

    void Show(HexCoords coords, std::span<const Direction> valid, Direction selected, Direction byDefault);
    void Hide() { SetActive(false); }

private:
    void Update() override;

    /// By `Direction`, so the dot is the last.
    std::array<Decal*, 7> _marks{};
    HexCoords _activeField = OffBoard;
    Direction _selected = Direction::None;
    Direction _hinted = Direction::None;
    float _spread = 0;
};

/// A dotted arc from where a drag began to where it aims. Let it fill the canvas.
class CardTrace final : public Widget {
public:
    CardTrace() { HideTrace(); }

    void DrawTrace(glm::vec2 start, glm::vec2 end);
    void HideTrace() { SetActive(false); }

private:
    void Draw(Painter& painter) override;

    glm::vec2 _start{0};
    glm::vec2 _end{0};
};

} // namespace veyrun
