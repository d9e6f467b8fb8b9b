#include "core/ai/ai_runner.h"
#include "core/ai/board_evaluation.h"
#include "core/ai/turn_search.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/game_data_loader.h"
#include "core/data/map_gen_config.h"
#include "core/data/static_data.h"
#include "support/base/log_capture.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/bot_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/soak_battle.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <functional>
#include <span>
#include <thread>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum MoveType;

std::vector<MoveType> TypesOf(const MoveList& moves) {
    std::vector<MoveType> types;
    for (const AIMove& move : moves)
        types.push_back(move.Type);
    return types;
}

class EnemyAI : public BattleTest {
protected:
    EnemyAI() { SetTurn(Two); }
    ~EnemyAI() override { AIRunner::StopThread(); }

    /// Plays the turn on `State`.
    MoveList PlayTurn() {
        MoveList turn;
        ChooseComputerMoves(State, Config, [&](const AIMove& move) { turn.push_back(move); });
        return turn;
    }

    float Score() const { return EvaluateBoard(State, Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy)); }

    using Change = std::pair<const char*, std::function<void()>>;

    /// Makes each change in turn and scores the board with the evaluator that keeps its terms from board to board and
    /// with a fresh one: the two agree to the bit. Where each change moves the score, a term kept where it should not
    /// be shows.
    void ExpectKeptTermsFollow(const BoardEvaluator& evaluate, std::span<const Change> changes, bool eachMoves) {
        float before = evaluate(State);
        for (const auto& [change, apply] : changes) {
            apply();
            const float fresh = Score();
            if (eachMoves) {
                EXPECT_NE(fresh, before) << change;
            }
            EXPECT_EQ(std::bit_cast<std::uint32_t>(evaluate(State)), std::bit_cast<std::uint32_t>(fresh)) << change;
            before = fresh;
        }
    }

    Pawn& PlaceRootedHero(HexCoords hex) {
        Pawn& hero = PlaceHero(Two, hex);
        hero.SetFlag(PawnFlags::Immobile);
        return hero;
    }

    AIConfig Config{.Neutral = NeutralAiRunAway{}};
};

TEST_F(EnemyAI, ForcedSpellsComeFirstAndLateOnesWaitForTheHero) {
    Pawn& hero = PlaceHero(Two, {3, 3});
    const auto give = [&](const char* name, AISpellFlags flags) {
        const SpellCardId spell = Db.AddSpell(name, "heal(target, 1);", {.Targets = "self"});
        Db.Edit(spell).AIFlags = flags;
        return GiveCard(Two, spell);
    };
    const auto offered = [&] {
        std::vector<CardPtr> cards;
        for (const AIMove& move : MoveGeneration::GeneratePossibleMoves(State).AttackCards)
            cards.push_back(move.Card);
        return cards;
    };
    const CardPtr late = give("late", AISpellFlags::CastAfterMove);
    const CardPtr plain = give("plain", AISpellFlags::None);
    const CardPtr forced = give("forced", AISpellFlags::ForceCast);

    EXPECT_THAT(offered(), ElementsAre(plain, forced));
    EXPECT_THAT(MoveGeneration::GeneratePossibleMoves(State).Moves, IsEmpty());
    State.EnemyPlayer().RemoveCard(*forced);
    EXPECT_THAT(offered(), ElementsAre(plain));
    EXPECT_EQ(MoveGeneration::GeneratePossibleMoves(State).Moves.size(), 7 * 6 - 1u);
    hero.ClearFlag(PawnFlags::HasStandardMoveAvailable);
    EXPECT_THAT(offered(), ElementsAre(late, plain));

    // A spell that waits for the hero still counts as something to do, and with no card left there is nothing.
    State.EnemyPlayer().RemoveCard(*plain);
    EXPECT_TRUE(MoveGeneration::ValidMovesExist(State));
    State.EnemyPlayer().RemoveCard(*late);
    EXPECT_FALSE(MoveGeneration::ValidMovesExist(State));
    EXPECT_TRUE(MoveGeneration::GeneratePossibleMoves(State).IsEmpty());
    hero.SetFlag(PawnFlags::HasStandardMoveAvailable);
    EXPECT_TRUE(MoveGeneration::ValidMovesExist(State));
    State.GameFinished = true;
    EXPECT_FALSE(MoveGeneration::ValidMovesExist(State));
    EXPECT_TRUE(MoveGeneration::GeneratePossibleMoves(State).IsEmpty());
}

TEST_F(EnemyAI, AChoiceNamesTheCandidateThatItScored) {
    using AIMoveSelection::MoveChoice;
    PlaceHero(Two, {3, 3});
    Place(Db.Soldier, One, {3, 2});
    GiveCard(Two, Db.AddSpell("spark", "damage(target, 1);", {.Targets = "pawns(board, enemy)"}));
    const GeneratedMoves moves = MoveGeneration::GeneratePossibleMoves(State);
    ASSERT_FALSE(moves.Attacks.empty());
    ASSERT_FALSE(moves.AttackCards.empty());

    for (const auto& [type, list] : {std::pair{Move, &moves.Moves}, std::pair{Attack, &moves.Attacks},
                                     std::pair{AttackCard, &moves.AttackCards}}) {
        const MoveChoice last{type, static_cast<int>(list->size()) - 1, 1.5f};
        EXPECT_EQ(last.ToMove(moves), list->back());
        EXPECT_EQ(AIRunner::PrintMoveSelection(moves, last, State), list->back().Print(State));
    }
    EXPECT_EQ(MoveChoice{None}.ToMove(moves), AIMove::Noop());
    EXPECT_EQ(MoveChoice{EndTurn}.ToMove(moves), AIMove::EndTurn());
    EXPECT_EQ(AIRunner::PrintMoveSelection(moves, MoveChoice{EndTurn}, State), "End turn");
    EXPECT_EQ(AIRunner::PrintMoveSelection(moves, MoveChoice{MoveType::Spawn, 0}, State), "Error");
    EXPECT_EQ((MoveChoice{Attack, 2, 0.5f}.ToString()), "Attack[2] : 0.5");

    const LogCapture log;
    EXPECT_EQ(MoveChoice{static_cast<MoveType>(42)}.ToMove(moves), AIMove());
    EXPECT_TRUE(log.Contains("Invalid move type 42"));
}

/// Scores every candidate of its turn twice, through the search's memo and afresh, and counts any difference.
class CheckedSearch final : public AIPlayer {
public:
    CheckedSearch(BattleState& state, const SerializedAIParams& params)
        : AIPlayer(state, params), _weights(params.Params), _goals(TurnGoals::Create(state, params)) {}

    int Scored = 0;
    int Differed = 0;

private:
    float Evaluate(const BattleState& state) const override {
        const float kept = AIPlayer::Evaluate(state);
        const float fresh = EvaluateBoard(state, _weights, _goals);
        ++const_cast<CheckedSearch*>(this)->Scored;
        if (std::bit_cast<std::uint32_t>(kept) != std::bit_cast<std::uint32_t>(fresh))
            ++const_cast<CheckedSearch*>(this)->Differed;
        return kept;
    }

    AIWeights _weights;
    TurnGoals _goals;
};

TEST(EnemySearch, KeepsNoPartOfAScoreThatTheBoardHasChanged) {
    const StaticData& data = GameDataLoader::InitNoMods();
    const ScopedProgress progress;
    const SerializedAIParams params = MapGenConfig::Load().AIParameters.Enemy;
    int scored = 0;
    // Every fourth shipped level, after two rounds, as the battle soak plays them: bosses, shooters, attachments.
    for (int level = 0; level < data.Levels.Count(); level += 4) {
        const auto context = BattleContext::CreateDebugContext(DescribeSoakBattle(LevelId(level), 7));
        if (!context) continue;
        const std::shared_ptr<BattleState> state = PlayBotBattle(context, 2).State;
        if (!state || state->GameFinished) continue;
        CheckedSearch search(*state, params);
        search.ChooseMoves([](const AIMove&) {});
        EXPECT_EQ(search.Differed, 0) << data.Levels.Get(LevelId(level)).StringId;
        scored += search.Scored;
    }
    EXPECT_GT(scored, 10000);
}

// A board may reach past the hexagon (a mod's neutral unit, a special hex that a script makes); what stands and walks
// there counts for a pawn beside it, kept or not.
TEST_F(EnemyAI, AKeptTermFollowsWhatChangesBesideAPawnAtTheEdgeOfAnOddBoard) {
    for (const HexCoords hex : {HexCoords{7, 1}, HexCoords{7, 2}})
        State.BoardManager.Exists.Set(hex);
    State.BoardManager.Walkable.Set(HexCoords{7, 1});
    Place(Db.Soldier, Two, {6, 2}, Dir2);
    Pawn& friendBeside = Place(Db.Soldier, Two, {5, 2});
    Place(Db.Soldier, One, {4, 2});
    Pawn& stepping = Place(Db.Soldier, One, {1, 3});
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));

    const Change changes[] = {
        {"an enemy steps beside it, off the hexagon",
         [&] {
             stepping.Move({7, 1}, Dir5);
         }},
        {"the hex off the hexagon behind it becomes ground",
         [&] {
             State.BoardManager.Walkable.Set(HexCoords{7, 2});
         }},
        {"its neighbour becomes a part that no body answers for", [&] { friendBeside.SetFlag(PawnFlags::BossProxy); }},
    };
    ExpectKeptTermsFollow(evaluate, changes, false);
}

// An open flank costs more with an enemy within a step of it, wherever on the grid that enemy stands: one past the
// hexagon counts as one inside it. Only the pawn's facing changes between the two scores, so what they differ by is
// its two flanks' cost as its front against their cost as its back: 2 x 0.1 beside no one, 2 x 0.5 against
// 2 x (1 + 0.1) beside one enemy, six times as much. The facing's weight is raised to be read above the rest.
TEST_F(EnemyAI, AnEnemyPastTheHexagonBesideAnOpenFlankCountsAsOneInsideIt) {
    Config.Enemy.Params.MicroDecisionLayer = 1000;
    for (const HexCoords hex : {HexCoords{4, 2}, HexCoords{5, 1}, HexCoords{4, 3}, HexCoords{5, 3}})
        State.BoardManager.Walkable.Clear(hex);
    State.BoardManager.Exists.Set(HexCoords{7, 1});
    State.BoardManager.Walkable.Set(HexCoords{7, 1});
    Pawn& flanked = Place(Db.Soldier, Two, {5, 2}, Dir2);
    Pawn& enemy = Place(Db.Dummy, One, {0, 3});
    const auto frontAgainstBack = [&] {
        flanked.Direction = Dir2;
        const float front = Score();
        flanked.Direction = Dir5;
        return front - Score();
    };
    const float alone = frontAgainstBack();
    enemy.Move({7, 1}, Dir6);
    EXPECT_NEAR(frontAgainstBack() / alone, 6.0f, 1e-3f);
}

// A shooter's kept targets follow what comes into the far end of its sight, and only that far.
TEST_F(EnemyAI, AShootersKeptTargetsFollowTheEndOfItsSight) {
    Place(Db.Archer, Two, {2, 3}, Dir3);
    Pawn& farEnemy = Place(Db.Soldier, One, {6, 3});
    Place(Db.Soldier, One, {1, 6});
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));
    const auto keptMatchesFresh = [&](const char* change) {
        const float fresh = EvaluateBoard(State, Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(evaluate(State)), std::bit_cast<std::uint32_t>(fresh)) << change;
    };
    keptMatchesFresh("out of sight");
    farEnemy.Move({5, 3}, Dir6);
    keptMatchesFresh("stepped to the last hex of its sight");
    farEnemy.Move({6, 3}, Dir6);
    keptMatchesFresh("stepped out again");
}

// A shooter's sight ends short of a hex that hides what is on it, and past the first pawn of another side or one that
// blocks all sight, unless its side sees through everything; lines that run towards lower cells and towards higher
// ones alike.
TEST_F(EnemyAI, AShootersTargetsEndWhereItsSightEndsAlongEveryWay) {
    Pawn& archer = Place(Db.Archer, Two, {3, 3}, Dir1);
    for (const HexCoords hex : {HexCoords{3, 1}, HexCoords{3, 0}, HexCoords{5, 1}, HexCoords{5, 3}, HexCoords{3, 5},
                                HexCoords{3, 6}, HexCoords{1, 5}, HexCoords{1, 3}, HexCoords{0, 3}})
        Place(Db.Soldier, One, hex);
    Place(Db.Dummy, Two, {4, 2}).SetFlag(PawnFlags::BlocksAllLoS);
    State.BoardManager.Visible.Clear(HexCoords{4, 3});
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));
    for (const bool seeThrough : {false, true})
        for (const Direction facing : AllDirections) {
            State.GetPlayer(Two).SetFlag(PlayerFlags::LosSeeThrough, seeThrough);
            archer.Direction = facing;
            const float fresh = EvaluateBoard(State, Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(evaluate(State)), std::bit_cast<std::uint32_t>(fresh))
                << "facing " << static_cast<int>(facing) << (seeThrough ? ", seeing through" : "");
        }
}

// A shooter is content with an enemy that one step brings into range, the nearest one deciding wherever it is listed,
// and a little less so with none so near, or none at all.
TEST_F(EnemyAI, AShooterIsContentWithTheNearestEnemyWithinRangeAndAStep) {
    Pawn& archer = Place(Db.Archer, Two, {3, 0}, Dir4);
    archer.SetFlag(PawnFlags::TempWasShooter);
    const auto rangeTerm = [&] {
        Config.Enemy.Params.DistanceGradient = 0;
        const float without = Score();
        Config.Enemy.Params.DistanceGradient = 1;
        return (Score() - without) / Config.Enemy.Params.PositioningLayer;
    };
    EXPECT_NEAR(rangeTerm(), 0.8f, 1e-4f) << "no enemy";
    Pawn& first = Place(Db.Dummy, One, {3, 6});
    Pawn& second = Place(Db.Dummy, One, {2, 6});
    const struct {
        const char* Enemies;
        HexCoords First, Second;
        float Term;
    } cases[] = {
        {"four hexes away", {3, 4}, {2, 6}, 1},
        {"five hexes away", {3, 5}, {2, 6}, 0.8f},
        {"a far one listed before a near one", {3, 6}, {3, 3}, 1},
        {"a near one listed before a far one", {3, 3}, {3, 6}, 1},
    };
    for (const auto& [enemies, firstHex, secondHex, term] : cases) {
        first.Move(firstHex, Dir1);
        second.Move(secondHex, Dir1);
        EXPECT_NEAR(rangeTerm(), term, 1e-4f) << enemies;
    }
}

// What a pawn faces and could strike is kept from one board to the next: it follows the enemies that come into the
// wedge ahead of it or change there, and what changed while the pawn could not strike and was passed over.
TEST_F(EnemyAI, KeptTermsFollowTheEnemiesAheadAndTheBoardsThatAPawnWasPassedOver) {
    Pawn& watcher = Place(Db.Soldier, Two, {3, 3}, Dir3);
    Place(Db.Archer, Two, {2, 5}, Dir3);
    Pawn& walker = Place(Db.Soldier, One, {0, 6}, Dir1);
    Pawn& hero = PlaceHero(One, {1, 1}, Dir4);
    Place(Db.Soldier, One, {6, 0}, Dir5);
    const int attack = watcher.Attack;
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));

    const Change changes[] = {
        {"an enemy steps into the wedge ahead",
         [&] {
             walker.Move({5, 3}, Dir6);
         }},
        {"it grows stronger there", [&] { walker.Attack += 2; }},
        {"the enemy hero comes into the line that it faces",
         [&] {
             hero.Move({6, 3}, Dir6);
         }},
        {"it can no longer strike", [&] { watcher.Attack = 0; }},
        {"an enemy steps beside it meanwhile",
         [&] {
             walker.Move({4, 3}, Dir6);
         }},
        {"it can strike again", [&] { watcher.Attack = attack; }},
        {"an enemy crosses a shooter's sight",
         [&] {
             hero.Move({4, 5}, Dir6);
         }},
    };
    ExpectKeptTermsFollow(evaluate, changes, false);
}

// A board on which nobody came, left or changed what others read of them (a pawn turns in place, is wounded or
// shielded) keeps every facing and walk as it held; the board after it still changes what it reaches, each part of it
// in turn. Only the searching side is wounded, since the fresh score takes the enemies' health as its goals' start.
TEST_F(EnemyAI, KeptTermsHoldAcrossBoardsThatChangeNothingAndFollowTheOneAfter) {
    // The watcher, on whose flank the walker comes.
    Place(Db.Soldier, Two, {3, 3}, Dir3);
    Pawn& turning = Place(Db.Soldier, Two, {1, 5}, Dir1);
    Pawn& walker = Place(Db.Soldier, One, {0, 6}, Dir1);
    Place(Db.Soldier, One, {6, 0}, Dir5);
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));

    const Change changes[] = {
        {"a friend turns in place",
         [&] {
             turning.Move({1, 5}, Dir2);
         }},
        {"and again",
         [&] {
             turning.Move({1, 5}, Dir3);
         }},
        {"it is wounded", [&] { turning.Health -= 1; }},
        {"an enemy steps beside the watcher",
         [&] {
             walker.Move({4, 3}, Dir6);
         }},
        {"the friend is shielded", [&] { turning.ModifierStacks.Shield += 1; }},
        {"the enemy grows stronger beside the watcher", [&] { walker.Attack += 2; }},
        {"the ground beside the watcher gives out",
         [&] {
             State.BoardManager.Walkable.Clear(HexCoords{3, 2});
         }},
    };
    ExpectKeptTermsFollow(evaluate, changes, true);
}

// A pawn's facing is kept across what changes in its own flags but those that the facing reads: it strikes from where
// it stands and keeps it, it turns vigilant and its flank is covered. It follows an enemy ahead that leaves the board.
TEST_F(EnemyAI, AKeptFacingFollowsTheFlagsThatItReadsAndAnEnemyThatLeavesTheBoard) {
    Pawn& guard = Place(Db.Soldier, Two, {3, 3}, Dir3);
    Place(Db.Soldier, One, {2, 4}, Dir2);
    Pawn& ahead = Place(Db.Soldier, One, {5, 3}, Dir6);
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));

    const Change changes[] = {
        {"it strikes from where it stands",
         [&] {
             guard.ClearFlag(PawnFlags::HasAttackAvailable);
             guard.SetFlag(PawnFlags::CantMoveThisTurn);
         }},
        {"it turns vigilant, which covers the enemy at its back", [&] { guard.SetFlag(PawnFlags::Vigilant); }},
        {"the enemy ahead leaves the board", [&] { ahead.Move(OffBoard, Dir6); }},
        {"it is no longer vigilant", [&] { guard.ClearFlag(PawnFlags::Vigilant); }},
    };
    ExpectKeptTermsFollow(evaluate, changes, false);
}

// An enemy off the board stands as far off as its hex says, and counts ahead of a pawn whose wedge holds that hex,
// though no enemy on the board does: from the middle the wedges of Dir1 and Dir6 hold it, and Dir1 points at it. On
// open ground with nobody near, only the enemies ahead differ between facings. The facing's weight is raised to be read
// above the rest.
TEST_F(EnemyAI, AnEnemyOffTheBoardCountsAheadWhereTheWedgeHoldsIt) {
    Config.Enemy.Params.MicroDecisionLayer = 1000;
    Pawn& watcher = Place(Db.Soldier, Two, {3, 3}, Dir3);
    Pawn& hero = PlaceHero(One, {0, 6}, Dir3);
    hero.Move(OffBoard, Dir3);
    const float away = Score();
    const float byAttack = static_cast<float>(hero.Attack) / 8 / 100;
    for (const auto& [facing, ahead] : {std::pair{Dir1, byAttack + 0.1f}, std::pair{Dir6, byAttack}}) {
        watcher.Direction = facing;
        EXPECT_NEAR(Score() - away, ahead, 1e-4f) << "facing " << static_cast<int>(facing);
    }
}

// A pawn's whole worth is kept while it stands and reads as it did: it follows what changes in the pawn itself where
// it stands, and a threat on it from farther off than its flanks and the wedge ahead of it reach. Each change moves
// the score, so a worth that was kept where it should not be shows.
TEST_F(EnemyAI, AKeptWorthFollowsThePawnItselfAndTheThreatsOnIt) {
    Pawn& holder = Place(Db.Soldier, Two, {3, 3}, Dir3);
    // Behind it, with its sight along the holder's row.
    Pawn& shooter = Place(Db.Archer, One, {0, 3}, Dir3);
    const KeywordId steady = Db.AddKeyword("steady");
    Db.Edit(steady).AIBonus = 0.5f;
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));

    const Change changes[] = {
        {"it is wounded", [&] { holder.Health -= 1; }},
        {"it is poisoned", [&] { holder.ModifierStacks.Poison = 2; }},
        {"it struck this turn", [&] { holder.HasAttackedFor = 2; }},
        {"it is given a keyword", [&] { GiveKeyword(holder, steady); }},
        {"the shooter behind it can now kill it", [&] { shooter.Attack += 2; }},
        {"it is rooted", [&] { holder.SetFlag(PawnFlags::Immobile); }},
    };
    ExpectKeptTermsFollow(evaluate, changes, true);
}

// A melee pawn's walk to its nearest enemy, and each kill goal's hunt, are kept while nothing opens or closes within
// what the walk reached, also across a turn in place, which a walk does not read: they follow a pawn that steps into
// the way or leaves it, ground that gives out, an enemy that is rooted (which opens its hex to the hunt without
// moving) and a hunter that turns shooter. Each change moves the score, so a walk that was kept where it should not
// be shows.
TEST_F(EnemyAI, KeptWalksFollowWhatOpensOrClosesWithinTheirReach) {
    // The middle row is the only way across.
    for (int x = 1; x <= 5; ++x)
        for (const int y : {2, 4})
            State.BoardManager.Walkable.Clear(HexCoords{x, y});
    // The nearest hunter, so that its turning shooter lengthens the hunt.
    Pawn& hunter = Place(Db.Soldier, Two, {0, 3}, Dir3);
    Place(Db.Soldier, Two, {0, 5}, Dir2);
    Pawn& goal = Place(Db.Soldier, One, {6, 3}, Dir6);
    Pawn& guard = Place(Db.Soldier, One, {4, 3}, Dir6);
    Pawn& stray = Place(Db.Dummy, PlayerId::Neutral, {3, 0});
    const BoardEvaluator evaluate(Config.Enemy.Params, TurnGoals::Create(State, Config.Enemy));

    const Change changes[] = {
        {"the hunter turns where it stands",
         [&] {
             hunter.Move({0, 3}, Dir2);
         }},
        {"a pawn steps into the way",
         [&] {
             stray.Move({2, 3}, Dir1);
         }},
        {"it steps out again",
         [&] {
             stray.Move({3, 0}, Dir1);
         }},
        {"an enemy in the way is rooted", [&] { guard.SetFlag(PawnFlags::Immobile); }},
        {"a hunter turns shooter", [&] { hunter.SetFlag(PawnFlags::Shooter | PawnFlags::TempWasShooter); }},
        {"the goal steps nearer",
         [&] {
             goal.Move({5, 3}, Dir6);
         }},
        {"it turns where it stands",
         [&] {
             goal.Move({5, 3}, Dir1);
         }},
        {"the ground on the way gives out",
         [&] {
             State.BoardManager.Walkable.Clear(HexCoords{2, 3});
         }},
    };
    ExpectKeptTermsFollow(evaluate, changes, true);
}

TEST_F(EnemyAI, ADuelScoresAsTheSumOfItsTerms) {
    Place(Db.Soldier, Two, {3, 3}, Dir3).Health = 2;
    Place(Db.Soldier, One, {4, 3}, Dir3).ModifierStacks.Shield = 4;
    Shape(Two, {{0, 3}, {0, 4}});
    Shape(One, {{6, 0}});
    Level->AIGoals = {{.Type = AIGoal::Kind::ShapeFields, .Weight = 2}};

    // Strength, being engaged, facing, opportunity, the backstab on offer, and approach.
    const float own = 20 + 2 + (-0.5f - 2 * 0.5f - 3 * 0.2f + 0.02f) * 0.0001f + 2 + 25 + 0.1f;
    // Strength, positioning, shield, facing, and base value.
    const float opposing = 25 + 2.5f + 20 + (-3 - 2 * 1.1f - 3 * 0.1f) * 0.001f + 10;
    const float hexes = 2 * 2.1f - 0.1f;
    const float hunt = 30;
    EXPECT_NEAR(Score(), own - opposing + hexes + hunt, 2e-5);

    State.GameFinished = true;
    EXPECT_EQ(Score(), WinningScore);
    State.GameWonByPlayer1 = true;
    EXPECT_EQ(Score(), -WinningScore);
}

TEST_F(EnemyAI, AKillThreatCountsOnlyWhenTheAttackersTogetherSuffice) {
    Pawn& victim = Place(Db.Dummy, Two, {3, 3});
    Place(Db.Soldier, One, {2, 3}, Dir3);
    Place(Db.Soldier, One, {4, 3}, Dir6);
    const auto scoreAt = [&](int health) {
        victim.Health = health;
        return Score();
    };
    const float safe = scoreAt(5);
    EXPECT_NEAR(scoreAt(4), safe - 5.0f / 2, 1e-4);
    EXPECT_NEAR(scoreAt(2), safe - 5.0f, 1e-4);
    EXPECT_TRUE(std::isfinite(scoreAt(0))) << "Left at no health before its death check, it is nobody's kill";
}

// A shooter threatens from afar: with nobody beside it, its target two or three hexes off along its sight is still
// one that it could kill.
TEST_F(EnemyAI, AShooterWithNobodyBesideItThreatensAKillAlongItsSight) {
    Pawn& victim = Place(Db.Dummy, Two, {3, 3});
    Pawn& archer = Place(Db.Archer, One, {3, 5}, Dir1);
    for (const HexCoords hex : {HexCoords{3, 5}, HexCoords{3, 6}}) {
        archer.Move(hex, Dir1);
        victim.Health = 5;
        const float safe = Score();
        victim.Health = archer.Attack;
        EXPECT_NEAR(Score(), safe - 5.0f, 1e-4) << "from " << hex.y - 3 << " hexes off";
    }
}

TEST_F(EnemyAI, GoalsWeighHeroesAndNamedUnitsAndSurviveHighIdsAndAbsentPawns) {
    while (State.NextPawnId() < 300)
        State.RemovePawn(State.AddPawn(Pawn(One)).Handle);
    PlaceHero(One, {0, 3});
    Place(Db.Archer, Neutral, {6, 0});
    Place(Db.Dummy, Neutral, {6, 3});
    Place(Db.Soldier, Two, {3, 3});
    Level->AIGoals = {{AIGoal::Kind::KillUnit, Db.Archer, 50}};
    TurnGoals goals = TurnGoals::Create(State, Config.Enemy);
    EXPECT_THAT(goals.Kills,
                ElementsAre(testing::Field(&KillGoal::Weight, 1000), testing::Field(&KillGoal::Weight, 50)));

    goals.Kills.pop_back();
    Cast("damage(target, 10); phase_out(target, target, 1, none);", {0, 3}, Two);
    const AIWeights& weights = Config.Enemy.Params;
    EXPECT_NEAR(EvaluateBoard(State, weights, goals) - EvaluateBoard(State, weights, {}), 0.5f * 0.7f * 1000, 1e-3);
}

TEST_F(EnemyAI, TheHuntIsMeasuredFromWhicheverSideSearches) {
    const Pawn& hunter = Place(Db.Soldier, One, {0, 3});
    const Pawn& quarry = Place(Db.Dummy, Two, {3, 3});
    SetTurn(One);
    const AIWeights& weights = Config.Enemy.Params;
    const float hunt =
        EvaluateBoard(State, weights, {One, {{100, quarry.Handle.Id, 10, 10}}}) - EvaluateBoard(State, weights, {One});
    EXPECT_NEAR(hunt, 0.3f * 100 / 3, 1e-3);
    // A goal that has come over to the searching side is as near as can be, not infinitely near.
    const float turned =
        EvaluateBoard(State, weights, {One, {{100, hunter.Handle.Id, 5, 5}}}) - EvaluateBoard(State, weights, {One});
    EXPECT_NEAR(turned, 0.3f * 100, 1e-3);
}

TEST_F(EnemyAI, WalksRoundToStrikeFromBehind) {
    const Pawn& hero = PlaceHero(One, {3, 3}, Dir3);
    const Pawn& enemy = Place(Db.Soldier, Two, {4, 2}, Dir5);
    EXPECT_THAT(TypesOf(PlayTurn()), ElementsAre(Move, Attack, EndTurn));
    EXPECT_EQ(enemy.Coordinates, (HexCoords{3, 2}));
    EXPECT_EQ(hero.Health, 18);
    EXPECT_EQ(enemy.Health, 5);
}

TEST_F(EnemyAI, PlansTwoStepsAndTurnsOnlyOnTheLast) {
    const Pawn& hero = PlaceHero(One, {0, 3}, Dir2);
    Place(Db.Soldier, Two, {3, 3}, Dir3).SetFlag(PawnFlags::HasBonusMoveAvailable);
    const MoveList turn = PlayTurn();
    ASSERT_THAT(TypesOf(turn), ElementsAre(Move, Move, Attack, EndTurn));
    EXPECT_EQ(turn[0].Target(), (HexTarget{{2, 3}, Dir3}));
    EXPECT_EQ(hero.Health, 18);
}

TEST_F(EnemyAI, StrikesEvenAtALossButUsesNoSkillThatDoesNotPay) {
    PlaceRootedHero({6, 0});
    GiveSkill(Two, Db.AddSkill("sting", "damage(target, 1);", {.Targets = "self"}));
    const Pawn& doomed = Place(Db.AddUnit("gnat", 1, 1, {.Flags = PawnFlags::Immobile}), Two, {3, 3}, Dir3);
    Place(Db.AddUnit("giant", 1, 500), One, {4, 3}, Dir6);
    EXPECT_THAT(TypesOf(PlayTurn()), ElementsAre(Attack, EndTurn));
    EXPECT_TRUE(doomed.ReportedDead);
}

TEST_F(EnemyAI, OfEqualChoicesTheFirstIsPlayed) {
    PlaceRootedHero({3, 3});
    const SpellCardId ward = Db.AddSpell("ward", "add_stacks(target, shd, 1);", {.Cost = 7, .Targets = "self"});
    const CardPtr first = GiveCard(Two, ward);
    GiveCard(Two, ward);
    const MoveList turn = PlayTurn();
    ASSERT_THAT(TypesOf(turn), ElementsAre(AttackCard, EndTurn));
    EXPECT_EQ(turn[0].Card, first);
}

TEST_F(EnemyAI, NeutralPawnsFleeTheEnemyOnly) {
    SetTurn(Neutral);
    const Pawn& runner = Place(Db.Dummy, Neutral, {3, 3});
    Place(Db.Soldier, Two, {2, 3});
    PlaceHero(One, {5, 3});
    EXPECT_THAT(TypesOf(PlayTurn()), ElementsAre(Move, EndTurn));
    EXPECT_EQ(Distance(runner.Coordinates, {2, 3}), 2);

    Config.Neutral.reset();
    const auto job = AIRunner::ExecuteAllAIMovesAsync(State, Config);
    EXPECT_TRUE(job->IsCompleted());
    EXPECT_EQ(job->TryDequeue(), AIMove::EndTurn());
}

TEST(NeutralSearch, PlaysTheFirstOfTheBestMovesOnlyIfItRaisesTheScore) {
    using AIMoveSelection::MoveChoice;
    const std::vector<MoveChoice> choices{{Move, 0, 1}, {Move, 1, 3}, {Move, 2, 3}, {Move, 3, 2}};
    EXPECT_EQ(NeutralPlayer::TrySelectBestMove(choices, 2.5f), choices[1]);
    EXPECT_EQ(NeutralPlayer::TrySelectBestMove(choices, 3), std::nullopt);
    EXPECT_EQ(NeutralPlayer::TrySelectBestMove({}, -1), std::nullopt);
}

TEST_F(EnemyAI, TheWorkersMovesReplayToTheStateThatTheSearchReaches) {
    PlaceHero(One, {0, 3});
    PlaceHero(Two, {4, 3}, Dir6);
    Place(Db.Archer, Two, {4, 1});
    GiveCard(Two, Db.Soldier);
    // The card that this one makes is another object in the worker's copy than on the real state.
    Db.AddSpell("bolt", "damage(random(pawns(board, any), 1), 1);", {.Targets = "self"});
    GiveCard(Two, Db.AddSpell("conjure", "add_card_enemy(bolt);", {.Targets = "self"}));
    const auto replayed = State.Copy();
    BattleState::SetDisplayedState(replayed);

    const auto job = AIRunner::ExecuteAllAIMovesAsync(*replayed, Config);
    for (std::optional<AIMove> move; move != AIMove::EndTurn(); std::this_thread::yield())
        if ((move = job->TryDequeue()) && move->Type != EndTurn) move->Execute(*replayed);
    PlayTurn();

    EXPECT_TRUE(job->IsCompleted());
    EXPECT_FALSE(job->HasMoves());
    EXPECT_EQ(State.CardHistory.size(), 3u);
    EXPECT_EQ(DescribeState(*replayed), DescribeState(State));
}

TEST_F(EnemyAI, TheWorkerSearchesTheStateAsItWasPosted) {
    PlaceRootedHero({3, 3});
    const CardPtr ward = GiveCard(Two, Db.AddSpell("ward", "add_stacks(target, shd, 1);", {.Targets = "self"}));
    const auto job = AIRunner::ExecuteAllAIMovesAsync(State, Config);
    State.EnemyPlayer().RemoveCard(*ward);
    AIRunner::WaitUntilIdle();

    MoveList turn;
    while (const std::optional<AIMove> move = job->TryDequeue())
        turn.push_back(*move);
    EXPECT_THAT(TypesOf(turn), ElementsAre(AttackCard, EndTurn));
}

TEST_F(EnemyAI, StoppingAbandonsATurnThatWouldNeverEnd) {
    PlaceRootedHero({3, 3});
    const SpellCardId again = Db.AddSpell("again", "heal(target, 1);", {.Cost = 0, .Targets = "self"});
    Db.Edit(again->Effect).Script = Db.Compile("add_card_enemy(again);");
    const CardPtr card = GiveCard(Two, again);

    const auto endless = AIRunner::ExecuteAllAIMovesAsync(State, Config);
    while (!endless->HasMoves())
        std::this_thread::yield();
    AIRunner::StopThread();
    EXPECT_FALSE(endless->IsCompleted());

    State.EnemyPlayer().RemoveCard(*card);
    const auto next = AIRunner::ExecuteAllAIMovesAsync(State, Config);
    while (!next->IsCompleted())
        std::this_thread::yield();
    EXPECT_FALSE(AIRunner::HasError());
}

TEST_F(EnemyAI, AnErrorEndsTheWorkerUntilItIsStopped) {
    PlaceRootedHero({3, 3});
    PlaceHero(One, {0, 3});
    // Ending a battle of no known type throws, and the search tries the card that ends it.
    Descriptor->Type = static_cast<BattleType>(99);
    const CardPtr broken = GiveCard(Two, Db.AddSpell("doom", "kill(player_hero);", {.Targets = "self"}));
    const auto failed = AIRunner::ExecuteAllAIMovesAsync(State, Config);
    while (!AIRunner::HasError())
        std::this_thread::yield();
    EXPECT_THAT(AIRunner::GetError(), testing::Not(IsEmpty()));
    EXPECT_FALSE(AIRunner::HasError());

    State.EnemyPlayer().RemoveCard(*broken);
    const auto unheard = AIRunner::ExecuteAllAIMovesAsync(State, Config);
    AIRunner::StopThread();
    EXPECT_FALSE(failed->IsCompleted() || unheard->IsCompleted());
}

using Bot = BattleTest;

TEST_F(Bot, KeepsAWoundedHeroOutOfReach) {
    Pawn& hero = PlaceHero(One, {3, 3}, Dir3);
    hero.Health = 2;
    const Pawn& brute = Place(Db.AddUnit("brute", 5, 30), Two, {5, 3}, Dir3);
    for (const AIMove& move : BattleBot::PlanTurn(State))
        move.Execute(State);
    EXPECT_EQ(Distance(hero.Coordinates, brute.Coordinates), 3);
}

// Leaving shaped ground costs strength at once, and a walk of two steps pays off only in a turn that the search does
// not see; an enemy that never comes would be waited for until the round limit.
TEST_F(Bot, MarchesOnAnEnemyThatNeverComesOnceTheBattleDrags) {
    using Kind = ScriptTrigger::Kind;
    const KeywordId homeGround =
        Db.AddKeyword("home_ground", {{.When = Kind::EnterAllyHex, .Script = "mod_stats(self, 2, 0);"},
                                      {.When = Kind::LeaveAllyHex, .Script = "mod_stats(self, -2, 0);"}});
    PlaceHero(One, {0, 6}, Dir2);
    const Pawn& post = Place(Db.AddUnit("post", 1, 30, {.Flags = PawnFlags::Immobile}), Two, {3, 0}, Dir4);
    Shape(One, {{3, 4}});
    const Pawn& fighter = Place(Db.AddUnit("fighter", 3, 9, {.Keywords = {homeGround}}), One, {3, 4}, Dir1);

    for (const auto& [round, steps] : {std::pair{1, 4}, {30, 3}}) {
        SCOPED_TRACE(round);
        State.TurnCounter.RoundNumber = round;
        const auto copy = State.Copy();
        for (const AIMove& move : BattleBot::PlanTurn(*copy))
            move.Execute(*copy);
        EXPECT_EQ(Distance(copy->FindPawn(fighter.Handle.Id)->Coordinates, post.Coordinates), steps);
    }
}

TEST_F(Bot, WinsAnEasyBattleTheSameWayEveryTime) {
    const ScopedProgress progress;
    const PawnCardId titan = Db.AddUnit("titan", 6, 9, {.Cost = 6});
    Descriptor->Inventory = Db.MakeInventory({titan, titan, Db.Soldier, Db.Soldier, Db.Archer, Db.Archer});
    Descriptor->Inventory.CommanderCard = Db.Soldier;

    const BotBattleReport report = PlayBotBattle(BattleContext::CreateDebugContext(*Descriptor));
    EXPECT_THAT(report.Faults, IsEmpty());
    EXPECT_TRUE(report.State->GameWonByPlayer1);
    EXPECT_TRUE(report.State->HumanPlayer().Deck.CommanderPlayed);
    EXPECT_EQ(DescribeState(*PlayBotBattle(BattleContext::CreateDebugContext(*Descriptor)).State),
              DescribeState(*report.State));
}

} // namespace
} // namespace veyrun
