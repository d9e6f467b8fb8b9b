#pragma once

/// The battle screen's interface: every panel around the board, and the one place through which the commands, the
/// board's input and the tutorials reach them.

#include "core/battle/board/hex_list.h"
#include "core/battle/board/spawners.h"
#include "core/commands/display/presenters.h"
#include "game/battle_screen/hud/cursor_manager.h"
#include "game/battle_screen/hud/ui_section.h"
#include "game/ui/ui_scene_controller.h"

#include <optional>
#include <span>

namespace veyrun {

class ActionsManager;
class BattleContext;
class BattleDeckPreview;
class BattleGamepadInput;
class BattleScenePresenter;
class CardDetailsPresenter;
class CardHistoryPresenter;
class DeckPreviewButton;
class DialoguePresenter;
class EndBattleScreen;
class EnemyPanel;
class ErrorPrompt;
class GameConditionsPresenter;
class HexDetailsPanel;
class ManaIndicator;
class PawnDetailsPresenter;
class PlayerHandPresenter;
class PlayerTurnIndicator;
class RulesPanel;
class SkillButtonsPanel;
class TurnEndButton;
class TutorialBubble;
class UndoMoveButton;
struct BattleSummary;
struct CardUpgrades;
struct DelayedEffectInstance;
struct PawnDetailsData;

/// What the interface needs of a tutorial battle's overlay.
class ITutorialOverlay {
public:
    /// The match has started: begins the lesson.
    virtual void StartLesson() = 0;
    virtual bool IsDisplayed() const = 0;
    /// Whether it used the input.
    virtual bool HandleInput(GamepadInputActions& input) = 0;
    virtual void SetControlsMode(ButtonMode mode) = 0;

protected:
    ~ITutorialOverlay() = default;
};

class UIManager final : public UISceneController, public IHudPresenter {
    // The containers come first because the panels are built into them.
    /// All that stands around the board. It makes way for the end screen, and fades behind a full screen.
    Widget& _hud;
    Widget& _leftColumn;
    Widget& _bottomRightPanel;
    Widget& _turnEndManaUndo;

public:
    UIManager();
    ~UIManager() override;

    /// That of the open battle scene, or null.
    static inline UIManager* Instance = nullptr;

    // The battle's costly effects, switched by the options and by the lowering of graphics on a slow device.
    void SetBloom(bool on);
    /// Nothing in the battle switches with it: a speaker's figure reads the setting each time it is shown.
    void SetIK(bool) {}
    void SetFXAA(bool on);
    void SetGlobalFog(bool on);

    /// While `arrow` shows below the objectives and points up at them, the boxes under them make way for it.
    void MakeRoomBelowObjectives(Handle<Widget> arrow) { _arrowBelowObjectives = std::move(arrow); }

    GameConditionsPresenter& ObjectivesPanel;
    RulesPanel& Rules;
    veyrun::EnemyPanel& EnemyPanel;
    PlayerTurnIndicator& TurnIndicator;
    SkillButtonsPanel& SkillButtons;
    veyrun::ManaIndicator& ManaIndicator;
    veyrun::DeckPreviewButton& DeckPreviewButton;
    UndoMoveButton& UndoButton;
    veyrun::TurnEndButton& TurnEndButton;
    PlayerHandPresenter& PlayerHand;
    CardHistoryPresenter& CardHistory;
    HexDetailsPanel& HexDetails;
    PawnDetailsPresenter& PawnDetails;
    BattleDeckPreview& DeckPreview;
    CardDetailsPresenter& CardDetails;
    EndBattleScreen& EndScreen;
    DialoguePresenter& Dialogue;
    veyrun::TutorialBubble& TutorialBubble;
    veyrun::ErrorPrompt& ErrorPrompt;
    veyrun::CursorManager CursorManager;
    /// A node of this scene; null outside tutorial battles.
    ITutorialOverlay* Tutorial = nullptr;
    /// While off, the interface and the board ignore the player.
    bool NavigationEnabled = false;

    /// Once the scene's views and inputs exist.
    void Initialize(BattleContext& context, BattleScenePresenter& scene);
    /// Null for a section that has no element.
    Widget* GetSubsection(EUISection section);

    // For the panels, after `Initialize`.
    BattleScenePresenter& Scene() const { return *_scene; }
    ActionsManager& Actions() const;
    BattleGamepadInput& GamepadInput() const { return *_battleGamepadInput; }
    /// Null until the battle is set up.
    BattleGamepadInput* TryGamepadInput() const { return _battleGamepadInput.get(); }
    /// Lights the hexes that a spell or skill could reach, in place of the previous ones.
    void ShowSpellPreview(const HexList& fields);
    void StopSpellPreview();

    // Only one of the two details views shows at a time.
    void ShowPawnDetails(const PawnDetailsData& details, const MatchFactions& factions);
    /// Of a pawn of the displayed state, as its owner reads them.
    void ShowPawnDetails(const Pawn& pawn);
    void HidePawnDetails();
    void ShowSpellDetails(CardId card, const CardUpgrades& upgrades, const MatchFactions& factions,
                          bool chillMode = false, bool unstable = false, PlayerFlags flags = PlayerFlags::None,
                          Callback onDiscard = {});
    void ShowHeroSkillDetails(SkillId skill, const MatchFactions& factions, PlayerFlags flags, Callback onDiscard);
    void HideSpellDetails();
    /// Of a card of the battle, in the view for its kind.
    void ShowCardDetails(const Card& card, bool unstable);
    void HideDetails();

    /// `effect` may be null.
    void ShowSpecialFields(std::optional<SpecialHexId> hex, const DelayedEffectInstance* effect);
    void CloseSpecialFieldDetails();
    void ShowSpawnerDetails(SpawnerHandle spawner);
    void CloseSpawnerDetails();
    /// 0 closes the box.
    void ShowEmberDetails(int emberCount);

    /// Exactly the listed icons light up.
    void HighlightEnviroRules(std::span<const EnviroRuleId> rules);
    void HighlightEnhancements(std::span<const EnhancementId> enhancements);
    void ClearEnviroRuleHighlights() { HighlightEnviroRules({}); }
    void ClearEnhancementHighlights() { HighlightEnhancements({}); }
    /// With what the action being aimed would make of each objective; `UpdateObjectives` takes that off again.
    void UpdateGameConditionPanel(const ObjectivesSnapshot& objectives, const ObjectiveStatusList& mainPrediction,
                                  const ObjectiveStatusList& sidePrediction);

    void HideUIButtons() { _bottomRightPanel.SetActive(false); }
    void DisableNavigation();
    /// The end-turn button has ended the turn.
    void EndTurn();
    /// A discard while a card is held; otherwise it opens the deck.
    void OnDeckButtonClick();

    // The hint's arrow points at a point of the canvas, or follows a widget's top.
    void ShowTutorialBubbleScreenSpace(glm::vec2 position, TutorialPrompt prompt, bool arrow);
    void ShowTutorialBubbleAnchored(Widget& anchor, glm::vec2 offset, TutorialPrompt prompt, bool arrow);

    void InitManaIndicator(int startSlots, int maxSlots) override;
    void SetTurnPortraits(PawnCardId hero) override;
    void ShowTurnIndicator(PlayerId player) override;
    void InitTurnEndButton(EndTurnPresentationLogic& endTurnLogic) override;
    void InitSkillButtons() override;
    void UpdateSkillState() override;
    void ShowDeckPreviewButton(bool shown) override;
    void ShowUIButtons() override { _bottomRightPanel.SetActive(true); }
    void DisableButtons() override { SetButtonsInteractable(false, false); }
    void SetButtonsInteractable(bool value, bool isMulligan) override;
    void ShowTurnEndManaUndo() override { _turnEndManaUndo.SetActive(true); }
    void HideTurnEndManaUndo() override { _turnEndManaUndo.SetActive(false); }
    void EnableNavigation() override;
    void UnlockGamepadInputUpdate() override;
    void PrepareUndo() override;
    void ShowEnvironmentalRulePanel(std::span<const EnviroRuleId> rules, const MatchFactions& factions) override;
    void ShowPassives(std::span<const EnhancementId> enhancements, const MatchFactions& factions) override;
    void ShowGameConditionPanel(const ObjectivesSnapshot& objectives) override;
    void UpdateGameConditionPanel(const ObjectivesSnapshot& objectives) override;
    void UpdateObjectives() override;
    void ShowTutorialBubble(HexCoords coords, TutorialPrompt prompt, bool arrow) override;
    void ShowTutorialBubbleAtHandSlot(int handSlot, TutorialPrompt prompt) override;
    void ShowTutorialBubbleAtDeckButton(TutorialPrompt prompt) override;
    void InitTutorial() override;
    void PrepareEndScreen() override;
    void ShowVictoryScreen(const BattleRewards& rewards, std::span<const int> achievementCounters) override;
    void ShowDefeatScreen() override;
    void ShowEndingCinematic(bool isVuzo, bool isTrueEnding, bool isPathfinder) override;

private:
    void Update() override;
    void OnDisable() override;
    void BeforePush() override;
    void AfterPop() override;
    void ShowTerms() override;
    void HideTerms() override;
    void HandleInput(GamepadInputActions& input) override;
    void OnNavigationInput(GamepadNavigationTick tick) override;
    void OnEnterControlsMode(ButtonMode mode) override;

    void ShowEndScreen(bool victory, const BattleSummary& summary);

    Widget& _raycastBlocker;
    BattleScenePresenter* _scene = nullptr;
    std::shared_ptr<BattleContext> _context;
    std::unique_ptr<BattleGamepadInput> _battleGamepadInput;
    Widget& _roomBelowObjectives;
    Handle<Widget> _arrowBelowObjectives;
};

} // namespace veyrun
