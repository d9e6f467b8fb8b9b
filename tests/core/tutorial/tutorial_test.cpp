/*
 * Plays the shipped tutorial run without a screen and checks that its lessons fit together. Enter
 * prepares a node's battle, and Win lets the bot finish it, runs the victory steps and takes
 * rewards until the map comes next. One test branches the first battle through copied states.
 * Another carries a single run from lesson to lesson, so each stage builds on what the earlier
 * ones left. The last applies the healing lesson's rules to bare inventories.
 */
#include "core/ai/turn_search.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/battle_outcome.h"
#include "core/run/rules/deck_builder.h"
#include "core/run/rules/run_flow.h"
#include "core/run/run_init.h"
#include "core/tutorial/tutorial_rules.h"
#include "support/core/battle_bot.h"
#include "support/core/bot_battle.h"
#include "support/core/headless_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/shipped_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

/// The shipped tutorial, without a screen.
class TutorialTest : public testing::Test {
protected:
    // The members declared below are initialised before this body runs, so the shipped static data
    // is already loaded when the run is created.
    TutorialTest() { GameState::CurrentRun = GameState::TutorialRun = RoguelikeRunInit::CreateTutorialRun(); }

    static RoguelikeRunState& TheRun() { return *GameState::TutorialRun; }

    static std::shared_ptr<BattleContext> Enter(int node) {
        EnterNode(TheRun(), node);
        TutorialRules::BeforeStart(*DescribePreparedBattle(TheRun()).Tutorial, TheRun().Inventory);
        // The battle is described a second time here, after BeforeStart, so the context reflects
        // the run as that step left it.
        return BattleContext::CreateRoguelikeContext(DescribePreparedBattle(TheRun()), TheRun().AchievementCounters);
    }

    /// The bot wins the node's battle, and every reward is taken.
    static void Win(int node) {
        const auto context = Enter(node);
        const BotBattleReport battle = PlayBotBattle(context);
        // A failed ASSERT returns from Win only; the calling test carries on with its next line.
        ASSERT_TRUE(battle.State->GameWonByPlayer1) << "node " << node;
        // Cleared before the victory steps, so a lesson number found after Win must have been set
        // by them.
        TheRun().ShowingTutorial = 0;
        const HeadlessBattle host(context);
        ConcludeVictory(*context, *battle.State, battle.Rewards, {});
        TutorialRules::PostVictory(*context->BattleDescriptor.Tutorial, TheRun());
        // Taking one set of rewards can lead to another screen, so the next screen is asked for
        // again after each. The set is passed as a copy and does not depend on the queue keeping
        // its front entry.
        while (ChooseNextScreen(TheRun()).Screen != RunScreen::Map)
            if (!TheRun().RewardsQueue.empty()) TheRun().OnRewardsChosen(RewardSet(TheRun().RewardsQueue.front()));
    }

    // Expecting false from this means that every slot from the commander's upwards was refused.
    static bool AnySlot(bool (*accepts)(const RoguelikeRunState&, int)) {
        for (int slot = Inventory::CommanderCardIdx; slot < TheRun().Inventory.CardCount(); ++slot)
            if (accepts(TheRun(), slot)) return true;
        return false;
    }

    ScopedStaticData _data{ShippedData()};
    ScopedProgress _progress;
};

// Two hexes with three facings give six starting positions, and each is tried with every legal
// target of the spell. After the computer's reply the player must still have an attack within
// reach.
TEST_F(TutorialTest, TheFirstLessonCanBeFollowedFromEveryRightMoveAndWithEveryTarget) {
    const HeadlessBattle battle(Enter(0));
    const auto canAttack = [](BattleState& state) { return !BattleBot::LegalMoves(state).Attacks.empty(); };
    // Looks one move ahead: either an attack is legal now, or some single move makes one legal.
    // Each move is tried on its own copy, so the state passed in stays as it was.
    const auto canReach = [&](BattleState& state) {
        return canAttack(state) || std::ranges::any_of(BattleBot::LegalMoves(state).Moves, [&](const AIMove& move) {
                   const auto tried = state.Copy();
                   move.Execute(*tried);
                   return canAttack(*tried);
               });
    };
    for (const HexCoords hex : {HexCoords{3, 4}, HexCoords{4, 4}}) {
        for (const Direction facing : {Direction::Dir1, Direction::Dir2, Direction::Dir6}) {
            SCOPED_TRACE(fmt::format("({}, {}) facing {}", hex.x, hex.y, int(facing)));
            const auto moved = battle.State().Copy();
            AIMove::Move(*moved->HumanPlayer().Hero(), {hex, facing}).Execute(*moved);
            ASSERT_FALSE(canAttack(*moved)) << "the attack is taught later";
            moved->HumanPlayer().AddCardToHand(Card::Create(moved->Cards(), SpecificReferences::Load().Spells.Impale,
                                                            {}, Inventory::TemporaryCardIdx, PlayerId::One));
            const MoveList spells = BattleBot::LegalMoves(*moved).AttackCards;
            ASSERT_FALSE(spells.empty());

            for (const AIMove& spell : spells) {
                const auto state = moved->Copy();
                spell.Execute(*state);
                EXPECT_LT(state->HumanPlayer().Mana, moved->HumanPlayer().Mana);
                AIMove::EndTurn().Execute(*state);
                // Runs until the turn is back with the player or the battle ends, since the
                // computer's side may need more than one pass.
                while (!state->GameFinished && state->CurrentPlayerId() != PlayerId::One) {
                    MoveList turn;
                    // The search works on its own copy and only collects moves; the real state
                    // changes when they are replayed below.
                    BattleState searched(*state);
                    ChooseComputerMoves(searched, MapGenConfig::Load().AIParameters,
                                        [&](const AIMove& move) { turn.push_back(move); });
                    for (const AIMove& move : turn)
                        move.Execute(*state);
                }
                EXPECT_TRUE(canReach(*state));
                // Counts the pawns owned by player two. With two left, the coming attack can
                // remove one and still leave an opponent.
                EXPECT_GE(std::ranges::count(state->PawnsManager.Pawns(), PlayerId::Two, &Pawn::Owner), 2)
                    << "one must survive the attack";
            }
        }
    }
}

TEST_F(TutorialTest, EachVictoryLeavesWhatTheNextLessonNeeds) {
    using enum RoguelikeRunFlag;
    RoguelikeRunState& run = TheRun();
    Inventory& inventory = run.Inventory;
    const auto next = [&run] { return MapLesson(run.ShowingTutorial); };
    // The first lesson is concluded directly, without a battle, and its replacement deck is then
    // put in by hand. The reference makes that assignment change the run's own inventory.
    TutorialRules::PostVictory(MapGenConfig::Load().Tutorials[0], run);
    EXPECT_EQ(next(), MapLesson::Road);
    inventory = MapGenConfig::Load().Tutorials[0].ReplacementDeck.value().ToInventory();

    Win(1);
    EXPECT_EQ(next(), MapLesson::Wisp);
    EXPECT_FALSE(run.HasFlag(NoDeckbuilder));
    EXPECT_EQ(inventory.OrbCount(), 1);
    ASSERT_TRUE(DeckBuilder::PlaceOrb(run, 0, 0));
    EXPECT_EQ(inventory.Skills.size(), 1u);

    Win(2);
    EXPECT_EQ(next(), MapLesson::LevelUp);
    // Both halves must be false: upgrading is unlocked, and no card has a level yet, so the lesson
    // still has something to teach.
    EXPECT_FALSE(run.HasFlag(BlockedDeckUpgrades) || TutorialRules::HasLevelledCard(inventory));
    ASSERT_TRUE(DeckBuilder::LevelUp(run, 0));

    Win(3);
    EXPECT_EQ(next(), MapLesson::Fatigue);
    EXPECT_FALSE(run.HasFlag(BlockedDeckHeal) || TutorialRules::IsGlobeLessonDone(inventory));
    EXPECT_EQ(inventory.LumiGlobes, 1) << "two could be spent on a skill instead";
    EXPECT_TRUE(AnySlot(DeckBuilder::CanHeal) && AnySlot(DeckBuilder::CanUpgradeSpell));
    EXPECT_FALSE(AnySlot(DeckBuilder::CanUpgrade)) << "a level would leave no lumi to heal with";

    // Node 4 is passed over; the run goes straight from 3 to 5.
    Win(5);
    EXPECT_EQ(next(), MapLesson::Release);
    EXPECT_FALSE(run.HasFlag(BlockedDeckDestroy));
    EXPECT_EQ(inventory.Skills.size(), 2u);

    Win(6);
    EXPECT_EQ(next(), MapLesson::BeforeBoss);
    EXPECT_EQ(inventory.Skills.size(), 3u);

    Win(7);
    EXPECT_EQ(next(), MapLesson::Finished);
    EXPECT_EQ(inventory.Enhancements.size(), 1u) << "three lessons bring Aya, but her talisman comes once";
    // The orb placed after node 1 and the level bought after node 2 both belong to card 0, and
    // must outlast all the later victories.
    EXPECT_TRUE(inventory.Upgrades[0].OrbSlot && inventory.Upgrades[0].Level == 1) << "the player's choices last";
}

TEST_F(TutorialTest, WhatCannotBeDoneInTheDeckBuilderCountsAsDone) {
    Inventory inventory = MapGenConfig::Load().Tutorials[0].ReplacementDeck.value().ToInventory();
    Inventory tired = inventory;
    // Tiring the hero and card 2 gives the lesson exactly two slots to point at, and the spending
    // counter stays at 0.
    tired.HeroModifiers.Fatigue = tired.Upgrades[2].Fatigue = 1;
    EXPECT_THAT(TutorialRules::BeginHealingLesson(tired), testing::ElementsAre(Inventory::HeroCardIdx, 2));
    EXPECT_EQ(tired.LumiSpentOnHealing, 0);

    // With nobody tired there is nothing to point at, so the counter goes to 1 as if healing had
    // been paid for, which lets the lesson count as done.
    EXPECT_THAT(TutorialRules::BeginHealingLesson(inventory), testing::IsEmpty());
    EXPECT_EQ(inventory.LumiSpentOnHealing, 1);
    EXPECT_TRUE(TutorialRules::IsGlobeLessonDone(inventory)) << "there is no globe";
}

} // namespace
} // namespace veyrun
