/*
 * Holds the timer and the animation counter by which a command knows that its visuals are over.
 */
#include "core/commands/display/visual_steps.h"

#include "core/commands/display/presenter_managers.h"

#include <utility>

namespace veyrun {

void VisualTimer::Start(const PresenterManagers& presenters) {
    _startTime = presenters.Clock().Time();
}

bool VisualTimer::HasPassed(const PresenterManagers& presenters, float seconds) const {
    return !_startTime || presenters.Clock().Time() - *_startTime > seconds;
}

std::function<void()> PendingVisuals::Add() {
    if (!_count) {
        _count = std::make_shared<int>(0);
    }
    ++*_count;
    // The function shares ownership of the counter, so it may outlive this object. Copies of it
    // share one flag, so only the first call counts.
    return [count = _count, ended = std::make_shared<bool>(false)] {
        if (!std::exchange(*ended, true)) {
            --*count;
        }
    };
}

} // namespace veyrun
