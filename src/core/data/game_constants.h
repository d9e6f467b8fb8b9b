/*
 * Gathers compile-time constants in nested namespaces, so that a value is named by its area, as in
 * `Config::GameRules::Upgrades::UpgradeCost`. The constants are `inline constexpr`: files that
 * include the header share one object for each, and can use it in constant expressions. Being
 * compiled in, a value cannot change while the program runs, and editing one means rebuilding its
 * users. Two functions stand beside the data: `MouseOffset` scales a constant to the screen, and
 * `FactionColor::Get` picks one of the colour strings.
 */
#pragma once

#include "base/vectors.h"
#include "core/data/faction.h"
#include "core/data/unit_tier.h"

#include <array>
#include <string_view>

/// The fixed numbers of the game: rules, timings in seconds, input thresholds and feature switches.
namespace veyrun::Config {

inline constexpr float MapRevealAnimationDuration = 1.5f;
inline constexpr float AITimeoutSeconds = 5.0f;
inline constexpr bool AchievementsEnabled = true;
inline constexpr bool IsDemo = false;
inline constexpr bool ForceTutorialEveryTime = false;
inline constexpr int DemoChapters = 1;
inline constexpr int DemoLevelCap = 6;
inline constexpr float VictoryScreenDelay = 2.5f;
inline constexpr float AttackAnimationCriticalPoint = 0.8666f;
inline constexpr float BossPhaseTransitionDuration = 1.5f;
inline constexpr float SendVictoryRequestWaitThreshold = 5.0f;
inline constexpr int DefaultManaSlotCap = 7;
inline constexpr int StandardDrawHandSize = 4;
inline constexpr int MaxDrawHandSizeDEBUG = 7;
inline constexpr int CollisionDamage = 2;
inline constexpr float BuffIndicatorDelay = 0.4f;
inline constexpr float PawnSpawnEffectDelay = 1.2f;
inline constexpr int ShakeOnSpawnHP = 6;
inline constexpr int ShakeOnAttackAtk = 7;
inline constexpr int HeavyAttackParticle = 6;
inline constexpr float ClickTime = 0.2f;
inline constexpr float ClickDistance = 50.0f;
inline constexpr float ControllerHoldTime = 0.4f;
// Shorter than `ControllerHoldTime`, which leaves a gap between the two: a press of 0.3 seconds is
// longer than this and still shorter than a hold.
inline constexpr float ControllerClickTime = 0.25f;
// Keep this above the deactivate threshold. A reading between the two, such as 0.35, then crosses
// neither, so a stick resting near one limit need not flip its state back and forth; equal values
// would leave no such band.
inline constexpr float ControllerDeadzoneActivate = 0.4f;
inline constexpr float ControllerDeadzoneDeactivate = 0.3f;
// The first wait is longer than the later ones: repeats timed by this pair come at 0.25, 0.35,
// 0.45 seconds and so on.
inline constexpr float ControllerFirstNavRepeatTick = 0.25f;
inline constexpr float ControllerNextNavRepeatTick = 0.1f;
inline constexpr float ControllerPawnRotationSpeed = 5.0f;
inline constexpr float ControllerPromptSizeOnSwitch = 1.3f;
inline constexpr float SwitchCardDetailsPresenterScale = 1.0f;
inline constexpr float SwitchPawnStatsPresenterScale = 1.7f;
inline constexpr float SwitchMapNodesScale = 1.2f;
inline constexpr Vector2 SwitchRewardSlotsOffset = {100, 0};
inline constexpr float AIDirectDistanceWeight = 0.7f;

namespace GameRules {
inline constexpr int LineOfSightRange = 3;
inline constexpr int MaxTalentsActive = 6;
// Entries are guides' string ids, so they have to match the content's spelling exactly. The
// array's size is written out and must grow with the list.
inline constexpr std::array<std::string_view, 1> DefaultUnlockedGuides = {"fc_aya"};
} // namespace GameRules

namespace GameRules::HardMode {
inline constexpr int FatigueLossOnEndOfChapter_Unit = 3;
inline constexpr int FatigueLossOnEndOfChapter_Hero = 6;
// Tiers combine as flags, so test a unit's tier against this mask with a bitwise and, not with
// equality. This mask and the next name no tier in common.
inline constexpr UnitTier StandardEnemies = UnitTier::Hollow | UnitTier::Wild | UnitTier::Outcast;
inline constexpr UnitTier EliteBossEnemies = UnitTier::Elite | UnitTier::Boss;
} // namespace GameRules::HardMode

namespace GameRules::Talents {
// The factor is fractional: 2 becomes 5, but 3 becomes 7.5, so code that needs a whole count has
// to choose how to round.
inline constexpr float MoreLumiGlobesMultiplier = 2.5f;
inline constexpr int HeroHpFromBonusHp = 2;
} // namespace GameRules::Talents

namespace GameRules::Rewards {
inline constexpr std::string_view RefugeWispLootTable = "loot_minor_wisp";
inline constexpr std::string_view RefugeShopTable = "loot_refuge_new";
inline constexpr int LumiForDestroyedUnitCard = 8;
inline constexpr int LumiForDestroyedEliteUnitCard = 16;
inline constexpr int LumiForDestroyedSpellCard = 8;
inline constexpr int LumiForDestroyedCardLevel = 4;
inline constexpr int LumiGainWhenCardIsShattered = 6;
inline constexpr int FatigueRestoredAtRefuge = 4;
} // namespace GameRules::Rewards

namespace GameRules::Upgrades {
inline constexpr int LumiGlobesForSpellUpgrade = 1;
inline constexpr int LumiGlobesForSkillUpgrade = 2;
// Each `Hard` cost is a constant of its own, not derived from the ordinary one. Both are double at
// present, 4 to 8 and 8 to 16, and that ratio lasts only if the pairs are edited together.
inline constexpr int HealFatigueCost = 4;
inline constexpr int HealFatigueCostHard = 8;
inline constexpr int RepairExhaustedCardCost = 8;
inline constexpr int RepairExhaustedCardCostHard = 16;
inline constexpr int UpgradeCost = 12;
} // namespace GameRules::Upgrades

namespace GameRules::Upgrades::OrbRandomStatChance {
// The three chances are fractions that add up to 1 (0.5 + 0.5 + 0); raising one means lowering
// another to keep that sum.
inline constexpr float Health = 0.5f;
inline constexpr float Attack = 0.5f;
inline constexpr float Both = 0.0f;
} // namespace GameRules::Upgrades::OrbRandomStatChance

namespace Achievements {
inline constexpr int HeroAttackAchievementTarget = 6;
inline constexpr int EnjuDefendersInfluencingEnemy = 3;
inline constexpr int HardCompleteWithHeroRequiredDifficulty = 6;
inline constexpr int PathfinderUnlockRequirement = 40;
// The explicit size guards one direction only: an eighth id would not compile, but removing one
// without lowering the 7 leaves an empty string at the end.
inline constexpr std::array<std::string_view, 7> GuidesOrder = {
    "fc_aya", "fc_enju", "fc_baralai", "fc_deigo", "fc_raiku", "fc_kusta", "fc_pathfinder_guide"};
} // namespace Achievements

namespace Talents {
inline constexpr float DoubleShrineChance = 0.35f;
inline constexpr int MasteryRequiredForTalentScoreFromGuideWin = 6;
// Size and element type are deduced from the list, so entries must all be plain integers. The
// values never decrease: index 1 holds 1, index 2 holds 6, and each later entry adds 6.
inline constexpr std::array TalentPointUnlockRequirements = {0, 1, 6, 12, 18, 24, 30};
// Sixteen entries in steps: index 0 holds 0, indices 1 to 5 hold 1, 6 to 10 hold 12, and 11 to 15
// hold 30. Inserting a value shifts the index of those behind it.
inline constexpr std::array UnlockRequirements = {0, 1, 1, 1, 1, 1, 12, 12, 12, 12, 12, 30, 30, 30, 30, 30};
} // namespace Talents

namespace Masteries {
inline constexpr float DeadlyEnvironementChanceForNoShrine = 0.4f;
inline constexpr int FatigueIncreaseFromMoreFatigueInEvents = 1;
} // namespace Masteries

namespace UIValues {
inline constexpr float TermsPopupDelay = 0.35f;
inline constexpr float RewardScreenTermsPopupDelay = 0.1f;
} // namespace UIValues

namespace DirectionSelection {
inline constexpr float InnerSize = 0.27f;
inline constexpr float OuterSize = 3.375f;
} // namespace DirectionSelection

namespace PawnAnimation {
// Whole percentages, unlike the chances above, which are fractions of 1. The three add up to 100.
inline constexpr int IdlePercentage = 60;
inline constexpr int Idle1Percentage = 20;
inline constexpr int Idle2Percentage = 20;
} // namespace PawnAnimation

namespace Auras {
inline constexpr float FadeOutDuration = 0.7f;
} // namespace Auras

namespace Mobile {
// Measured on a screen of 1920 by 1080; `MouseOffset` converts it to other sizes.
inline constexpr Vector3 Offset = {-165, 132, 0};
inline constexpr int ScanTime = 7;
inline constexpr int ScanPerSec = 5;
inline constexpr float FpsTreshold = 20.0f;

/// How far from the finger a touch aims, in the pixels of a screen of this size.
constexpr Vector3 MouseOffset(float screenWidth, float screenHeight) {
    // Each axis scales by its own ratio and z stays as it is: 1280 by 720 gives (-110, 88, 0). On
    // a screen that is not 16:9 the offset therefore changes direction as well as length.
    return {Offset.x / 1920 * screenWidth, Offset.y / 1080 * screenHeight, Offset.z};
}
} // namespace Mobile

namespace FeatureFlags {
inline constexpr bool ShowEAPanel = false;
inline constexpr bool CenterHexForRotation = false;
inline constexpr bool EnableGamepad = true;
inline constexpr bool VuzoLocked = false;
inline constexpr bool PathfinderLocked = false;
inline constexpr bool EnableMods = false;
inline constexpr bool MoveRegenToEndTurn = true;
inline constexpr bool ForceSwitchMode = false;
inline constexpr bool ForcePS4Mode = false;
inline constexpr bool ForcePS5Mode = false;
inline constexpr bool ForceXboxMode = false;
inline constexpr bool ForceDeckMode = false;
inline constexpr bool ForceMobileMode = true;
inline constexpr bool ForceEnableMouseInput = false;
inline constexpr bool ShowFrameTimings = false;
} // namespace FeatureFlags

namespace FactionColor {
// The views point at string literals, so they stay valid for the whole run and can be kept without
// copying. `Environment` has no entry here, which is why `Get` treats it as an error.
inline constexpr std::string_view Neutral = "#ffffff";
inline constexpr std::string_view Forest = "#83ff8c";
inline constexpr std::string_view Wilds = "#a183ff";
inline constexpr std::string_view Sands = "#ffab83";

/// Logs an error and gives magenta for a faction that has no colour.
std::string_view Get(Faction faction);
} // namespace FactionColor

} // namespace veyrun::Config
