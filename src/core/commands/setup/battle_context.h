#pragma once

/// How one battle is entered and left.

#include "core/battle/battle_descriptor.h"
#include "core/commands/setup/init_level_data.h"

#include <functional>
#include <memory>
#include <vector>

namespace veyrun {

class IBattleHost;
struct BattlePlayback;
struct BattleResults;
struct RoguelikeRunState;

/// Holds a battle's inputs and its set-up, which is generated once. Only a `Roguelike` battle touches the current run.
class BattleContext : public std::enable_shared_from_this<BattleContext> {
public:
    /// Who started the battle, and therefore where it returns to.
    enum class Kind { Roguelike, Debug, LevelEditor };

    // Each of these logs an error and yields null when the battle cannot be played.
    static std::shared_ptr<BattleContext> CreateRoguelikeContext(const veyrun::BattleDescriptor& battle,
                                                                 std::vector<int> achievementCounters);
    static std::shared_ptr<BattleContext> CreateDebugContext(const veyrun::BattleDescriptor& battle);
    static std::shared_ptr<BattleContext> CreateEditorContext(veyrun::BattleDescriptor battle,
                                                              veyrun::InitLevelData::Overrides overrides = {});
    /// Counters that `achievementCounters` does not reach start at 0.
    static std::shared_ptr<BattleContext> CreateInternal(const veyrun::BattleDescriptor& battle,
                                                         std::vector<int> achievementCounters, Kind kind,
                                                         veyrun::InitLevelData::Overrides overrides = {});

    BattleContext(Kind kind, veyrun::BattleDescriptor battle, std::shared_ptr<const veyrun::InitLevelData> levelData);

    /// That of the displayed battle, or null.
    static const std::shared_ptr<BattleContext>& Current();
    /// Forgets the displayed battle, its context and its undo point; for leaving a battle that is not over.
    static void ClearCurrent();

    /// Changes to the battle scene, builds the state and starts the match, then calls `onStarted` if given. Beginning
    /// again restarts the same battle. The host must outlive the battle.
    void Begin(IBattleHost& host, std::function<void()> onStarted = {});

    // These report the outcome to the run.
    void Win(const BattleResults& results);
    void Defeat();

    // These leave the battle scene, both for the same place.
    void FinishWin() { Leave(); }
    void FinishDefeat() { Leave(); }

    bool IsRoguelike() const { return _kind == Kind::Roguelike; }

    /// A tutorial may change it before the battle starts; the set-up stays as generated.
    veyrun::BattleDescriptor BattleDescriptor;
    const std::shared_ptr<const veyrun::InitLevelData> InitLevelData;

private:
    /// The run that this battle belongs to, or null.
    RoguelikeRunState* Run() const;
    void CreateState(std::function<void()> onStarted);
    void StartMatch(BattlePlayback& playback);
    void Leave();

    Kind _kind;
    IBattleHost* _host = nullptr;
};

} // namespace veyrun
