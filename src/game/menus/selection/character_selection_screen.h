/// The choice of hero, guide and difficulty before a run. Every choice goes straight into the profile.
#pragma once

#include "core/data/ids.h"
#include "game/ui/screen.h"

#include <functional>
#include <vector>

namespace veyrun {

class CharacterPreviewPanel;
class CharacterSelectionButton;
class DifficultyTree;
class MirelButton;
class RewardsPreviewPanel;
class SlideShow;
class UISceneController;
struct DifficultyInfo;

/// Add it to the controller, call `Show`, then push it.
class CharacterSelectionScreen final : public Screen {
public:
    enum class State { Overview, SelectingHero, SelectingGuide };
    using Completion = std::function<void(HeroId hero, GuideId guide, const DifficultyInfo& difficulty)>;

    CharacterSelectionScreen();

    void Show(UISceneController& controller, Completion onComplete);

    void Hide() override;
    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    /// The heroes, or the guides: as chosen on the overview, and on the page where one is picked.
    struct Roster {
        CharacterPreviewPanel* Chosen = nullptr;
        MirelButton* ChangeButton = nullptr;
        Widget* Page = nullptr;
        std::vector<CharacterSelectionButton*> Buttons;
        CharacterPreviewPanel* Preview = nullptr;
        MirelButton* ConfirmButton = nullptr;
    };

    void BuildOverview();
    void BuildRoster(Roster& roster, State state, Widget& overviewRow);
    void Init(UISceneController& controller);
    void ShowNextLesson();
    void SwitchScreen(State state);
    void ReturnToOverview();
    void OpenRoster(State state);
    void UpdateGuidesPanel();
    void OnSelected(int index);
    void Begin();
    Roster& OpenedRoster() { return _state == State::SelectingHero ? _heroes : _guides; }

    UISceneController* _controller = nullptr;
    Completion _onComplete;
    State _state = State::Overview;
    Roster _heroes, _guides;
    Widget* _overview = nullptr;
    DifficultyTree* _difficultyTree = nullptr;
    MirelButton* _beginButton = nullptr;
    MirelButton* _talentsButton = nullptr;
    RewardsPreviewPanel* _rewardsPreview = nullptr;
    SlideShow* _lesson = nullptr;
    uint64_t _lastScreenChange = 0;
};

} // namespace veyrun
