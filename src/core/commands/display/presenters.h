#pragma once

/// Everything that a command's visuals may ask of the screen. The battle screen implements these interfaces; the tests
/// have a set that finishes at once.
///
/// The model is ahead of the screen: a pawn handed to a presenter may have moved on, or died, since the moment that is
/// being shown. An operation on a pawn that has no view does nothing. A view may drop its callbacks when it is
/// destroyed.

#include "base/vectors.h"
#include "core/battle/board/hex.h"
#include "core/battle/cards/card.h"
#include "core/battle/objectives/objective_set.h"
#include "core/battle/sides.h"
#include "core/commands/display/tutorial_prompt.h"
#include "core/data/dialogue_setup.h"
#include "core/data/ids.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace veyrun {

class BattleDeck;
class BattleState;
class CommandDisplayDispatcher;
class EndTurnPresentationLogic;
class IProjectile;
class Pawn;
class Player;
struct EnemyDeck;
struct PawnStatusSnapshot;

using Callback = std::function<void()>;

/// One pawn's figure on the board.
class IPawnPresenter {
public:
    virtual ~IPawnPresenter() = default;

    virtual void PlaceAt(HexCoords coords, Direction direction) = 0;
    /// Makes the figure invisible without giving up its place among the shown views.
    virtual void Deactivate() = 0;
    virtual void OutlineOff() = 0;
    virtual void OutlineActive() = 0;
    virtual void UpdateEmberCount(int value) = 0;

    virtual void OnPawnAnimateMove(HexCoords from, Direction fromDirection, HexCoords to, Direction toDirection,
                                   Callback onComplete) = 0;
    /// Turns to stone, calls `onOut`, comes back and calls `onIn`.
    virtual void StonificateOutIn(Callback onOut, Callback onIn) = 0;

    // `onKeyPoint` is called at the moment of impact, or at the latest when the animation ends.
    virtual void AnimatePush(HexCoords target, Callback onKeyPoint) = 0;
    virtual void AnimateCollision(HexCoords target, Callback onKeyPoint) = 0;
    /// Either callback may be empty.
    virtual void AnimatePushUp(Callback onKeyPoint, Callback onEnd) = 0;

    virtual void PlayPhaseOut() = 0;
    virtual void PlayPhaseIn() = 0;
    virtual bool IsPhasedOut() const = 0;
    virtual bool IsIdle() const = 0;

    /// `onHit`, which may be empty, is called at the moment of impact.
    virtual void PlayAttack(bool withCounterattackReaction, Callback onHit) = 0;
    virtual void PlayHitReact() = 0;
    virtual void PlayBackstab() = 0;
    /// Seconds from the start of an attack, or a counter-attack, to its particle.
    virtual float AttackParticleStartTime(bool counterattack) const = 0;
    virtual void PlayAttackParticle(HexCoords target, bool heavy) = 0;
};

/// The figure of the two-phase boss. Part 0 is its right hand, part 1 its left.
class IBossPresenter {
public:
    virtual ~IBossPresenter() = default;

    virtual void OnBossHit(bool counter) = 0;
    virtual void TriggerPartAttack(int idx) = 0;
    virtual void TriggerPartDeath(int idx) = 0;
    virtual void EndPhase1() = 0;
    virtual void StartPhase2() = 0;
    virtual void EndPhase2() = 0;
};

class IPawnsPresenter {
public:
    virtual ~IPawnsPresenter() = default;

    /// The shown view of this very pawn object, or null. Valid until the end of the frame.
    virtual IPawnPresenter* TryGetPawnPresenter(const Pawn& pawn) = 0;
    virtual void CreatePawnPresenter(Pawn& pawn, HexCoords coords, bool inMulligan) = 0;
    virtual void RemovePawnPresenter(const Pawn& pawn) = 0;
    /// Puts the view and its stat bar aside until `PhaseIn` brings them back.
    virtual void HidePresenter(const Pawn& pawn) = 0;
    virtual void PhaseIn(const Pawn& pawn, HexCoords coords, Direction direction) = 0;
    virtual void ReplaceFactionObjects(const Pawn& pawn, Faction faction) = 0;

    virtual void RemoveAllPresentersImmediate() = 0;
    /// Whether every removed view has really been destroyed.
    virtual bool RemovedPresentersAreGone() const = 0;
    /// Builds the views of the displayed state's pawns, and restores the boss's look.
    virtual void RecreateAllPresenters() = 0;

    virtual void ResolveBuffs() = 0;
    virtual void ClearHighlights() = 0;
    virtual void EnableHighlightsAfterMulligan() = 0;
    virtual void StonificateOut(PlayerId player) = 0;

    /// Makes the boss's view at a point of the world (the middle of its parts), unless it exists.
    virtual void SpawnBossPresenter(Vector3 position) = 0;
    virtual IBossPresenter* BossPresenter() = 0;
};

/// The stat bars above the pawns. `buffId` groups the changes that one effect made.
class IPawnStatsPresenter {
public:
    virtual ~IPawnStatsPresenter() = default;

    virtual void UpdateSnapshot(const Pawn& pawn, const PawnStatusSnapshot& status) = 0;
    virtual void UpdateAllSnapshots() = 0;
    virtual void ResolveBuffs() = 0;
    virtual void HideStats(const Pawn& pawn) = 0;
    virtual void HideForPlayer(PlayerId player) = 0;

    virtual void ShowAddKeyword(const Pawn& pawn, KeywordId keyword) = 0;
    virtual void ShowRemoveKeyword(const Pawn& pawn, KeywordId keyword) = 0;
    virtual void ShowStatChange(const Pawn& pawn, int attack, int health, int buffId,
                                const PawnStatusSnapshot& status) = 0;
    virtual void ShowPermanentBuff(const Pawn& pawn, int attack, int health, int buffId,
                                   const PawnStatusSnapshot& status) = 0;
    virtual void ShowPermanentDebuff(const Pawn& pawn, int attack, int health, int buffId,
                                     const PawnStatusSnapshot& status) = 0;
    virtual void ShowPermanentCostReduction(const Pawn& pawn, int cost, int buffId,
                                            const PawnStatusSnapshot& status) = 0;
};

class IBoardPresenter {
public:
    virtual ~IBoardPresenter() = default;

    virtual void RemoveAllPresenters() = 0;
    virtual void RecreatePresenters() = 0;
    virtual void ClearHighlights() = 0;
    /// Does nothing on a hex without a view.
    virtual void PlayShakeAnimation(HexCoords coords) = 0;

    virtual void CreateLandshapedFieldPresenter(HexCoords coords, Faction faction) = 0;
    virtual void RemoveLandshapedFieldPresenter(HexCoords coords) = 0;
    virtual void CreateSpecialHex(SpecialHexId id, HexCoords coords) = 0;
    virtual void RemoveSpecialHex(HexCoords coords) = 0;
    virtual void SetEmberCount(int hexIdx, int value) = 0;
    virtual void CreateDelayedEffect(HexCoords coords, DelayedEffectId id, int delay) = 0;
    virtual void UpdateDelayedEffect(HexCoords coords, int delay) = 0;
    virtual void DestroyDelayedEffect(HexCoords coords) = 0;

    virtual void UpdateSpawners() = 0;
    virtual void UpdateSpawnerPrediction() = 0;
    virtual void TriggerAllSpawnerAnims() = 0;
    virtual void StonificateSpawners() = 0;
};

/// Visual effects, named by their asset address. Commands never pass an empty address.
class IEffectsPresenter {
public:
    virtual ~IEffectsPresenter() = default;

    /// Unrotated for `Direction::None`.
    virtual void SpawnEffect(std::string_view effect, HexCoords coords, Direction direction) = 0;
    virtual void SpawnPawnDeathPrefab(HexCoords coords, Direction direction, Faction faction) = 0;
    /// Null when there is nothing to wait for.
    virtual std::shared_ptr<const IProjectile> SpawnProjectile(std::string_view projectile, HexCoords from,
                                                               HexCoords to) = 0;
    virtual void BeginAura(std::string_view aura, const Pawn& pawn) = 0;
    virtual void EndAura(std::string_view aura, const Pawn& pawn) = 0;
    /// The shape of a hunting boss passing over the whole board.
    virtual void ShowBossFlyover(bool shown) = 0;

    virtual void RecalculateDefenderConnections() = 0;
    virtual void ClearAllVFX() = 0;
    virtual void RecreateVFXAfterUndo() = 0;
};

/// One flag per hand slot of the opening hand: exchange this card.
using MulliganSelection = std::array<bool, 4>;

class IHandPresenter {
public:
    virtual ~IHandPresenter() = default;

    /// Shows the player's hand, with the commander card unless it has been played.
    virtual void Show(const Player& player) = 0;
    virtual void ShowCard(int handSlot, const CardPtr& card, bool unstable) = 0;
    /// Does nothing for a card that no slot shows.
    virtual void OnCardPlayed(const CardPtr& card) = 0;
    /// Shows as stable again every card that no longer is unstable in the deck.
    virtual void RefreshUnstableStates(const BattleDeck& deck) = 0;
    virtual void StartMulligan(std::function<void(MulliganSelection)> onConfirm, int maxMulligan) = 0;
    virtual void EndMulligan(const BattleDeck& deck, MulliganSelection selected) = 0;
};

class ICardHistoryPresenter {
public:
    virtual ~ICardHistoryPresenter() = default;

    virtual void Push(const CardPtr& card) = 0;
    virtual void Clear() = 0;
    virtual int NumSlots() const = 0;
};

class IEnemyPanelPresenter {
public:
    virtual ~IEnemyPanelPresenter() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void InitializeSkills(const EnemyDeck& deck) = 0;
    /// Null when the enemy has no card.
    virtual void SetCurrentSkill(const CardPtr& card) = 0;
};

class IDialoguePresenter {
public:
    virtual ~IDialoguePresenter() = default;

    virtual void Init(const DialogueSetup& dialogue) = 0;
    virtual void OnStartLevel() = 0;
    virtual void StartById(std::string_view id) = 0;
    virtual void ShowSequence(const DialogueSetup::Sequence& sequence, Callback onComplete, bool skippableOnAny) = 0;
};

/// The objectives as they stood at one moment of the battle.
struct ObjectivesSnapshot {
    ObjectiveStatusList MainObjectiveStatus;
    ObjectiveStatusList SideObjectiveStatus;
    CountersArray CounterValues;

    static ObjectivesSnapshot Of(const BattleState& state);
};

/// What a victory earned.
struct BattleRewards {
    int LumiReward = 0;
    int FoundLumi = 0;
    int ExpGained = 0;
};

/// The panels and buttons around the board.
class IHudPresenter {
public:
    virtual ~IHudPresenter() = default;

    virtual void InitManaIndicator(int startSlots, int maxSlots) = 0;
    /// The hero's portrait for the human's turn indicator; the other two get the default avatars.
    virtual void SetTurnPortraits(PawnCardId hero) = 0;
    /// Shows this side's turn indicator and hides the other two.
    virtual void ShowTurnIndicator(PlayerId player) = 0;
    virtual void InitTurnEndButton(EndTurnPresentationLogic& endTurnLogic) = 0;
    virtual void InitSkillButtons() = 0;
    virtual void UpdateSkillState() = 0;
    virtual void ShowDeckPreviewButton(bool shown) = 0;

    virtual void ShowUIButtons() = 0;
    virtual void DisableButtons() = 0;
    virtual void SetButtonsInteractable(bool value, bool isMulligan) = 0;
    virtual void ShowTurnEndManaUndo() = 0;
    virtual void HideTurnEndManaUndo() = 0;
    virtual void EnableNavigation() = 0;
    virtual void UnlockGamepadInputUpdate() = 0;
    virtual void PrepareUndo() = 0;

    virtual void ShowEnvironmentalRulePanel(std::span<const EnviroRuleId> rules, const MatchFactions& factions) = 0;
    virtual void ShowPassives(std::span<const EnhancementId> enhancements, const MatchFactions& factions) = 0;
    // The objective panel lists the displayed state's objectives; both calls clear its predictions.
    virtual void ShowGameConditionPanel(const ObjectivesSnapshot& objectives) = 0;
    virtual void UpdateGameConditionPanel(const ObjectivesSnapshot& objectives) = 0;
    virtual void UpdateObjectives() = 0;

    // Hints appear once per profile, and never in a tutorial battle.
    virtual void ShowTutorialBubble(HexCoords coords, TutorialPrompt prompt, bool arrow) = 0;
    virtual void ShowTutorialBubbleAtHandSlot(int handSlot, TutorialPrompt prompt) = 0;
    virtual void ShowTutorialBubbleAtDeckButton(TutorialPrompt prompt) = 0;
    /// Starts the lesson of a tutorial battle.
    virtual void InitTutorial() = 0;

    virtual void PrepareEndScreen() = 0;
    virtual void ShowVictoryScreen(const BattleRewards& rewards, std::span<const int> achievementCounters) = 0;
    virtual void ShowDefeatScreen() = 0;
    virtual void ShowEndingCinematic(bool isVuzo, bool isTrueEnding, bool isPathfinder) = 0;
};

/// The gate on the player's gestures over the board.
class IBoardInput {
public:
    virtual ~IBoardInput() = default;

    virtual void SetAllowActions(bool allow) = 0;
    virtual void BlockForMulligan() = 0;
    virtual void ReleaseMulliganBlock() = 0;
    virtual bool InMulligan() const = 0;
    virtual bool TurnEndBlockedByTutorial() const = 0;
};

class ICameraPresenter {
public:
    virtual ~ICameraPresenter() = default;

    /// The opening move over the displayed state's board, centred by its level's `BoardCenterOffset`.
    virtual void StartAnimation() = 0;
    virtual bool AnimationCompleted() const = 0;
    virtual void Shake() = 0;
};

class ISoundPresenter {
public:
    virtual ~ISoundPresenter() = default;

    virtual void PostEvent(std::string_view event) = 0;
    virtual void SetState(std::string_view group, std::string_view state) = 0;
    virtual void OnCombatStart() = 0;
    virtual void OnCloseToVictoryOrDefeat() = 0;
};

/// Seconds since start-up.
class IBattleClock {
public:
    virtual ~IBattleClock() = default;

    /// Runs at the time scale.
    virtual float Time() const = 0;
    virtual float RealTime() const = 0;
    virtual void SetTimeScale(float scale) = 0;
};

/// What the battle scene offers to the steps that show its battle. A view is asked for each time it is needed, so that
/// a step never holds on to one that the scene has put another in place of.
class IBattleScene {
public:
    virtual IHudPresenter& UI() = 0;
    virtual IHandPresenter& Hand() = 0;
    virtual IEnemyPanelPresenter& EnemyPanel() = 0;
    virtual ICardHistoryPresenter& CardHistory() = 0;
    virtual IDialoguePresenter& Dialogue() = 0;
    virtual IBoardPresenter& Board() = 0;
    virtual IPawnsPresenter& Pawns() = 0;
    virtual IPawnStatsPresenter& Stats() = 0;
    virtual IEffectsPresenter& VFX() = 0;
    virtual IBoardInput& Actions() = 0;
    virtual ICameraPresenter& Camera() = 0;
    virtual ISoundPresenter& Sound() = 0;
    virtual IBattleClock& Clock() = 0;
    virtual CommandDisplayDispatcher& CmdDispatch() = 0;

protected:
    ~IBattleScene() = default;
};

} // namespace veyrun
