/// A state that nobody shows runs the same rules as the displayed one, only without what the screen alone would use.

#include "core/ai/move_generation.h"
#include "core/commands/command_queue.h"
#include "core/commands/display/presentation_commands.h"
#include "core/data/static_data.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/shipped_battle.h"

#include <gmock/gmock.h>

#include <vector>

namespace veyrun {
namespace {

/// What a few rounds of random actions on both sides leave after each action, and how many commands and lists they
/// made.
struct Brawl {
    // One description per executed action plus one per ended turn, in playing order, so two runs
    // can be compared index by index.
    std::vector<std::string> States;
    std::size_t Commands = 0;
};

// Unseen is set before the set-up runs, so the set-up and the start of the battle follow it too.
// Actions are picked with the battle's own generator: as long as two runs agree they pick the same
// moves, and the first disagreement shows up in States.
Brawl PlayBrawl(std::string_view setUp, bool unseen) {
    // At most 4 * (4 + 1) = 20 states come out of one brawl, fewer when a side runs out of moves
    // or the game finishes.
    constexpr int Turns = 4, ActionsInATurn = 4;
    ShippedBattle battle;
    battle.State.Unseen = unseen;
    battle.Do(setUp);
    battle.Do("start");
    BattleState& state = battle.State;
    Brawl brawl;
    for (int turn = 0; turn < Turns && !state.GameFinished; ++turn) {
        for (int action = 0; action < ActionsInATurn; ++action) {
            const GeneratedMoves legal = MoveGeneration::GeneratePossibleMoves(state);
            // Plain moves are considered only while no attack is legal. The lists are generated
            // anew for each action because the previous one changed the board.
            const MoveList& moves = legal.Attacks.empty() ? legal.Moves : legal.Attacks;
            if (moves.empty()) break;
            const std::size_t before = CommandMemory::Made();
            RngHelpers::Select(state.Rand, moves).Execute(state);
            brawl.Commands += CommandMemory::Made() - before;
            brawl.States.push_back(DescribeState(state));
        }
        // The counter is a running total, so the difference across the call is added, which leaves
        // out the set-up, the move generation and DescribeState.
        const std::size_t before = CommandMemory::Made();
        state.Actions().EndTurn();
        brawl.Commands += CommandMemory::Made() - before;
        brawl.States.push_back(DescribeState(state));
    }
    return brawl;
}

TEST(UnseenState, EveryTriggeredScriptPlaysOutTheSameWhetherOrNotTheBattleIsShown) {
    const StaticData& data = ShippedData();
    std::vector<std::string> setUps;
    for (const PawnCardData& unit : data.Units().Data)
        if (!unit.StringId.starts_with("bo_shama")) setUps.push_back(fmt::format("foe {} 3:4 6", unit.StringId));
    for (const GuideRecord& guide : data.Guides.Data)
        for (const KeywordId keyword : guide.ImprovedKeywords)
            setUps.push_back("give ally " + data.Keywords.Get(keyword).StringId);
    for (const UpgradeOrb& orb : data.UpgradeOrbs().Data)
        for (const KeywordId keyword : orb.NewStyleKeywords)
            setUps.push_back("give ally " + data.Keywords.Get(keyword).StringId);
    for (const Enhancement& enhancement : data.Enhancements().Data)
        setUps.push_back("add " + enhancement.StringId);
    for (const EnviroRule& rule : data.EnviroRules.Data)
        setUps.push_back("add " + rule.StringId);
    for (const SpecialHexData& hex : data.SpecialHexes.Data)
        setUps.push_back(fmt::format("put {} 3:4", hex.StringId));

    // The ratio is judged on the sums over the set-ups, not on each one: 1000 shown commands allow
    // at most 749 unseen ones.
    std::size_t shownCommands = 0, unseenCommands = 0;
    for (const std::string& setUp : setUps) {
        SCOPED_TRACE(setUp);
        const Brawl shown = PlayBrawl(setUp, false);
        const Brawl unseen = PlayBrawl(setUp, true);
        // A run that finished early has fewer states, so the lengths must agree before the loop
        // indexes both.
        ASSERT_EQ(shown.States.size(), unseen.States.size());
        for (std::size_t i = 0; i < shown.States.size(); ++i)
            ASSERT_EQ(shown.States[i], unseen.States[i]) << "after action " << i;
        shownCommands += shown.Commands;
        unseenCommands += unseen.Commands;
    }
    // The stat bars, swings, buff refreshes and the structure that plays them are the bulk of what a shown run makes.
    EXPECT_LT(unseenCommands, shownCommands * 3 / 4);
}

TEST(UnseenState, EveryCardAndSkillEndsTheSameWhetherOrNotTheBattleIsShown) {
    const StaticData& data = ShippedData();
    // The given battle is only a starting point: each move runs on two fresh copies of it, so no
    // move sees what an earlier one did. An ASSERT in the lambda leaves only the lambda, and the
    // calling loop goes on with the next card or skill.
    const auto compareAll = [](ShippedBattle& battle, const std::string& id) {
        SCOPED_TRACE(id);
        const GeneratedMoves legal = BattleBot::LegalMoves(battle.State);
        for (const MoveList* moves : {&legal.Spawns, &legal.AttackCards, &legal.DirCards, &legal.HeroSkills}) {
            for (const AIMove& move : *moves) {
                BattleState shown(battle.State);
                BattleState unseen(battle.State);
                unseen.Unseen = true;
                move.Execute(shown);
                move.Execute(unseen);
                ASSERT_EQ(DescribeState(shown), DescribeState(unseen)) << move.Print(battle.State);
            }
        }
    };
    for (int i = 0; i < data.SpellCards().Count(); ++i) {
        ShippedBattle battle;
        const std::string& id = data.SpellCards().Data[i].StringId;
        // Cards with this prefix are given to player Two, so a leader is put out and the turn
        // ended before the legal moves are asked for.
        if (id.starts_with("es_")) battle.Do("leader el_gulper 4:4 6, end");
        battle.GiveCard(id.starts_with("es_") ? PlayerId::Two : PlayerId::One, SpellCardId(i));
        compareAll(battle, id);
    }
    for (int i = 0; i < data.Skills().Count(); ++i) {
        ShippedBattle battle;
        battle.Do("play sp_impale 3:3");
        battle.GiveSkill(PlayerId::One, SkillId(i));
        compareAll(battle, data.Skills().Data[i].StringId);
    }
}

TEST(UnseenState, ACommandOnlyForTheScreenIsNotMadeAndAWaitForVisualsIsDropped) {
    struct Counter final : IGameCommand {
        explicit Counter(int& runs) : Runs(runs) {}
        void Execute(BattleState&, CommandContext&) override { ++Runs; }
        int& Runs;
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        CommandContext ctx(shown);
        // Schedule hands back null when the context is not shown, so a caller that keeps the
        // pointer has to expect that.
        EXPECT_EQ(ctx.Schedule<DelayCommand>(500.0f) != nullptr, shown);
        EXPECT_EQ(ctx.AddedCommands.size(), shown ? 1u : 0u);

        int runs = 0;
        DelayCommand visuals(500.0f);
        // The delay lives on the stack and is not scheduled; it only serves as the thing to wait
        // for. When shown, the counter gets wrapped and the cast to Counter fails; otherwise the
        // counter itself is in the list.
        ctx.ScheduleSimultanousAfterVisuals(MakeCommand<Counter>(runs), &visuals);
        ASSERT_EQ(ctx.SimultanousCommands.size(), 1u);
        // Wrapped or not, the command itself executes.
        EXPECT_EQ(dynamic_cast<Counter*>(ctx.SimultanousCommands[0].get()) == nullptr, shown);
        BattleState state;
        ctx.SimultanousCommands[0]->Execute(state, ctx);
        EXPECT_EQ(runs, 1);
    }
}

} // namespace
} // namespace veyrun
