/*
 * Joins the level editor's board, panels and notices in one widget. The constructor puts the main
 * panel on the stack, loads a level if an id is given and then fits the camera. Update deals with
 * Escape, the label of the hovered hex and the notices, which log messages feed through _logged.
 */
#include "game/editor/level_editor_scene.h"

#include "base/strings.h"
#include "game/app/scenes.h"
#include "game/editor/level_editor_panel.h"

namespace veyrun {
namespace LevelEditor {

LevelEditorUIManager::LevelEditorUIManager(LevelEditorManager& editor, std::string_view levelId)
    : Editor(editor), Board(Add<EditorBoardPresenter>("Board", Fill(), Editor)),
      _panels(Add<UiPanelGroup>("Panels", Fill())),
      _main(_panels.Add<LevelEditorPanel>("Main", _panels, Editor, [this] { Board.LoadLevel(); })),
      _coords(Add<Label>("Coords", At(Anchor::Top, {0, 36}), theme::Heading.Shadowed())),
      _notice(Add<Box>("Notice", At(Anchor::Top, {0, 120}).AtMost(1200), theme::Panel)),
      _noticeText(_notice.Add<Label>("Text", theme::Text)),
      _subscription([this](LogKind kind, std::string_view message) {
          // The lock lets messages arrive from other threads while Update collects them. Plain
          // information is dropped unless it begins with "Exported".
          const std::scoped_lock lock(_mutex);
          if (kind != LogKind::Info || message.starts_with("Exported")) _logged += std::string(message) + "\n";
      }) {
    _notice.Flow = Stack(18);
    _notice.Interactive = false;
    _notice.SetActive(false);
    _coords.Interactive = false;
    _panels.PushPanel(_main);
    if (!levelId.empty()) Editor.LoadLevelById(levelId);
    // Comes after loading, as the camera is fitted to the level's centre offset.
    Board.LoadLevel();
}

void LevelEditorUIManager::Update() {
    constexpr double NoticeSeconds = 7;
    if (GetInput().Keys.WasPressed(Key::Escape)) {
        if (auto* dialog = dynamic_cast<DialogPanel*>(_panels.CurrentPanel()))
            dialog->Close();
        else if (_main.IsOnTop())
            _main.OnEscape();
    }
    // The hexes of a saved level are written as x:y, so the hovered one is named the same way.
    const auto hovered = _main.IsOnTop() ? Board.HoveredHex() : std::nullopt;
    _coords.SetActive(hovered.has_value());
    if (hovered) _coords.SetPlainText(fmt::format("Hex {}:{}", hovered->x, hovered->y));

    std::string logged;
    {
        const std::scoped_lock lock(_mutex);
        // Taking the text out by swapping keeps the lock short and leaves _logged empty for new
        // messages.
        logged.swap(_logged);
    }
    // A notice is about the panel that it was raised on, or that has just closed.
    UiPanel* top = _panels.CurrentPanel();
    // A change of panel ends the old notice. This must come before new messages are shown, or it
    // would cut them off too.
    if (std::exchange(_noticedOn, top) != top) _noticeEnd = 0;
    _notice.Place.Offset.y = dynamic_cast<DialogPanel*>(top) ? 8 : 120;
    if (!logged.empty()) {
        _noticeText.SetPlainText(Trim(logged));
        _noticeEnd = Time().RealNow + NoticeSeconds;
    }
    _notice.SetActive(Time().RealNow < _noticeEnd);
}

} // namespace LevelEditor

void LoadLevelEditor(Node& scene, LevelEditor::LevelEditorManager& editor, std::string_view levelId) {
    scene.Add<LevelEditor::LevelEditorUIManager>("Editor", editor, levelId).Place = Fill();
}

} // namespace veyrun
