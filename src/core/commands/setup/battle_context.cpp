/*
 * Takes a battle from its descriptor to a running match and back out. The factories generate the
 * set-up; `Begin` then has the host change scenes, `CreateState` builds the state and `StartMatch`
 * queues the first command, the later two called back by the host. `Win` and `Defeat` report to
 * the run, while `Leave` returns to where the battle came from. The displayed state, the game
 * manager and the current context are global and are cleared together.
 */
#include "core/commands/setup/battle_context.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/flow/battle_playback.h"
#include "core/commands/flow/game_manager.h"
#include "core/commands/flow/start_match_command.h"
#include "core/commands/setup/battle_host.h"
#include "core/commands/setup/battle_init.h"
#include "core/data/deck_data.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace veyrun {
namespace {

constexpr std::string_view EditorWorld = "world_crown";

// Set in `CreateState` rather than in `Begin`, so until the scene has changed it still holds the
// previous battle, if any.
std::shared_ptr<BattleContext> currentContext;

/// A step of the start runs in a later frame than `Begin`, where no caller is left to say what failed.
template <class Step>
void LoggingFailure(Step step) {
    try {
        step();
    } catch (const std::exception& failure) {
        Log(LogKind::Exception, failure.what());
        // Rethrown so that the steps after the failed one do not run.
        throw;
    }
}

/// A lesson may have added to the inventory since the set-up was generated from it.
std::shared_ptr<const InitLevelData> WithLessonInventory(std::shared_ptr<const InitLevelData> level,
                                                         const BattleDescriptor& battle) {
    // A deck set by the tutorial itself stays as generated.
    if (!battle.Tutorial || battle.Tutorial->PlayerBattleDeck) return level;
    // The set-up is shared and serves every restart, so the deck is replaced in a copy.
    auto changed = std::make_shared<InitLevelData>(*level);
    changed->PlayersData.front().Deck = battle.Inventory;
    return changed;
}

} // namespace

std::shared_ptr<BattleContext> BattleContext::CreateRoguelikeContext(const veyrun::BattleDescriptor& battle,
                                                                     std::vector<int> achievementCounters) {
    return CreateInternal(battle, std::move(achievementCounters), Kind::Roguelike);
}

std::shared_ptr<BattleContext> BattleContext::CreateDebugContext(const veyrun::BattleDescriptor& battle) {
    return CreateInternal(battle, {}, Kind::Debug);
}

std::shared_ptr<BattleContext> BattleContext::CreateEditorContext(veyrun::BattleDescriptor battle,
                                                                  veyrun::InitLevelData::Overrides overrides) {
    const std::optional<WorldId> world = StaticData::Load().Worlds.TryFindById(EditorWorld);
    if (!world) {
        LogError("World {} (used for debug battles) not found", EditorWorld);
        return nullptr;
    }
    // Overwrites whatever world the caller chose, in this function's own copy of the descriptor.
    battle.World = *world;
    return CreateInternal(battle, {}, Kind::LevelEditor, overrides);
}

std::shared_ptr<BattleContext> BattleContext::CreateInternal(const veyrun::BattleDescriptor& battle,
                                                             std::vector<int> achievementCounters, Kind kind,
                                                             veyrun::InitLevelData::Overrides overrides) {
    // Only ever lengthens the list: 3 counters given where the data has 5 gain two zeros, while 7
    // stay 7.
    achievementCounters.resize(std::max(achievementCounters.size(), StaticData::Load().Achievements.Counters.size()));
    auto levelData =
        veyrun::InitLevelData::Generate(battle, std::move(achievementCounters), overrides, kind == Kind::LevelEditor);
    // `Begin` and `Leave` call `shared_from_this`, so a shared pointer must own the context.
    return levelData ? std::make_shared<BattleContext>(kind, battle, std::move(levelData)) : nullptr;
}

BattleContext::BattleContext(Kind kind, veyrun::BattleDescriptor battle,
                             std::shared_ptr<const veyrun::InitLevelData> levelData)
    : BattleDescriptor(std::move(battle)), InitLevelData(std::move(levelData)), _kind(kind) {}

const std::shared_ptr<BattleContext>& BattleContext::Current() {
    return currentContext;
}

void BattleContext::ClearCurrent() {
    BattleState::SetDisplayedState(nullptr);
    GameManager::Instance = {};
    currentContext.reset();
}

void BattleContext::Begin(IBattleHost& host, std::function<void()> onStarted) {
    _host = &host;
    host.OnBattleStart(IsVuzo(BattleDescriptor.Inventory.Hero));
    if (BattleDescriptor.Tutorial) {
        // Must come before `CreateState`, which reads the descriptor that the tutorial may change
        // here.
        host.TutorialBeforeStart(*BattleDescriptor.Tutorial, BattleDescriptor);
    }
    if (RoguelikeRunState* run = Run()) {
        run->BeginBattle();
    }
    // The callback holds a reference because `currentContext` is not set yet, and the caller may
    // drop its own before the scene is ready.
    host.ChangeToBattleScene([self = shared_from_this(), onStarted = std::move(onStarted)] {
        LoggingFailure([&] { self->CreateState(onStarted); });
    });
}

void BattleContext::CreateState(std::function<void()> onStarted) {
    GameManager::Instance = {};
    BattleState::SetDisplayedState(
        BattleInit::CreateBattle(BattleDescriptor, WithLessonInventory(InitLevelData, BattleDescriptor)));
    // Follows the creation of the state, so a failure there leaves the current context as it was.
    currentContext = shared_from_this();
    _host->PrepareScene(*this, [self = currentContext, onStarted = std::move(onStarted)](BattlePlayback& playback) {
        // When this throws, `onStarted` is not called; a failure of `onStarted` itself is not
        // logged here.
        LoggingFailure([&] { self->StartMatch(playback); });
        if (onStarted) {
            onStarted();
        }
    });
}

void BattleContext::StartMatch(BattlePlayback& playback) {
    playback.Dispatcher.Init(playback.Scene);
    playback.Presenters.Clock().SetTimeScale(PlayerProfile::Current().Settings.BattleTimeScale());
    if (InitLevelData->Tutorial) {
        _host->TutorialPrepareScene(*InitLevelData->Tutorial);
    }
    BattleState& state = *BattleState::DisplayedState();
    // The dispatcher, the time scale and the tutorial's scene are set up by now, since dispatching
    // begins right after this.
    state.CommandQueue.Push(MakeCommand<StartMatchCommand>(playback.EndTurnLogic));
    playback.Dispatcher.ExecuteAndDispatch(state);
    _host->EndSceneTransition();
}

void BattleContext::Win(const BattleResults& results) {
    if (RoguelikeRunState* run = Run()) {
        // The win is entered in the run before the tutorial gets to see that run.
        run->FinishBattleWin(BattleDescriptor, results);
        if (BattleDescriptor.Tutorial) {
            _host->TutorialPostVictory(*BattleDescriptor.Tutorial, *run);
        }
    }
}

void BattleContext::Defeat() {
    if (RoguelikeRunState* run = Run()) {
        run->FinishBattleLose();
    }
}

void BattleContext::Leave() {
    // Holds its own reference, since `ClearCurrent` drops the global one, which may be the last.
    const auto clear = [self = shared_from_this()] {
        // If another battle has become current by the time this runs, that one is left alone.
        if (currentContext == self) {
            ClearCurrent();
        }
    };
    switch (_kind) {
    // Here the host receives `clear` to call itself; the other kinds clear as soon as the host's
    // call returns.
    case Kind::Roguelike: _host->ReturnToRoguelikeMap(clear); return;
    case Kind::Debug: _host->ReturnToMainMenu(); break;
    case Kind::LevelEditor: _host->ReturnToLevelEditor(InitLevelData->Id); break;
    }
    clear();
}

RoguelikeRunState* BattleContext::Run() const {
    // Also null for a roguelike battle while no run is current, so callers check the result rather
    // than the kind.
    return IsRoguelike() ? GameState::CurrentRun.get() : nullptr;
}

} // namespace veyrun
