/// The screens that celebrate a new guide and a new hero. The caller shows one, then pushes it.
#pragma once

#include "core/data/ids.h"
#include "game/ui/screen.h"

#include <functional>
#include <string>
#include <vector>

namespace veyrun {
namespace engine {
class Animator;
}

class CardDetailsPresenter;
class FigureView;
class InventoryItemButton;
class MirelButton;
class UISceneController;

/// A figure in the light on the left; on the right its name, what it brings, and the way on.
class UnlockPanel : public Screen {
public:
    /// Hides the panel, then reports.
    void Finish();
    GamepadNavigationNode* DefaultNavigationNode() override;

protected:
    const std::function<void()>& OnComplete() const { return _onComplete; }

    explicit UnlockPanel(Term title);
    /// Returns the figure's animator.
    engine::Animator& Present(PawnCardId card, std::string_view model, std::function<void()> onComplete);

    Label* _line;
    Widget* _gifts;

private:
    FigureView* _figure;
    /// The address of the model that the figure shows.
    std::string _figureModel;
    Label* _name;
    MirelButton* _continueButton;
    std::function<void()> _onComplete;
};

class GuideUnlockPanel final : public UnlockPanel {
public:
    GuideUnlockPanel();

    void Show(GuideId guide, std::function<void()> onComplete);
    /// Shows the same guide again, as at first but without its jingle.
    void OnReturn() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    /// Opens the terms of one of the two displays, or of neither.
    void Explain(CardDetailsPresenter* display);

    GuideId _guide;
    CardDetailsPresenter* _display;
    CardDetailsPresenter* _trinketDisplay;
    CardDetailsPresenter* _explained = nullptr;
    bool _firstShow = true;
    /// Whether the guide's card, not the talisman, was last pointed at.
    bool _isCard = true;
};

/// Serves the Lady too, at the end of the tutorial.
class VuzoUnlockPanel final : public UnlockPanel {
public:
    /// Without a list of card ids it shows the different cards of the hero's starting deck.
    explicit VuzoUnlockPanel(HeroId hero, std::vector<std::string> displayedCards = {});

    void Show(std::function<void()> onComplete, UISceneController& controller);

private:
    HeroId _hero;
    std::vector<std::string> _displayedCards;
    std::vector<InventoryItemButton*> _buttons;
};

} // namespace veyrun
