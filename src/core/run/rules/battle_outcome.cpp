/*
 * Turns the final state of a battle into results for the run and a summary for the screen. Both
 * endings take the summary first and only then tell the context, so that the summary shows the run
 * as it was before the results reached it. A victory also rolls its lumi and claims experience in
 * between, and passes the sum of all lumi on with the results.
 */
#include "core/run/rules/battle_outcome.h"

#include "core/commands/display/presenters.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/map_gen_config.h"
#include "core/run/battle_results.h"
#include "core/run/game_state.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

BattleResults CollectBattleResults(const BattleState& state, int lumiChange, std::vector<int> achievementCounters) {
    const BattleDeck& deck = state.HumanPlayer().Deck;
    BattleResults results{
        .MapEffects = {state.MapEffects.begin(), state.MapEffects.end()},
        .PersistentEffects = {state.PersistentEffects.begin(), state.PersistentEffects.end()},
        .CardStates = {deck.CardStates.begin(), deck.CardStates.end()},
        .LumiChange = lumiChange,
        .HeroFatigue = deck.HeroModifier().Fatigue,
        .CommanderFatigue = deck.CommanderModifier().Fatigue,
        .AchievementCounters = std::move(achievementCounters),
        .BossSingTriggered = state.BossSingTriggered,
    };
    // One entry for each deck card, in the order of CardStates, so that the same index finds a
    // card's state and its fatigue.
    for (int i = 0; i < Count(deck.CardStates); ++i)
        results.CardFatigues.push_back(deck.GetUpgrades(i).Fatigue);
    return results;
}

BattleSummary Summarize(const BattleContext& context, const BattleState& state) {
    // The default summary has InRun false, which ConcludeVictory relies on before it dereferences
    // CurrentRun.
    if (!context.IsRoguelike() || context.BattleDescriptor.Tutorial || !GameState::CurrentRun) return {};
    BattleSummary summary{.InRun = true, .LumiBefore = GameState::CurrentRun->Inventory.Lumi};
    const BattleDeck& deck = state.HumanPlayer().Deck;
    // CardStates and AllCards share the deck index.
    for (int i = 0; i < Count(deck.CardStates); ++i)
        if (deck.CardStates[i] == CardState::Exhausted) summary.LostCards.push_back(deck.AllCards[i]);
    return summary;
}

} // namespace

// A new generator is seeded on each call and the run is not changed, so asking again for the same
// node gives the same amount. A battle at node 9 with ConfigIdx 4 rolls from RngSeed[4].
int RollVictoryLumi(const RoguelikeRunState& run, const BattleDescriptor& battle) {
    const RoguelikeMap& map = run.Map;
    // The index test must come before CurrentNodeType, which would otherwise read at -1.
    if (battle.IsEvent || map.CurrentNodeIdx < 0 || !IsBattle(map.CurrentNodeType())) return 0;
    const RoguelikeMap::Chapter& chapter = map.CurrentChapter;
    const auto& loot = MapGenConfig::Load()
                           .GetChapterConfig(map.CurrentChapterIdx)
                           .GetLootFor(chapter.BattleTypeAt(map.CurrentNodeIdx));
    // The seed is the one at the battle's position in the chapter's list, which is not its own node's.
    Random rng(chapter.Nodes.RngSeed.at(chapter.Nodes.ConfigIdx[map.CurrentNodeIdx]));
    // The talent is added after the draw, so it raises the result by one without changing the
    // roll.
    return rng.NextInt(loot.LumiRewardMin, loot.LumiRewardMax + 1) +
           run.DifficultySettings.HasTalent(Talent::MoreLumiDustGained);
}

BattleSummary ConcludeVictory(BattleContext& context, const BattleState& state, const BattleRewards& rewards,
                              std::span<const int> achievementCounters) {
    BattleSummary summary = Summarize(context, state);
    // Outside a run the three lumi parts stay 0, and the context is still told of the win with a
    // change of 0.
    if (summary.InRun) {
        summary.VictoryLumi = RollVictoryLumi(*GameState::CurrentRun, context.BattleDescriptor);
        summary.RewardLumi = rewards.LumiReward;
        summary.FoundLumi = rewards.FoundLumi;
        summary.Experience = ClaimBattleExperience(*GameState::CurrentRun, rewards.ExpGained);
    }
    // A roll of 12, a reward of 5 and 3 found are handed over as one change of 20.
    context.Win(CollectBattleResults(state, summary.VictoryLumi + summary.RewardLumi + summary.FoundLumi,
                                     {achievementCounters.begin(), achievementCounters.end()}));
    return summary;
}

BattleSummary ConcludeDefeat(BattleContext& context, const BattleState& state) {
    BattleSummary summary = Summarize(context, state);
    context.Defeat();
    return summary;
}

} // namespace veyrun
