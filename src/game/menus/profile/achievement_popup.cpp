/*
 * Queues completed achievements and runs one coroutine that shows each in turn for a fixed time.
 */
#include "game/menus/profile/achievement_popup.h"

#include "core/data/achievement_data.h"
#include "core/data/localization.h"
#include "game/ui/theme.h"

namespace veyrun {
namespace {

constexpr float Duration = 4;
constexpr float SlideSeconds = 0.3f;

} // namespace

AchievementPopup::AchievementPopup() {
    Place = At(Anchor::Top, {0, theme::Margin});
    Layer = theme::TooltipLayer;
    Interactive = false;
}

void AchievementPopup::Show(AchievementId achievement) {
    _queue.push_back(achievement);
    // An entry is popped only after its notice has ended, so a size of one means that no coroutine
    // is running; later calls just append.
    if (_queue.size() == 1) Run(ShowQueued());
}

Task AchievementPopup::ShowQueued() {
    for (; !_queue.empty(); _queue.pop_front()) {
        Box& box = Add<Box>("Notice", theme::Panel, Row(20).Padded({28, 16}));
        box.Add<Image>("Icon", Sized(64), _queue.front()->FinishedIcon, theme::GoldFrame);
        box.Add<Label>("Name", LocalizationHelper::GetAchievementName(_queue.front()->StringId), theme::Heading);
        for (float age = 0; age < Duration; age += Time().RealDelta) {
            // The nearer end of the notice's life sets the slide: 0.15 s after the start or before
            // the end gives 0.5, a shift of -80.
            const float shown = glm::smoothstep(0.0f, SlideSeconds, std::min(age, Duration - age));
            box.Shift.y = (shown - 1) * 160;
            co_await NextFrame();
        }
        box.Destroy();
    }
}

} // namespace veyrun
