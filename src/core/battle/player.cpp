/*
 * Keeps one side's mana within its limits and answers questions about its hero, hand and skills.
 * The hero is stored as a handle, which each query looks up in the state given to `SetBattle`;
 * until that call the side counts as having no hero.
 */
#include "core/battle/player.h"

#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {

bool Player::IsHuman() const {
    return PlayerId == Id::One || GameManager::DEBUG_AI_DISABLED;
}

void Player::ChangeMana(int difference) {
    // With 5 mana and 4 slots, a gain of 3 stops at 7, `MaxMana`. A loss larger than the mana held
    // ends at 0 without any sign of it.
    Mana = std::clamp(Mana + difference, 0, MaxMana);
}

void Player::RegainMana(int value) {
    Mana = std::clamp(Mana + value, 0, ManaSlots);
}

void Player::UnlockManaSlots(int amount) {
    ManaSlots = std::clamp(ManaSlots + amount, 0, MaxManaSlots);
}

std::optional<HexCoords> Player::TryGetHeroPosition() const {
    const Pawn* hero = Hero();
    if (!hero || !hero->IsOnBoard()) return std::nullopt;
    return hero->Coordinates;
}

int Player::GetEmbers() const {
    const Pawn* hero = Hero();
    return hero ? hero->ModifierStacks.Embers : 0;
}

int Player::FindCardInHand(const Card& card) const {
    const int slot = Deck.FindInHand(card);
    // The commander card is matched by address, and no longer once it is played, since
    // `CommanderCard()` is then null.
    return slot == BattleDeck::NoSlot && CommanderCard().get() == &card ? DeckPosition::Commander : slot;
}

bool Player::WasSkillUsed(SkillId skill) const {
    const int index = FindFirstIndexOf(CommanderSkills, skill);
    // Both lists share one index. A skill that this side doesn't have counts as unused.
    return index >= 0 && CommanderSkillsUsed[index];
}

Pawn* Player::Hero() const {
    return _battle ? HeroHandle.Get(*_battle) : nullptr;
}

MatchFactions::MatchFactions(Faction owner, const BattleState& state)
    : Owner(owner), Enemy(state.EnemyPlayer().Faction), Player(state.HumanPlayer().Faction),
      Embers(state.HumanPlayer().GetEmbers()) {}

MatchFactions MatchFactions::Human(const BattleState& state) {
    return {state.HumanPlayer().Faction, state};
}

MatchFactions MatchFactions::AI(const BattleState& state) {
    return {state.EnemyPlayer().Faction, state};
}

} // namespace veyrun
