#pragma once

#include <cstdint>
#include <string_view>

#include "game/ui/theme.h"

namespace veyrun {

enum class ObjectiveStatus : std::int32_t;

/// One row of an objective list: whether the condition is open, met or failed, and what the action being aimed would
/// make of it.
class ConditionToggle : public Widget {
public:
    ConditionToggle();

    /// A side objective.
    bool IsBonus = false;

    void SetState(ObjectiveStatus status, std::string_view label, ObjectiveStatus predictionStatus);
    ObjectiveStatus Status() const { return _status; }
    /// `None` once the condition is decided.
    ObjectiveStatus ShownPrediction() const { return _prediction; }

private:
    void DrawCheckBox(Painter& painter, const Rect& area) const;

    Label& _label;
    ObjectiveStatus _status{};
    ObjectiveStatus _prediction{};
};

} // namespace veyrun
