#include "core/battle/battle_state.h"

#include "base/numbers.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/static_data.h"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace veyrun {
namespace {

constexpr int NoStateId = 0;

std::atomic<int> lastStateId = 1;
std::atomic<std::uint64_t> lastPawnTableStamp = 0;
std::shared_ptr<BattleState> displayedState;
/// What other threads read in place of `displayedState`.
std::atomic<int> displayedStateId = NoStateId;

int NextStateId() {
    return lastStateId.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint8_t ResetBit(AchievementCounter::ResetType resetType) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(resetType));
}

/// The bit of `ActionCountersHeld` that stands for the counters past the first 15.
constexpr int LastHeldBit = 15;

/// The bit of `ActionCountersHeld` for `counter`, where the end of every action clears it.
std::uint16_t HeldBit(std::size_t counter, AchievementCounter::ResetType resetType) {
    if (resetType != AchievementCounter::ResetType::EndAction) return 0;
    return static_cast<std::uint16_t>(1u << std::min<std::size_t>(counter, LastHeldBit));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers watch every state's memory only when each one has its own.
constexpr std::size_t MostKeptStates = 0;
#else
/// As many as a thread holds copies at once: previews and undo points, or the copies along the enemy's search.
constexpr std::size_t MostKeptStates = 8;
#endif

/// States may still be dropped while the program ends, after this thread's own stores are gone.
constinit thread_local bool keptStatesGone = false;

/// The memory of the counts of the shared copies that a thread dropped, for its next ones: a preview follows the
/// pointer each frame.
class KeptBlocks {
public:
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks();

    void* Take(std::size_t size) {
        if (_count == 0 || size != _size) return ::operator new(size);
        return _blocks[--_count];
    }

    void Drop(void* memory, std::size_t size) {
        if (_count == 0) _size = size;
        if (_count == MostKeptStates || size != _size) return ::operator delete(memory, size);
        _blocks[_count++] = memory;
    }

private:
    std::array<void*, MostKeptStates> _blocks{};
    std::size_t _count = 0;
    std::size_t _size = 0;
};

thread_local KeptBlocks keptBlocks;

KeptBlocks::~KeptBlocks() {
    keptStatesGone = true;
    while (_count > 0)
        ::operator delete(_blocks[--_count], _size);
}

template <class T>
class KeptBlockAllocator {
public:
    using value_type = T;

    KeptBlockAllocator() = default;
    template <class U>
    KeptBlockAllocator(const KeptBlockAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) {
        const std::size_t size = count * sizeof(T);
        return static_cast<T*>(keptStatesGone ? ::operator new(size) : keptBlocks.Take(size));
    }

    void deallocate(T* memory, std::size_t count) noexcept {
        const std::size_t size = count * sizeof(T);
        if (keptStatesGone) return ::operator delete(memory, size);
        keptBlocks.Drop(memory, size);
    }

    friend bool operator==(KeptBlockAllocator, KeptBlockAllocator) { return true; }
};

} // namespace

/// The states that a thread's copies left when they were dropped, emptied, for its next copies to write over.
class BattleState::KeptStates {
public:
    KeptStates() = default;
    KeptStates(const KeptStates&) = delete;
    KeptStates& operator=(const KeptStates&) = delete;
    ~KeptStates() {
        keptStatesGone = true;
        while (_count > 0)
            delete _states[--_count];
    }

    static BattleState* Take() {
        // Once this thread's store is gone, it must not be reached again.
        if (keptStatesGone || Kept()._count == 0) return new BattleState(ToBeCopied{});
        KeptStates& kept = Kept();
        return kept._states[--kept._count];
    }

    /// For a shared copy to drop its state here.
    struct Keeper {
        void operator()(BattleState* state) const noexcept { Keep(state); }
    };

    static void Keep(BattleState* state) noexcept {
        state->Release();
        if (keptStatesGone || Kept()._count == MostKeptStates) {
            delete state;
            return;
        }
        KeptStates& kept = Kept();
        kept._states[kept._count++] = state;
    }

private:
    static KeptStates& Kept() {
        static thread_local KeptStates kept;
        return kept;
    }

    std::array<BattleState*, MostKeptStates> _states{};
    std::size_t _count = 0;
};

BattleState::BattleState()
    : BattleStateId(NextStateId()), GameStateManager(*this), _cards(std::make_shared<CardTable>()),
      _pawnsById(1, nullptr) {
    PawnsManager.SetBattle(*this);
    CardHistory = CardHistoryList(*_cards);
}

BattleState::BattleState(ToBeCopied) : BattleStateId(NoStateId), GameStateManager(*this) {}

BattleState::BattleState(const BattleState& other) : BattleState(ToBeCopied{}) {
    CopyFrom(other);
}

// Taken over as bytes, with the lists and the decks.
static_assert(std::is_trivially_copyable_v<BoardManager> && std::is_trivially_copyable_v<ScriptManager> &&
              std::is_trivially_copyable_v<CardHistoryList> && std::is_trivially_copyable_v<EnemyDeck> &&
              std::is_trivially_copyable_v<BattleDeck::HandSlots> && std::is_trivially_copyable_v<Random>);

void BattleState::CopyFrom(const BattleState& other) {
    BattleStateId = NextStateId();
    _pawnCount = other._pawnCount;
    const bool pawnsAsOneBlock = PawnsCopiedAsOneBlock(other);
    _roomUsed = pawnsAsOneBlock ? other._roomUsed : _pawnCount;
    _pawnsInRoom = true;
    if (_roomUsed <= PawnRoomInside)
        _room = _pawnRoom;
    else
        MakeMorePawnRoom();
    // The pawns' room lies right behind the carried members in both states, unless one of them has a block for more.
    const auto* const carriedEnd = reinterpret_cast<const std::byte*>(&Unseen + 1);
    const std::ptrdiff_t pawnRoomAfter = reinterpret_cast<const std::byte*>(_pawnRoom.data()) - carriedEnd;
    const bool withCarried = pawnsAsOneBlock && pawnRoomAfter >= 0 &&
                             pawnRoomAfter < std::ptrdiff_t{alignof(PawnRoom)} && _roomUsed <= PawnRoomInside &&
                             other._room.data() == other._pawnRoom.data();
    const std::size_t pawnRooms = withCarried ? _roomUsed : 0;

    const std::uint64_t blocksTaken = blockVectorBlocksTaken.load(std::memory_order_relaxed);
    if (_listsInRoomAt.load(std::memory_order_relaxed) == blocksTaken &&
        other._listsInRoomAt.load(std::memory_order_relaxed) == blocksTaken) {
        CopyCarriedBytes(other, pawnRooms);
        EachListWith(other, [](auto& list, const auto& /*source*/) { list.RoomBytesCopied(); });
    } else {
        CopyCarriedBytesAndBlocks(other, blocksTaken, pawnRooms);
    }
    _cards = other._cards;
    // A kept state has let go of its boss, and a copy of a battle without one has none to take.
    if (_bossContext || other._bossContext) _bossContext = other._bossContext;

    // Handles are ids, which mean the same in a copy; only what holds the state itself is pointed at this one.
    PawnsManager.SetBattle(*this);
    GameStateManager.Rebind(*this);
    if (_bossContext) _bossContext->PushedThisAction = false;
    TakeOverPawns(other, pawnsAsOneBlock, withCarried);
}

void BattleState::CopyCarriedBytes(const BattleState& other, std::size_t pawnRooms) {
    std::array<Player, PlayerCount>& players = GameStateManager.Players;
    const std::array<Player, PlayerCount>& sources = other.GameStateManager.Players;
    // Nearly always no deck of either state has upgrades of its own, and then the bytes are all that a copy takes.
    bool shares = false;
    for (std::size_t i = 0; i < players.size(); ++i)
        shares |= players[i].Deck.HasOwnUpgrades() | sources[i].Deck.HasOwnUpgrades();
    if (shares) {
        for (Player& player : players)
            player.Deck.DropShares();
    }
    // The decks' room goes only as far as the source's decks use it.
    const std::byte* const from = other.CarriedBegin();
    auto* const first =
        reinterpret_cast<std::byte*>(&BoardManager) - (reinterpret_cast<const std::byte*>(&other.BoardManager) - from);
    auto* const last = pawnRooms > 0 ? reinterpret_cast<std::byte*>(_pawnRoom.data() + pawnRooms)
                                     : reinterpret_cast<std::byte*>(&Unseen + 1);
    std::memcpy(first, from, static_cast<std::size_t>(last - first));
    if (!shares) return;
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i].Deck.ShareBytesCopiedFrom(sources[i].Deck);
}

void BattleState::CopyCarriedBytesAndBlocks(const BattleState& other, std::uint64_t blocksTaken,
                                            std::size_t pawnRooms) {
    boost::container::static_vector<BlockVectorBlock, 40> spare;
    EachListWith(*this, [&](auto& list, const auto& /*same*/) { spare.push_back(list.TakeBlock()); });
    CopyCarriedBytes(other, pawnRooms);
    bool sourceInRoom = true;
    bool inRoom = true;
    auto next = spare.begin();
    EachListWith(other, [&](auto& list, const auto& source) {
        sourceInRoom = sourceInRoom && source.InRoom();
        list.OwnBytesCopiedFrom(source, *next++);
        inRoom = inRoom && list.InRoom();
    });
    // Each stays so until a list anywhere takes a block.
    if (sourceInRoom) other._listsInRoomAt.store(blocksTaken, std::memory_order_relaxed);
    _listsInRoomAt.store(inRoom ? blocksTaken : NeverInRoom, std::memory_order_relaxed);
}

template <class Visit>
void BattleState::EachListWith(const BattleState& other, Visit visit) {
    PawnsManager.EachListWith(other.PawnsManager, visit);
    GameStateManager.EachListWith(other.GameStateManager, visit);
    visit(DelayedEffectManager.Effects, other.DelayedEffectManager.Effects);
    visit(AchievementCounters, other.AchievementCounters);
    visit(MapEffects, other.MapEffects);
    visit(PersistentEffects, other.PersistentEffects);
}

void BattleState::Release() {
    // A copy starts with a queue and an event bus of its own, and nothing in them. The battle's table stays, since the
    // next copy written over this state is nearly always of the same battle and then finds its share taken.
    CommandQueue.Clear();
    EventBus.Clear();
    PredictionLog.reset();
    AIScoreTracker = {};
    InitialCounterValues.clear();
    _bossContext.reset();
    _addedPawns.clear();
}

BattleState::ScratchCopy::ScratchCopy(const BattleState& source) : _state(KeptStates::Take()) {
    std::unique_ptr<BattleState, KeptStates::Keeper> state(_state);
    state->CopyFrom(source);
    state.release();
}

BattleState::ScratchCopy::~ScratchCopy() {
    KeptStates::Keep(_state);
}

BattleState::~BattleState() = default;

// A copy takes each pawn over as one block of bytes.
static_assert(std::is_trivially_copyable_v<Pawn>);

void BattleState::MakeMorePawnRoom() {
    if (_roomUsed > _morePawnRoomSize) {
        _morePawnRoom = std::make_unique_for_overwrite<PawnRoom[]>(_roomUsed);
        _morePawnRoomSize = _roomUsed;
    }
    _room = {_morePawnRoom.get(), _morePawnRoomSize};
}

void BattleState::PawnTableChanged() {
    _pawnTableStamp = NewPawnTableStamp();
    _pawnTableCopiedFrom = 0;
}

std::uint64_t BattleState::NewPawnTableStamp() {
    return lastPawnTableStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void BattleState::TakeOverPawns(const BattleState& other, bool asOneBlock, bool bytesCopied) {
    PawnRoom* room = _room.data();
    if (asOneBlock) {
        // The room is taken over as it stands, the places of the pawns removed since the last copy that closed them up
        // included, as long as these are few: one block costs less than the blocks between the gaps.
        if (!bytesCopied) std::memcpy(room, other._room.data(), _roomUsed * sizeof(Pawn));
        // An id table written from the same table of the same source still holds, each pawn where it was.
        const bool bothInside = room == _pawnRoom.data() && other._room.data() == other._pawnRoom.data();
        if (bothInside && _pawnTableCopiedFrom == other._pawnTableStamp) {
#pragma GCC unroll 4
            for (PawnRoom& place : std::span(room, _roomUsed))
                std::launder(reinterpret_cast<Pawn*>(&place))->_battle = this;
            return;
        }
        const std::ptrdiff_t shift =
            reinterpret_cast<std::byte*>(room) - reinterpret_cast<const std::byte*>(other._room.data());
        // The id table is written as it is read, each pawn at its place in the copy's room.
        const std::size_t ids = other._pawnsById.size();
        _pawnsById.resize_for_overwrite(ids);
        Pawn** const to = _pawnsById.data();
        Pawn* const* const from = other._pawnsById.data();
        const auto place = [&](std::size_t id) {
            Pawn* pawn = from[id];
            if (pawn) {
                pawn = std::launder(reinterpret_cast<Pawn*>(reinterpret_cast<std::byte*>(pawn) + shift));
                pawn->_battle = this;
            }
            to[id] = pawn;
        };
        // Four at a time, which the compiler does not do of itself for a loop with a branch.
        std::size_t id = 0;
        for (; id + 4 <= ids; id += 4) {
            place(id);
            place(id + 1);
            place(id + 2);
            place(id + 3);
        }
        for (; id < ids; ++id)
            place(id);
        _pawnTableStamp = NewPawnTableStamp();
        _pawnTableCopiedFrom = bothInside ? other._pawnTableStamp : 0;
        return;
    }
    PawnTableChanged();
    _pawnsById = other._pawnsById;
    const auto address = [](const Pawn* pawn) { return reinterpret_cast<std::uintptr_t>(pawn); };
    for (std::size_t id = 0; id < _pawnsById.size();) {
        if (!_pawnsById[id]) {
            ++id;
            continue;
        }
        // Pawns lie side by side in the order of their ids, so that a copy takes most of them over in one block.
        std::size_t end = id + 1;
        while (end < _pawnsById.size() && address(_pawnsById[end]) == address(_pawnsById[end - 1]) + sizeof(Pawn))
            ++end;
        std::memcpy(room, _pawnsById[id], (end - id) * sizeof(Pawn));
        for (; id < end; ++id) {
            Pawn* pawn = _pawnsById[id] = std::launder(reinterpret_cast<Pawn*>(room++));
            pawn->_battle = this;
        }
    }
}

std::shared_ptr<BattleState> BattleState::Copy() const {
    std::unique_ptr<BattleState, KeptStates::Keeper> copy(KeptStates::Take());
    copy->CopyFrom(*this);
    return {copy.release(), KeptStates::Keeper(), KeptBlockAllocator<BattleState>()};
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

template <class Made>
Pawn& BattleState::TakeInPawn(const Made& made) {
    _pawnsInRoom = _pawnsInRoom && _roomUsed < _room.size();
    Pawn& added = _roomUsed < _room.size() ? *std::construct_at(reinterpret_cast<Pawn*>(&_room[_roomUsed++]), made)
                                           : _addedPawns.emplace_front(made);
    added.Handle = {NextPawnId()};
    added._battle = this;
    _pawnsById.push_back(&added);
    PawnTableChanged();
    ++_pawnCount;
    return added;
}

Pawn& BattleState::AddPawn(const Pawn& pawn) {
    return TakeInPawn(pawn);
}

Pawn& BattleState::AddNewPawn(PlayerId owner) {
    return TakeInPawn(owner);
}

void BattleState::RemovePawn(PawnHandle pawn) {
    if (const Pawn* removed = FindPawn(pawn.Id)) {
        PawnsManager.Unresolved(*removed);
        _pawnsById[pawn.Id] = nullptr;
        --_pawnCount;
        PawnTableChanged();
    }
}

CommandPtr BattleState::IncreaseAchievementCounter(AchievementCounter::Id counter, int value) {
    if (!AddToAchievementCounter(counter, value)) return nullptr;
    return MakeCommand<UnlockAchievementCommand>(counter->Achievement);
}

bool BattleState::AddToAchievementCounter(AchievementCounter::Id counter, int value) {
    // The record is looked up once: each look-up goes through the installed database.
    const AchievementCounter& record = counter.Get();
    // A script's amount comes from content and may be repeated without end, so the tally wraps rather than overflows.
    int& tally = AchievementCounters[counter.Idx];
    const int reached = tally = WrappingAdd(tally, value);
    ActionCountersHeld |= HeldBit(counter.Idx, record.Reset);
    AchievementResetsDue |= ResetBit(record.Reset);
    return reached >= record.Goal && record.Achievement->CompletedWithCounters;
}

void BattleState::SetAchievementCounters(std::span<const int> values) {
    AchievementCounters.assign(values.begin(), values.end());
    const std::vector<AchievementCounter>& counters = StaticData::Load().Achievements.Counters;
    ActionCountersHeld = 0;
    AchievementResetsDue = 0;
    for (std::size_t i = 0; i < std::min(counters.size(), values.size()); ++i) {
        if (values[i] == 0) continue;
        ActionCountersHeld |= HeldBit(i, counters[i].Reset);
        AchievementResetsDue |= ResetBit(counters[i].Reset);
    }
}

void BattleState::ClearAchievementCountersWithReset(AchievementCounter::ResetType resetType) {
    const auto count = [this](const std::vector<AchievementCounter>& counters) {
        return std::min(counters.size(), AchievementCounters.size());
    };
    if (!(AchievementResetsDue & ResetBit(resetType))) {
#ifndef NDEBUG
        const std::vector<AchievementCounter>& counters = StaticData::Load().Achievements.Counters;
        for (std::size_t i = 0; i < count(counters); ++i)
            assert((counters[i].Reset != resetType || AchievementCounters[i] == 0) &&
                   "an achievement counter was given a value without marking its kind of reset");
#endif
        return;
    }
    AchievementResetsDue &= static_cast<std::uint8_t>(~ResetBit(resetType));
    constexpr unsigned past = 1u << LastHeldBit;
    if (resetType == AchievementCounter::ResetType::EndAction && !(ActionCountersHeld & past)) {
        for (unsigned held = ActionCountersHeld; held != 0; held &= held - 1)
            AchievementCounters[static_cast<std::size_t>(std::countr_zero(held))] = 0;
    } else {
        const std::vector<AchievementCounter>& counters = StaticData::Load().Achievements.Counters;
        // Counted once: the compiler cannot tell that clearing a counter leaves both lists' lengths alone.
        const std::size_t walked = count(counters);
        for (std::size_t i = 0; i < walked; ++i)
            if (counters[i].Reset == resetType) AchievementCounters[i] = 0;
    }
    if (resetType == AchievementCounter::ResetType::EndAction) ActionCountersHeld = 0;
#ifndef NDEBUG
    const std::vector<AchievementCounter>& counters = StaticData::Load().Achievements.Counters;
    for (std::size_t i = 0; i < count(counters); ++i)
        assert((counters[i].Reset != resetType || AchievementCounters[i] == 0) &&
               "an achievement counter that the end of an action clears held a value without marking itself");
#endif
}

template <class Visit>
bool BattleState::EachImprintPart(Visit visit) const {
    // The state's own address makes the room's and the lists' pointers to it comparable.
    const std::array<std::uintptr_t, 5> head{
        reinterpret_cast<std::uintptr_t>(this), reinterpret_cast<std::uintptr_t>(_cards.get()),
        static_cast<std::uintptr_t>(AIScoreTracker.CardPlayedScore), _pawnsById.size(), DeckRoom.TailBytes()};
    const std::byte* const first = CarriedBegin();
    if (!visit(head.data(), sizeof head) ||
        !visit(first, static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&Unseen + 1) - first)) ||
        !visit(_pawnsById.data(), _pawnsById.size() * sizeof(Pawn*)))
        return false;
    for (const Pawn* pawn : _pawnsById)
        if (pawn && !visit(pawn, sizeof(Pawn))) return false;
    return true;
}

bool BattleState::Imprintable() const {
    PawnsManager.FindOccupantsIfStale();
    // A list that has taken a block since this state was copied may hold elements apart, and so may the boss.
    return !_bossContext && _addedPawns.empty() && _room.data() == _pawnRoom.data() &&
           _listsInRoomAt.load(std::memory_order_relaxed) == blockVectorBlocksTaken.load(std::memory_order_relaxed);
}

bool BattleState::Imprint(std::vector<std::byte>& bytes) const {
    bytes.clear();
    if (!Imprintable()) return false;
    return EachImprintPart([&](const void* part, std::size_t size) {
        const auto* const from = static_cast<const std::byte*>(part);
        bytes.insert(bytes.end(), from, from + size);
        return true;
    });
}

bool BattleState::MatchesImprint(std::span<const std::byte> bytes) const {
    if (bytes.empty() || !Imprintable()) return false;
    return EachImprintPart([&](const void* part, std::size_t size) {
               if (size > bytes.size() || std::memcmp(part, bytes.data(), size) != 0) return false;
               bytes = bytes.subspan(size);
               return true;
           }) &&
           bytes.empty();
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
