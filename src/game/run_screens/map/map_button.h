#pragma once

#include "core/data/battle_type.h"
#include "game/ui/controls/mirel_button.h"

/// The pieces of the run map: its nodes, and the legend and tooltip that explain them.
namespace veyrun {

class MapButton final : public MirelButton {
public:
    enum class State { Completed, Inactive, Available, Current };

    explicit MapButton(MapNodeType type);

    void SetState(State state, bool interactive);
    State CurrentState() const { return _currentState; }

private:
    void LateUpdate() override;
    void Draw(Painter& painter) override;

    MapNodeType _type;
    State _currentState = State::Inactive;
};

/// The name and nature of a kind of node, beside its button.
class MapLegendTooltip final : public Box {
public:
    MapLegendTooltip();

    /// Without a request, a gamepad player sees it only if terms are set to show by themselves.
    bool Requested = false;

    void Open(MapNodeType type, Widget& beside);
    void Close() { SetActive(false); }

private:
    void LateUpdate() override;

    Label& _name;
    Label& _description;
    float _shown = 0.0f;
};

/// The common kinds of node, in a list that folds away.
class MapLegend final : public Box {
public:
    MapLegend();

    void SetVisible(bool visible) { _entries.SetActive(visible); }

private:
    Widget& _entries;
};

} // namespace veyrun
