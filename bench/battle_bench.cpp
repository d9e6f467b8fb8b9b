/*
 * Measures what it costs to copy a battle state, attack on a copy, score a board and choose a
 * whole computer turn, with allocations per iteration beside the time. The states come from two
 * sources: a battle built by hand anew in each benchmark function, and positions from shipped
 * levels, played out once and then shared. Each benchmark finishes its set-up, reads the
 * allocation counter, runs its loop and reports the difference, so set-up has to stay above that
 * reading. Whatever changes a state inside a loop works on a copy, which keeps the iterations
 * alike.
 */
#include "allocations.h"
#include "core/ai/turn_search.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/game_data_loader.h"
#include "core/data/static_data.h"
#include "support/core/bot_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/soak_battle.h"
#include "support/core/test_battle.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace veyrun {
namespace {

/// Two lines of six pawns about to meet, with full decks and hands, a history, and four rules in force.
struct MidBattle : TestBattle {
    MidBattle() {
        const SpellCardId bolt =
            Db.AddSpell("bolt", "damage(target, 2);", {.Cost = 4, .Targets = "pawns(board, enemy)"});
        const KeywordId thorny =
            Db.AddKeyword("thorny", {{ScriptTrigger::Kind::Attacked, "add_stacks(self, str, 1);"}});
        const PawnCardId veteran = Db.AddUnit("veteran", 3, 6, {.Cost = 4, .Keywords = {thorny}});
        for (int i = 0; i < 4; ++i)
            State.GameStateManager.AddRule(
                Db.AddRule(fmt::format("rule_{}", i), {{ScriptTrigger::Kind::EndTurn, "heal(player_hero, 1);"}}));

        for (const PlayerId side : {One, Two}) {
            // `CopyAndAttack` depends on this layout: it picks the pawns at {3, 2} and {3, 4}, and
            // the odd columns hold veterans, whose keyword script runs when they are attacked.
            // Archers stand on columns 2 and 4.
            const int row = side == One ? 4 : 2;
            const Direction facing = side == One ? Dir1 : Dir4;
            PlaceHero(side, {3, side == One ? 6 : 0}, facing);
            for (int x = 1; x <= 5; ++x)
                Place(x % 2 == 0 ? Db.Archer : veteran, side, {x, row}, facing);

            std::vector<CardId> cards(30, veteran);
            // Fills from the back, so cards 26 to 29 are bolts and 0 to 25 stay veterans.
            std::fill_n(cards.rbegin(), 4, bolt);
            BattleDeck& deck = GiveDeck(side, cards);
            // Draws until the deck refuses, which fills the history that each copy has to take
            // along.
            while (deck.CanDraw())
                State.CardHistory.push_back(deck.Draw().Card);
        }
        SetObjectives({{Db.KillAll}});
        SetTurn(Two);
        // As every action of a battle under way has left them.
        State.GameStateManager.UpdateObjectives();
    }
};

void CopyState(benchmark::State& bench) {
    const MidBattle battle;
    const std::size_t before = AllocationCount();
    for (auto _ : bench)
        benchmark::DoNotOptimize(battle.State.Copy());
    // The counter holds the total, and the flag has the library divide it by the iterations: 3000
    // allocations over 1000 iterations show as 3.
    bench.counters["allocations"] = {static_cast<double>(AllocationCount() - before),
                                     benchmark::Counter::kAvgIterations};
}
BENCHMARK(CopyState);

/// What the AI does for each attack that it weighs, on a copy that nobody shows. The defender strikes back, and each
/// side's keyword script runs.
void CopyAndAttack(benchmark::State& bench) {
    MidBattle battle;
    Pawn& attacker = *battle.PawnAt({3, 2});
    const Pawn& defender = *battle.PawnAt({3, 4});
    // Done once on the original, so that every copy starts with the attacker already in the row
    // next to the defender's and the move itself is not timed.
    attacker.Move({3, 3}, Direction::Dir4);
    const std::size_t before = AllocationCount();
    for (auto _ : bench) {
        const auto copy = battle.State.Copy();
        copy->Unseen = true;
        // The copy has pawns of its own, so both are looked up in it by handle; striking with
        // `attacker` itself would change the battle that later iterations copy.
        Pawn& striker = *attacker.Handle.Get(*copy);
        benchmark::DoNotOptimize(copy->Actions().Attack(striker, *defender.Handle.Get(*copy)));
        // `attacker` belongs to the original and keeps its health, so equal values mean that the
        // striker took no damage and the strike back was not measured.
        if (striker.Health == attacker.Health) bench.SkipWithError("The attack was not answered");
    }
    bench.counters["allocations"] = {static_cast<double>(AllocationCount() - before),
                                     benchmark::Counter::kAvgIterations};
}
BENCHMARK(CopyAndAttack);

/// Every shipped level after two rounds of the bot against the AI, set up as the battle soak sets up its first seed,
/// and in each an attack that the side to move could make.
struct ShippedPositions {
    // In `All` both ids stay 0; only the entries of `WithAttack` fill them in. They are ids and
    // not pointers because they have to find the matching pawns in a copy.
    struct Position {
        std::shared_ptr<BattleState> State;
        int Attacker = 0;
        int Defender = 0;
    };
    std::vector<Position> All;
    // At most one entry for each level in `All`, sharing its state. A level where no attack was
    // found is missing here, so the two lists can differ in length.
    std::vector<Position> WithAttack;

    // Built on the first call and kept for the rest of the run, as playing the levels is slow and
    // the library may call a benchmark function several times. Call it before reading the
    // allocation counter, or the first caller counts the building too.
    static const ShippedPositions& Get() {
        static const ShippedPositions positions;
        return positions;
    }

private:
    ShippedPositions() {
        const StaticData& data = GameDataLoader::InitNoMods();
        const ScopedProgress progress;
        for (int level = 0; level < data.Levels.Count(); ++level) {
            const auto context = BattleContext::CreateDebugContext(DescribeSoakBattle(LevelId(level), 1));
            if (!context) continue;
            Position position{PlayBotBattle(context, 2).State};
            if (!position.State || position.State->GameFinished) continue;
            All.push_back(position);
            // Takes the first pawn of the side to move whose first target hex holds a pawn, then
            // stops. If that hex holds none, the next pawn is tried, not the next target.
            for (const Pawn* pawn : position.State->Resolved(position.State->CurrentPlayer().Pawns)) {
                const HexList targets = pawn->CanAttackAndHasTarget() ? pawn->GetAvailableTargets() : HexList();
                if (const Pawn* defender =
                        targets.empty() ? nullptr : position.State->PawnsManager.TryGetPawn(targets[0])) {
                    WithAttack.push_back({position.State, pawn->Handle.Id, defender->Handle.Id});
                    break;
                }
            }
        }
    }
};

// `before` is the thread's count read just ahead of the loop.
void CountAllocations(benchmark::State& bench, std::size_t before) {
    bench.counters["allocations"] = {static_cast<double>(AllocationCount() - before),
                                     benchmark::Counter::kAvgIterations};
}

void CopyShippedState(benchmark::State& bench) {
    const auto& positions = ShippedPositions::Get().All;
    if (positions.empty()) return bench.SkipWithError("No shipped level was left undecided after two rounds");
    std::size_t next = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(positions[next].State->Copy());
        // Goes round the levels, with three of them 0, 1, 2, 0 and so on, so the figures are an
        // average over the levels. The check for an empty list above also keeps this from dividing
        // by zero.
        next = (next + 1) % positions.size();
    }
    CountAllocations(bench, before);
    bench.counters["levels"] = static_cast<double>(positions.size());
}
BENCHMARK(CopyShippedState);

/// Out of line, so that a profile can take in this and nothing of the set-up.
[[gnu::noinline]] void AttackOnACopy(const ShippedPositions::Position& position) {
    const auto copy = position.State->Copy();
    copy->Unseen = true;
    benchmark::DoNotOptimize(
        copy->Actions().Attack(*copy->FindPawn(position.Attacker), *copy->FindPawn(position.Defender)));
}

void CopyAndAttackShipped(benchmark::State& bench) {
    const auto& positions = ShippedPositions::Get().WithAttack;
    if (positions.empty()) return bench.SkipWithError("No shipped level had an attack to make after two rounds");
    std::size_t next = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : bench) {
        AttackOnACopy(positions[next]);
        next = (next + 1) % positions.size();
    }
    CountAllocations(bench, before);
    bench.counters["levels"] = static_cast<double>(positions.size());
}
BENCHMARK(CopyAndAttackShipped);

void EvaluateState(benchmark::State& bench) {
    const MidBattle battle;
    const SerializedAIParams params;
    // Made once outside the loop, so only the scoring is timed.
    const TurnGoals goals = TurnGoals::Create(battle.State, params);
    const std::size_t before = AllocationCount();
    for (auto _ : bench)
        benchmark::DoNotOptimize(EvaluateBoard(battle.State, params.Params, goals));
    CountAllocations(bench, before);
}
BENCHMARK(EvaluateState);

void EnemyTurn(benchmark::State& bench) {
    const MidBattle battle;
    const std::size_t before = AllocationCount();
    for (auto _ : bench) {
        // Choosing moves works on a state it may change, so each iteration starts from a fresh
        // copy, whose cost is part of the result.
        BattleState copy(battle.State);
        ChooseComputerMoves(copy, {}, [](const AIMove&) {});
    }
    CountAllocations(bench, before);
}
BENCHMARK(EnemyTurn)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veyrun
