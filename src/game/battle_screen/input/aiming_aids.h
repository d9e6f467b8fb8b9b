#pragma once

// What is drawn while an action is aimed: the line to the pointer, and the arrows among which a facing is chosen.

#include "core/battle/board/hex.h"
#include "engine/canvas/widget.h"
#include "engine/render/world/command_buffer.h"
#include "game/ui/theme.h"

#include <optional>
#include <span>
#include <vector>

namespace veyrun {

class HighlightsRenderer;
class Stage;

/// An arrow on a hex for each facing on offer, and a dot in its middle for none. The chosen one is the largest.
/// It is drawn on the canvas over the figures and their badges, since a hidden choice cannot be made, and it keeps
/// the battle camera's outlines off the marks, which would show through their see-through rims. Let it fill the
/// canvas.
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
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void Draw(Painter& painter) override;
    /// Before each group of the battle camera's outlines, while a hex is active: the marks on offer block them.
    void DrawOccluders(engine::SceneRenderer& renderer);

    /// The size that a mark grows or shrinks towards: the chosen one and the default's hint stand out.
    float TargetSize(Direction direction) const;
    /// Where an arrow points on the canvas.
    glm::vec2 Way(Direction direction) const;

    const Stage& _stage;
    engine::Handle<HighlightsRenderer> _highlightsRenderer;
    int _occluderSubscription = -1;
    engine::CommandBuffer _cb;
    /// By `Direction`, so the dot is the last.
    std::array<bool, 7> _offered{};
    std::array<float, 7> _sizes{};
    HexCoords _activeField = OffBoard;
    Direction _selected = Direction::None;
    Direction _byDefault = Direction::None;
    float _spread = 0;
};

/// The line of moving dots from where a drag began to where it aims, with a ring at its end. Its look follows the
/// trace's state and eases into a new one. Let it fill the canvas.
class CardTrace final : public Widget {
public:
    enum class TraceState { Default, Attack, Move, Spawn, Target, FriendlyTarget };

    /// One look of the trace.
    struct TraceStateSetup {
        TraceState State = TraceState::Default;
        /// Of the line and of the end's ring.
        Color TraceEndColor = theme::BrightGold;
        /// Of the end's ring.
        float Opacity = 1;
        /// In canvas units, the trace being drawn on the canvas.
        float TraceWidth = 9;
        float TraceEndSize = 1;
    };

    explicit CardTrace(const Stage& stage);

    TraceStateSetup DefaultState;
    std::vector<TraceStateSetup> TraceStateDefinitions;
    float TraceAnimateDuration = 1;

    /// From an element of the interface, or from a node of the world as seen, to a point of the canvas.
    void DrawTrace(const Node& start, glm::vec2 end, TraceState state);
    void DrawTrace(glm::vec2 start, glm::vec2 end, TraceState state);
    void HideTrace() { SetActive(false); }

    /// The look as drawn now, part of the way to the state's when it has just changed.
    TraceStateSetup CurrentLook() const;
    glm::vec2 Start() const { return _start; }

private:
    void Draw(Painter& painter) override;

    const Stage& _stage;
    glm::vec2 _start{0};
    glm::vec2 _end{0};
    /// None until a look has been applied.
    std::optional<TraceState> _currentState;
    TraceStateSetup _fromLook;
    TraceStateSetup _toLook;
    double _lookChanged = 0;
};

} // namespace veyrun
