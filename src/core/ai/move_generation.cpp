#include "core/ai/move_generation.h"

#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {
namespace {

/// A spell passes when none of its flags is excluded and all of them are allowed, so one without flags always does.
bool FilterByFlags(const SpellCardData& spell, AISpellFlags allow, AISpellFlags exclude) {
    return !HasAny(spell.AIFlags, exclude | ~allow);
}

void AddPlaysOf(BattleState& state, const CardPtr& card, GeneratedMoves& moves) {
    if (!card->CanBeUsed(state)) return;
    for (HexTarget target : PlayerChecks::CardTargets(state, *card)) {
        if (card->Kind == CardKind::Spell) target.Direction = Direction::None;
        moves.Add(AIMove::PlayCard(state.CurrentPlayer(), card, target));
    }
}

void AddSpells(BattleState& state, AISpellFlags allow, AISpellFlags exclude, GeneratedMoves& moves) {
    for (const CardPtr& card : state.CurrentPlayer().Hand())
        if (card && card->IsSpell() && FilterByFlags(*card->SpellData(), allow, exclude))
            AddPlaysOf(state, card, moves);
}

void AddHeroSkills(BattleState& state, GeneratedMoves& moves) {
    const Player& player = state.CurrentPlayer();
    for (int i = 0; i < Count(player.CommanderSkills); ++i) {
        if (player.CommanderSkillsUsed[i]) continue;
        for (const HexTarget target : state.ValidFieldsFor().HeroSkill(player.CommanderSkills[i]))
            moves.Add(AIMove::HeroSkill(player.CommanderSkills[i], {target.Coords, Direction::None}));
    }
}

bool IsForced(const CardPtr& card) {
    return card && card->IsSpell() && card->SpellData()->AIForceCast();
}

} // namespace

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
    case MoveType::None:
    case MoveType::EndTurn: return;
    }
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
        if (!moves.IsEmpty()) return moves;
    }

    moves.Moves = GenerateMoves(state, player);
    for (const Pawn* pawn : state.Resolved(player.Pawns))
        GenerateAttacksFor(state, *pawn, moves.Attacks);
    for (const CardPtr& card : player.Hand())
        if (card && card->IsUnit()) AddPlaysOf(state, card, moves);

    const auto isHeros = [&](const AIMove& move) { return move.Arg1 == player.HeroHandle.Id; };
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
    for (const Pawn* pawn : state.Resolved(player.Pawns)) {
        if (!moves.IsEmpty()) return true;
        GenerateMovesForPawn(state, *pawn, moves.Moves);
    }
    for (const Pawn* pawn : state.Resolved(player.Pawns)) {
        if (!moves.IsEmpty()) return true;
        GenerateAttacksFor(state, *pawn, moves.Attacks);
    }
    for (const CardPtr& card : player.Hand()) {
        if (!moves.IsEmpty()) return true;
        if (card && card->IsUnit()) AddPlaysOf(state, card, moves);
    }
    if (moves.IsEmpty()) AddSpells(state, AISpellFlags::All, AISpellFlags::None, moves);
    return !moves.IsEmpty();
}

MoveList MoveGeneration::GenerateMoves(BattleState& state, const Player& player) {
    MoveList moves;
    for (const Pawn* pawn : state.Resolved(player.Pawns))
        GenerateMovesForPawn(state, *pawn, moves);
    return moves;
}

void MoveGeneration::GenerateMovesForPawn(BattleState& state, const Pawn& pawn, MoveList& result) {
    for (const HexTarget target : state.ValidFieldsFor().Move(pawn))
        if (target != HexTarget{pawn.Coordinates, pawn.Direction}) result.push_back(AIMove::Move(pawn, target));
}

void MoveGeneration::GenerateAttacksFor(BattleState& state, const Pawn& attacker, MoveList& result) {
    for (const HexCoords hex : state.ValidFieldsFor().Attack(attacker))
        if (const Pawn* defender = state.PawnsManager.GetPawn(hex))
            result.push_back(AIMove::Attack(attacker, *defender));
}

} // namespace veyrun
