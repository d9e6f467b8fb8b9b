#pragma once

#include "game/ui/ui_scene_controller.h"

namespace veyrun {

class AfterLossScreen;
class BattleRewardsPanel;
class CardDetailsPresenter;
class DeckBuilderPresenter;
class EventScreen;
class ExperiencePanel;
class GuideUnlockPanel;
class ParallaxLandscape;
class PrepareScreenPresenter;
class RefugeScreen;
class RoguelikeMapController;
class RoguelikeMapPresenter;
class RoguelikeRunSummaryScreen;
class RoguelikeStatePanel;
class SelectItemScreen;
class ShopScreen;
class SpellUpgradePanel;
class VuzoUnlockPanel;
class WorldSelectionScreen;
enum class RunVictoryState;
struct NextRunScreen;

/// Where the lessons of the tutorial run step into the run scene.
class IRunTutorial {
public:
    /// The map is up and the run names a lesson to show.
    virtual void ContinueTutorialFromState(RoguelikeMapController& controller) = 0;
    virtual void OnEndTutorialNodeClick() = 0;
    /// True when the lesson took the gamepad for this frame.
    virtual bool UpdateInput(GamepadInputActions& input) = 0;
    /// While it does, the gamepad can only open the deck builder.
    virtual bool WaitsForDeckbuilder() const = 0;
    /// That screen is about to be covered.
    virtual void HideActiveScreen(IFullScreenUI& screen) = 0;
    /// That screen, if there is one, is on top again.
    virtual void ReopenActiveScreen(IFullScreenUI* screen) = 0;

protected:
    ~IRunTutorial() = default;
};

/// Owns the screens of the run scene and opens the one that the current run calls for. A screen never opens the next:
/// it changes the run and calls `ContinueRunBasedOnState`.
class RoguelikeMapController final : public UISceneController {
    ParallaxLandscape& _landscape;
    /// The run's own screens and the status panel, between which the gamepad moves freely.
    Widget& _screens;

public:
    RoguelikeMapController();

    CardDetailsPresenter& Details;
    RoguelikeMapPresenter& Map;
    DeckBuilderPresenter& DeckBuilder;
    RoguelikeStatePanel& StatePanel;
    IRunTutorial* Tutorial = nullptr;

    /// Opens the choice of hero and guide, which creates the run.
    void StartNew();
    void ContinueFromMainMenu();
    /// Forgets the open screens and chooses again from the run alone.
    void ContinueRunBasedOnState();

    /// Moves the run there and opens what the node holds.
    void EnterNode(int node);
    /// The node's stored seed, from which its screen draws what it offers.
    uint32_t GetRngForNode(int node) const;
    void ShowEvent(int node);
    void ShowRefuge(int node);
    /// The refuge's seed.
    void ShowShop(uint32_t seed);
    void ShowRewards();
    /// What the spell at that place of the deck can become, for a lumi globe.
    void ShowUpgrades(CardId card, int idxInDeck);
    void ShowDeckbuilder();

    void ShowTitleCard();
    bool ShowingTitleCard() const;
    bool ShowingMap() const;
    void ShowLadyUnlock();

private:
    void Init(bool isTutorial);
    void CloseScreens();
    void Open(const NextRunScreen& next);
    void ShowMap();
    void ShowBattlePreparation();
    void FinishRun(RunVictoryState victory);
    void UpdateBackgroundImages();
    void PlayShopMusic(bool plays);
    /// Fills a screen by its own `Show` and makes it current.
    template <class T, class... Args>
    void Present(T& screen, Args&&... args) {
        screen.Show(std::forward<Args>(args)...);
        PushScreen(screen);
    }

    void Update() override;
    void BeforePush() override;
    void AfterPop() override;
    void HandleInput(GamepadInputActions& input) override;

    WorldSelectionScreen& _worldSelectScreen;
    PrepareScreenPresenter& _prepareScreen;
    EventScreen& _eventScreen;
    RefugeScreen& _refugeScreen;
    ShopScreen& _shopScreen;
    AfterLossScreen& _afterLossScreen;
    BattleRewardsPanel& _rewardsPanel;
    SpellUpgradePanel& _spellUpgradePanel;
    SelectItemScreen& _selectItemsScreen;
    RoguelikeRunSummaryScreen& _summaryScreen;
    ExperiencePanel& _experiencePanel;
    /// Made at the first unlock of the scene and kept for the next ones, so that a guide's jingle is heard only the
    /// first time.
    GuideUnlockPanel* _guideUnlockPanel = nullptr;
    VuzoUnlockPanel* _vuzoUnlockPanel = nullptr;
    bool _playsShopMusic = false;
};

} // namespace veyrun
