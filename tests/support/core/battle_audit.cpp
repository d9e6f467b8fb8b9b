/*
 * Turns a battle state into text and checks it for broken rules. `DescribeState` joins the
 * descriptions of progress, board, pawns and players into one string, so that two states can be
 * compared as text and a difference can be read. `FindBrokenInvariants` gathers every fault into
 * one list instead of stopping at the first. Both only read the state.
 */
#include "support/core/battle_audit.h"

#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace veyrun {
namespace {

/// Ids and enumerators print as their numbers.
template <class Range, class Projection>
std::string List(const Range& range, Projection toNumber) {
    // Items keep the range's order, each followed by a space: 3 and 5 give "[3 5 ]". Two lists
    // with the same items in another order therefore differ.
    std::string text = "[";
    for (const auto& item : range)
        text += fmt::format("{} ", static_cast<int>(std::invoke(toNumber, item)));
    return text + ']';
}

template <class Range>
std::string List(const Range& range) {
    return List(range, std::identity());
}

std::string Describe(const Pawn& pawn) {
    std::string text = fmt::format("{} side {} attack {} health {}/{} flags {:x} keywords {} stacks", pawn.ToString(),
                                   static_cast<int>(pawn.Owner), pawn.Attack, pawn.Health, pawn.EffectiveMaxHp(),
                                   ToBits(pawn.Flags), List(pawn.Keywords, &KeywordId::Idx));
    // Starts at 1, so the enumerator with the value 0 is left out.
    for (int kind = 1; kind < static_cast<int>(Modifier::Kind::Count); ++kind)
        text += fmt::format(" {}", pawn.ModifierStacks[static_cast<Modifier::Kind>(kind)]);
    return text + fmt::format(" bonus {} dealt {} backstabbed {} unstable {}\n", pawn.AttackOnlyBonus,
                              pawn.HasAttackedFor, pawn.HasBackstabed, pawn.Unstable);
}

// An empty slot prints as 0 and so keeps its place in the list: a card that moves from one slot of
// the hand to another changes the text.
int IdOf(const CardPtr& card) {
    return card ? card->Id.GetId() : 0;
}

// The draw pile is printed in its order, so two decks with the same cards but different draws to
// come do not match.
std::string Describe(const BattleDeck& deck) {
    return fmt::format("flags {} hand {} deck {} discards {} states {} card flags {} guide played {} may discard {}\n",
                       ToBits(deck.Flags), List(deck.Hand, IdOf), List(deck.DrawOrder), List(deck.DiscardPile),
                       List(deck.CardStates), List(deck.CardsFlags), deck.CommanderPlayed, deck.CanDiscardThisTurn);
}

std::string Describe(const Player& player) {
    return fmt::format("mana {}/{}/{} power {} pawns {} skills {} last spell {} echoed {} {}", player.Mana,
                       player.ManaSlots, player.MaxManaSlots, player.SpellPower, List(player.Pawns, &PawnHandle::Id),
                       List(player.CommanderSkillsUsed), IdOf(player.LastSpellUsedThisTurn),
                       player.LastSpellUsesLastSpell, Describe(player.Deck));
}

// The sets of hexes print as hexadecimal bits. Flags and special hexes are asked for cell by cell,
// from 0 to `MaxCells` - 1, and a cell without a special hex prints the invalid id.
std::string Describe(const BoardManager& board) {
    const auto cells = std::views::iota(0, Board::MaxCells);
    return fmt::format(
        "exists {:x} walkable {:x} visible {:x} spawnable {:x} shaped {} embers {} flags {} special {}\n",
        board.Exists.Bits(), board.Walkable.Bits(), board.Visible.Bits(), board.AllowSpawn.Bits(), List(board.Shaped),
        List(board.Embers), List(cells, [&](int idx) { return board.GetFlags(idx); }),
        List(cells, [&](int idx) { return board.TryGetSpecialHex(idx).value_or(SpecialHexId::Invalid()).Idx; }));
}

// Besides the pawns in play this names those still waiting to phase in, with hex and round, and
// the entombed ones with the pawn that replaces them.
std::string Describe(const PawnsManager& pawns) {
    std::string text = "in play " + List(pawns.PawnHandles, &PawnHandle::Id);
    for (const PhaseIn& entry : pawns.PhaseInQueue)
        text += fmt::format(" {} due on ({}, {}) in round {}", entry.Pawn.Id, entry.Target.x, entry.Target.y,
                            entry.RoundNumber);
    for (const EntombedUnit& unit : pawns.EntombedPawns)
        text += fmt::format(" {} under {}", unit.Entombed.Id, unit.Replacement.Id);
    return text + '\n';
}

// A battle without a boss prints -1 in the boss's place.
std::string DescribeProgress(const BattleState& state) {
    const GameStateManager& game = state.GameStateManager;
    const BossContext* boss = state.TryGetBossContext();
    return fmt::format("objectives {} {} spawner rounds {} enemy deck {} boss {} achievements {}\n",
                       List(game.MainObjectiveStatus), List(game.SideObjectiveStatus), state.SpawnerRoundsExecuted,
                       ToBits(state.EnemyDeck.Type), boss ? ToBits(boss->State) : -1, List(state.AchievementCounters));
}

// Checks each listed pawn by itself and against those before it, for which `occupied` gathers the
// hexes already taken.
void AuditPawns(const BattleState& state, std::vector<std::string>& faults) {
    BitBoard occupied;
    for (const PawnHandle handle : state.PawnsManager.PawnHandles) {
        const Pawn* pawn = handle.Get(state);
        if (!pawn) {
            faults.push_back(fmt::format("Pawn {} is listed but does not resolve in its state", handle.Id));
            // Nothing more can be asked of a handle without a pawn, so the other checks are
            // skipped.
            continue;
        }
        const auto require = [&](bool holds, std::string_view fault) {
            if (!holds) faults.push_back(fmt::format("{} {}", pawn->ToString(), fault));
        };
        // Compares addresses, not contents: a pawn in a copied state that still pointed to the
        // original would be caught here.
        require(&pawn->Battle() == &state, "is held by another state");
        require(state.BoardManager.FieldExists(pawn->Coordinates), "is listed but stands on no hex");
        // Has to come before the `Set` below, or each pawn would clash with itself. Of two pawns
        // on one hex, the second is the one reported.
        require(!occupied[pawn->Coordinates], "shares its hex");
        require(pawn->IsAlive() && !pawn->ReportedDead, "is dead but still listed");
        // Together with `AuditPlayer` this checks both directions: a pawn in play is listed with
        // its owner, and a pawn that a side lists is in play.
        require(Contains(state.GetPlayer(pawn->Owner).Pawns, handle), "is not listed with its owner");
        occupied.Set(pawn->Coordinates);
    }
}

void AuditPlayer(const BattleState& state, const Player& player, std::vector<std::string>& faults) {
    const auto require = [&](bool holds, std::string_view fault) {
        if (!holds) faults.push_back(fmt::format("Side {} {}", static_cast<int>(player.PlayerId), fault));
    };
    // Both ends are allowed, 0 as well as `MaxMana`.
    require(player.Mana >= 0 && player.Mana <= Player::MaxMana, "has its mana out of range");
    // A handle listed twice has a count of 2 at both of its places, so it is reported twice.
    for (const PawnHandle handle : player.Pawns)
        require(std::ranges::count(player.Pawns, handle) == 1 && Contains(state.PawnsManager.PawnHandles, handle),
                "lists a pawn twice, or one that is not in play");
}

} // namespace

std::string DescribeState(const BattleState& state) {
    const GameStateManager& game = state.GameStateManager;
    std::string text = fmt::format(
        "round {} side {} finished {} won {} random {} counters {} rules {} delayed {} history {} effects {}\n",
        state.TurnCounter.RoundNumber, static_cast<int>(state.CurrentPlayerId()), state.GameFinished,
        state.GameWonByPlayer1, state.Rand.State, List(game.CounterValues),
        List(game.EnvironmentalRules, &EnviroRuleId::Idx),
        List(state.DelayedEffectManager.Effects, &DelayedEffectInstance::RoundsLeft), state.CardHistory.size(),
        List(state.MapEffects, &RoguelikeCommand::Type));
    text += DescribeProgress(state) + Describe(state.BoardManager) + Describe(state.PawnsManager);
    for (const Player& player : game.Players)
        text += Describe(player);
    // Goes by id instead of by the list in play, so a pawn that the state can still find is
    // described even when no list names it. With a next id of 4 it tries 1, 2 and 3, and skips
    // those that are not found.
    for (int id = 1; id < state.NextPawnId(); ++id)
        if (const Pawn* pawn = state.FindPawn(id)) text += Describe(*pawn);
    return text;
}

std::vector<std::string> FindBrokenInvariants(const BattleState& state) {
    std::vector<std::string> faults;
    AuditPawns(state, faults);
    for (const Player& player : state.GameStateManager.Players)
        AuditPlayer(state, player, faults);
    return faults;
}

} // namespace veyrun
