/*
 * Steers the tutorial run around its battles: it equips the inventory before one, and after a
 * victory grants resources, lifts deck restrictions and picks what the map teaches next. A battle
 * is recognised by its script name, and one with any other name changes nothing. The next map
 * lesson is either written to `ShowingTutorial` directly or queued as a start command. The other
 * functions close a phase, a lesson or the whole run, or search the inventory for what a lesson
 * needs.
 */
#include "core/tutorial/tutorial_rules.h"

#include "core/data/static_data.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

#include <fmt/format.h>

namespace veyrun::TutorialRules {
namespace {

/// Enough for one level, and to heal two points of fatigue.
constexpr int LumiForLevelUp = 12;
constexpr int LumiForHealing = 8;

RoguelikeCommand StartCommand(MapLesson lesson) {
    return {RoguelikeCommand::Kind::StartTutorial, {int(lesson)}};
}

/// A queued lesson starts only when the commands before it have been answered.
void Enqueue(RoguelikeRunState& run, std::initializer_list<RoguelikeCommand> commands) {
    // Built anew from the same state on each call, so whatever is drawn from it repeats for every
    // enqueue.
    Random rng = Random::FromState(0x13D2D77F);
    run.EnqueueCommands(commands, rng);
}

void OfferFirstOrb(RoguelikeRunState& run) {
    RewardSet reward = RewardSet::Create(1);
    reward.Orbs.push_back({SpecificReferences::Load().TutorialOrb, 1, 0});
    run.RewardsQueue.push_back(std::move(reward));
}

} // namespace

std::optional<BattleLesson> LessonOf(const TutorialSetup& tutorial) {
    using enum BattleLesson;
    // The name carries the enumerator's number, not its position: Shooters matches
    // "TutorialScript6", and "TutorialScript5" matches nothing. A new lesson must join this list
    // too, or it is never found.
    for (const BattleLesson lesson : {FirstSteps, Objectives, Skills, Guide, Shooters, Shaping, Lumi})
        if (tutorial.Script == fmt::format("TutorialScript{}", int(lesson))) return lesson;
    return std::nullopt;
}

void BeforeStart(const TutorialSetup& tutorial, Inventory& inventory) {
    const auto lesson = LessonOf(tutorial);
    // An empty `lesson` differs from all three values, so a battle that is no lesson also returns
    // here.
    if (lesson != BattleLesson::Guide && lesson != BattleLesson::Shaping && lesson != BattleLesson::Lumi) return;
    const GuideRecord& aya = SpecificReferences::Load().Guides.Aya.Get();
    inventory.CommanderCard = aya.GuideCard;
    // The check keeps a second guide battle from adding the enhancement again, whereas the card
    // and the modifiers are simply overwritten.
    if (!Contains(inventory.Enhancements, aya.Enhancement)) inventory.AddEnhancement(aya.Enhancement);
    inventory.CommanderModifiers = DifficultyInfo().EvaluateGuideUpgrades(aya);
}

void PostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run) {
    const auto lesson = LessonOf(tutorial);
    if (!lesson) return;
    const SpecificReferences& references = SpecificReferences::Load();
    switch (*lesson) {
    case BattleLesson::FirstSteps: run.ShowingTutorial = int(MapLesson::Road); break;
    case BattleLesson::Objectives:
        run.ClearFlag(RoguelikeRunFlag::NoDeckbuilder);
        OfferFirstOrb(run);
        Enqueue(run, {StartCommand(MapLesson::Wisp)});
        break;
    case BattleLesson::Skills:
        run.Inventory.Lumi += LumiForLevelUp;
        // Leaves the run without a guide card until `BeforeStart` sets it for the Guide battle.
        run.Inventory.CommanderCard.reset();
        run.ClearFlag(RoguelikeRunFlag::BlockedDeckUpgrades);
        run.ShowingTutorial = int(MapLesson::LevelUp);
        break;
    case BattleLesson::Guide:
        run.ClearFlag(RoguelikeRunFlag::BlockedDeckHeal);
        run.Inventory.Lumi += LumiForHealing;
        Enqueue(run, {StartCommand(MapLesson::Fatigue)});
        break;
    case BattleLesson::Shooters:
        run.ShowingTutorial = int(MapLesson::Release);
        run.ClearFlag(RoguelikeRunFlag::BlockedDeckDestroy);
        run.Inventory.AddSkill(references.LifetouchSkill);
        break;
    case BattleLesson::Shaping:
        run.ShowingTutorial = int(MapLesson::BeforeBoss);
        run.Inventory.AddSkill(references.PiercingThornSkill);
        break;
    case BattleLesson::Lumi: run.ShowingTutorial = int(MapLesson::Finished); break;
    }
    // Comes after the switch, so that the save is requested with the lesson's changes already
    // made.
    SaveGameSystem::SaveGame();
}

void OnEndTutorialNode(RoguelikeRunState& run) {
    const RoguelikeCommand unlock{RoguelikeCommand::Kind::UnlockGuide, {SpecificReferences::Load().Guides.Aya.Idx}};
    Enqueue(run, {unlock, StartCommand(MapLesson::PastEndNode)});
}

void EnterPhase(RoguelikeRunState& run, int phase) {
    run.TutorialPhase = phase;
    SaveGameSystem::SaveGame();
}

void FinishMapLesson(RoguelikeRunState& run) {
    // Cleared before `EnterPhase`, which requests the save; the other way round, the lesson would
    // still be set at that point.
    run.ShowingTutorial = int(MapLesson::None);
    EnterPhase(run, 0);
}

bool FinishTutorialRun() {
    // Done before the profile is looked at, so a repeated tutorial loses its run save as well,
    // though the result is then false.
    SaveGameSystem::DeleteTutorialRun();
    PlayerProfile& profile = PlayerProfile::Current();
    if (profile.TutorialCompleted) return false;
    profile.CompleteTutorial();
    return true;
}

bool HasLevelledCard(const Inventory& inventory) {
    return std::ranges::any_of(inventory.Upgrades, [](const UpgradeSlots& card) { return card.Level > 0; });
}

bool IsGlobeLessonDone(const Inventory& inventory) {
    const auto isUpgradedSpell = [](CardId card) {
        const auto spell = card.AsSpell();
        return spell && (*spell)->IsUpgraded;
    };
    return inventory.LumiGlobes == 0 || std::ranges::any_of(inventory.AvailableCards, isUpgradedSpell);
}

// Deck slots are plain indices, while hero and guide use their reserved ones. With a tired hero, a
// rested guide and deck fatigue of 0, 1 and 3, the result is `HeroCardIdx`, 1, 2. Each call that
// finds no fatigue raises the healing counter by one.
std::vector<int> BeginHealingLesson(Inventory& inventory) {
    std::vector<int> slots;
    if (inventory.HeroModifiers.Fatigue > 0) slots.push_back(Inventory::HeroCardIdx);
    if (inventory.CommanderModifiers.Fatigue > 0) slots.push_back(Inventory::CommanderCardIdx);
    for (int slot = 0; slot < inventory.CardCount(); ++slot)
        if (inventory.Upgrades[slot].Fatigue > 0) slots.push_back(slot);
    if (slots.empty()) ++inventory.LumiSpentOnHealing;
    return slots;
}

std::optional<int> FindCardToRelease(const Inventory& inventory) {
    const SpellCardId impale = SpecificReferences::Load().Spells.Impale;
    // Searched from the back: with orbs on the Impales in slots 1 and 4 and none on the one in
    // slot 5, slot 4 is returned.
    for (int slot = inventory.CardCount() - 1; slot >= 0; --slot)
        if (inventory.AvailableCards[slot].AsSpell() == impale && inventory.Upgrades[slot].OrbSlot) return slot;
    return std::nullopt;
}

} // namespace veyrun::TutorialRules
