/*
 * Builds the battle's HUD and carries commands, input and settings between its parts and the
 * scene. The constructor creates the widgets, and Initialize then ties them to a scene and a
 * battle context, which the actions, the gamepad input and the end screens depend on. Gamepad
 * input goes to one receiver at a time: an open screen, then the lesson, the dialogue, the end
 * screen and last the battle itself. When the battle ends, the HUD is hidden and the end screen
 * takes over the objectives panel.
 */
#include "game/battle_screen/hud/ui_manager.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/platform/platform_layer.h"
#include "core/run/rules/battle_outcome.h"
#include "core/save/player_profile.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/cards/battle_deck_preview.h"
#include "game/battle_screen/hud/cards/card_history_presenter.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/details/hex_details_panel.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/battle_screen/hud/enemy_panel.h"
#include "game/battle_screen/hud/game_conditions_presenter.h"
#include "game/battle_screen/hud/mana_indicator.h"
#include "game/battle_screen/hud/player_turn_indicator.h"
#include "game/battle_screen/hud/rules_panel.h"
#include "game/battle_screen/hud/skill_buttons_panel.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/hud/tutorial_bubble.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/battle_gamepad_input.h"
#include "game/menus/ending_cinematic_screen.h"
#include "game/menus/shared_menus.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/pictures.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/keyword_dictionary_panel.h"
#include "game/ui/popups/error_prompt.h"

namespace veyrun {
namespace {

constexpr float LeftColumnWidth = 400;
// Top of the details while a boss is shown. It lies 24 below BelowCorner, and Initialize passes
// that difference to KeepAbove.
constexpr float BelowEnemyPortrait = 216;
// The end-turn button's offset of 32 from the bottom plus its hexagon's size of 196.
constexpr float AboveTurnButtons = 228;
/// Where the enemy's portrait ends, with a little room.
constexpr float BelowCorner = 192;
/// As wide as the details can be without reaching over the largest board.
constexpr float WidestDetails = 448;

// Pawn and card details share this place; Initialize moves both down together for a boss.
Placement DetailsPlace() {
    return At(Anchor::TopRight, {-24, PlatformLayer::IsMobile() ? 184 : 152}).Width(352);
}

/// As tall as a lesson's arrow, which stands this far below what it points up at, less the column's spacing.
constexpr float LessonArrowRoom = 64;

} // namespace

// Members are initialized in the order the class declares them, so _hud and the panels inside it
// must be declared ahead of the widgets added to them. What is added to _hud fades and hides with
// it; what is added to the manager itself, such as the end screen, the dialogue and the hint, can
// still show once _hud is hidden.
UIManager::UIManager()
    : _hud(Add("Hud", Fill())),
      _leftColumn(_hud.Add("Left", At(Anchor::TopLeft, glm::vec2(theme::Margin)).Width(LeftColumnWidth), Column(12))),
      _bottomRightPanel(_hud.Add("BottomRight", Fill())),
      _turnEndManaUndo(_bottomRightPanel.Add("TurnControls", Fill())),
      ObjectivesPanel(_leftColumn.Add<GameConditionsPresenter>("Objectives")),
      Rules(_leftColumn.Add<RulesPanel>("RulesPanel", Width(376).Aligned(Align::Start), *this)),
      EnemyPanel(_hud.Add<veyrun::EnemyPanel>("EnemyPanel", At(Anchor::TopRight, {-136, theme::Margin}), *this)),
      TurnIndicator(_hud.Add<PlayerTurnIndicator>("TurnIndicator", Fill())),
      SkillButtons(
          _hud.Add<SkillButtonsPanel>("Skills", At(Anchor::BottomLeft, {340, -236}).Pivoted(Anchor::Center), *this)),
      ManaIndicator(_hud.Add<veyrun::ManaIndicator>("Mana", At(Anchor::BottomLeft, {246, -28}))),
      DeckPreviewButton(
          _bottomRightPanel.Add<veyrun::DeckPreviewButton>("DeckButton", At(Anchor::BottomRight, {-352, -40}))),
      UndoButton(_turnEndManaUndo.Add<UndoMoveButton>("Undo", At(Anchor::BottomRight, {-246, -48}), *this)),
      TurnEndButton(_turnEndManaUndo.Add<veyrun::TurnEndButton>("EndTurn", At(Anchor::BottomRight, {-44, -32}), *this)),
      PlayerHand(_hud.Add<PlayerHandPresenter>("Hand", At(Anchor::Bottom, {24, -28}), *this)),
      CardHistory(
          _hud.Add<CardHistoryPresenter>("History", At(Anchor::BottomRight, {-32, -248}).Sized(320, 104), *this)),
      HexDetails(_leftColumn.Add<HexDetailsPanel>("HexDetails", Width(352).Aligned(Align::Start))),
      PawnDetails(_hud.Add<PawnDetailsPresenter>("PawnDetails", DetailsPlace())),
      DeckPreview(Add<BattleDeckPreview>("DeckPreview", Fill(), *this)),
      CardDetails(Add<CardDetailsPresenter>("CardDetails", DetailsPlace())),
      EndScreen(Add<EndBattleScreen>("EndScreen", Fill())), Dialogue(Add<DialoguePresenter>("Dialogue", Fill())),
      TutorialBubble(Add<veyrun::TutorialBubble>("Hint", Fill())), ErrorPrompt(Add<veyrun::ErrorPrompt>("ErrorPrompt")),
      _raycastBlocker(_hud.Add("RaycastBlocker", Fill())),
      _roomBelowObjectives(_leftColumn.Add("RoomBelowObjectives", Sized(LeftColumnWidth, LessonArrowRoom))) {
    Instance = this;
    // The spacer is created last, after the rules and the field's details, so it has to be moved
    // up to stand right below the objectives.
    _roomBelowObjectives.SetSiblingIndex(ObjectivesPanel.SiblingIndex() + 1);
    _roomBelowObjectives.SetActive(false);
    // The enemy's portrait needs the room beside the corner.
    _corner.Flow = Column(8);
    _settingsButton.SetSiblingIndex(0);
    _raycastBlocker.BlocksPointer = true;
    // A click anywhere confirms the end screen, and one meant to hurry it along would take the hint about lost cards
    // away half typed; as a gamepad's press does, it completes the hint first.
    EndScreen.TakesConfirmFirst = [this] { return TutorialBubble.CompleteText(); };
    // Long terms would cover the turn's buttons below a card, and the board beside it.
    for (DetailsCard* card : std::initializer_list<DetailsCard*>{&PawnDetails, &CardDetails}) {
        card->BottomClearance = AboveTurnButtons;
        card->TermsFallback = _leftColumn;
        card->TermsFallbackFloor = SkillButtons;
    }
    HideUIButtons();
}

UIManager::~UIManager() {
    // Another manager may have registered itself before this one is destroyed, and its entry must
    // stay.
    if (Instance == this) Instance = nullptr;
}

void UIManager::Initialize(BattleContext& context, BattleScenePresenter& scene) {
    // A second call changes nothing, so the first scene and context stay in place.
    if (IsInitialized()) return;
    _scene = &scene;
    // Needs a context that a shared pointer already owns. Sharing it keeps it alive for the end
    // screen's callback.
    _context = context.shared_from_this();
    _battleGamepadInput = std::make_unique<BattleGamepadInput>(scene);
    // Comes ahead of the tests of IsShowingBoss, which decide where the details go.
    EnemyPanel.Initialize(*context.InitLevelData);
    if (EnemyPanel.IsShowingBoss) PawnDetails.Place.Offset.y = CardDetails.Place.Offset.y = BelowEnemyPortrait;
    // A long description, below the enemy's portrait, would reach over the end-turn button, or over the mulligan's
    // button, which a phone's player presses while the details of the last card touched stay up.
    for (DetailsCard* card : std::initializer_list<DetailsCard*>{&PawnDetails, &CardDetails})
        card->KeepAbove({&TurnEndButton, &PlayerHand.Mulligan().Frame()}, WidestDetails,
                        EnemyPanel.IsShowingBoss ? BelowEnemyPortrait - BelowCorner : 0);
    DeckPreviewButton.Init([this] { OnDeckButtonClick(); });
    // A lesson's words are to be read before the board is touched; elsewhere a click on a control, such as the
    // mulligan's Keep under a boss's words, both moves them on and acts.
    if (!context.BattleDescriptor.Tutorial) Dialogue.LetClicksThrough();

    using Mode = ReturnToMenuPanel::PauseMenuMode;
    Panels.Details = &CardDetails;
    AddSharedMenus(*this).Init(context.BattleDescriptor.Tutorial ? Mode::SkipTutorial : Mode::NoTutorial, *this);
    // The saved settings are applied only now, because the setters below do nothing until _scene
    // is set.
    const auto& settings = PlayerProfile::Current().Settings;
    SetBloom(settings.Bloom);
    SetFXAA(settings.FXAA);
    SetGlobalFog(settings.GlobalFog);
    InitInternal();
}

void UIManager::SetBloom(bool on) {
    if (_scene) _scene->Stage.SetBloom(on);
}

void UIManager::SetFXAA(bool on) {
    if (_scene) _scene->Stage.SetFxaa(on);
}

void UIManager::SetGlobalFog(bool on) {
    if (_scene) _scene->Stage.SetFog(on);
}

ActionsManager& UIManager::Actions() const {
    // Dereferences the scene unchecked, so it may be called only after Initialize.
    return _scene->Actions;
}

// Gives the widget that stands for a section of the screen. Callers must expect null: a section
// may have no widget, and a skill's button exists only if the hero has that many skills.
Widget* UIManager::GetSubsection(EUISection section) {
    switch (section) {
    case EUISection::MainMenuButton: return &_settingsButton;
    case EUISection::Objectives: return &ObjectivesPanel;
    case EUISection::EndTurnButton: return &TurnEndButton;
    case EUISection::PawnDetails: return &PawnDetails;
    // Cards and heroes are described in the same panel.
    case EUISection::CardDetails:
    case EUISection::HeroDetails: return &CardDetails;
    case EUISection::SpecialFieldsDetails: return &HexDetails.SpecialField;
    case EUISection::CardsSocket: return &PlayerHand;
    case EUISection::SkillPanel: return &SkillButtons;
    case EUISection::CardHistory: return &CardHistory;
    case EUISection::ManaIndicator: return &ManaIndicator;
    case EUISection::UndoMove: return &UndoButton;
    case EUISection::DeckPreviewButton: return &DeckPreviewButton;
    case EUISection::Enhancements: return &Rules.EnhancementsAnchor();
    case EUISection::PlayerProfileButton: return &_playerProfileButton;
    case EUISection::SkillButton1:
    case EUISection::SkillButton2:
    // The skill sections must stay consecutive in the enum, since the distance from the first is
    // the button's index: SkillButton3 gives 2.
    case EUISection::SkillButton3: return SkillButtons.GetButton(int(section) - int(EUISection::SkillButton1));
    case EUISection::RestartTurn:
        LogError("Referencing non-existant restart turn button");
        return &Add<Widget>("RestartTurn");
    case EUISection::TakeCardButton: break;
    }
    return nullptr;
}

// What the commands show.

void UIManager::InitManaIndicator(int startSlots, int maxSlots) {
    ManaIndicator.Init(startSlots, maxSlots);
}

void UIManager::SetTurnPortraits(PawnCardId hero) {
    TurnIndicator.SetHeroPortrait(UnitPortrait(hero));
}

void UIManager::ShowTurnIndicator(PlayerId player) {
    TurnIndicator.Show(player);
    if (player == PlayerId::One) ManaIndicator.Animate();
}

void UIManager::InitTurnEndButton(EndTurnPresentationLogic& endTurnLogic) {
    TurnEndButton.Init(endTurnLogic);
}

void UIManager::InitSkillButtons() {
    SkillButtons.Init();
}

void UIManager::UpdateSkillState() {
    SkillButtons.UpdateSkillState();
}

void UIManager::ShowDeckPreviewButton(bool shown) {
    DeckPreviewButton.SetActive(shown);
}

void UIManager::SetButtonsInteractable(bool value, bool isMulligan) {
    // During the mulligan neither button shows its prompt permanently.
    TurnEndButton.SetAlwaysShowPrompt(!isMulligan);
    UndoButton.SetAlwaysShowPrompt(!isMulligan);
    // The undo button is not set here, because it decides for itself on each update.
    TurnEndButton.SetInteractable(value);
    // The deck can be looked at during the mulligan even while the other controls are disabled.
    DeckPreviewButton.SetInteractable(value || isMulligan);
}

void UIManager::ShowEnvironmentalRulePanel(std::span<const EnviroRuleId> rules, const MatchFactions& factions) {
    Rules.ShowRules(rules, factions);
}

void UIManager::ShowPassives(std::span<const EnhancementId> enhancements, const MatchFactions& factions) {
    Rules.ShowPassives(enhancements, factions);
}

void UIManager::HighlightEnviroRules(std::span<const EnviroRuleId> rules) {
    // Each icon is set either way, so a rule that is no longer listed loses its highlight and an
    // empty list clears them all. Rules without a text have no icon to highlight.
    for (EnvironmentalRulePresenter* icon : Rules.RuleDisplays.ActiveDisplays)
        icon->SetHighlight(std::ranges::find(rules, icon->DisplayedRule) != rules.end());
}

void UIManager::HighlightEnhancements(std::span<const EnhancementId> enhancements) {
    for (PassiveAbilityPresenter* icon : Rules.EnhancementDisplays.ActiveDisplays)
        icon->SetHighlight(std::ranges::find(enhancements, icon->DisplayedEnhancement) != enhancements.end());
}

void UIManager::ShowGameConditionPanel(const ObjectivesSnapshot& objectives) {
    const BattleState& state = *BattleState::DisplayedState();
    // The panel is opened with the level's objectives first; only then is their progress filled
    // in.
    ObjectivesPanel.Open(state.LevelData->NameLocId, state.ShareWithTable(state.GameStateManager.ObjectiveSet),
                         MatchFactions::Human(state));
    UpdateGameConditionPanel(objectives);
}

void UIManager::UpdateGameConditionPanel(const ObjectivesSnapshot& objectives) {
    // The two empty lists mean that nothing is predicted, so an earlier prediction does not
    // linger.
    ObjectivesPanel.UpdateConditions(objectives, {}, {});
}

void UIManager::UpdateGameConditionPanel(const ObjectivesSnapshot& objectives,
                                         const ObjectiveStatusList& mainPrediction,
                                         const ObjectiveStatusList& sidePrediction) {
    ObjectivesPanel.UpdateConditions(objectives, mainPrediction, sidePrediction);
}

void UIManager::UpdateObjectives() {
    // Does nothing while no battle is displayed.
    if (const auto& state = BattleState::DisplayedState()) UpdateGameConditionPanel(ObjectivesSnapshot::Of(*state));
}

void UIManager::InitTutorial() {
    if (Tutorial) Tutorial->StartLesson();
}

// The end of the battle.

void UIManager::PrepareEndScreen() {
    // A card or skill still being dragged is let go before the end screen is prepared.
    Actions().CancelDrag();
    EndScreen.Prepare();
}

void UIManager::ShowVictoryScreen(const BattleRewards& rewards, std::span<const int> achievementCounters) {
    // The battle is concluded first, as an argument is evaluated before the call, and the screen
    // then shows the resulting summary.
    ShowEndScreen(true, ConcludeVictory(*_context, *BattleState::DisplayedState(), rewards, achievementCounters));
}

void UIManager::ShowDefeatScreen() {
    ShowEndScreen(false, ConcludeDefeat(*_context, *BattleState::DisplayedState()));
}

void UIManager::ShowEndScreen(bool victory, const BattleSummary& summary) {
    const BattleState& state = *BattleState::DisplayedState();
    GamepadInput().EndBattle();
    HideDetails();
    // Hides the left column too, which is why the objectives panel gets a new parent below.
    _hud.SetActive(false);
    // The callback holds its own share of the context, so it does not depend on this manager still
    // being there when it runs.
    EndScreen.Show(victory, summary, state,
                   [context = _context, victory] { victory ? context->FinishWin() : context->FinishDefeat(); });

    // Brings the objectives up to the battle's final state before they are shown beside the
    // result.
    UpdateObjectives();
    ObjectivesPanel.SetParent(EndScreen);
    // In the column the panel had its place from the layout; under the end screen it needs an
    // anchor and a width of its own, which put it back in the same corner.
    ObjectivesPanel.Place = At(Anchor::TopLeft, glm::vec2(theme::Margin)).Width(LeftColumnWidth);
    // The hint can still appear, since the bubble is not part of the hidden HUD.
    if (EndBattleScreen::WarnsOfLostCards(summary, state))
        ShowTutorialBubble({}, TutorialPrompt::FirstExhaustedCard, false);
}

void UIManager::ShowEndingCinematic(bool isVuzo, bool isTrueEnding, bool isPathfinder) {
    GamepadInput().Ending();
    _hud.SetActive(false);
    auto& cinematic = Add<EndingCinematicScreen>("EndingCinematic", Fill());
    cinematic.Begin(*this, isVuzo, isTrueEnding, isPathfinder);
    // As a pushed screen, the cinematic gets the input ahead of everything else in HandleInput.
    PushScreen(cinematic);
}

// Input.

void UIManager::EnableNavigation() {
    // The flag holds back the gamepad in HandleInput and the blocker holds back the pointer, so
    // both have to change together, here and in DisableNavigation.
    NavigationEnabled = true;
    _raycastBlocker.SetActive(false);
}

void UIManager::DisableNavigation() {
    NavigationEnabled = false;
    _raycastBlocker.SetActive(true);
}

void UIManager::UnlockGamepadInputUpdate() {
    GamepadInput().Enable();
}

void UIManager::PrepareUndo() {
    // With a pointer there is nothing to prepare here; UndoMoveButton::Undo cancels the drag
    // itself.
    if (InGamepadMode()) GamepadInput().PrepareUndo();
}

void UIManager::EndTurn() {
    if (InGamepadMode()) GamepadInput().EndTurn();
}

void UIManager::OnDeckButtonClick() {
    // The click is first offered to the actions of the current input mode. If they use it, the
    // deck stays closed.
    if (InGamepadMode() ? GamepadInput().OnDiscardButtonClick() : Actions().OnDiscardButtonClick()) return;
    DeckPreview.Show();
    // Only a preview that really opened becomes a screen; pushing an inactive one would fade the
    // HUD and take the input with nothing to see.
    if (DeckPreview.IsActive()) PushScreen(DeckPreview);
}

void UIManager::Update() {
    // The spacer takes room only while a lesson's arrow shows below the objectives, so the column
    // closes up again afterwards.
    _roomBelowObjectives.SetActive(_arrowBelowObjectives && _arrowBelowObjectives->IsActiveInTree());
    if (!IsInitialized()) return;
    UISceneController::Update();
    // The HUD fades out while a screen is open and comes back once the last one is closed.
    FadeTowards(_hud.Opacity, !ScreenExists());
    if (InGamepadMode()) GamepadInput().Update();
}

void UIManager::OnDisable() {
    UISceneController::OnDisable();
    CursorManager.ReturnToDefault();
}

void UIManager::BeforePush() {
    // A pointer's drag must not go on beneath the screen that is about to open.
    if (!InGamepadMode()) Actions().CancelDrag();
    HidePawnDetails();
}

void UIManager::AfterPop() {
    // Closing one of several stacked screens changes nothing here; only the return to the battle
    // does.
    if (ScreenExists()) return;
    ClearFocus();
    // The language may have changed.
    ObjectivesPanel.ReloadLocalization();
    UpdateObjectives();
}

void UIManager::ShowTerms() {
    UISceneController::ShowTerms();
    // The base class knows nothing of the pawn's, the field's and the rules' terms, so they are
    // switched here, and HideTerms has to mirror each of them.
    PawnDetails.Terms.ForceShow();
    HexDetails.Terms.ForceShow();
    Rules.ShowTerms(true);
}

void UIManager::HideTerms() {
    UISceneController::HideTerms();
    PawnDetails.Terms.ForceHide();
    HexDetails.Terms.ForceHide();
    Rules.ShowTerms(false);
}

void UIManager::HandleInput(GamepadInputActions& input) {
    // A screen takes the input whether or not the battle does yet: the pause can be opened by its button while the
    // battle is still opening, and would otherwise not answer the gamepad until the opening was over.
    if (ScreenExists()) return UISceneController::HandleInput(input);
    if (!NavigationEnabled) return;
    // Asked on each input, so the terms show just while the left trigger is held and go when it is
    // released.
    input.TriggerLeft.TryGetHoldProgress() ? ShowTerms() : HideTerms();
    HandlePlayerProfileButton(input.Select);
    HandleMenuButton(input.MenuButton);
    // Either of the two handlers above may have opened a screen, and the same input must not also
    // act on the battle behind it.
    if (ScreenExists()) return;

    // The lesson sees the input only while it is displayed. If it uses the input, or if it blocks
    // the player's actions, nothing but the end-turn button is served.
    if ((Tutorial && Tutorial->IsDisplayed() && Tutorial->HandleInput(input)) || Actions().ActionsBlockedByTutorial) {
        if (TurnEndButton.IsActiveInTree()) TurnEndButton.UpdateInput(input.Special);
    } else if (Dialogue.Displaying()) {
        Dialogue.UpdateInput(input);
    } else if (EndScreen.IsActive()) {
        // A visible hint gets the press first, and the end screen only one that the hint left
        // unused, just as TakesConfirmFirst arranges it for clicks.
        if (!TutorialBubble.IsActive() || !TutorialBubble.UpdateInput(input.Confirm))
            EndScreen.UpdateInput(input.Confirm);
    } else {
        GamepadInput().UpdateInput(input);
        // Cancel goes to the battle's own input first, so that backing out of something there does
        // not take back a move as well.
        if (!GamepadInput().UpdateCancelInput(input.Cancel) && UndoButton.IsActiveInTree())
            UndoButton.UpdateInput(input.Cancel);
    }
}

void UIManager::OnNavigationInput(GamepadNavigationTick tick) {
    if (!ScreenExists())
        GamepadInput().OnNavigationInput(tick);
    else if (CurrentNavigationLeaf())
        UISceneController::OnNavigationInput(tick);
}

void UIManager::OnEnterControlsMode(ButtonMode mode) {
    // The calls below are needed because the end screen, the dialogue, the hint and the error
    // prompt stand outside _hud; another widget placed there needs a call of its own.
    ApplyControlsMode(_hud, mode);
    ApplyControlsMode(EndScreen, mode);
    Dialogue.SetControlsMode(mode);
    TutorialBubble.SetControlsMode(mode);
    ErrorPrompt.SetControlsMode(mode);
    GamepadInput().SetControlsMode(mode);
    Actions().SetControlsMode(mode);
    if (Tutorial) Tutorial->SetControlsMode(mode);
}

} // namespace veyrun
