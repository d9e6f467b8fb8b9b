#include "game/tutorial/battle/tutorial_parent.h"

#include "core/util/arrays.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/sfx_manager.h"
#include "game/tutorial/battle/tutorial_script.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

// All below the menus.
constexpr int ShadeLayer = 20;
constexpr int ForegroundLayer = 25;
constexpr int SpeechLayer = 50;

} // namespace

TutorialParent::TutorialParent(UIManager& ui)
    : _ui(ui), _shade(Add<Box>("Shade", Fill(), Gradient(theme::Ink.WithAlpha(0.55f)))),
      _screenParent(Add("Screens", Fill())) {
    _shade.Layer = ShadeLayer;
    _shade.Opacity = 0;
    _screenParent.Layer = SpeechLayer;
}

void TutorialParent::ShowScreen(const TutorialScreenTemplate& look, std::function<void()> onComplete) {
    SetActive(true);
    EndCurrentScreen();
    _screen = &_screenParent.Add<TutorialScreen>("Lesson", Fill(), look, [this, onComplete = std::move(onComplete)] {
        SFXManager::PostEvent("Play_Popup_close");
        Close();
        if (onComplete) onComplete();
    });
    SFXManager::PostEvent("Play_Popup_open");
}

void TutorialParent::EndCurrentScreen() {
    ResetForeground();
    if (_screen) std::exchange(_screen, nullptr)->Destroy();
}

void TutorialParent::Close() {
    EndCurrentScreen();
    SetActive(false);
}

void TutorialParent::MoveToForeground(Widget& element) {
    if (std::ranges::find(_foregroundUIElements, &element, &Handle<Widget>::Get) != _foregroundUIElements.end()) return;
    _foregroundUIElements.emplace_back(element);
    element.Layer += ForegroundLayer;
}

void TutorialParent::ResetForeground() {
    for (const Handle<Widget>& element : std::exchange(_foregroundUIElements, {}))
        if (element) element->Layer -= ForegroundLayer;
}

void TutorialParent::Attach(const std::string& id, glm::vec2 side, TutorialArrow::Target target) {
    _attachments[id].push_back(&_screenParent.Add<TutorialArrow>("Arrow", side, std::move(target)));
}

void TutorialParent::DeleteAttachments(const std::string& id) {
    DestroyAll(_attachments[id]);
}

void TutorialParent::StartLesson() {
    _activeScript->Init();
}

bool TutorialParent::HandleInput(GamepadInputActions& input) {
    if (!_screen) return false;
    if (input.Confirm.GetPress()) _activeScript->OnClick();
    // While a lesson blocks the board, nothing else would feed a dialogue that it has started.
    if (_ui.Dialogue.Displaying()) _ui.Dialogue.UpdateInput(input);
    return _screen->TextWindow.HandleInput(input.Confirm);
}

void TutorialParent::SetControlsMode(ButtonMode mode) {
    if (_screen) _screen->TextWindow.SetControlsMode(mode);
}

void TutorialParent::Update() {
    // A battle can end in the middle of its lesson, which must then neither cover the end screen nor block it.
    if (_ui.EndScreen.IsActive()) return _activeScript->EndTutorial();
    FadeTowards(_shade.Opacity, _screen && _screen->Template.Dims, 0.25f);
    FadeTowards(_screenParent.Opacity, !_ui.ScreenExists());
    if (!_activeScript->IsCancelled()) _activeScript->OnUpdate();
}

} // namespace veyrun
