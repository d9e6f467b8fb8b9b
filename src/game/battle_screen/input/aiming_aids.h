#pragma once

// What is drawn while an action is aimed: the line to the pointer, and the arrows among which a facing is chosen.

#include "core/battle/board/hex.h"
#include "engine/canvas/widget.h"
#include "game/ui/theme.h"

#include <span>

namespace veyrun {

class Stage;

/// An arrow on a hex for each facing on offer, and a dot in its middle for none. The chosen one is the largest.
/// It is drawn on the canvas over the figures and their badges, since a hidden choice cannot be made. Let it fill
/// the canvas.
class MovementIndicator final : public Widget {
public:
    explicit MovementIndicator(const Stage& stage);

    void Show(HexCoords coords, std::span<const Direction> valid, Direction selected, Direction byDefault);
    void Hide();

    HexCoords ActiveField() const { return IsActive() ? _activeField : OffBoard; }
    Direction Selected() const { return _selected; }
    /// Where the mark of a facing, or of none, stands on the canvas now, and how large it is drawn.
    Rect MarkRect(Direction direction) const;

private:
    void Update() override;
    void Draw(Painter& painter) override;

    /// The size that a mark grows or shrinks towards: the chosen one and the default's hint stand out.
    float TargetSize(Direction direction) const;

    const Stage& _stage;
    /// By `Direction`, so the dot is the last.
    std::array<bool, 7> _offered{};
    std::array<float, 7> _sizes{};
    HexCoords _activeField = OffBoard;
    Direction _selected = Direction::None;
    Direction _byDefault = Direction::None;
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
