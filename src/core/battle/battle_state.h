#pragma once

#include "base/block_vector.h"
#include "base/random.h"
#include "core/battle/battle_descriptor.h"
#include "core/battle/board/board_manager.h"
#include "core/battle/board/pathfinding.h"
#include "core/battle/board/spawners.h"
#include "core/battle/boss_context.h"
#include "core/battle/cards/card_history.h"
#include "core/battle/cards/enemy_deck.h"
#include "core/battle/game_state_manager.h"
#include "core/battle/move_log.h"
#include "core/battle/pawns/pawns_manager.h"
#include "core/battle/prediction_data.h"
#include "core/battle/valid_fields.h"
#include "core/commands/battle_state_actions.h"
#include "core/commands/command_queue.h"
#include "core/commands/event_bus.h"
#include "core/data/achievement_data.h"
#include "core/scripts/delayed_effect_manager.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

namespace veyrun {

struct InitLevelData;

/// A stat change to a deck card that the run applies after the battle.
struct PersistentEffect {
    int AffectedCardIdxInDeck = 0;
    int HealthMod = 0;
    int AttackMod = 0;
    int CostMod = 0;
};

/// A round begins with each turn of player `One`.
struct TurnCounter {
    int RoundNumber = 0;

    void Increment() { ++RoundNumber; }
};

/// One complete battle. The same rules run on the displayed state, on the copies that preview an action and on those
/// that the AI scores; a copy shares nothing that a rule changes. Handles and commands point into a state, so it
/// never moves, and only one thread uses it at a time.
class BattleState : public std::enable_shared_from_this<BattleState> {
public:
    using PredictionData = veyrun::PredictionData;

    struct AIScoreData {
        int CardPlayedScore = 0;
    };

    /// A copy for this thread to play on and drop, such as those that the enemy's search weighs each move on. It is
    /// written over a state that the thread kept from such a copy, or from `Copy`, once dropped, so that neither the
    /// copy nor its release builds or tears down a state.
    class ScratchCopy {
    public:
        explicit ScratchCopy(const BattleState& source);
        ScratchCopy(const ScratchCopy&) = delete;
        ScratchCopy& operator=(const ScratchCopy&) = delete;
        ~ScratchCopy();

        BattleState& operator*() const { return *_state; }
        BattleState* operator->() const { return _state; }

    private:
        BattleState* _state;
    };

    /// An empty state, for battle set-up to fill.
    BattleState();
    /// A deep copy with an id, a queue and an event bus of its own, and without prediction log or AI score.
    explicit BattleState(const BattleState& other);
    BattleState& operator=(const BattleState&) = delete;
    ~BattleState();

    /// Written over a state that this thread kept, as `ScratchCopy` is.
    std::shared_ptr<BattleState> Copy() const;
    /// A copy that records what happens to it in `PredictionLog`.
    std::shared_ptr<BattleState> CopyForPrediction() const;

    /// The state on screen, or null. For the main thread only.
    static const std::shared_ptr<BattleState>& DisplayedState();
    static void SetDisplayedState(std::shared_ptr<BattleState> state);
    /// These two are safe on any thread.
    static bool AnyDisplayed();
    bool IsDisplayed() const;

    static inline MoveLog DEBUG_MoveLog;

    /// Never copied: a state written over by a copy takes a new one.
    int BattleStateId;

    // Fresh in a copy.
    veyrun::CommandQueue CommandQueue;
    veyrun::EventBus EventBus;
    std::unique_ptr<PredictionData> PredictionLog;
    AIScoreData AIScoreTracker;
    /// The objectives' counters at the first update of this state that the screen may show, against which it shows
    /// how near they are; empty before it.
    CountersArray InitialCounterValues;

    // Carried by a copy, which takes them over as one block of bytes, from the part of `DeckRoom` in use to `Unseen`,
    // with the pawns' room behind them where it can. So each member here is plain, or one of the lists that
    // `EachListWith` names, or a deck, whose shares a copy takes up itself. The block begins a cache line, so that it
    // lies alike in every state: the C library moves a block of kilobytes as one string, and on some processors that
    // runs a quarter slower where the source and the destination begin at different places in their lines.

    /// Where the sides' decks keep their lists, at the room's end, right before the board.
    alignas(64) veyrun::DeckRoom DeckRoom;
    alignas(64) veyrun::BoardManager BoardManager;
    veyrun::PawnsManager PawnsManager;
    veyrun::GameStateManager GameStateManager;
    veyrun::DelayedEffectManager DelayedEffectManager;
    veyrun::TurnCounter TurnCounter;
    Random Rand;
    /// The battle's inputs and its level's set-up, which the battle's table keeps. Set through `SetDescriptor` and
    /// `SetLevelData`.
    const BattleDescriptor* Descriptor = nullptr;
    const InitLevelData* LevelData = nullptr;
    /// The enemy deck in effect: the level's, until a boss phase changes it.
    veyrun::EnemyDeck EnemyDeck;
    int SpawnerRoundsExecuted = 1;
    CardHistoryList CardHistory;
    /// Indexed like the database's achievement counters, with room inside for a few more than the shipped database's
    /// 19. Set through `SetAchievementCounters` and `IncreaseAchievementCounter`, which mark the kinds of reset that
    /// have a counter to clear.
    BlockVector<int, 24> AchievementCounters;
    /// Run commands for the run to apply after the battle.
    using MapEffectList = BlockVector<RoguelikeCommand, 2>;
    MapEffectList MapEffects;
    BlockVector<PersistentEffect, 4> PersistentEffects;
    /// One bit for each of the first 15 achievement counters that the end of every action clears and that may hold a
    /// value, and the last bit for all of those after them: the end of an action looks at these counters alone.
    std::uint16_t ActionCountersHeld = 0;
    // The flags come last, side by side, so that no padding between wider members is carried.
    bool GameFinished = false;
    bool GameWonByPlayer1 = false;
    bool BossSingTriggered = false;
    /// One bit for each kind of reset of which a counter may hold a value that its clearing would take away. A clearing
    /// walks the counters only where its kind is marked, which at the end of most actions it is not.
    std::uint8_t AchievementResetsDue = 0;
    /// Nobody will display or preview this state or its copies, as with those that the computer thinks on: their runs
    /// leave out what only the screen would use. The rules run the same.
    bool Unseen = false;

private:
    /// Room for one pawn, which a copy fills with the bytes of the source's pawn.
    struct PawnRoom {
        alignas(Pawn) std::byte Bytes[sizeof(Pawn)];
    };
    static constexpr std::size_t PawnRoomInside = 32;
    /// The pawns that came with the copy and those added since, in one block that never grows, side by side in the
    /// order of their ids, and those added once it was full. The block lies inside the state for as many pawns as a
    /// battle ordinarily has, right behind the members that a copy carries, so that a copy allocates nothing for them
    /// and takes them over in the same piece; a copy of more takes a block of its own.
    std::array<PawnRoom, PawnRoomInside> _pawnRoom;

public:
    BattleStateActions Actions() { return BattleStateActions(*this); }
    ValidFieldsForAction ValidFieldsFor() { return ValidFieldsForAction(*this); }
    DistanceUtils Distance() const { return DistanceUtils(*this); }
    veyrun::ScriptManager& Scripts() { return GameStateManager.ScriptManager; }

    PlayerId CurrentPlayerId() const { return GameStateManager.CurrentPlayerId; }
    Player& GetPlayer(PlayerId id) { return GameStateManager.GetPlayerById(id); }
    const Player& GetPlayer(PlayerId id) const { return GameStateManager.GetPlayerById(id); }
    Player& CurrentPlayer() { return GetPlayer(CurrentPlayerId()); }
    const Player& CurrentPlayer() const { return GetPlayer(CurrentPlayerId()); }
    Player& HumanPlayer() { return GetPlayer(PlayerId::One); }
    const Player& HumanPlayer() const { return GetPlayer(PlayerId::One); }
    Player& EnemyPlayer() { return GetPlayer(PlayerId::Two); }
    const Player& EnemyPlayer() const { return GetPlayer(PlayerId::Two); }
    Player& NeutralPlayer() { return GetPlayer(PlayerId::Neutral); }
    const Player& NeutralPlayer() const { return GetPlayer(PlayerId::Neutral); }

    /// The cards of this battle, shared by all of its states.
    CardTable& Cards() const { return *_cards; }
    /// Keeps `value` alive for as long as this battle's table.
    template <class T>
    std::shared_ptr<const T> ShareWithTable(const T* value) const {
        return {_cards, value};
    }

    /// For battle set-up: the same for every state of the battle.
    void SetDescriptor(std::shared_ptr<const BattleDescriptor> descriptor) {
        Descriptor = _cards->KeepObject(std::move(descriptor));
    }
    void SetLevelData(std::shared_ptr<const InitLevelData> level) { LevelData = _cards->KeepObject(std::move(level)); }

    std::uint32_t InitialSeed() const { return Descriptor->Seed; }
    const veyrun::DifficultyInfo& DifficultyInfo() const { return Descriptor->DifficultySettings; }

    bool ShouldSpawnFogThisRound() const;
    SpawnerSequencesInstance::Element GetSpawnerSpawn(SpawnerHandle spawner, int turnOffset) const;
    int SpawnerSpawnsLeft() const;

    bool HasBoss() const { return _bossContext.has_value(); }
    BossContext* TryGetBossContext() { return _bossContext ? &*_bossContext : nullptr; }
    const BossContext* TryGetBossContext() const { return _bossContext ? &*_bossContext : nullptr; }
    BossContext& CreateBossContextIfMissing();

    /// Takes the pawn in and gives it its handle. The caller lists it with its owner and the pawns manager.
    Pawn& AddPawn(const Pawn& pawn);
    /// Makes a new pawn of the owner where the state keeps it, as `AddPawn` of `Pawn(owner)` would, without a pawn to
    /// copy in.
    Pawn& AddNewPawn(PlayerId owner);
    /// Stops the pawn's handles from resolving. The pawn itself lives as long as this state.
    void RemovePawn(PawnHandle pawn);
    /// Null for an id that was never given or whose pawn has been removed.
    Pawn* FindPawn(int id) const {
        return static_cast<std::size_t>(id) < _pawnsById.size() ? _pawnsById[static_cast<std::size_t>(id)] : nullptr;
    }
    /// The pawns of handles that all resolve here, such as a side's or the pawns manager's, in their order.
    auto Resolved(const PawnHandleList& handles) const {
        return handles | std::views::transform([this](PawnHandle handle) { return FindPawn(handle.Id); });
    }
    /// The id of the next pawn to be added. Ids are never reused.
    int NextPawnId() const { return static_cast<int>(_pawnsById.size()); }

    bool RandBool() { return Rand.NextBool(); }
    /// From `min` up to, but without, `max`.
    int RandInt(int min, int max) { return Rand.NextInt(min, max); }

    /// The command that unlocks the counter's achievement whenever the counter is at its goal or past it; else null.
    [[nodiscard]] CommandPtr IncreaseAchievementCounter(AchievementCounter::Id counter, int value);
    /// The same, telling only whether the achievement is to be unlocked, for a caller that makes the command itself.
    [[nodiscard]] bool AddToAchievementCounter(AchievementCounter::Id counter, int value);
    /// For battle set-up: the counters as the run or the profile holds them.
    void SetAchievementCounters(std::span<const int> values);
    void ClearAchievementCountersWithReset(AchievementCounter::ResetType resetType);

    /// Writes into `bytes` all that play can change in this state, as it lies in this state object, and returns
    /// whether it could: only where all of it lies in the state itself, with no boss. Imprints that one state object
    /// gave of itself are equal only where it held the same battle each time; a removed pawn's own bytes, which
    /// nothing reads, are left out.
    bool Imprint(std::vector<std::byte>& bytes) const;
    /// Whether `Imprint` would write `bytes` now.
    bool MatchesImprint(std::span<const std::byte> bytes) const;

    /// Only the displayed state writes to the move log.
    void AddLog(std::string text) const;
    /// The battle log: the descriptor, then the move log.
    std::string DEBUG_LogToString() const;

private:
    /// Makes a pawn from what is given where the state keeps it, and gives it its handle.
    template <class Made>
    Pawn& TakeInPawn(const Made& made);

    class KeptStates;
    struct ToBeCopied {};
    /// A state with nothing in it yet, for `CopyFrom` to fill.
    explicit BattleState(ToBeCopied);
    /// Makes this state a copy of `other`, whatever it held before, as the copy constructor would.
    void CopyFrom(const BattleState& other);
    /// Lets go of what this state refers to beyond itself, its battle's table aside, and of what a copy starts without,
    /// so that it can be kept for a later copy to write over.
    void Release();
    void PawnTableChanged();
    static std::uint64_t NewPawnTableStamp();
    /// Points `_room` at `_morePawnRoom`, made large enough for the `_roomUsed` pawns that do not fit in `_pawnRoom`.
    void MakeMorePawnRoom();
    /// Whether `other`'s pawns are taken over as their room lies, gaps and all, rather than closed up.
    static bool PawnsCopiedAsOneBlock(const BattleState& other) {
        return other._pawnsInRoom && other._roomUsed - other._pawnCount <= MostGapsCopied;
    }
    /// Gives `_pawnsById` a copy in `_room` of each pawn of `other`'s: `other`'s room as it lies where `asOneBlock`,
    /// its bytes already in place where `bytesCopied`, else the pawns one after the other.
    void TakeOverPawns(const BattleState& other, bool asOneBlock, bool bytesCopied);
    /// Where the carried members begin: at the first cache line of `DeckRoom` that its decks use.
    const std::byte* CarriedBegin() const {
        const std::size_t room = (DeckRoom.TailBytes() + 63) / 64 * 64;
        return reinterpret_cast<const std::byte*>(&BoardManager) - room;
    }
    /// The members from `CarriedBegin` to `Unseen`, as bytes, with the decks' shares but not the lists' elements, and
    /// the first `pawnRooms` of the pawns' room with them.
    void CopyCarriedBytes(const BattleState& other, std::size_t pawnRooms);
    /// The same where a list of either may have a block of its own: the copy gives each list that needs one a block
    /// of its own, and uses those of this state's lists again where they are large enough.
    void CopyCarriedBytesAndBlocks(const BattleState& other, std::uint64_t blocksTaken, std::size_t pawnRooms);
    bool Imprintable() const;
    /// Calls `visit` with the address and size of each part of an imprint in turn, as long as it returns true.
    template <class Visit>
    bool EachImprintPart(Visit visit) const;
    /// Calls `visit` with each list among the members that a copy takes over and the same list of `other`.
    template <class Visit>
    void EachListWith(const BattleState& other, Visit visit);

    static constexpr std::uint64_t NeverInRoom = UINT64_MAX;
    /// Where `blockVectorBlocksTaken` stood when all the lists that a copy takes over lay in their rooms, or
    /// `NeverInRoom`. Where it still stands, a copy moves their bytes and points them at its own rooms. A copy of this
    /// state may find this out on any thread, as the enemy's does of the displayed state.
    mutable std::atomic<std::uint64_t> _listsInRoomAt = NeverInRoom;
    std::shared_ptr<CardTable> _cards;
    std::optional<BossContext> _bossContext;
    /// A block for more pawns than `_pawnRoom` holds, kept for the copies written over this state that need one.
    std::unique_ptr<PawnRoom[]> _morePawnRoom;
    std::size_t _morePawnRoomSize = 0;
    std::span<PawnRoom> _room{_pawnRoom};
    std::size_t _roomUsed = 0;
    /// The pawns of `_pawnsById` that have not been removed.
    std::size_t _pawnCount = 0;
    /// Every pawn lies in `_room`, in the order of their ids, between the places of those removed since: so a copy
    /// leaves them, and so they stay until one is added past the room. A copy of this state then takes the room over
    /// in one block, gaps and all, as long as there are at most `MostGapsCopied`; else it closes them up.
    bool _pawnsInRoom = true;
    static constexpr std::size_t MostGapsCopied = 8;
    std::forward_list<Pawn> _addedPawns;
    BlockVector<Pawn*, 64> _pawnsById;
    /// Renewed, to a value that no table of any state has had, whenever `_pawnsById` changes.
    std::uint64_t _pawnTableStamp = NewPawnTableStamp();
    /// The stamp of the source's table from which `_pawnsById` was written, the rooms of both lying inside their
    /// states, while nothing has changed it since; else 0. A copy of the same source, where it has not changed either,
    /// then finds the table written.
    std::uint64_t _pawnTableCopiedFrom = 0;
};

} // namespace veyrun
