/// Slides in from the top to announce completed achievements, one at a time.
#pragma once

#include "core/data/ids.h"
#include "engine/canvas/widget.h"

#include <deque>

namespace veyrun {

class AchievementPopup final : public engine::Widget {
public:
    AchievementPopup();

    void Show(AchievementId achievement);

private:
    engine::Task ShowQueued();

    /// The first is the one on show.
    std::deque<AchievementId> _queue;
};

} // namespace veyrun
