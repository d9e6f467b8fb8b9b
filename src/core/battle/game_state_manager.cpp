#include "core/battle/game_state_manager.h"

#include "core/battle/battle_state.h"
#include "core/commands/flow/end_game_command.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/map_gen_config.h"
#include "core/platform/telemetry.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <cassert>

namespace veyrun {
namespace {

using Counter = CounterDefinition;

struct BattleEarnings {
    int LumiReward = 0;
    int FoundLumi = 0;
    int Experience = 0;
};

/// Takes the experience and lumi out of the state's run commands; the end screen hands those out itself.
BattleEarnings ExtractEarnings(BattleState& state) {
    BattleEarnings earnings{.Experience = MapGenConfig::Load().ExpRewards.GetVictoryPoints(state.Descriptor->Type)};
    const int lumiBonus = state.DifficultyInfo().HasTalent(Talent::MoreLumiDustGained) ? 1 : 0;
    // The rest close up in place, in their order.
    BattleState::MapEffectList& effects = state.MapEffects;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const RoguelikeCommand& command = effects[i];
        const int amount = command.IntArguments.Arg0;
        switch (command.Type) {
        case RoguelikeCommand::Kind::AddExp: earnings.Experience += amount; break;
        case RoguelikeCommand::Kind::FindLumi: earnings.FoundLumi += amount + lumiBonus; break;
        case RoguelikeCommand::Kind::ModifyLumi: earnings.LumiReward += amount + lumiBonus; break;
        default:
            if (kept != i) effects[kept] = command;
            ++kept;
        }
    }
    effects.erase(effects.begin() + kept, effects.end());
    return earnings;
}

void GrantRewards(std::span<const LevelObjectiveBinding> bindings, const ObjectiveStatusList& status,
                  BattleState::MapEffectList& mapEffects) {
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (status[i] == ObjectiveStatus::Completed) Append(mapEffects, bindings[i].Rewards);
}

template <class Score>
int SumOver(const BattleState& state, const PawnHandleList& pawns, Score score) {
    int sum = 0;
    for (const Pawn* pawn : state.Resolved(pawns))
        sum += static_cast<int>(score(*pawn));
    return sum;
}

bool CountsAsEnemyLeft(const Pawn& pawn) {
    return pawn.Owner == PlayerId::Two && !pawn.Parent && !pawn.HasFlagAny(PawnFlags::StaticObject | PawnFlags::Hidden);
}

/// A list to change, from one that the battle's table keeps.
template <class T>
std::vector<T> EditableCopy(std::span<const T> list) {
    return {list.begin(), list.end()};
}

} // namespace

GameStateManager::GameStateManager(BattleState& state) : _state(&state) {
    for (std::size_t i = 0; i < Players.size(); ++i) {
        Players[i].PlayerId = static_cast<PlayerId>(i);
        Players[i].SetBattle(state);
    }
    static const veyrun::ObjectiveSet none;
    SetObjectives(none);
}

void GameStateManager::SetObjectives(std::shared_ptr<const veyrun::ObjectiveSet> objectives) {
    SetObjectives(*_state->Cards().KeepObject(std::move(objectives)));
}

void GameStateManager::SetObjectives(const veyrun::ObjectiveSet& objectives) {
    ObjectiveSet = &objectives;
    CounterValues.assign(ObjectiveSet->CounterDefs.size(), 0);
    MainObjectiveStatus.assign(ObjectiveSet->MainObjectives.size(), ObjectiveStatus::None);
    SideObjectiveStatus.assign(ObjectiveSet->SideObjectives.size(), ObjectiveStatus::None);
    _state->InitialCounterValues.clear();
    _quietBounds.clear();
    _quiet = false;
}

void GameStateManager::EnemyPawnUnlisted(const Pawn& pawn, bool wasOnItsSide, std::uint32_t changesBefore) {
    // The next update refreshes the counters, as it would for a count of the enemy's units that moved.
    _countersChanged = true;
    // A pawn off its side's list, as an entombed one is, counts until its handle stops resolving, which comes later:
    // the next update counts again.
    if (_enemyUnitsCountedAt != changesBefore || !wasOnItsSide) return;
    if (CountsAsEnemyLeft(pawn)) --_enemyUnits;
    _enemyUnitsCountedAt = _state->PawnsManager.UnitChanges(PlayerId::Two);
}

bool GameStateManager::CounterWatches(int idx, const PawnCardData* unit) const {
    return unit == &WatchedUnit(idx);
}

const PawnCardData& GameStateManager::WatchedUnit(int idx) const {
    const InitLevelData& level = *_state->LevelData;
    const Counter& counter = ObjectiveSet->CounterDefs[idx];
    // The level resolved the units of its own objectives when it was made; a reference that did not resolve is looked
    // up again, which logs it.
    if (ObjectiveSet == &level.Objectives && IsValidIndex(level.WatchedUnits, idx) &&
        level.WatchedUnits[idx] != PawnCardId::Invalid()) {
        assert(level.WatchedUnits[idx] == counter.GetPawn(level, ObjectiveSet->CounterToConstantMap[idx]) &&
               "the level's watched unit is not the counter's");
        return level.WatchedUnits[idx].Get();
    }
    return counter.GetPawn(level, ObjectiveSet->CounterToConstantMap[idx]).Get();
}

void GameStateManager::AddRule(EnviroRuleId rule, CommandContext* ctx) {
    std::vector rules = EditableCopy(EnvironmentalRules);
    rules.push_back(rule);
    EnvironmentalRules = _state->Cards().Keep(std::move(rules));
    ScriptManager.AddGlobalScriptTriggers(rule, _state->Cards());
    if (ctx) ScriptManager.OnEnviroRuleAdded(*_state, rule, *ctx);
}

void GameStateManager::RemoveRule(EnviroRuleId rule) {
    std::vector rules = EditableCopy(EnvironmentalRules);
    if (TryRemove(rules, rule)) EnvironmentalRules = _state->Cards().Keep(std::move(rules));
    ScriptManager.RemoveGlobalScriptTriggers(rule, _state->Cards());
}

void GameStateManager::AddEnhancement(EnhancementId enhancement) {
    std::vector enhancements = EditableCopy(ActiveEnhancements);
    enhancements.push_back(enhancement);
    ActiveEnhancements = _state->Cards().Keep(std::move(enhancements));
    ScriptManager.AddGlobalScriptTriggers(enhancement, _state->Cards());
}

bool GameStateManager::Unchanged() const {
    // A check that was passed over, or that kept its bounds, leaves the counters within them until one changes. The
    // counts of the enemy's units and spawns, and the round, stand as the last refresh took them.
    return _quiet && !_countersChanged && ObjectiveSet->CountersFollowUnits &&
           _enemyUnitsCountedAt == _state->PawnsManager.UnitChanges(PlayerId::Two) &&
           _spawnsCountedAt == _state->SpawnerRoundsExecuted &&
           CounterValues[Counter::TurnCounterIdx] == _state->TurnCounter.RoundNumber;
}

void GameStateManager::UpdateObjectives() {
    if (_state->GameFinished) return;
    // Most actions change nothing that the objectives read: no counter, nobody's units, no round.
    const bool unchanged = Unchanged();
#ifndef NDEBUG
    if (unchanged) {
        const CountersArray counters = CounterValues;
        RefreshCounters();
        assert(CounterValues == counters && "a counter changed without moving the inputs of an update");
        [[maybe_unused]] const bool checked = CheckObjectives();
        assert(!checked && "the objectives would have been checked after an update that changed nothing");
    }
#endif
    if (!unchanged) RefreshCounters();
    const bool passedOver = unchanged || !CheckObjectives();
    // Only the screen shows how near the objectives are, against where they stood at first.
    if (!_state->Unseen && _state->InitialCounterValues.empty()) _state->InitialCounterValues = CounterValues;

    // The players resolve their handles in this manager's state.
    const Pawn* hero = _state->FindPawn(GetPlayerById(PlayerId::One).HeroHandle.Id);
    const bool heroLost = !DEBUG_IgnoreHeroDeath && (!hero || hero->ReportedDead);
    // A check passed over had the counters, and so the progress and the statuses, of one that left the battle open.
    if (passedOver) {
        assert(CounterValues[Counter::Progress] < ProgressRequired &&
               !Contains(MainObjectiveStatus, ObjectiveStatus::Completed) &&
               !Contains(MainObjectiveStatus, ObjectiveStatus::Failed));
        if (heroLost) FinishBattle(false, true);
        return;
    }
    const bool victory = CounterValues[Counter::Progress] >= ProgressRequired ||
                         Contains(MainObjectiveStatus, ObjectiveStatus::Completed);
    const bool defeat = heroLost || Contains(MainObjectiveStatus, ObjectiveStatus::Failed);
    if (victory || defeat) FinishBattle(victory, defeat);
}

void GameStateManager::RefreshCounters() {
    _countersChanged = false;
    CounterValues[Counter::TurnCounterIdx] = _state->TurnCounter.RoundNumber;
    // Most levels count nothing off the board and sum nothing, so the loops stay out of the way.
    if (!ObjectiveSet->BoardCounters.empty()) RefreshBoardCounters();
#ifndef NDEBUG
    // A kind read off the board that the set's list misses would keep its first value for the whole battle.
    for (int idx = Counter::CustomCounterStart; idx < Count(ObjectiveSet->CounterDefs); ++idx)
        assert(ComputeCounter(idx) == CounterValues[idx]);
#endif
    // Sums come after the counts, wherever those stand in the list, and see the enemies left as of the last update.
    if (!ObjectiveSet->SumCounters.empty()) RefreshSums();
    CounterValues[Counter::EnemiesLeft] = CountEnemiesLeft();
    CounterValues[Counter::AllEnemiesDefeated] = CounterValues[Counter::EnemiesLeft] != 0 ? 1 : 0;
}

void GameStateManager::RefreshBoardCounters() {
    for (const int idx : ObjectiveSet->BoardCounters)
        CounterValues[idx] = ComputeCounter(idx);
}

void GameStateManager::RefreshSums() {
    for (const int idx : ObjectiveSet->SumCounters) {
        const Counter& counter = ObjectiveSet->CounterDefs[idx];
        const auto operand = [&](int arg) {
            return FormulaArgument{ArgKind::InternalCounter, arg < 0 ? idx + arg : arg}.Evaluate({CounterValues});
        };
        if (counter.Kind == Counter::CounterKind::Add)
            CounterValues[idx] = operand(counter.Arg1) + operand(counter.Arg2);
        if (counter.Kind == Counter::CounterKind::Sub)
            CounterValues[idx] = operand(counter.Arg1) - operand(counter.Arg2);
    }
}

/// The value of a counter that is read off the board; any other keeps the one it has.
int GameStateManager::ComputeCounter(int idx) const {
    using enum Counter::CounterKind;
    const Counter& counter = ObjectiveSet->CounterDefs[idx];
    const BoardManager& board = _state->BoardManager;
    const auto ownPawns = [&]() -> const PawnHandleList& { return GetPlayerById(counter.TargetPlayer).Pawns; };
    // The watched unit is looked up once for all the pawns, and only by the kinds that watch one.
    const PawnCardData* watchedUnit = nullptr;
    const auto watchUnit = [&] { watchedUnit = &WatchedUnit(idx); };
    const auto watched = [&](const Pawn& pawn) { return pawn.Data == watchedUnit; };
    const auto keywords = [&](const Pawn& pawn) { return std::ranges::count(pawn.Keywords, counter.Keyword); };

    switch (counter.Kind) {
    case LandshapeCount:
        if (counter.TargetPlayer == PlayerId::Neutral) return CounterValues[idx];
        return static_cast<int>(std::ranges::count(board.Shaped, counter.TargetPlayer));
    case CountSpecialHexes: return board.CountSpecialHexes(SpecialHexId(counter.Arg1));
    case HealedToFull:
        watchUnit();
        return SumOver(*_state, _state->PawnsManager.PawnHandles,
                       [&](const Pawn& pawn) { return watched(pawn) && pawn.Health == pawn.EffectiveMaxHp(); });
    case UnitWithKeywordAny: return SumOver(*_state, ownPawns(), keywords);
    case UnitWithKeywordSpecific:
        watchUnit();
        return SumOver(*_state, ownPawns(), [&](const Pawn& pawn) { return watched(pawn) ? keywords(pawn) : 0; });
    case CountUnits: watchUnit(); return SumOver(*_state, ownPawns(), watched);
    default: return CounterValues[idx];
    }
}

int GameStateManager::CountEnemiesLeft() {
    const std::uint32_t changes = _state->PawnsManager.UnitChanges(PlayerId::Two);
    if (_enemyUnitsCountedAt != changes) {
        _enemyUnits = CountEnemyUnits();
        _enemyUnitsCountedAt = changes;
    }
    assert(_enemyUnits == CountEnemyUnits() && "a change to the enemy's units went untold");
    if (_spawnsCountedAt != _state->SpawnerRoundsExecuted) {
        _spawnsLeft = _state->SpawnerSpawnsLeft();
        _spawnsCountedAt = _state->SpawnerRoundsExecuted;
    }
    assert(_spawnsLeft == _state->SpawnerSpawnsLeft() && "the spawners' schedule changed within a round");
    return _enemyUnits + _spawnsLeft;
}

int GameStateManager::CountEnemyUnits() const {
    int count = SumOver(*_state, GetPlayerById(PlayerId::Two).Pawns, CountsAsEnemyLeft);
    for (const EntombedUnit& unit : _state->PawnsManager.EntombedPawns)
        if (const Pawn* entombed = unit.Entombed.Get(*_state); entombed && CountsAsEnemyLeft(*entombed)) ++count;
    return count;
}

void GameStateManager::Settle(ObjectiveStatus& status, const LevelObjectiveDefinition::Condition& condition) {
    // A failure overrides a completion, never the other way round.
    if (status == ObjectiveStatus::None && condition.IsCompleteCondition())
        status = ObjectiveStatus::Completed;
    else if (condition.IsFailCondition())
        status = ObjectiveStatus::Failed;
    if (condition.IsProgressCondition()) IncrementCounter(Counter::Progress);
    Append(_state->MapEffects, condition.SideEffects);
}

ObjectiveStatus GameStateManager::CheckObjective(std::span<const LevelObjectiveDefinition::Condition> conditions,
                                                 const LevelObjectiveBinding& binding, int counterOffset) {
    const FormulaInputs inputs{CounterValues, counterOffset, binding.Args};
    ObjectiveStatus status = ObjectiveStatus::None;
    for (const LevelObjectiveDefinition::Condition& condition : conditions) {
        if (condition.Formula.back().Evaluate(condition.Formula, inputs)) Settle(status, condition);
    }
    return status;
}

ObjectiveStatus GameStateManager::CheckCompiled(std::span<const CompiledFormula> formulas,
                                                const LevelObjectiveBinding& binding,
                                                [[maybe_unused]] int counterOffset) {
    ObjectiveStatus status = ObjectiveStatus::None;
    for (std::size_t k = 0; k < formulas.size(); ++k) {
        // Read afresh for each condition, since one that adds progress changes a counter that those after it may read.
        const bool holds = formulas[k].Holds(CounterValues.data());
#ifndef NDEBUG
        const LevelObjectiveDefinition::Condition& written = binding.Obj->InLevelConditions[k];
        assert(holds ==
                   written.Formula.back().Evaluate(written.Formula, {CounterValues, counterOffset, binding.Args}) &&
               "a compiled formula disagrees with the formula as written");
#endif
        if (holds) Settle(status, binding.Obj->InLevelConditions[k]);
    }
    return status;
}

bool GameStateManager::CheckObjectives() {
    if (_quiet && StaysQuiet()) {
#ifndef NDEBUG
        const CountersArray counters = CounterValues;
        const ObjectiveStatusList main = MainObjectiveStatus, side = SideObjectiveStatus;
        const std::size_t effects = _state->MapEffects.size();
        _quiet = false;
        CheckObjectives();
        assert(CounterValues == counters && MainObjectiveStatus == main && SideObjectiveStatus == side &&
               _state->MapEffects.size() == effects && "a check that was passed over would have changed something");
#endif
        return false;
    }
    CheckEveryOpenObjective();
    return true;
}

void GameStateManager::CheckEveryOpenObjective() {
    const int progress = CounterValues[Counter::Progress];
    const std::size_t effects = _state->MapEffects.size();
    const bool settled = CheckOpenObjectives(ObjectiveSet->MainObjectives, ObjectiveSet->MainCounterOffsets,
                                             ObjectiveSet->MainChecks, MainObjectiveStatus) |
                         CheckOpenObjectives(ObjectiveSet->SideObjectives, ObjectiveSet->SideCounterOffsets,
                                             ObjectiveSet->SideChecks, SideObjectiveStatus);
    _quiet = !settled && CounterValues[Counter::Progress] == progress && _state->MapEffects.size() == effects &&
             BoundOpenObjectives();
}

bool GameStateManager::StaysQuiet() const {
    // A script may set the progress, which no objective need read, and which wins once it is enough.
    if (CounterValues[Counter::Progress] >= ProgressRequired) return false;
    for (const CounterBound& bound : _quietBounds) {
        const int value = CounterValues[bound.Counter];
        if (value < bound.Low || value > bound.High) return false;
    }
    return true;
}

bool GameStateManager::BoundOpenObjectives() {
    _quietBounds.clear();
    const auto bound = [&](std::span<const CompiledChecks> checks, const ObjectiveStatusList& status) {
        for (std::size_t i = 0; i < checks.size(); ++i) {
            if (status[i] != ObjectiveStatus::None) continue;
            if (!checks[i]) return false;
            for (const CompiledFormula& formula : *checks[i])
                formula.Bound(CounterValues.data(), _quietBounds);
        }
        return true;
    };
    return bound(ObjectiveSet->MainChecks, MainObjectiveStatus) && bound(ObjectiveSet->SideChecks, SideObjectiveStatus);
}

bool GameStateManager::CheckOpenObjectives(std::span<const LevelObjectiveBinding> bindings,
                                           std::span<const int> counterOffsets, std::span<const CompiledChecks> checks,
                                           ObjectiveStatusList& status) {
    bool settled = false;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (status[i] == ObjectiveStatus::None) {
            status[i] = checks[i] ? CheckCompiled(*checks[i], bindings[i], counterOffsets[i])
                                  : CheckObjective(bindings[i].Obj->InLevelConditions, bindings[i], counterOffsets[i]);
            settled |= status[i] != ObjectiveStatus::None;
        }
    }
    return settled;
}

void GameStateManager::CloseObjectives(std::span<const LevelObjectiveBinding> bindings,
                                       std::span<const int> counterOffsets, ObjectiveStatusList& status) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // Checked even when the objective is settled, for the side effects.
        const LevelObjectiveDefinition& objective = bindings[i].Obj.Get();
        const ObjectiveStatus result = CheckObjective(objective.AfterLevelConditions, bindings[i], counterOffsets[i]);
        if (status[i] == ObjectiveStatus::None)
            status[i] = result != ObjectiveStatus::None ? result : objective.EndLevelDefaultStatus;
    }
}

void GameStateManager::FinishBattle(bool victory, bool defeat) {
    // Every call ends the battle anew and pushes its own end command, so a caller must test GameFinished first.
    const bool won = victory && !defeat;
    _state->GameFinished = true;
    _state->GameWonByPlayer1 = won;
    CounterValues[Counter::VictoryStatus] = won ? 1 : -1;
    if (_state->IsDisplayed() && PlayerProfile::Current().Settings.Telemetry)
        Telemetry::Send("log", Telemetry::BattleLog{_state->DEBUG_LogToString(), victory, Telemetry::BattleSeconds()});

    CloseObjectives(ObjectiveSet->MainObjectives, ObjectiveSet->MainCounterOffsets, MainObjectiveStatus);
    CloseObjectives(ObjectiveSet->SideObjectives, ObjectiveSet->SideCounterOffsets, SideObjectiveStatus);
    GrantRewards(ObjectiveSet->MainObjectives, MainObjectiveStatus, _state->MapEffects);
    GrantRewards(ObjectiveSet->SideObjectives, SideObjectiveStatus, _state->MapEffects);

    const BattleEarnings earnings = ExtractEarnings(*_state);
    _state->CommandQueue.Push(
        MakeCommand<EndGameCommand>(won, earnings.LumiReward, earnings.FoundLumi, earnings.Experience));
}

float GameStateManager::CalculateObjectiveProgress() const {
    if (Contains(MainObjectiveStatus, ObjectiveStatus::Completed)) return 1;
    const CountersArray& initial = _state->InitialCounterValues;
    const CountersArray& initialValues = initial.empty() ? CounterValues : initial;
    float progress = 0;
    for (std::size_t i = 0; i < ObjectiveSet->MainObjectives.size(); ++i) {
        const LevelObjectiveBinding& binding = ObjectiveSet->MainObjectives[i];
        const FormulaInputs inputs{CounterValues, ObjectiveSet->MainCounterOffsets[i], binding.Args};
        const FormulaInputs initial{initialValues, inputs.CustomOffset, binding.Args};
        for (const LevelObjectiveDefinition::Condition& condition : binding.Obj->InLevelConditions)
            if (condition.IsCompleteCondition())
                progress =
                    std::max(progress, condition.Formula.back().EvaluateProgress(condition.Formula, inputs, initial));
    }
    return progress;
}

void GameStateManager::Rebind(BattleState& state) {
    _state = &state;
    for (Player& player : Players)
        player.SetBattle(state);
}

} // namespace veyrun
