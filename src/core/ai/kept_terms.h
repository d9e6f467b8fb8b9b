#pragma once

#include "base/inline_list.h"
#include "core/ai/board_tables.h"
#include "core/battle/board/board_manager.h"
#include "core/battle/pawns/pawn.h"
#include "core/battle/sides.h"

#include <boost/container/small_vector.hpp>
#include <boost/container/static_vector.hpp>

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

/// What the search keeps of a pawn's score from one board to the next, and what each board changed against the one
/// before, against which a kept part is checked.
namespace veyrun::scoring {

/// A pawn as the enemies ahead of another read it.
struct Onlooker {
    int Id = 0;
    HexCoords Hex;
    int Attack = 0;
    bool IsHero = false;
    /// The cell of `Hex`, or `OffGrid`.
    std::uint8_t Cell = OffGrid;
    /// Filled, so that a list of them compares as bytes.
    std::array<std::uint8_t, 2> Unused{};

    static constexpr std::uint8_t OffGrid = Board::MaxCells;

    bool operator==(const Onlooker&) const = default;
};
static_assert(std::has_unique_object_representations_v<Onlooker>);
using OnlookerList = boost::container::small_vector<Onlooker, 12>;

/// The steps of a walk, and every hex whose being open to it, or being one that it may end on, could have made them
/// any other.
struct Walk {
    int Steps = 0;
    BitBoard Reads;
};

/// How open a pawn's flanks are and what enemies it faces, with what each reads besides the pawn itself: who stands
/// next to it and where the enemies stand two hexes round, and the enemies in the wedge ahead of it.
struct Facing {
    float Exposure = 0, Ahead = 0;
    BitBoard Near, Round, Wedge;
    /// The neighbours that strike back for it, where a table tells them.
    std::optional<BitBoard> Answered;
};

/// What the threat pass gives a pawn: the damage that the attackers chose to put on it and how many they are, the
/// most that it can do to one of its own targets, whether it may die of them and whether it may strike one from behind.
struct ThreatShare {
    int Threat = 0;
    int ThreatCount = 0;
    int Opportunity = 0;
    bool KillThreat = false;
    bool BackstabOpportunity = false;
    /// Filled, so that two compare as bytes.
    std::array<std::uint8_t, 2> Unused{};
};
static_assert(std::has_unique_object_representations_v<ThreatShare>);

/// Whether the `Size` bytes at `a` and at `b` are the same, a word at a time and without a loop, as every kept pawn
/// of every board asks; the last word may overlap the one before it.
template <std::size_t Size>
bool SameBytes(const std::byte* a, const std::byte* b) {
    constexpr std::size_t Word = sizeof(std::uint64_t);
    static_assert(Size >= Word);
    const auto differs = [&](std::size_t at) {
        std::uint64_t left, right;
        std::memcpy(&left, a + at, Word);
        std::memcpy(&right, b + at, Word);
        return left ^ right;
    };
    return [&]<std::size_t... Words>(std::index_sequence<Words...>) {
        return ((differs(Words * Word) | ...) | differs(Size - Word)) == 0;
    }
    (std::make_index_sequence<(Size - 1) / Word>{});
}

/// The two parts of a pawn's worth that read what stands around it: how well it faces, and how near it is to the
/// enemy, for a pawn that its side may walk.
struct Surroundings {
    float Facing = 0, Reach = 0;

    /// As bits, since a sum that takes the same bits comes out the same to the last bit.
    bool operator==(const Surroundings& other) const {
        return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
    }
};

/// A pawn's whole worth to its side, with everything that it reads of the pawn itself and of the threat pass: the
/// pawn's attack and health, where it stands and its facing, the stacks that tell its strength, its flags and its
/// blows of this turn, compared as bytes; its side, whether it stands for another, its keywords and the side that it
/// is scored for; and the surroundings that it was worked out with.
class Worth {
public:
    Worth() = default;
    Worth(std::uint32_t board, const Pawn& pawn, std::uint8_t stance, const ThreatShare& threat,
          const Surroundings& around, float value)
        : Board(board), _value(value), _around(around), _threat(threat), _rest(RestOf(pawn, stance)),
          _keywords(pawn.Keywords) {
        std::memcpy(_stats.data(), Bytes(pawn) + StatsAt, _stats.size());
        std::memcpy(_turn.data(), Bytes(pawn) + TurnAt, _turn.size());
    }

    /// Whether the pawn, scored as `stance` with `threat`, reads as it did when this was worked out.
    bool Holds(const Pawn& pawn, std::uint8_t stance, const ThreatShare& threat) const {
        if (_rest != RestOf(pawn, stance) ||
            !SameBytes<sizeof threat>(reinterpret_cast<const std::byte*>(&_threat),
                                      reinterpret_cast<const std::byte*>(&threat)) ||
            !SameBytes<StatsSize>(_stats.data(), Bytes(pawn) + StatsAt) ||
            !SameBytes<TurnSize>(_turn.data(), Bytes(pawn) + TurnAt))
            return false;
        // As many as the pawn has, which `_rest` holds.
        for (std::size_t i = 0; i < _keywords.size(); ++i)
            if (_keywords[i] != pawn.Keywords[i]) return false;
        return true;
    }

    float Value() const { return _value; }
    const Surroundings& Around() const { return _around; }

    /// The board on which it was last worked out or found to hold.
    std::uint32_t Board = 0;

private:
    /// From the attack to the last of the stacks that tell strength, and the flags and what its blows did this turn.
    static constexpr std::size_t StatsAt = offsetof(PawnState, Attack);
    static constexpr std::size_t StatsSize =
        offsetof(PawnState, ModifierStacks) + 6 * sizeof(ModifierValues::Stacks) - StatsAt;
    static constexpr std::size_t TurnAt = offsetof(PawnState, Flags);
    static constexpr std::size_t TurnSize = offsetof(PawnState, HasBackstabed) + sizeof(bool) - TurnAt;
    static_assert(offsetof(ModifierValues, Poison) < 6 * sizeof(ModifierValues::Stacks) &&
                  offsetof(ModifierValues, Shield) < 6 * sizeof(ModifierValues::Stacks));

    static const std::byte* Bytes(const Pawn& pawn) {
        return reinterpret_cast<const std::byte*>(static_cast<const PawnState*>(&pawn));
    }
    static std::uint32_t RestOf(const Pawn& pawn, std::uint8_t stance) {
        return std::uint32_t{static_cast<std::uint8_t>(pawn.Owner)} | std::uint32_t{pawn.Parent.has_value()} << 8 |
               std::uint32_t{stance} << 16 | static_cast<std::uint32_t>(pawn.Keywords.size()) << 24;
    }

    float _value = 0;
    Surroundings _around;
    ThreatShare _threat;
    std::uint32_t _rest = 0;
    std::array<std::byte, StatsSize> _stats{};
    std::array<std::byte, TurnSize> _turn{};
    InlineList<KeywordId, 12> _keywords;
};

/// What a kept term reads of the pawn itself besides its hex and its side: some of its flags, and whether its facing.
struct PlaceReads {
    PawnFlags Flags = PawnFlags::None;
    bool Facing = true;
};

/// Where a pawn stands and what it is: what each of its kept terms reads of the pawn itself, its flags only as far
/// as the term reads them. Asked three times for each pawn of each board, so it compares as three words.
class PawnPlace {
public:
    PawnPlace() = default;
    PawnPlace(const Pawn& pawn, PlaceReads reads)
        : _hex(std::bit_cast<std::uint64_t>(pawn.Coordinates)),
          _facing((reads.Facing ? static_cast<std::uint32_t>(pawn.Direction) : 0) |
                  std::uint64_t{static_cast<std::uint8_t>(pawn.Owner)} << 32),
          _flags(static_cast<std::uint64_t>(pawn.Flags & reads.Flags)) {}

    bool operator==(const PawnPlace& other) const {
        return ((_hex ^ other._hex) | (_facing ^ other._facing) | (_flags ^ other._flags)) == 0;
    }

private:
    std::uint64_t _hex = ~std::uint64_t{0};
    std::uint64_t _facing = 0;
    std::uint64_t _flags = 0;
};

/// The flags that a pawn's facing reads: whether it guards its back and whether it answers for a boss's parts. A
/// pawn's blow and its move change others, which its facing and its walks do not read, so a pawn keeps them across
/// the attacks that the search weighs from where it stands.
inline constexpr PlaceReads FacingReads{PawnFlags::Vigilant | PawnFlags::BossBody, true};
/// A walk reads only where the pawn stands, so a pawn keeps it across the six facings that the search tries on a hex.
inline constexpr PlaceReads WalkReads{PawnFlags::None, false};

/// The flags that a pawn's targets read: how it strikes, whether it watches its back and whether it is part of a boss.
inline constexpr PlaceReads TargetReads{PawnFlags::Shooter | PawnFlags::Vigilant | PawnFlags::BossMask, true};
/// A pawn's targets, as many as five lines of sight hold.
using KeptTargetList = boost::container::static_vector<HexCoords, MostTargets>;

/// What a board of the search has changed against the one scored before it.
struct BoardChanges {
    /// Which hexes exist, are ground or let sight through, or whether a side sees through everything.
    bool Ground = true;
    /// The hexes on which who stands, who answers for them or whether they block all sight changed.
    BitBoard Standing = Grid;
    /// For each side, the hexes that its pawns came to or left.
    std::array<BitBoard, PlayerCount> SideHexes{Grid, Grid, Grid};
    /// For each side, the hexes on which it has an onlooker that came, left or changed; every hex when the side's
    /// pawns are not the same ones in the same order, which is the order in which their shares are added.
    std::array<BitBoard, PlayerCount> Onlookers{Grid, Grid, Grid};
    /// The hexes that became open or closed to a walk around everyone, to one past the searching side, and the hexes
    /// that its hunters came to or left.
    BitBoard Open = Grid, Passing = Grid, Hunters = Grid;
};

/// Who stands where on a board, as the next board is compared with it.
struct Standing {
    BitBoard Exists, Walkable, Visible;
    std::array<bool, PlayerCount> SeeThrough{};
    BitBoard Occupied;
    std::array<BitBoard, PlayerCount> AnsweredBy;
    BitBoard Blocking;
    std::array<BitBoard, PlayerCount> SideHexes;
    std::array<OnlookerList, PlayerCount> Onlookers;
    /// What `OnlookerChanges` gives against the board before, worked out as the onlookers are written.
    std::array<BitBoard, PlayerCount> OnlookersChanged;
    BitBoard Open, Passing, Hunters;
};

/// The hexes on which an onlooker differs from the one in its place on the board before, or every hex when it is
/// another pawn or either stands off the grid.
inline BitBoard OnlookerChange(const Onlooker& before, const Onlooker& now) {
    if (SameBytes<sizeof(Onlooker)>(reinterpret_cast<const std::byte*>(&before),
                                    reinterpret_cast<const std::byte*>(&now)))
        return {};
    // A share read off the grid has no cell to mark.
    if (before.Id != now.Id || before.Cell == Onlooker::OffGrid || now.Cell == Onlooker::OffGrid) return Grid;
    return BitBoard(std::uint64_t{1} << before.Cell | std::uint64_t{1} << now.Cell);
}

/// The hexes on which the onlookers differ, or every hex when they are not the same pawns in the same order.
inline BitBoard OnlookerChanges(const OnlookerList& before, const OnlookerList& now) {
    if (before.size() != now.size()) return Grid;
    if (now.empty()) return {};
    // Most boards leave a side's pawns as they were.
    if (std::memcmp(before.data(), now.data(), now.size() * sizeof(Onlooker)) == 0) return {};
    BitBoard changed;
    for (std::size_t i = 0; i < now.size(); ++i)
        changed.Set(OnlookerChange(before[i], now[i]));
    return changed;
}

/// Everything that the exposure of a pawn on the grid reads: its cell and the neighbours that strike back for it,
/// which hexes next to it are ground, stood on and held by enemies, and where the enemies stand two hexes round.
struct ExposureKey {
    std::uint64_t Walkable = 0, Standing = 0, Foes = 0, Enemies = 0, Answered = 0;
    std::uint8_t Cell = Onlooker::OffGrid;

    /// Without a branch, as every exposure asked for compares one.
    bool operator==(const ExposureKey& other) const {
        return ((Walkable ^ other.Walkable) | (Standing ^ other.Standing) | (Foes ^ other.Foes) |
                (Enemies ^ other.Enemies) | (Answered ^ other.Answered) | (Cell ^ other.Cell)) == 0;
    }
};

/// Exposures by what they read, for one search. A candidate takes a pawn into a neighbourhood and the next takes it
/// out again, so the same few neighbourhoods come back board after board, and each is worked out once. The room is
/// the thread's, kept from one search to the next, so that no search clears it: a slot holds for the search that
/// wrote it only, and the table serves the thread that made it.
class ExposureTable {
public:
    ExposureTable() : _slots(Room()), _search(++Searches) {}
    ExposureTable(const ExposureTable&) = delete;
    ExposureTable& operator=(const ExposureTable&) = delete;

    template <class Compute>
    float Recall(const ExposureKey& key, Compute compute) {
        Slot& slot = _slots[Place(key)];
        if (slot.Search != _search || !(slot.Key == key)) slot = {key, _search, compute()};
        return slot.Value;
    }

private:
    static constexpr int Bits = 12;

    struct Slot {
        ExposureKey Key;
        std::uint64_t Search = 0;
        float Value = 0;
    };
    using Slots = std::array<Slot, std::size_t{1} << Bits>;

    static Slots& Room() {
        thread_local const std::unique_ptr<Slots> room = std::make_unique<Slots>();
        return *room;
    }

    // The sets lie about the cell, so a few shifts keep them apart and one multiplication spreads them.
    static std::size_t Place(const ExposureKey& key) {
        constexpr std::uint64_t Mix = 0x9e3779b97f4a7c15;
        const std::uint64_t hash =
            key.Enemies ^ key.Answered << 1 ^ key.Standing << 2 ^ key.Foes << 3 ^ key.Walkable >> 1 ^ key.Cell;
        return static_cast<std::size_t>(hash * Mix >> (64 - Bits));
    }

    /// Counts the searches of every thread, so that none takes another's slots for its own.
    static inline std::atomic<std::uint64_t> Searches = 0;

    Slots& _slots;
    std::uint64_t _search;
};

/// The parts of a pawn's score that read only its own place and facing and what stands near it, kept from one
/// board to the next. A candidate changes one pawn or two, so the others find theirs again: a kept part holds while
/// the pawn stands as it did when the part was worked out, a few boards back at most, and none of the boards since
/// changed anything that the part reads. Not for use by two threads at once.
class PawnTermMemo {
public:
    PawnTermMemo() = default;
    /// It points into itself.
    PawnTermMemo(const PawnTermMemo&) = delete;
    PawnTermMemo& operator=(const PawnTermMemo&) = delete;

    template <class V>
    struct Entry {
        /// The board on which it was last worked out or found to hold, and where the pawn stood then.
        std::uint32_t Board = 0;
        PawnPlace Place;
        V Value{};
    };

    /// Room for every pawn, so that what `Recall` returns stays where it is during an evaluation. Each unit that a
    /// candidate summons takes a new id, so the room grows by more than one at a time.
    void Reserve(int pawnIds) {
        constexpr std::size_t Summons = 16;
        if (Facings.size() >= static_cast<std::size_t>(pawnIds)) return;
        const std::size_t size = static_cast<std::size_t>(pawnIds) + Summons;
        Facings.resize(size);
        Approaches.resize(size);
        Hunts.resize(size);
        Targets.resize(size);
        Worths.resize(size);
    }

    /// Where the next board is told before it starts; all of it is to be written.
    Standing& Next() { return _standing[_board % 2]; }
    /// The board scored last, as the next is told; nothing of it holds before the second board.
    const Standing& Last() const { return _standing[(_board + 1) % 2]; }

    /// Starts the next board, as `Next` tells it, and works out what it changed against the last.
    void Begin() {
        if (!_quiet) _calmSince = _board;
        ++_board;
        BoardChanges& changes = _changes[_board % Remembered];
        _latest = &changes;
        changes = {};
        _quiet = false;
        if (_board <= 2) return;
        const Standing& now = _standing[(_board - 1) % 2];
        const Standing& was = _standing[_board % 2];
        changes.Ground = now.Exists != was.Exists || now.Walkable != was.Walkable || now.Visible != was.Visible ||
                         now.SeeThrough != was.SeeThrough;
        changes.Standing = (now.Occupied ^ was.Occupied) | (now.Blocking ^ was.Blocking);
        for (std::size_t side = 0; side < PlayerCount; ++side) {
            changes.Standing.Set(now.AnsweredBy[side] ^ was.AnsweredBy[side]);
            changes.SideHexes[side] = now.SideHexes[side] ^ was.SideHexes[side];
            changes.Onlookers[side] = now.OnlookersChanged[side];
            assert(changes.Onlookers[side] == OnlookerChanges(was.Onlookers[side], now.Onlookers[side]) &&
                   "the onlookers were compared otherwise as they were written");
        }
        changes.Open = now.Open ^ was.Open;
        changes.Passing = now.Passing ^ was.Passing;
        changes.Hunters = now.Hunters ^ was.Hunters;
        BitBoard any = changes.Standing | changes.Open | changes.Passing | changes.Hunters;
        for (std::size_t side = 0; side < PlayerCount; ++side)
            any.Set(changes.SideHexes[side] | changes.Onlookers[side]);
        _quiet = !changes.Ground && any.IsEmpty();
    }

    /// The value kept for the pawn, worked out again first unless the pawn stands as it did and none of the boards
    /// since changed anything that `touches` tells the value reads.
    template <class V, class Touches, class Compute>
    const V& Recall(std::vector<Entry<V>>& entries, const Pawn& pawn, const PawnPlace& place, Touches touches,
                    Compute compute) {
        Entry<V>& entry = entries[static_cast<std::size_t>(pawn.Handle.Id)];
        const auto touched = [&](const BoardChanges& changes) {
            if constexpr (std::is_invocable_v<Touches, const BoardChanges&, const V&>)
                return touches(changes, entry.Value);
            else
                return touches(changes);
        };
        if (entry.Place != place || !HeldSince(entry.Board, touched)) {
            entry.Value = compute();
            entry.Place = place;
        }
        entry.Board = _board;
        return entry.Value;
    }

    /// Shows `visit` what each board since `board` changed; false when that is no longer remembered.
    template <class Visit>
    bool Since(std::uint32_t board, Visit visit) const {
        // The boards in between changed nothing.
        if (CheckedLast(board)) {
            visit(*_latest);
            return true;
        }
        if (board == 0 || board + Remembered <= _board) return false;
        for (std::uint32_t later = board + 1; later <= _board; ++later)
            visit(_changes[later % Remembered]);
        return true;
    }

    /// The board being scored.
    std::uint32_t Board() const { return _board; }

    /// Whether a kept value was checked on the board scored just before this one, or on one before it that no board
    /// since has changed anything of, so that only the changes that `Latest` tells may touch it.
    bool CheckedLast(std::uint32_t board) const { return board != 0 && board >= _calmSince; }
    /// Whether the board being scored changed nothing against the last: who stands where, the ground and every
    /// side's hexes and onlookers are as they were, as when the search turns a pawn in place.
    bool Quiet() const { return _quiet; }
    const BoardChanges& Latest() const { return *_latest; }

    /// Marks a kept value as checked on the board being scored.
    void Checked(std::uint32_t& board) const { board = _board; }

    std::vector<Entry<Facing>> Facings;
    /// By the pawn that walks, and by the kill goal's pawn that is walked from.
    std::vector<Entry<Walk>> Approaches;
    std::vector<Entry<Walk>> Hunts;
    std::vector<Entry<KeptTargetList>> Targets;
    std::vector<Worth> Worths;
    ExposureTable Exposures;
    /// The worth of the shaped hexes, which change far less often than pawns move.
    std::optional<std::pair<decltype(BoardManager::Shaped), PlayerId>> ShapedKey;
    float Shaped = 0;

private:
    /// How many boards back a kept value may have been worked out.
    static constexpr std::uint32_t Remembered = 8;

    template <class Touches>
    bool HeldSince(std::uint32_t board, Touches touches) const {
        if (CheckedLast(board)) return !touches(*_latest);
        if (board == 0 || board + Remembered <= _board) return false;
        for (std::uint32_t later = board + 1; later <= _board; ++later)
            if (touches(_changes[later % Remembered])) return false;
        return true;
    }

    /// Counts the boards from 2; the first changes everything.
    std::uint32_t _board = 1;
    /// The last board before the one being scored that changed something, and whether the one being scored did not.
    std::uint32_t _calmSince = 0;
    bool _quiet = false;
    /// The board being scored and the one before, by turns.
    std::array<Standing, 2> _standing;
    std::array<BoardChanges, Remembered> _changes;
    /// Those of the board being scored, which every kept pawn asks for.
    const BoardChanges* _latest = &_changes[0];
};

} // namespace veyrun::scoring
