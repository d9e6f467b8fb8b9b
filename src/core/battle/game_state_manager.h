#pragma once

#include "core/battle/objectives/objective_set.h"
#include "core/battle/player.h"
#include "core/scripts/script_manager.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>

namespace veyrun {

class CommandContext;

/// A battle's progress apart from its board and pawns: the sides, whose turn it is, the rules in force, and the
/// objectives that decide it.
class GameStateManager {
public:
    explicit GameStateManager(BattleState& state);

    veyrun::ScriptManager ScriptManager;
    /// Both in order of addition. They change seldom, and each change keeps a new list in the battle's table, so that a
    /// copy takes them as plain views.
    std::span<const EnviroRuleId> EnvironmentalRules;
    std::span<const EnhancementId> ActiveEnhancements;
    /// Never null. Changed by `SetObjectives`.
    const veyrun::ObjectiveSet* ObjectiveSet = nullptr;
    CountersArray CounterValues;
    ObjectiveStatusList MainObjectiveStatus;
    ObjectiveStatusList SideObjectiveStatus;
    /// Indexed by `PlayerId`.
    std::array<Player, PlayerCount> Players;
    /// The value of the progress counter that wins the battle.
    int ProgressRequired = 0;
    // The narrow members lie side by side behind the wide ones, so that a copy carries no padding between them.
    PlayerId CurrentPlayerId = PlayerId::One;
    bool DEBUG_IgnoreHeroDeath = false;

    Player& GetPlayerById(PlayerId id) { return Players[static_cast<std::size_t>(id)]; }
    const Player& GetPlayerById(PlayerId id) const { return Players[static_cast<std::size_t>(id)]; }
    Player& CurrentPlayer() { return GetPlayerById(CurrentPlayerId); }
    const Player& CurrentPlayer() const { return GetPlayerById(CurrentPlayerId); }

    /// Installs the battle's objectives, all open and with their counters at 0. The battle's table keeps them.
    void SetObjectives(std::shared_ptr<const veyrun::ObjectiveSet> objectives);
    /// For objectives that live as long as the battle's table, such as its level's.
    void SetObjectives(const veyrun::ObjectiveSet& objectives);

    /// Every change of a counter goes through these, which an update that finds none of its inputs changed relies on.
    void IncrementCounter(int idx) {
        ++CounterValues[idx];
        _countersChanged = true;
    }
    void DecrementCounter(int idx) {
        --CounterValues[idx];
        _countersChanged = true;
    }
    void AddToCounter(int idx, int value) {
        CounterValues[idx] += value;
        _countersChanged = true;
    }
    void SetCounter(int idx, int value) {
        CounterValues[idx] = value;
        _countersChanged = true;
    }
    /// Whenever one of the enemy's pawns leaves the pawns manager's list, as a dead one does, with the manager's count
    /// of changes to the enemy's units as it stood before and whether the pawn was on its side's list. A count of the
    /// enemy's units made at that count, of a pawn that was on the list, is brought up to date rather than made again
    /// at the next update.
    void EnemyPawnUnlisted(const Pawn& pawn, bool wasOnItsSide, std::uint32_t changesBefore);
    /// Whether `unit` is the unit that counter `idx` watches.
    bool CounterWatches(int idx, const PawnCardData* unit) const;

    /// The rule's own "added" triggers fire only with a `ctx`.
    void AddRule(EnviroRuleId rule, CommandContext* ctx = nullptr);
    void RemoveRule(EnviroRuleId rule);
    void AddEnhancement(EnhancementId enhancement);

    /// Refreshes the counters, checks the objectives and finishes the battle when they decide it.
    void UpdateObjectives();
    /// Settles objectives and rewards and queues an end command; each call queues another. Victory with defeat is a
    /// defeat.
    void FinishBattle(bool victory, bool defeat);
    /// An estimate, 1 at best, of how near the main objectives are.
    float CalculateObjectiveProgress() const;

    /// Points this manager and its players at `state`, after a copy.
    void Rebind(BattleState& state);

    /// Calls `visit` with each of this manager's lists, its players' included, and the same list of `other`.
    template <class Visit>
    void EachListWith(const GameStateManager& other, Visit& visit) {
        visit(CounterValues, other.CounterValues);
        visit(MainObjectiveStatus, other.MainObjectiveStatus);
        visit(SideObjectiveStatus, other.SideObjectiveStatus);
        visit(_quietBounds, other._quietBounds);
        for (std::size_t i = 0; i < Players.size(); ++i)
            Players[i].EachListWith(other.Players[i], visit);
    }

private:
    /// Whether the counters would come out of a refresh as they stand and the objectives' check would be passed over,
    /// nothing that either reads having changed since the last refresh: no counter, none of the enemy's units, no round
    /// of the spawners and not the round, where the objective set's `CountersFollowUnits` holds.
    bool Unchanged() const;

    void RefreshCounters();
    [[gnu::noinline]] void RefreshBoardCounters();
    [[gnu::noinline]] void RefreshSums();
    int ComputeCounter(int idx) const;
    const PawnCardData& WatchedUnit(int idx) const;
    int CountEnemiesLeft();
    int CountEnemyUnits() const;
    /// Settles what a condition that holds does to the objective's status, the progress and the run.
    void Settle(ObjectiveStatus& status, const LevelObjectiveDefinition::Condition& condition);
    ObjectiveStatus CheckObjective(std::span<const LevelObjectiveDefinition::Condition> conditions,
                                   const LevelObjectiveBinding& binding, int counterOffset);
    /// As `CheckObjective` on the binding's in-level conditions, from their compiled formulas, which read no record
    /// until one of them holds. In line, as are the open objectives' checks, so that a check after an action takes
    /// one frame.
    [[gnu::always_inline]] inline ObjectiveStatus
    CheckCompiled(std::span<const CompiledFormula> formulas, const LevelObjectiveBinding& binding, int counterOffset);
    /// Checks the open objectives against the counters, unless none of their comparisons can come out otherwise than at
    /// a check that changed nothing; returns whether it checked them.
    bool CheckObjectives();
    /// Whether the counters lie within the bounds of the last check that changed nothing, with the progress short of a
    /// victory.
    bool StaysQuiet() const;
    /// Bounds the counters that the open objectives read; returns false where one of them has no compiled form.
    bool BoundOpenObjectives();
    /// Checks every open objective and keeps the counters of a check that changed nothing. Out of line, so that a check
    /// passed over takes no frame for the objectives.
    [[gnu::noinline]] void CheckEveryOpenObjective();
    /// Returns whether an objective was settled.
    [[gnu::always_inline]] inline bool CheckOpenObjectives(std::span<const LevelObjectiveBinding> bindings,
                                                           std::span<const int> counterOffsets,
                                                           std::span<const CompiledChecks> checks,
                                                           ObjectiveStatusList& status);
    void CloseObjectives(std::span<const LevelObjectiveBinding> bindings, std::span<const int> counterOffsets,
                         ObjectiveStatusList& status);

    BattleState* _state;
    /// Where `_quiet`, the bounds within which each counter that the open objectives read leaves every comparison of
    /// theirs as it came out at the last check, which settled nothing, added no progress and no side effect. The checks
    /// read nothing else that changes, so with the counters within their bounds they would do nothing again.
    CounterBounds _quietBounds;
    bool _quiet = false;
    /// Set by every change of a counter through this manager since the last refresh.
    bool _countersChanged = false;
    /// The enemy's units in play and entombed, as counted when the pawns manager's `UnitChanges` of the enemy's side
    /// stood at `_enemyUnitsCountedAt`. Most actions change none of them, so a count holds for many updates.
    int _enemyUnits = 0;
    std::uint32_t _enemyUnitsCountedAt = NeverCounted;
    static constexpr std::uint32_t NeverCounted = UINT32_MAX;
    /// The units that the spawners' schedule still lists, as counted when the state's `SpawnerRoundsExecuted` stood
    /// at `_spawnsCountedAt`: only a round of the spawners changes it.
    int _spawnsLeft = 0;
    int _spawnsCountedAt = SpawnsNeverCounted;
    static constexpr int SpawnsNeverCounted = INT_MIN;
};

} // namespace veyrun
