/*
 * Turns the hand, pawns and commander skills of the current player into `AIMove` records and files
 * them by type in a `GeneratedMoves`. `GeneratePossibleMoves` collects the candidates in full,
 * while `ValidMovesExist` asks the same sources one after another and stops at the first hit.
 * Which hexes and targets are legal is decided by the battle state and `PlayerChecks`; the code
 * here combines their answers and chooses which spells to hold back.
 */
#include "core/ai/move_generation.h"

#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <utility>

namespace veyrun {
namespace {

/// A pawn that walks to its six neighbours and turns on each, and on its own hex.
constexpr std::size_t MovesPerPawn = 36;

/// A spell passes when none of its flags is excluded and all of them are allowed, so one without flags always does.
bool FilterByFlags(const SpellCardData& spell, AISpellFlags allow, AISpellFlags exclude) {
    // The two conditions fold into one mask of forbidden bits. Allowing `ForceCast` and excluding
    // `None` forbids every other flag, so a spell with both `ForceCast` and `CastAfterMove` is
    // turned down.
    return !HasAny(spell.AIFlags, exclude | ~allow);
}

void AddPlaysOf(BattleState& state, const CardPtr& card, GeneratedMoves& moves) {
    if (!card->CanBeUsed(state)) return;
    const HexTargetList targets = PlayerChecks::CardTargets(state, *card);
    // `front()` below needs at least one target.
    if (targets.empty()) return;
    // Each play of a card is made like the first: the same list, the same slot in the hand.
    const AIMove first = AIMove::PlayCard(state.CurrentPlayer(), card, targets.front());
    // The list is dereferenced unchecked, so `PlayCard` must give a type that has one, not `None`
    // or `EndTurn`.
    MoveList& list = *moves.ListOf(first.Type);
    for (const HexTarget target : targets) {
        // The template is a local, not an element of the list, so it survives a reallocation while
        // the list grows.
        AIMove& play = list.emplace_back(first);
        play.Coords = Board::CoordsToIdx(target.Coords);
        play.Arg2 = static_cast<int>(card->Kind == CardKind::Spell ? Direction::None : target.Direction);
    }
}

void AddSpells(BattleState& state, AISpellFlags allow, AISpellFlags exclude, GeneratedMoves& moves) {
    for (const CardPtr& card : state.CurrentPlayer().Hand())
        if (card && card->IsSpell() && FilterByFlags(*card->SpellData(), allow, exclude))
            AddPlaysOf(state, card, moves);
}

void AddHeroSkills(BattleState& state, GeneratedMoves& moves) {
    const Player& player = state.CurrentPlayer();
    // The skills and their used marks are parallel, matched by index.
    for (int i = 0; i < Count(player.CommanderSkills); ++i) {
        if (player.CommanderSkillsUsed[i]) continue;
        for (const HexTarget target : state.ValidFieldsFor().HeroSkill(player.CommanderSkills[i]))
            moves.Add(AIMove::HeroSkill(player.CommanderSkills[i], {target.Coords, Direction::None}));
    }
}

// Tells only that such a spell is held, not that it can be cast; the caller has to check what was
// listed.
bool IsForced(const CardPtr& card) {
    return card && card->IsSpell() && card->SpellData()->AIForceCast();
}

} // namespace

void GeneratedMoves::Reserve(std::size_t pawns) {
    // These are capacities, not limits: with 10 pawns there is room for 20 attacks, and a 21st
    // merely reallocates.
    Attacks.reserve(2 * pawns);
    Spawns.reserve(100);
    AttackCards.reserve(30);
    DirCards.reserve(100);
    HeroSkills.reserve(50);
}

bool GeneratedMoves::IsEmpty() const {
    return Moves.empty() && Attacks.empty() && Spawns.empty() && AttackCards.empty() && DirCards.empty() &&
           HeroSkills.empty();
}

void GeneratedMoves::Add(AIMove move) {
    switch (move.Type) {
    case MoveType::Move: return Moves.push_back(std::move(move));
    case MoveType::Attack: return Attacks.push_back(std::move(move));
    case MoveType::Spawn: return Spawns.push_back(std::move(move));
    case MoveType::AttackCard: return AttackCards.push_back(std::move(move));
    case MoveType::DirCard: return DirCards.push_back(std::move(move));
    case MoveType::HeroSkill: return HeroSkills.push_back(std::move(move));
    // Types without a list are dropped silently.
    case MoveType::None:
    case MoveType::EndTurn: return;
    }
}

MoveList* GeneratedMoves::ListOf(MoveType type) {
    // `as_const` picks the const overload, without which this would call itself forever. Casting
    // the const away is sound because this object is not const here.
    return const_cast<MoveList*>(std::as_const(*this).ListOf(type));
}

const MoveList* GeneratedMoves::ListOf(MoveType type) const {
    switch (type) {
    case MoveType::Move: return &Moves;
    case MoveType::Attack: return &Attacks;
    case MoveType::Spawn: return &Spawns;
    case MoveType::AttackCard: return &AttackCards;
    case MoveType::DirCard: return &DirCards;
    case MoveType::HeroSkill: return &HeroSkills;
    case MoveType::None:
    case MoveType::EndTurn: break;
    }
    return nullptr;
}

GeneratedMoves MoveGeneration::GeneratePossibleMoves(BattleState& state) {
    GeneratedMoves moves;
    if (state.GameFinished) return moves;
    const Player& player = state.CurrentPlayer();

    if (std::ranges::any_of(player.Hand(), IsForced)) {
        AddSpells(state, AISpellFlags::ForceCast, AISpellFlags::None, moves);
        // If no spell could be listed, the forced one does not block the turn and the ordinary
        // listing follows.
        if (!moves.IsEmpty()) return moves;
    }

    moves.Reserve(state.PawnsManager.PawnHandles.size());
    moves.Moves = GenerateMoves(state, player);
    for (const Pawn* pawn : state.Resolved(player.Pawns))
        GenerateAttacksFor(state, *pawn, moves.Attacks);
    for (const CardPtr& card : player.Hand())
        if (card && card->IsUnit()) AddPlaysOf(state, card, moves);

    const auto isHeros = [&](const AIMove& move) { return move.Arg1 == player.HeroHandle.Id; };
    // Reads the lists filled above, so walks and attacks must be generated before the spells. A
    // mere turn on the spot counts as acting too.
    const bool heroCanAct = std::ranges::any_of(moves.Moves, isHeros) || std::ranges::any_of(moves.Attacks, isHeros);
    AddSpells(state, AISpellFlags::All, heroCanAct ? AISpellFlags::CastAfterMove : AISpellFlags::None, moves);
    AddHeroSkills(state, moves);
    return moves;
}

bool MoveGeneration::ValidMovesExist(BattleState& state) {
    if (state.GameFinished) return false;
    const Player& player = state.CurrentPlayer();
    GeneratedMoves moves;
    AddHeroSkills(state, moves);
    if (!moves.IsEmpty()) return true;
    // A pawn that may move at all may at least turn on its own hex.
    const auto mayMove = [&](const Pawn* pawn) { return !state.ValidFieldsFor().MoveHexes(*pawn).empty(); };
    if (std::ranges::any_of(state.Resolved(player.Pawns), mayMove)) return true;
    for (const Pawn* pawn : state.Resolved(player.Pawns)) {
        // Tested before each pawn, so what the last one adds is caught by the card loop or by the
        // final return.
        if (!moves.IsEmpty()) return true;
        GenerateAttacksFor(state, *pawn, moves.Attacks);
    }
    for (const CardPtr& card : player.Hand()) {
        if (!moves.IsEmpty()) return true;
        if (card && card->IsUnit()) AddPlaysOf(state, card, moves);
    }
    // When this runs, no pawn of the player has a walk or an attack left, so there is no reason to
    // hold back `CastAfterMove` spells.
    if (moves.IsEmpty()) AddSpells(state, AISpellFlags::All, AISpellFlags::None, moves);
    return !moves.IsEmpty();
}

MoveList MoveGeneration::GenerateMoves(BattleState& state, const Player& player) {
    MoveList moves;
    moves.reserve(MovesPerPawn * state.PawnsManager.PawnHandles.size());
    for (const Pawn* pawn : state.Resolved(player.Pawns))
        GenerateMovesForPawn(state, *pawn, moves);
    return moves;
}

// Appends to `result`, so one list can gather several pawns. Three reachable hexes, the pawn's own
// among them, give 3 × 6 − 1 = 17 moves. The one left out would change nothing and could be chosen
// again and again.
void MoveGeneration::GenerateMovesForPawn(BattleState& state, const Pawn& pawn, MoveList& result) {
    for (const HexCoords hex : state.ValidFieldsFor().MoveHexes(pawn))
        for (const Direction facing : AllDirections)
            if (HexTarget target{hex, facing}; target != HexTarget{pawn.Coordinates, pawn.Direction})
                result.push_back(AIMove::Move(pawn, target));
}

// Also appends, so a caller that reuses a list clears it first. A hex on which no pawn is found
// yields no attack.
void MoveGeneration::GenerateAttacksFor(BattleState& state, const Pawn& attacker, MoveList& result) {
    for (const HexCoords hex : state.ValidFieldsFor().Attack(attacker))
        if (const Pawn* defender = state.PawnsManager.GetPawn(hex))
            result.push_back(AIMove::Attack(attacker, *defender));
}

} // namespace veyrun
