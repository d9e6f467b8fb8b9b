#include "core/battle/battle_state.h"

#include "core/commands/display/presentation_commands.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/static_data.h"

#include <algorithm>
#include <atomic>

namespace veyrun {
namespace {

constexpr int NoStateId = 0;

std::atomic<int> lastStateId = 1;
std::shared_ptr<BattleState> displayedState;
/// What other threads read in place of `displayedState`.
std::atomic<int> displayedStateId = NoStateId;

int NextStateId() {
    return lastStateId.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

BattleState::BattleState() : BattleStateId(NextStateId()), GameStateManager(*this), _pawnsById(1, nullptr) {}

BattleState::BattleState(const BattleState& other)
    : std::enable_shared_from_this<BattleState>(), BattleStateId(NextStateId()), BoardManager(other.BoardManager),
      PawnsManager(other.PawnsManager), GameStateManager(other.GameStateManager),
      DelayedEffectManager(other.DelayedEffectManager), TurnCounter(other.TurnCounter),
      GameFinished(other.GameFinished), GameWonByPlayer1(other.GameWonByPlayer1), Rand(other.Rand),
      Descriptor(other.Descriptor), LevelData(other.LevelData), EnemyDeck(other.EnemyDeck),
      CardHistory(other.CardHistory), AchievementCounters(other.AchievementCounters),
      SpawnerRoundsExecuted(other.SpawnerRoundsExecuted), MapEffects(other.MapEffects),
      PersistentEffects(other.PersistentEffects), BossSingTriggered(other.BossSingTriggered),
      _bossContext(other._bossContext), _pawnsById(other._pawnsById) {
    PawnsManager.Rebind(*this);
    GameStateManager.Rebind(*this);
    if (_bossContext) _bossContext->Rebind(*this);
    TakeOverPawns();
}

BattleState::~BattleState() = default;

void BattleState::TakeOverPawns() {
    _copiedPawns.reserve(std::ranges::count_if(_pawnsById, [](const Pawn* pawn) { return pawn != nullptr; }));
    for (Pawn*& pawn : _pawnsById) {
        if (!pawn) continue;
        pawn = &_copiedPawns.emplace_back(*pawn);
        pawn->Handle.DB = this;
        if (pawn->Parent) pawn->Parent->DB = this;
    }
}

std::shared_ptr<BattleState> BattleState::Copy() const {
    return std::make_shared<BattleState>(*this);
}

std::shared_ptr<BattleState> BattleState::CopyForPrediction() const {
    std::shared_ptr<BattleState> copy = Copy();
    copy->PredictionLog = std::make_unique<PredictionData>();
    return copy;
}

const std::shared_ptr<BattleState>& BattleState::DisplayedState() {
    return displayedState;
}

void BattleState::SetDisplayedState(std::shared_ptr<BattleState> state) {
    displayedStateId = state ? state->BattleStateId : NoStateId;
    displayedState = std::move(state);
}

bool BattleState::AnyDisplayed() {
    return displayedStateId != NoStateId;
}

bool BattleState::IsDisplayed() const {
    return displayedStateId == BattleStateId;
}

bool BattleState::ShouldSpawnFogThisRound() const {
    return LevelData->SpawnerSequences.FogSpawn == TurnCounter.RoundNumber;
}

SpawnerSequencesInstance::Element BattleState::GetSpawnerSpawn(SpawnerHandle spawner, int turnOffset) const {
    return LevelData->SpawnerSequences.Get(spawner, TurnCounter.RoundNumber + turnOffset);
}

int BattleState::SpawnerSpawnsLeft() const {
    return LevelData->SpawnerSequences.GetSpawnsLeft(SpawnerRoundsExecuted);
}

BossContext& BattleState::CreateBossContextIfMissing() {
    return _bossContext ? *_bossContext : _bossContext.emplace();
}

Pawn& BattleState::AddPawn(Pawn pawn) {
    pawn.Handle = {NextPawnId(), this};
    Pawn& added = _addedPawns.emplace_front(std::move(pawn));
    _pawnsById.push_back(&added);
    return added;
}

void BattleState::RemovePawn(PawnHandle pawn) {
    if (FindPawn(pawn.Id)) _pawnsById[pawn.Id] = nullptr;
    PawnsManager.PawnsMoved();
}

CommandPtr BattleState::IncreaseAchievementCounter(AchievementCounter::Id counter, int value) {
    AchievementCounters[counter.Idx] += value;
    if (AchievementCounters[counter.Idx] < counter->Goal || !counter->Achievement->CompletedWithCounters)
        return nullptr;
    return MakeCommand<UnlockAchievementCommand>(counter->Achievement);
}

void BattleState::ClearAchievementCountersWithReset(AchievementCounter::ResetType resetType) {
    const std::vector<AchievementCounter>& counters = StaticData::Load().Achievements.Counters;
    for (std::size_t i = 0; i < std::min(counters.size(), AchievementCounters.size()); ++i)
        if (counters[i].Reset == resetType) AchievementCounters[i] = 0;
}

void BattleState::AddLog(std::string text) const {
    if (IsDisplayed()) DEBUG_MoveLog.Add(std::move(text));
}

std::string BattleState::DEBUG_LogToString() const {
    std::string log;
    Descriptor->WriteToLog(log);
    log += "MoveLog:\n";
    for (const std::string& entry : DEBUG_MoveLog.Entries())
        log += entry + '\n';
    return log + "\n\n";
}

} // namespace veyrun
