/// Tells the player, once each, what became of their saves: a damaged file restored or set aside, and writes that fail
/// or work again. It waits for the menus, so that nothing said at start-up is lost behind the intro.
#pragma once

#include "core/save/save_game_system.h"
#include "engine/canvas/widget.h"

#include <deque>
#include <functional>

namespace veyrun {

class SaveNotices final : public engine::Widget {
public:
    /// Notices are held back while `canShow` is false.
    explicit SaveNotices(std::function<bool()> canShow);

    /// Shows one at once, ahead of the queue, until `Dismiss`: the warning while quitting with unwritten progress.
    void ShowQuitting();
    /// The text that a notice is shown with.
    static std::string Describe(const SaveGameSystem::Notice& notice);

protected:
    void Update() override;

private:
    engine::Task ShowQueued();
    Box& AddBox(const std::string& text);

    std::function<bool()> _canShow;
    std::deque<std::string> _queue;
    bool _quitting = false;
};

} // namespace veyrun
