/*
 * Plays a run of the game screen by screen, with a bot deciding what a player would. A loop asks
 * `ChooseNextScreen` what the run is due, and `HeadlessRun` answers by calling the run's rules
 * directly, until the phase is one of the two finished ones. The run itself is the global
 * `GameState::CurrentRun`, which a reload replaces, so it is looked up through `Run()` each time.
 * Whole runs fight their battles and throw on trouble, while single steps only set a battle up and
 * count it as won.
 */
#include "support/core/bot_run.h"

#include "core/battle/battle_state.h"
#include "core/commands/display/presenters.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/battle_outcome.h"
#include "core/save/layouts.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "support/core/bot_battle.h"
#include "support/core/headless_battle.h"
#include "support/core/run_bot.h"

namespace veyrun {
namespace {

// Turns a run that has stopped getting anywhere into an exception instead of a hang.
constexpr int MaxScreens = 2000;

/// The run has come to a point from which the bot cannot go on.
struct Stuck : std::runtime_error {
    using runtime_error::runtime_error;
};

// There must be a current run. Do not keep the reference across `SaveAndGoOnFromTheFile`, which
// puts another object in its place.
RoguelikeRunState& Run() {
    return *GameState::CurrentRun;
}

std::string SavedForm(RoguelikeRunState& run) {
    Serializer writer;
    writer.Ref(run);
    return writer.Output;
}

// Play continues on the loaded object, not the saved one. The flush stands between saving and
// loading so that the load reads what was just saved.
void SaveAndGoOnFromTheFile() {
    SaveGameSystem::SaveGame();
    SaveGameSystem::Flush();
    const auto loaded = SaveGameSystem::LoadGameNormalRun();
    if (!loaded) throw Stuck("The saved run does not load");

    // What the file leaves out on purpose.
    Inventory expected = Run().Inventory;
    expected.CardsVersion = 0;
    // Copied from the loaded run, so this field cannot make the comparison fail.
    expected.CommanderExhausted = loaded->Inventory.CommanderExhausted;
    // The saved forms cannot reveal a field that is never written, so the inventories are compared
    // as objects too.
    if (SavedForm(*loaded) != SavedForm(Run()) || loaded->Inventory != expected)
        throw Stuck("The loaded run differs from the saved one");
    GameState::CurrentRun = GameState::NormalRun = loaded;
}

BotBattleReport OnlySetUp(std::shared_ptr<BattleContext> context) {
    const HeadlessBattle battle(std::move(context));
    // The return value is built before `battle` is destroyed, and shares ownership of the state,
    // which therefore outlives it. Rewards and faults stay empty.
    return {.State = BattleState::DisplayedState()};
}

// Keeps what has to last from one screen to the next: the bot, the report and the number of
// restarts left.
class HeadlessRun {
public:
    HeadlessRun(uint32_t seed, int savings, bool skipsBattles) : _bot(seed, savings), _skipsBattles(skipsBattles) {}

    /// False when the run is over.
    bool Step() {
        using Phase = RoguelikeRunState::RunPhase;
        if (Run().CurrentPhase == Phase::FinishedWin || Run().CurrentPhase == Phase::FinishedFail) return false;
        Answer(ChooseNextScreen(Run()));
        return true;
    }

    BotRunReport Play() {
        // A screen is answered before the count is checked: 2000 answers are allowed, and the
        // 2001st, with `screens` at 2000, throws.
        for (int screens = 0; Step(); ++screens)
            if (screens == MaxScreens) throw Stuck("The run never ends");
        _report.Won = Run().CurrentPhase == RoguelikeRunState::RunPhase::FinishedWin;
        _report.Chapter = Run().Map.CurrentChapterIdx;
        // Blanked before the run is written out, so that the id cannot make two otherwise equal
        // final states differ.
        Run().RunId = {};
        _report.FinalState = SavedForm(Run());
        // Comes after the final state is taken, so nothing that it changes in the run shows there.
        // `EndRun` must be last, since all lines above still need the run.
        ClaimLevelUnlocks(&Run());
        GameState::EndRun();
        return _report;
    }

private:
    void Answer(const NextRunScreen& next) {
        switch (next.Screen) {
        case RunScreen::Map: return Travel();
        case RunScreen::PrepareBattle: return Fight();
        case RunScreen::SelectItems: return Select(next);
        case RunScreen::Rewards:
            return Run().OnRewardsChosen(Run().RewardsQueue[0].Pick(_bot.ChooseRewards(Run().RewardsQueue[0])));
        case RunScreen::WorldSelect: return WorldChoice::Choose(Run(), WorldChoice::Preview(Run()), _bot.ChooseWorld());
        case RunScreen::AfterLoss: return GoOnAfterLoss();
        case RunScreen::Defeat: return Run().FinishRunFail();
        // These two change nothing in the run, but count as a step, so the next screen is asked
        // for again.
        case RunScreen::GuideUnlock:
        case RunScreen::VuzoUnlock: return;
        case RunScreen::Victory:
        case RunScreen::None: throw Stuck("The run has no screen to go on with");
        }
    }

    // Spends whatever the bot wants to spend on its deck first, then saves, and only then enters a
    // node. A battle is merely prepared here; `Fight` answers a later screen.
    void Travel() {
        ClaimExperience(Run());
        while (const auto action = _bot.ChooseDeckAction(Run()))
            RunBot::Apply(Run(), *action);
        // Rewards that are waiting by now have to be chosen first. Nothing is saved and no node is
        // entered until the map is due again.
        if (!Run().RewardsQueue.empty()) return;

        SaveAndGoOnFromTheFile();
        if (Run().Map.CanMoveOn() && Run().Map.FindAvailableNodes().empty()) throw Stuck("The map offers no node");
        EnterNode(Run(), _bot.ChooseNode(Run()));
        if (Run().BattleToPrepare) return;
        if (Run().Map.CurrentNodeType() == MapNodeType::Refuge) return VisitRefuge();
        if (Run().Map.CurrentNodeType() != MapNodeType::Event) throw Stuck("Nothing happens at the node");

        const EventId event = Run().Map.CurrentChapter.EventAt(Run().Map.CurrentNodeIdx);
        const auto choice = _bot.ChooseEventOption(Run(), event);
        if (!choice) throw Stuck("No choice is open in " + event->StringId);
        _report.Used.insert(ChoiceName(event, *choice));
        RunEvents::ConfirmChoice(Run(), event, *choice);
    }

    // Resting or a successful purchase ends the visit. If the bot takes no offer, or the purchase
    // is refused, the visit falls through to a search with the same seed.
    void VisitRefuge() {
        const uint32_t seed = Run().Map.CurrentNodeSeed();
        Refuge::Enter(Run());
        const RunBot::RefugeChoice choice = _bot.ChooseAtRefuge(Run());
        if (choice == RunBot::RefugeChoice::Rest) return Refuge::Rest(Run());
        if (choice == RunBot::RefugeChoice::Shop) {
            const auto offers = Shop::GenerateOffers(Run(), seed);
            if (const auto offer = _bot.ChooseOffer(Run(), offers); offer && Shop::Buy(Run(), offers[*offer])) {
                // A purchase skips both `Rest` and `Search`, so the node is completed and the game
                // saved here.
                Run().CompleteCurrentNode();
                return SaveGameSystem::SaveGame();
            }
        }
        Refuge::Search(Run(), seed);
    }

    // The bot answers with indices into `selection.Items`, which are turned into the items
    // themselves.
    void Select(const NextRunScreen& selection) {
        std::vector<ItemInstance> items;
        for (const int item : _bot.ChooseItems(selection))
            items.push_back(selection.Items[item]);
        Run().CompleteSelectionRequest(items);
    }

    void Fight() {
        const BattleDescriptor descriptor = DescribePreparedBattle(Run());
        const std::string& level = descriptor.LevelData->StringId;
        const auto context = BattleContext::CreateRoguelikeContext(descriptor, Run().AchievementCounters);
        if (!context) throw Stuck("No battle starts on " + level);
        const BotBattleReport battle = _skipsBattles ? OnlySetUp(context) : PlayBotBattle(context);
        if (!battle.Faults.empty()) throw std::runtime_error(level + ": " + battle.Faults.front());
        _report.Used.insert(battle.Used.begin(), battle.Used.end());
        for (const EnhancementId enhancement : Run().Inventory.Enhancements)
            _report.Used.insert(enhancement->StringId);

        const BattleState& state = *battle.State;
        // A battle that `PlayBotBattle` gave up as undecided is not finished, and so counts as
        // lost.
        const bool won = _skipsBattles || (state.GameFinished && state.GameWonByPlayer1);
        _report.Battles.push_back(
            {descriptor.LevelData, Run().Map.CurrentChapterIdx, descriptor.Type, won, state.TurnCounter.RoundNumber});
        const std::vector<int> counters(state.AchievementCounters.begin(), state.AchievementCounters.end());
        // A victory over the final boss calls neither of the two.
        if (!won)
            ConcludeDefeat(*context, state);
        else if (!descriptor.IsFinalBoss)
            ConcludeVictory(*context, state, battle.Rewards, counters);
    }

    // A continue is used first if there is one, then a restart of the chapter. The count starts at
    // 1: the first loss without a continue lowers it to 0 and restarts, the next finds 0 and ends
    // the run.
    void GoOnAfterLoss() {
        if (Run().ContinueAvailable)
            Run().ContinueAfterLoss(false);
        else if (_restartsLeft-- == 0)
            Run().FinishRunFail();
        else if (!RestartChapter())
            throw Stuck("The chapter cannot be restarted");
    }

    RunBot _bot;
    bool _skipsBattles;
    BotRunReport _report;
    int _restartsLeft = 1;
};

} // namespace

// Choices count from 0 in code but from 1 in the name: choice 0 of event "inn" gives "inn:1".
std::string ChoiceName(EventId event, int choice) {
    return fmt::format("{}:{}", event->StringId, choice + 1);
}

BotRunReport PlayBotRun(uint32_t botSeed, int savings) {
    return HeadlessRun(botSeed, savings, /*skipsBattles=*/false).Play();
}

// Every call makes a new `HeadlessRun`, so the bot starts from its seed again and the restart is
// available again. Only `Stuck` becomes false; other exceptions reach the caller.
bool StepBotRun(uint32_t botSeed) try {
    return GameState::CurrentRun && HeadlessRun(botSeed, /*savings=*/0, /*skipsBattles=*/true).Step();
} catch (const Stuck&) {
    return false;
}

void UnlockEverything() {
    const StaticData& data = StaticData::Load();
    PlayerProfile& profile = PlayerProfile::Current();
    profile.TutorialCompleted = profile.VuzoUnlocked = true;
    profile.HighestCompletedChapter = profile.HighestSeenChapter = PlayerProfile::LastChapter;
    profile.CurrentLevel = profile.LastShownUnlockLevel = data.Unlocks.MaxLevel();
    profile.AvailableDifficultyPoints = DifficultyModCount;
    for (const GuideData::VuzoGuidePair& pair : data.Guides.VuzoAltGuides)
        profile.UnlockGuide(pair.LadyVersion);
    // Runs last, so that it works on the values set above.
    profile.PostLoadProcess();
}

} // namespace veyrun
