#pragma once

#include "base/block_vector.h"
#include "core/battle/cards/battle_deck.h"
#include "core/battle/pawns/pawn_handle.h"
#include "core/battle/sides.h"
#include "core/data/ids.h"

#include <optional>
#include <span>

namespace veyrun {

/// One side of a battle: its mana, pawns, cards and hero skills.
class Player {
public:
    using Id = veyrun::PlayerId;

    static constexpr int MaxMana = 7;

    int Mana = 0;
    /// What `Mana` refills to each round.
    int ManaSlots = 0;
    int MaxManaSlots = 0;
    int SpellPower = 0;
    /// In order of arrival.
    PawnHandleList Pawns;
    BattleDeck Deck;
    /// The same for the whole battle.
    std::span<const SkillId> CommanderSkills;
    /// Whether each of `CommanderSkills` was used this round.
    BlockVector<bool, 8> CommanderSkillsUsed;
    CardPtr LastSpellUsedThisTurn;
    veyrun::Faction Faction = veyrun::Faction::Neutral;
    PawnHandle HeroHandle;
    /// What the AI keeps of the score of this side's dead pawns.
    float CombatValueScoreSink = 0;
    float PositioningScoreSink = 0;
    // The narrow members lie side by side, so that a copy carries no padding between wider ones.
    Id PlayerId = Id::One;
    /// The side gains a mana slot each round.
    bool IncrementMana = false;
    /// The last spell was itself a replay of the last spell.
    bool LastSpellUsesLastSpell = false;

    static constexpr Id GetEnemy(Id id) { return veyrun::GetEnemy(id); }
    static constexpr bool AreEnemies(Id lhs, Id rhs) { return veyrun::AreEnemies(lhs, rhs); }
    /// Every side is human while the AI is switched off.
    bool IsHuman() const;

    bool HasEnoughMana(int cost) const { return Mana >= cost; }
    /// A gain may lift the mana above the slots.
    void ChangeMana(int difference);
    /// A gain stops at the slots.
    void RegainMana(int value);
    void UnlockManaSlots(int amount);

    /// Null without a hero.
    Pawn* Hero() const;
    /// Empty without a hero on the board.
    std::optional<HexCoords> TryGetHeroPosition() const;
    int GetEmbers() const;

    bool HasFlagAll(PlayerFlags test) const { return (Deck.Flags & test) == test; }
    bool HasFlagAny(PlayerFlags test) const { return (Deck.Flags & test) != PlayerFlags::None; }
    void SetFlag(PlayerFlags flag, bool value = true) { Deck.Flags = value ? Deck.Flags | flag : Deck.Flags & ~flag; }
    void ClearFlag(PlayerFlags flag) { SetFlag(flag, false); }

    const BattleDeck::HandSlots& Hand() const { return Deck.Hand; }
    /// Null once it has been played.
    CardPtr CommanderCard() const { return Deck.CommanderPlayed ? nullptr : Deck.CommanderCard; }
    int AddCardToHand(CardPtr card) { return Deck.AddToHand(std::move(card)); }
    int RemoveCard(const Card& card) { return Deck.RemoveFromHand(card); }
    /// The hand slot; `DeckPosition::Commander` for the unplayed commander card; else `BattleDeck::NoSlot`.
    int FindCardInHand(const Card& card) const;

    bool WasSkillUsed(SkillId skill) const;

    /// The state that holds this side, which its handles are resolved in.
    void SetBattle(const BattleState& state) { _battle = &state; }

    /// Calls `visit` with each of this side's lists and the same list of `other`.
    template <class Visit>
    void EachListWith(const Player& other, Visit& visit) {
        visit(Pawns, other.Pawns);
        Deck.EachListWith(other.Deck, visit);
        visit(CommanderSkillsUsed, other.CommanderSkillsUsed);
    }

private:
    const BattleState* _battle = nullptr;
};

} // namespace veyrun
