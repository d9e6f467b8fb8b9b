/*
 * Plays a battle between the bot and the game's AI without a screen to look at, auditing the state
 * at the start and after each step. `Play` executes the bot's planned turns, while
 * `AuditedComputerPlayer` queues the moves of its search and replays them one by one on the real
 * state. Whatever goes wrong is thrown as an exception, which `PlayBotBattle` turns into a fault
 * in the report.
 */
#include "support/core/bot_battle.h"

#include "core/ai/turn_search.h"
#include "core/data/map_gen_config.h"
#include "core/data/static_data.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/headless_battle.h"

#include <fmt/format.h>

#include <ctime>
#include <deque>
#include <stdexcept>

namespace veyrun {
namespace {

constexpr std::size_t MaxMovesInATurn = 500;

// Throws one error with all the faults, naming the action that they follow.
void Audit(const BattleState& state, std::string_view after) {
    if (const std::vector<std::string> faults = FindBrokenInvariants(state); !faults.empty())
        throw std::runtime_error(fmt::format("{} after {}", fmt::join(faults, "; "), after));
}

// Looks at the board before the move is executed, so a pawn that the move brings in is noted with
// a later move, if it is still in play then. Pawns of both sides count.
void NoteUse(const AIMove& move, const BattleState& state, std::set<std::string>& used) {
    if (move.Card) used.insert(move.Card->Data->StringId);
    if (move.Type == MoveType::HeroSkill) used.insert(SkillId(move.Arg1)->StringId);
    for (const Pawn* pawn : state.Resolved(state.PawnsManager.PawnHandles)) {
        used.insert(pawn->Data->StringId);
        for (const KeywordId keyword : pawn->Keywords)
            used.insert(keyword->StringId);
    }
}

CommandList ExecuteAudited(const AIMove& move, BattleState& state, BotBattleReport& report) {
    NoteUse(move, state, report.Used);
    // Printed first, because executing the move can change the state that the text is made from.
    const std::string action = move.Print(state);
    CommandList executed = move.Execute(state);
    Audit(state, action);
    return executed;
}

/// The game's AI, thinking on the calling thread, with its turns timed and checked against its own search.
class AuditedComputerPlayer final : public IComputerPlayer {
public:
    explicit AuditedComputerPlayer(BotBattleReport& report) : _report(report) {}

    void BeginTurn(const BattleState& state) override {
        const std::clock_t start = std::clock();
        // The search works on a copy; its moves reach the real state only through
        // `TryExecuteNextMove`.
        BattleState searched(state);
        ChooseComputerMoves(searched, MapGenConfig::Load().AIParameters, [&](const AIMove& move) {
            // Stops a search that never ends its turn: 500 moves are accepted and the next one
            // throws.
            if (_moves.size() == MaxMovesInATurn) throw std::runtime_error("Endless turn: " + move.Print(searched));
            _moves.push_back(move);
        });
        // `std::clock` measures processor time, not time passed. At 1,000,000 ticks a second,
        // 25,000 ticks make 25 milliseconds.
        if (state.CurrentPlayerId() == PlayerId::Two)
            _report.EnemyTurnMilliseconds.push_back(1000.0f * static_cast<float>(std::clock() - start) /
                                                    CLOCKS_PER_SEC);
        _searchedState = DescribeState(searched);
        _persistentEffects = state.PersistentEffects.size();
    }

    std::optional<CommandList> TryExecuteNextMove(BattleState& state) override {
        // Moved out before `pop_front` destroys the entry. On an empty queue `at` throws.
        const AIMove move = std::move(_moves.at(0));
        _moves.pop_front();
        // A permanent change to a card is made on the displayed state alone, so the search cannot have seen it.
        const bool comparable = move.Type == MoveType::EndTurn && state.PersistentEffects.size() == _persistentEffects;
        // Compared before the end of the turn is executed, when all the other moves have been
        // replayed. A new persistent effect since the search skips the check for this turn.
        if (comparable && DescribeState(state) != _searchedState)
            throw std::runtime_error("The computer's moves replay to another state than its search reached");
        return ExecuteAudited(move, state, _report);
    }

    bool IsTurnComplete() const override { return _moves.empty(); }
    std::optional<std::string> TakeError() override { return std::nullopt; }
    void Stop() override { _moves.clear(); }

private:
    BotBattleReport& _report;
    std::deque<AIMove> _moves;
    std::string _searchedState;
    std::size_t _persistentEffects = 0;
};

void Play(HeadlessBattle& battle, int maxRounds, BotBattleReport& report) {
    battle.Screen.Recording = false;
    Audit(battle.State(), "the start of the match");
    battle.Mulligan(BattleBot::ChooseMulligan(battle.State()));
    while (!battle.State().GameFinished && battle.State().TurnCounter.RoundNumber <= maxRounds) {
        // The turn is planned once, on the state as it stands now, and the moves are then executed
        // in order.
        for (const AIMove& move : BattleBot::PlanTurn(battle.State())) {
            if (move.Type == MoveType::EndTurn)
                battle.EndTurn();
            else
                battle.Show(ExecuteAudited(move, battle.State(), report));
            // Also covers `EndTurn`, which does not pass through `ExecuteAudited` here.
            Audit(battle.State(), "the round");
            // Moves left over from the plan must not be played on a finished battle.
            if (battle.State().GameFinished) break;
            if (const std::string mismatch = battle.Screen.FindViewMismatch(); !mismatch.empty())
                throw std::runtime_error(mismatch);
        }
    }
    if (battle.State().GameFinished && !battle.IsOver()) throw std::runtime_error("No end screen follows the battle");
}

} // namespace

BotBattleReport PlayBotBattle(std::shared_ptr<BattleContext> context, int maxRounds) {
    BotBattleReport report;
    // Declared before the battle, which holds a pointer to it, and so destroyed after it.
    AuditedComputerPlayer computer(report);
    HeadlessBattle battle(std::move(context), &computer);
    try {
        Play(battle, maxRounds, report);
    } catch (const std::exception& error) {
        report.Faults.emplace_back(error.what());
    }
    // Filled in after a fault too, so the report shows where the battle stopped.
    report.State = BattleState::DisplayedState();
    report.Rewards = battle.Screen.Rewards;
    return report;
}

} // namespace veyrun
