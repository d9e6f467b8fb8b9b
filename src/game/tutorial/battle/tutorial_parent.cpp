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

void TutorialParent::MoveToForeground(Widget& element, ScreenAnchor anchor) {
    const bool valid = anchor >= ScreenAnchor::UpperLeft && anchor <= ScreenAnchor::LowerRight;
    // Lifted once however often it is asked for: a second lift would draw it over the lesson's own words.
    const bool lifted = std::ranges::any_of(_foregroundUIElements, [&element](const ForegroundRecord& record) {
        return record.Lifted && record.Element.Get() == &element;
    });
    _foregroundUIElements.push_back({element, element.SiblingIndex(), valid && !lifted});
    if (valid && !lifted) element.Layer += ForegroundLayer;
}

void TutorialParent::ResetForeground() {
    const std::vector<ForegroundRecord> records = std::exchange(_foregroundUIElements, {});
    std::vector<const Widget*> restored;
    for (const ForegroundRecord& record : records) {
        Widget* element = record.Element.Get();
        // Only its first record tells where an element stood before it was moved.
        if (!element || veyrun::Contains(restored, element)) continue;
        restored.push_back(element);
        if (std::ranges::any_of(records, [element](const ForegroundRecord& other) {
                return other.Lifted && other.Element.Get() == element;
            }))
            element->Layer -= ForegroundLayer;
        if (element->SiblingIndex() != record.SiblingIndex) element->SetSiblingIndex(record.SiblingIndex);
    }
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
