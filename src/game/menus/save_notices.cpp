/*
 * Turns the save system's notices into text and shows them one after another at the top of the
 * screen. Update() collects them into a queue and starts one task, which works through the queue
 * and ends when it is empty; the quitting message stops all that and stays.
 */
#include "game/menus/save_notices.h"

#include "base/strings.h"
#include "core/data/localization.h"
#include "game/ui/theme.h"

#include <ctime>

namespace veyrun {
namespace {

constexpr float NoticeSeconds = 7;
constexpr float NoticeSlideSeconds = 0.3f;
constexpr float NoticeWidth = 880;

std::string Translated(std::string_view id, std::string_view value = {}) {
    // Without a value, a "$0" in the text is simply removed.
    return ReplaceAll(LocalizationHelper::Get(UiTerm(id).Key), "$0", std::string(value));
}

std::string LocalDate(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The format gives 16 characters for a four-digit year, which fit with the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

SaveNotices::SaveNotices(std::function<bool()> canShow) : _canShow(std::move(canShow)) {
    Place = At(Anchor::Top, {0, theme::Margin});
    Layer = theme::TooltipLayer;
    Interactive = false;
}

std::string SaveNotices::Describe(const SaveGameSystem::Notice& notice) {
    using Kind = SaveGameSystem::Notice::Kind;
    // A notice about any other file is worded as one about the run.
    const bool profile = notice.File == SaveGameSystem::ProfileFilename;
    switch (notice.What) {
    case Kind::Restored:
        return Translated(profile ? "UI_save_profile_restored" : "UI_save_run_restored", LocalDate(notice.Time));
    case Kind::Lost: return Translated(profile ? "UI_save_profile_lost" : "UI_save_run_lost", notice.Kept.string());
    case Kind::WritesFailing: return Translated("UI_save_failing");
    case Kind::WritesRecovered: return Translated("UI_save_recovered");
    }
    return {};
}

void SaveNotices::ShowQuitting() {
    // The game is closing: this one stays, and nothing else is said.
    _quitting = true;
    // The task reads the front of the queue and holds a reference to its box, so it must stop
    // before both are cleared.
    StopTasks();
    _queue.clear();
    DestroyChildren();
    AddBox(Translated("UI_save_quitting"));
}

void SaveNotices::Update() {
    if (_quitting) return;
    for (const SaveGameSystem::Notice& notice : SaveGameSystem::TakeNotices()) {
        _queue.push_back(Describe(notice));
        // The text being shown stays in the queue until its box is destroyed. A size of 1 after
        // adding therefore means that no task is running; a second task would show the same text
        // twice.
        if (_queue.size() == 1) Run(ShowQueued());
    }
}

Box& SaveNotices::AddBox(const std::string& text) {
    Box& box = Add<Box>("Notice", theme::Panel, Column(0).Padded({28, 18}));
    box.Place = box.Place.AtMost(NoticeWidth);
    box.Add<Label>("Text", text, theme::Text);
    return box;
}

Task SaveNotices::ShowQueued() {
    for (; !_queue.empty(); _queue.pop_front()) {
        while (!_canShow())
            co_await NextFrame();
        Box& box = AddBox(_queue.front());
        for (float age = 0; age < NoticeSeconds; age += Time().RealDelta) {
            // Fades in and out by the distance to the nearer end: at 0.15 and at 6.85 seconds that
            // is 0.15, half of the slide time, so the opacity is 0.5.
            box.Opacity = glm::smoothstep(0.0f, NoticeSlideSeconds, std::min(age, NoticeSeconds - age));
            co_await NextFrame();
        }
        box.Destroy();
    }
}

} // namespace veyrun
