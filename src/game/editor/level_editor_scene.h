#pragma once

#include "base/log.h"
#include "game/editor/editor_board_presenter.h"
#include "game/editor/ui_panel.h"

#include <mutex>

namespace veyrun::LevelEditor {

class LevelEditorPanel;

/// The editor's scene: the model, its board and its panels, and a notice that repeats what is logged.
class LevelEditorUIManager final : public Widget {
public:
    /// With that level, or the one that the editor holds for an empty id.
    LevelEditorUIManager(LevelEditorManager& editor, std::string_view levelId);

    LevelEditorManager& Editor;
    EditorBoardPresenter& Board;

private:
    void Update() override;

    UiPanelGroup& _panels;
    LevelEditorPanel& _main;
    Label& _coords;
    Box& _notice;
    Label& _noticeText;
    double _noticeEnd = 0;
    const UiPanel* _noticedOn = nullptr;
    /// Any thread may log.
    std::mutex _mutex;
    std::string _logged;
    LogSubscription _subscription;
};

} // namespace veyrun::LevelEditor
