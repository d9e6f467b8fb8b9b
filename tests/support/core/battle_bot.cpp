#include "support/core/battle_bot.h"

#include "core/ai/turn_search.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/pathfinding.h"
#include "core/battle/player_checks.h"
#include "core/data/game_constants.h"

#include <algorithm>
#include <cmath>

namespace veyrun {
namespace {

/// The damage that the enemy could bring to bear on a pawn next turn, obstacles aside.
int DangerTo(const Pawn& pawn, const BattleState& state) {
    int danger = 0;
    for (const Pawn* listed : state.Resolved(state.GetPlayer(GetEnemy(pawn.Owner)).Pawns)) {
        const Pawn& enemy = *listed;
        const int range = enemy.IsShooter() ? Config::GameRules::LineOfSightRange : 1;
        if (Distance(enemy.Coordinates, pawn.Coordinates) <= range + (enemy.PossibleToMoveByOwner() ? 1 : 0))
            danger += enemy.EffectiveAttack();
    }
    return danger;
}

/// The walking steps that separate the side's walking fighters from their nearest enemies, summed.
// Shooters keep their distance, and a pawn with no enemy in walking reach counts as far as the longest walk.
int StepsToEnemies(const BattleState& state, PlayerId side) {
    int steps = 0;
    for (const Pawn* listed : state.Resolved(state.GetPlayer(side).Pawns)) {
        const Pawn& pawn = *listed;
        if (!pawn.IsOnBoard() || !pawn.PossibleToMoveByOwner() || pawn.TempWasShooter()) continue;
        steps += std::min(state.Distance().FromPawn(pawn, side).ToClosestPlayerPawn(GetEnemy(side)),
                          Pathfinding::MaxSteps + 1);
    }
    return steps;
}

class BotSearch final : public AIPlayer {
public:
    // An enemy hero rarely decides the battle the way that ours does, so it gets a smaller premium.
    explicit BotSearch(BattleState& state) : AIPlayer(state, {.BaseKillHeroGoal = 200}) {}

private:
    GeneratedMoves Candidates(BattleState& state) const override { return BattleBot::LegalMoves(state); }
    bool HasCandidates(BattleState& state) const override { return !Candidates(state).IsEmpty(); }

    /// What one step towards the enemy is worth. A search of one turn sees no gain in a walk of two, and leaving
    /// shaped ground costs strength at once, so against an enemy that will not come (a boss that never moves) the
    /// army would wait for ever; after a while every round makes standing back dearer.
    static float Impatience(const BattleState& state) {
        constexpr int PatientRounds = 20;
        constexpr float PerRound = 5;
        return PerRound * static_cast<float>(std::max(0, state.TurnCounter.RoundNumber - PatientRounds));
    }

    float Evaluate(const BattleState& state) const override {
        constexpr float PerProgress = 300, HeroLife = 400, LethalDanger = 1000;
        float score = AIPlayer::Evaluate(state);
        score += PerProgress * static_cast<float>(state.GameStateManager.CounterValues[CounterDefinition::Progress]);
        if (const float impatience = Impatience(state); impatience > 0)
            score -= impatience * static_cast<float>(StepsToEnemies(state, state.CurrentPlayerId()));

        // Each point of health counts for more as the hero has fewer left.
        const Pawn* hero = state.CurrentPlayer().Hero();
        if (!hero || !hero->IsOnBoard() || !hero->IsAlive()) return score;
        const int danger = DangerTo(*hero, state);
        const float expectedHealth = static_cast<float>(hero->Health) - 0.5f * static_cast<float>(danger);
        score += HeroLife * expectedHealth / (std::abs(expectedHealth) + 8);
        return danger >= hero->Health ? score - LethalDanger : score;
    }
};

void AddPawnActions(BattleState& state, const Pawn& pawn, GeneratedMoves& moves) {
    if (PlayerChecks::CheckPawn(state, pawn)) return;
    for (const HexTarget target : PlayerChecks::PawnTargets(state, pawn)) {
        if (target.Direction == Direction::None)
            moves.Add(AIMove::Attack(pawn, *state.PawnsManager.TryGetPawn(target.Coords)));
        else if (target != HexTarget{pawn.Coordinates, pawn.Direction})
            moves.Add(AIMove::Move(pawn, target));
    }
}

void AddCardPlays(BattleState& state, const CardPtr& card, GeneratedMoves& moves) {
    if (!card || PlayerChecks::CheckCard(state, *card)) return;
    for (const HexTarget target : PlayerChecks::CardTargets(state, *card))
        moves.Add(AIMove::PlayCard(state.CurrentPlayer(), card, target));
}

} // namespace

GeneratedMoves BattleBot::LegalMoves(BattleState& state) {
    GeneratedMoves moves;
    if (state.GameFinished) return moves;
    const Player& player = state.CurrentPlayer();
    for (const Pawn* pawn : state.Resolved(player.Pawns))
        AddPawnActions(state, *pawn, moves);
    AddCardPlays(state, player.CommanderCard(), moves);
    for (const CardPtr& card : player.Hand())
        AddCardPlays(state, card, moves);
    for (const SkillId skill : player.CommanderSkills)
        if (!PlayerChecks::CheckSkill(state, skill))
            for (const HexTarget target : PlayerChecks::SkillTargets(state, skill))
                moves.Add(AIMove::HeroSkill(skill, target));
    return moves;
}

std::array<bool, 4> BattleBot::ChooseMulligan(const BattleState& state) {
    const Player& player = state.HumanPlayer();
    std::array<bool, 4> selected{};
    int count = 0;
    for (std::size_t slot = 0; slot < selected.size(); ++slot) {
        const CardPtr& card = player.Hand()[slot];
        selected[slot] = card && card->Cost() > player.ManaSlots && !PlayerChecks::CheckMulligan(state, count + 1);
        count += selected[slot] ? 1 : 0;
    }
    return selected;
}

MoveList BattleBot::PlanTurn(const BattleState& state) {
    BattleState copy(state);
    MoveList turn;
    BotSearch(copy).ChooseMoves([&](const AIMove& move) { turn.push_back(move); });
    return turn;
}

} // namespace veyrun
