#pragma once

#include "core/data/card_data.h"
#include "core/run/run_state.h"

/// What the player can do to the deck between nodes, and what it costs. A slot is a deck position, the hero's or the
/// guide's; any other is never a target. An action on a slot that is not a target changes nothing and yields false;
/// one that changes the run queues a save of it, since leaving the deck builder need not reach another save.
namespace veyrun::DeckBuilder {

int GetHealingFatigueCost(const DifficultyInfo& difficulty);
int GetRepairCardCost(const DifficultyInfo& difficulty);

/// Whether some deck card has a level left to gain, lumi aside.
bool CanUpgradeAnyCard(const RoguelikeRunState& run);
bool CanUpgrade(const RoguelikeRunState& run, int slot);
bool LevelUp(RoguelikeRunState& run, int slot);

bool CanHeal(const RoguelikeRunState& run, int slot);
/// What `Heal` would charge, or would if the run could afford it; nothing for a slot that needs no care.
std::optional<int> HealCost(const RoguelikeRunState& run, int slot);
/// Repairs an exhausted card if the run can afford that, else heals one point of fatigue.
bool Heal(RoguelikeRunState& run, int slot);

struct DestroyedCard {
    CardId Card;
    UpgradeSlots Upgrades;
    bool Exhausted = false;
    DestroyReward Reward;
};

DestroyReward RewardForDestroying(const RoguelikeRunState& run, int deckIdx);
std::optional<DestroyedCard> Destroy(RoguelikeRunState& run, int slot);
/// The card returns at the end of its part of the deck.
void UndoDestroy(RoguelikeRunState& run, const DestroyedCard& destroyed);

bool CanTakeOrb(const RoguelikeRunState& run, int slot);
/// An orb already in the card is lost.
bool PlaceOrb(RoguelikeRunState& run, int orbIdx, int slot);

bool CanUpgradeSpell(const RoguelikeRunState& run, int slot);
/// Spends a lumi globe to turn the spell into one of its upgrade options.
bool UpgradeSpell(RoguelikeRunState& run, int slot, CardId option);

bool CanUpgradeSkill(const RoguelikeRunState& run, int skillIdx);
/// Spends two lumi globes, and queues a reward set that shows the new skill.
bool UpgradeSkill(RoguelikeRunState& run, int skillIdx);

} // namespace veyrun::DeckBuilder
