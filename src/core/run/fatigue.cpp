/*
 * Carries a battle's lasting effects into the inventory and later heals or restores its cards.
 * `AvailableCards` and `Upgrades` are parallel lists, split by `ExhaustedStart`: usable cards lie
 * before it, exhausted ones from it on. Each move must therefore change both lists and the
 * boundary together. The guide lies outside the lists and has a flag of its own.
 */
#include "core/run/fatigue.h"

#include "base/log.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"
#include "core/run/battle_results.h"
#include "core/run/inventory/inventory.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

// Cards that are not units have no health to lose and give false.
bool HasNoHealthLeft(CardId card, const UpgradeSlots& upgrades) {
    const auto unit = card.AsUnit();
    return unit && unit->Get().GetHealth(upgrades.Evaluate()) <= 0;
}

/// Moves a card and its record, shifting those in between.
void MoveCard(Inventory& inventory, int from, int to) {
    const auto move = [&](auto& list) {
        auto element = std::move(list[from]);
        // `to` is a position after the erase: moving 1 to 3 turns A B C D into A C D B.
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, std::move(element));
    };
    move(inventory.AvailableCards);
    move(inventory.Upgrades);
}

} // namespace

void ApplyPersistentEffects(Inventory& inventory, std::span<const PersistentEffect> effects) {
    for (const PersistentEffect& effect : effects) {
        UpgradeSlots* upgrades = inventory.GetUpgrades(effect.AffectedCardIdxInDeck);
        // An effect whose index yields no upgrades is skipped; the others add to what earlier
        // battles left.
        if (!upgrades) continue;
        upgrades->AttackMod += effect.AttackMod;
        upgrades->HealthMod += effect.HealthMod;
        upgrades->CostMod += effect.CostMod;
    }
}

void RemoveExhaustedCards(Inventory& inventory, const BattleResults& results, const DifficultyInfo& difficulty) {
    inventory.HeroModifiers.Fatigue = results.HeroFatigue;
    inventory.CommanderModifiers.Fatigue = results.CommanderFatigue;
    const bool shatter = difficulty.HasDifficultyMod(DifficultyMod::ExhaustedCardsCantBeRestored);
    const int shatterLumi =
        Config::GameRules::Rewards::LumiGainWhenCardIsShattered + difficulty.HasTalent(Talent::MoreLumiDustGained);

    // From the back, so that this battle's cards end up in deck order, ahead of those exhausted before.
    const int fought = std::min({inventory.ExhaustedStart, Count(results.CardStates), Count(results.CardFatigues)});
    // Going backwards also keeps the positions still to be visited unshifted. With A B C usable, D
    // exhausted and A and B lost, B moves to 2 and A to 1, giving C, then A B D, with the boundary
    // at 1.
    for (int i = fought - 1; i >= 0; --i) {
        // Stored before the test below, which works out health from these upgrades.
        inventory.Upgrades[i].Fatigue = results.CardFatigues[i];
        // Relaxed mode lifts only this condition; a card without health is still lost.
        const bool spent = results.CardStates[i] == CardState::Exhausted && !difficulty.RelaxedMode;
        if (!spent && !HasNoHealthLeft(inventory.AvailableCards[i], inventory.Upgrades[i])) continue;
        if (shatter) {
            // Only spent cards pay out; one lost through lack of health alone is destroyed without
            // a reward.
            if (spent) inventory.Lumi += shatterLumi;
            inventory.RemoveCardAtIdx(i);
        } else {
            MoveCard(inventory, i, --inventory.ExhaustedStart);
        }
    }

    // The guide is judged by health alone and is flagged rather than moved.
    if (inventory.CommanderCard && HasNoHealthLeft(*inventory.CommanderCard, inventory.CommanderModifiers)) {
        if (shatter)
            inventory.CommanderCard.reset();
        else
            inventory.CommanderExhausted = true;
    }
}

void ClearAllExhausted(Inventory& inventory, bool setHealthToOne) {
    for (int i = inventory.ExhaustedStart; setHealthToOne && i < inventory.CardCount(); ++i) {
        UpgradeSlots& upgrades = inventory.Upgrades[i];
        if (const auto unit = inventory.AvailableCards[i].AsUnit())
            upgrades.Fatigue = unit->Get().StatsAt(upgrades.Level).Health - 1;
    }
    // Moving the boundary to the end frees the cards without reordering them.
    inventory.ExhaustedStart = inventory.CardCount();
}

void RepairCard(Inventory& inventory, int idx) {
    const auto card = inventory.TryGetCardAtIdx(idx);
    // A usable card is refused too: moving it to the end of the usable cards would put it past the last card.
    if (!card || !inventory.IsExhausted(idx)) {
        LogError("Tried to repair an invalid card at idx {}", idx);
        return;
    }
    UpgradeSlots& upgrades = *inventory.GetUpgrades(idx);
    // Cleared first so that `GetHealth` gives the full health: a unit with 5 then gets fatigue 4
    // and keeps 1. Other cards stay at 0.
    upgrades.Fatigue = 0;
    if (const auto unit = card->AsUnit()) upgrades.Fatigue = unit->Get().GetHealth(upgrades.Evaluate()) - 1;

    // A deck card goes to the first exhausted slot and the boundary steps past it: with the
    // boundary at 3, card 5 lands at 3 and the boundary becomes 4. `upgrades` must not be used
    // after the move, which shifts the list it refers to.
    if (idx == Inventory::CommanderCardIdx)
        inventory.CommanderExhausted = false;
    else
        MoveCard(inventory, idx, inventory.ExhaustedStart++);
}

void RecoverAfterChapter(Inventory& inventory, const DifficultyInfo& difficulty) {
    using namespace Config::GameRules::HardMode;
    const bool limited = difficulty.HasDifficultyMod(DifficultyMod::LessFatigueRemovedAfterChapter);
    // With a limit of 3, fatigue 5 drops to 2 and fatigue 2 to 0. Without the handicap all of it
    // goes.
    const auto recover = [&](UpgradeSlots& upgrades, int limit) {
        upgrades.Fatigue = limited ? std::max(0, upgrades.Fatigue - limit) : 0;
    };
    for (UpgradeSlots& upgrades : inventory.Upgrades)
        recover(upgrades, FatigueLossOnEndOfChapter_Unit);
    recover(inventory.CommanderModifiers, FatigueLossOnEndOfChapter_Unit);
    recover(inventory.HeroModifiers, FatigueLossOnEndOfChapter_Hero);
    // False keeps the fatigue just worked out instead of setting the returning cards' own.
    ClearAllExhausted(inventory, false);
}

} // namespace veyrun
