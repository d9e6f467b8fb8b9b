/*
 * Checks, prices and applies the player's changes to the deck, all on the run's inventory. Each
 * action that can be refused tests its conditions before it touches anything, so a refusal leaves
 * lumi, globes and cards as they were. ExhaustedStart splits the deck: upgrades and orbs need a
 * slot below it, while healing and destroying also reach the exhausted cards.
 */
#include "core/run/rules/deck_builder.h"

#include "base/numbers.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/platform/achievements.h"
#include "core/run/fatigue.h"
#include "core/save/save_game_system.h"

namespace veyrun::DeckBuilder {
namespace {

using namespace Config::GameRules::Upgrades;

bool IsPlayable(const Inventory& inventory, int slot) {
    // With ExhaustedStart at 5, slots 0 to 4 pass. The lower bound also makes it sound to index
    // AvailableCards with a slot that passed.
    return slot >= 0 && slot < inventory.ExhaustedStart;
}

bool HoldsCard(const Inventory& inventory, int slot) {
    // The guide's slot counts only while there is a guide, whereas the hero's always does.
    // HealCost needs this answer before it reads the slot's upgrades.
    if (slot == Inventory::CommanderCardIdx) return inventory.HasCommander();
    return slot == Inventory::HeroCardIdx || IsValidIndex(inventory.AvailableCards, slot);
}

bool HasLevelLeft(const Inventory& inventory, int slot) {
    const auto unit = inventory.TryGetCardAtIdx(slot).value_or(CardId{}).AsUnit();
    // Cards that are not units have no level to gain, and for them the upgrades are not read.
    return unit && inventory.GetUpgrades(slot)->Level < (*unit)->MaxLevel;
}

bool WouldRepair(const RoguelikeRunState& run, int slot) {
    // Depends on the lumi at hand, so the same exhausted card may be repaired now and only healed
    // when the run is poorer.
    return run.Inventory.IsExhausted(slot) && run.Inventory.Lumi >= GetRepairCardCost(run.DifficultySettings);
}

} // namespace

int GetHealingFatigueCost(const DifficultyInfo& difficulty) {
    return difficulty.HasDifficultyMod(DifficultyMod::ExpensiveFatigueHealing) ? HealFatigueCostHard : HealFatigueCost;
}

int GetRepairCardCost(const DifficultyInfo& difficulty) {
    return difficulty.HasDifficultyMod(DifficultyMod::ExpensiveFatigueHealing) ? RepairExhaustedCardCostHard
                                                                               : RepairExhaustedCardCost;
}

bool CanUpgradeAnyCard(const RoguelikeRunState& run) {
    // Looks at playable deck cards only; the guide is not counted, even with the talent that lets
    // it level up.
    for (int slot = 0; slot < run.Inventory.ExhaustedStart; ++slot)
        if (HasLevelLeft(run.Inventory, slot)) return true;
    return false;
}

bool CanUpgrade(const RoguelikeRunState& run, int slot) {
    // The talent replaces only the test for a playable slot. The guide still needs a level left
    // and the lumi.
    const bool guideMay =
        slot == Inventory::CommanderCardIdx && run.DifficultySettings.HasTalent(Talent::GuideCanLevelUp);
    return (guideMay || IsPlayable(run.Inventory, slot)) && HasLevelLeft(run.Inventory, slot) &&
           run.Inventory.Lumi >= UpgradeCost;
}

bool LevelUp(RoguelikeRunState& run, int slot) {
    if (!CanUpgrade(run, slot)) return false;
    // A damaged save may hold any count: the sums wrap rather than overflow.
    run.Inventory.Lumi = WrappingSubtract(run.Inventory.Lumi, UpgradeCost);
    run.Inventory.LumiSpentOnUpgrades = WrappingAdd(run.Inventory.LumiSpentOnUpgrades, UpgradeCost);
    ++run.Inventory.GetUpgrades(slot)->Level;
    // After the level has risen, so that the check sees the new one.
    AchievementSystem::CheckMapAchievements(run.Inventory);
    SaveGameSystem::SaveGame();
    return true;
}

std::optional<int> HealCost(const RoguelikeRunState& run, int slot) {
    if (!HoldsCard(run.Inventory, slot)) return std::nullopt;
    // Say a repair costs 5 and healing 2, and the card is exhausted with some fatigue. With 5 lumi
    // the price is 5; with 3 lumi it falls back to healing for 2.
    if (!WouldRepair(run, slot) && run.Inventory.GetUpgrades(slot)->Fatigue > 0)
        return GetHealingFatigueCost(run.DifficultySettings);
    // Reached by an exhausted card that the run can repair, or that has no fatigue to heal
    // instead. In the latter case the price may exceed the lumi, and CanHeal then refuses.
    if (run.Inventory.IsExhausted(slot)) return GetRepairCardCost(run.DifficultySettings);
    return std::nullopt;
}

bool CanHeal(const RoguelikeRunState& run, int slot) {
    const auto cost = HealCost(run, slot);
    return cost && *cost <= run.Inventory.Lumi;
}

bool Heal(RoguelikeRunState& run, int slot) {
    if (!CanHeal(run, slot)) return false;
    // Read before the card changes, since a repaired or healed card may have another price or
    // none.
    const int cost = *HealCost(run, slot);
    // The lumi is still unspent here, so this takes the same branch as the price did. Fatigue is
    // above 0 in the other branch, because CanHeal would have refused otherwise, so it cannot drop
    // below 0.
    if (WouldRepair(run, slot))
        RepairCard(run.Inventory, slot);
    else
        --run.Inventory.GetUpgrades(slot)->Fatigue;
    run.Inventory.Lumi = WrappingSubtract(run.Inventory.Lumi, cost);
    run.Inventory.LumiSpentOnHealing = WrappingAdd(run.Inventory.LumiSpentOnHealing, cost);
    SaveGameSystem::SaveGame();
    return true;
}

DestroyReward RewardForDestroying(const RoguelikeRunState& run, int deckIdx) {
    // The index must be a deck position; at throws for any other.
    return CardData::GetDestroyReward(*run.Inventory.AvailableCards.at(deckIdx).Get(), run.Inventory.GetLevel(deckIdx),
                                      run.DifficultySettings);
}

std::optional<DestroyedCard> Destroy(RoguelikeRunState& run, int slot) {
    Inventory& inventory = run.Inventory;
    // Deck positions only, exhausted ones included.
    if (!IsValidIndex(inventory.AvailableCards, slot)) return std::nullopt;
    // Everything that UndoDestroy needs is copied, and the reward computed, while the slot still
    // holds this card.
    DestroyedCard destroyed{inventory.AvailableCards[slot], inventory.Upgrades[slot], inventory.IsExhausted(slot),
                            RewardForDestroying(run, slot)};
    inventory.RemoveCardAtIdx(slot);
    inventory.Lumi += destroyed.Reward.Lumi;
    inventory.AddLumiGlobe(destroyed.Reward.LumiGlobes);
    SaveGameSystem::SaveGame();
    return destroyed;
}

void UndoDestroy(RoguelikeRunState& run, const DestroyedCard& destroyed) {
    Inventory& inventory = run.Inventory;
    // The flag picks the part of the deck, so that an exhausted card does not come back playable.
    if (destroyed.Exhausted)
        inventory.AddCardExhausted(destroyed.Card, destroyed.Upgrades);
    else
        inventory.AddCard(destroyed.Card, destroyed.Upgrades);
    inventory.Lumi -= destroyed.Reward.Lumi;
    inventory.RemoveLumiGlobe(destroyed.Reward.LumiGlobes);
    SaveGameSystem::SaveGame();
}

bool CanTakeOrb(const RoguelikeRunState& run, int slot) {
    return IsPlayable(run.Inventory, slot) && run.Inventory.HasUpgradeSlotAvailable(slot);
}

bool PlaceOrb(RoguelikeRunState& run, int orbIdx, int slot) {
    auto& orbs = run.Inventory.Orbs;
    // The orb index is tested first, as the next test reads that orb. Lumi globes cannot be placed
    // in a card.
    if (!IsValidIndex(orbs, orbIdx) || orbs[orbIdx].Get().IsLumiGlobe() || !CanTakeOrb(run, slot)) return false;
    // Must come before the erase, after which orbIdx would name the next orb or none.
    run.Inventory.UpgradeCard(slot, orbs[orbIdx]);
    orbs.erase(orbs.begin() + orbIdx);
    AchievementSystem::CheckMapAchievements(run.Inventory);
    SaveGameSystem::SaveGame();
    return true;
}

bool CanUpgradeSpell(const RoguelikeRunState& run, int slot) {
    const Inventory& inventory = run.Inventory;
    // IsPlayable stands before the reads of AvailableCards[slot] and keeps them in range.
    return inventory.LumiGlobes >= LumiGlobesForSpellUpgrade && IsPlayable(inventory, slot) &&
           inventory.AvailableCards[slot].IsSpell() &&
           StaticData::Load().CardUpgrades.CanBeUpgraded(inventory.AvailableCards[slot]);
}

bool UpgradeSpell(RoguelikeRunState& run, int slot, CardId option) {
    if (!CanUpgradeSpell(run, slot)) return false;
    // The caller's choice must be among the options for the card now in the slot. Nothing has been
    // spent yet if it is not.
    if (!Contains(StaticData::Load().CardUpgrades.GetUpgradeOptions(run.Inventory.AvailableCards[slot]), option))
        return false;
    run.Inventory.RemoveLumiGlobe(LumiGlobesForSpellUpgrade);
    run.Inventory.ReplaceCardAtIdx(slot, option);
    SaveGameSystem::SaveGame();
    return true;
}

bool CanUpgradeSkill(const RoguelikeRunState& run, int skillIdx) {
    const Inventory& inventory = run.Inventory;
    return inventory.LumiGlobes >= LumiGlobesForSkillUpgrade && !inventory.SkillsLocked &&
           IsValidIndex(inventory.Skills, skillIdx) &&
           StaticData::Load().CardUpgrades.CanBeUpgraded(inventory.Skills[skillIdx]);
}

bool UpgradeSkill(RoguelikeRunState& run, int skillIdx) {
    if (!CanUpgradeSkill(run, skillIdx)) return false;
    // Display only, because the skill is exchanged directly below and the set must not grant it
    // again.
    RewardSet shown = RewardSet::Create(1, RewardSet::Flags::DisplayOnly);
    // The options must be read while the old skill is still in place; the first of them becomes
    // the new skill.
    shown.Skills = StaticData::Load().CardUpgrades.GetUpgradeOptions(run.Inventory.Skills[skillIdx]);
    run.Inventory.ReplaceSkill(skillIdx, shown.Skills.at(0));
    run.Inventory.RemoveLumiGlobe(LumiGlobesForSkillUpgrade);
    // Comes last, as the set is moved from here and its first skill is needed above.
    run.BeginShowingRewards({std::move(shown)});
    return true;
}

} // namespace veyrun::DeckBuilder
