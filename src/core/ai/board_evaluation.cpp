#include "core/ai/board_evaluation.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/pathfinding.h"
#include "core/commands/combat/attack_command.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/game_constants.h"
#include "core/data/rule_data.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace veyrun {
namespace {

using PawnList = PawnsManager::PawnList;

/// Indexes the `PerSide` weights.
enum Stance : std::size_t { Friends, Foes };

constexpr BitBoard WithNeighbours(BitBoard hexes) {
    hexes.Expand(BitBoard::Valid);
    return hexes;
}

/// Every cell of the grid. A level's hexes keep to the playable hexagon, but its spawners, its neutral units and the
/// special hexes that scripts make may stand outside it, and a pawn there reads them, so what a kept term is keyed by
/// reaches over the whole grid.
constexpr BitBoard Grid(~uint64_t{0});

/// Each cell of the grid with its neighbours, and with those within two steps.
constexpr auto Around = [] {
    std::array<std::array<BitBoard, Board::MaxCells>, 2> rings{};
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        BitBoard ring(uint64_t{1} << cell);
        for (auto& within : rings) {
            ring.Expand(Grid);
            within[cell] = ring;
        }
    }
    return rings;
}();

/// The ways that a pawn strikes or looks along, in the order in which its targets are listed: a vigilant pawn's rear
/// sides first; then a shooter looks straight ahead before either side, where the arc of any other pawn starts left.
struct Ways {
    std::array<Direction, 5> Order{};
    std::size_t Count = 0;

    constexpr std::span<const Direction> All() const { return {Order.data(), Count}; }
};
constexpr auto WaysOf = [] {
    std::array<std::array<std::array<Ways, AllDirections.size()>, 2>, 2> table{};
    for (const bool shooter : {false, true})
        for (const bool vigilant : {false, true})
            for (const Direction facing : AllDirections) {
                Ways& ways = table[shooter][vigilant][static_cast<std::size_t>(facing)];
                const Direction back = Opposite(facing);
                if (vigilant) {
                    ways.Order[ways.Count++] = RotateLeft(back);
                    ways.Order[ways.Count++] = RotateRight(back);
                }
                for (const Direction way : shooter ? std::array{facing, RotateLeft(facing), RotateRight(facing)}
                                                   : std::array{RotateLeft(facing), facing, RotateRight(facing)})
                    ways.Order[ways.Count++] = way;
            }
    return table;
}();

/// For a shooter or not, vigilant or not, and for each facing and cell: every hex that its targets may be on.
constexpr auto Watched = [] {
    std::array<std::array<std::array<std::array<BitBoard, Board::MaxCells>, AllDirections.size()>, 2>, 2> table{};
    for (const bool shooter : {false, true})
        for (const bool vigilant : {false, true})
            for (const Direction facing : AllDirections)
                for (int cell = 0; cell < Board::MaxCells; ++cell)
                    for (const Direction way : WaysOf[shooter][vigilant][static_cast<std::size_t>(facing)].All()) {
                        HexCoords hex = Board::IdxToCoords(cell);
                        for (int step = 0; step < (shooter ? Config::GameRules::LineOfSightRange : 1); ++step) {
                            hex = hex + ToOffset(way);
                            if (!Board::CoordsValid(hex)) break;
                            table[shooter][vigilant][static_cast<std::size_t>(facing)][cell].Set(hex);
                        }
                    }
    return table;
}();

/// A pawn's targets lie along at most five lines of sight.
constexpr std::size_t MostTargets = 5 * Config::GameRules::LineOfSightRange;
/// The targets of every pawn of a board, side by side.
using TargetBuffer = boost::container::small_vector<HexCoords, 12 * MostTargets>;

/// Each cell of the grid with the cells a step from it, which every pawn's exposure asks for six times. Counted by
/// the hexes' own distance, not by the hexagon's: a pawn that a board puts past the hexagon is as near as any other.
constexpr auto OneStepOnGrid = [] {
    std::array<BitBoard, Board::MaxCells> cells{};
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        const HexCoords from = Board::IdxToCoords(cell);
        cells[cell].Set(from);
        for (const HexCoords offset : DirectionOffsets)
            if (Board::CoordsValid(from + offset)) cells[cell].Set(from + offset);
    }
    return cells;
}();

/// Off the grid, what is near is not known, so all of it counts.
BitBoard WithinOne(HexCoords hex) {
    return Board::CoordsValid(hex) ? Around[0][Board::CoordsToIdx(hex)] : Grid;
}

BitBoard WithinTwo(HexCoords hex) {
    return Board::CoordsValid(hex) ? Around[1][Board::CoordsToIdx(hex)] : Grid;
}

/// Which pawn answers for each hex when a rule asks who stands there: an attachment's parent, a boss's body.
class Occupants {
public:
    /// `everyone` in the order of the pawn list, so that the first pawn met on a hex is the first listed there.
    Occupants(const BattleState& state, const PawnList& everyone) {
        for (const Pawn* pawn : everyone) {
            const BitBoard hex(pawn->Coordinates);
            if (hex.IsEmpty()) continue;
            const std::uint8_t cell = Board::CoordsToIdx(pawn->Coordinates);
            if (!_shownSet.Compare(hex) && !pawn->HasFlagAny(PawnFlags::Hidden)) {
                _shownSet.Set(hex);
                _shown[cell] = pawn;
            }
            if (_asked.Compare(hex)) continue;
            _asked.Set(hex);
            // The first pawn listed on a hex is the one that the hex's lookup starts from.
            const Pawn* answer = pawn->HasFlagAny(PawnFlags::BossProxy) ? state.PawnsManager.TryGetBossBody()
                                 : pawn->Parent                         ? pawn->Parent->Get()
                                                                        : pawn;
            assert(answer == state.PawnsManager.TryGetPawn(pawn->Coordinates) && "a hex answers for another pawn");
            _pawns[cell] = answer;
            if (!answer) continue;
            _answeredBy[static_cast<std::size_t>(answer->Owner)].Set(hex);
            if (answer->HasFlagAny(PawnFlags::BlocksAllLoS)) _blocking.Set(hex);
        }
    }

    /// As `PawnsManager::TryGetPawn`; only the hexes that some pawn stands on can answer.
    const Pawn* At(HexCoords hex) const { return _asked[hex] ? _pawns[Board::CoordsToIdx(hex)] : nullptr; }
    /// As `PawnsManager::GetPawn`: the first pawn on the hex that is not hidden.
    const Pawn* ShownAt(HexCoords hex) const { return _shownSet[hex] ? _shown[Board::CoordsToIdx(hex)] : nullptr; }
    BitBoard AnsweredBy(PlayerId side) const { return _answeredBy[static_cast<std::size_t>(side)]; }
    /// The hexes on which a pawn of another side answers.
    BitBoard AnsweredByOthersThan(PlayerId side) const {
        return (_answeredBy[0] | _answeredBy[1] | _answeredBy[2]) & ~AnsweredBy(side);
    }
    BitBoard Blocking() const { return _blocking; }

private:
    // Only the cells in `_asked` and `_shownSet` are written, and only they are read.
    BitBoard _asked;
    BitBoard _shownSet;
    std::array<const Pawn*, Board::MaxCells> _pawns;
    std::array<const Pawn*, Board::MaxCells> _shown;
    std::array<BitBoard, PlayerCount> _answeredBy;
    BitBoard _blocking;
};

/// For each facing and cell of the grid, the neighbours from which a blow is struck back, for an ordinary pawn and
/// for a vigilant one.
constexpr auto Answered = [] {
    std::array<std::array<std::array<BitBoard, Board::MaxCells>, AllDirections.size()>, 2> cells{};
    for (const bool vigilant : {false, true})
        for (const Direction facing : AllDirections)
            for (int cell = 0; cell < Board::MaxCells; ++cell)
                for (const Direction from : AllDirections)
                    if (Pawn::AnswersBlowFrom(facing, vigilant, from))
                        cells[vigilant][static_cast<std::size_t>(facing)][cell].Set(Board::IdxToCoords(cell) +
                                                                                    ToOffset(from));
    return cells;
}();

/// `AttackCommand::IsBackstab`, read from a table for an ordinary pawn on the grid facing one of the six ways.
bool IsBackstab(const Pawn& defender, HexCoords from) {
    if (defender.HasFlagAny(PawnFlags::BossBody) || !IsValid(defender.Direction) ||
        !Board::CoordsValid(defender.Coordinates) || !Board::CoordsValid(from))
        return AttackCommand::IsBackstab(defender, from);
    const bool backstab =
        !Answered[defender.HasFlagAny(PawnFlags::Vigilant)][static_cast<std::size_t>(defender.Direction)]
                 [Board::CoordsToIdx(defender.Coordinates)][from];
    assert(backstab == AttackCommand::IsBackstab(defender, from));
    return backstab;
}

/// For each facing and cell, the cells in the wedge in front of it, and with them those that the facing points at
/// most nearly, where a hero counts: the cells whose pawns can count as enemies ahead.
struct FacingTables {
    using PerFacing = std::array<std::array<BitBoard, Board::MaxCells>, AllDirections.size()>;
    PerFacing Wedge{};
    PerFacing Ahead{};
};
const FacingTables Facings = [] {
    FacingTables tables;
    for (const Direction facing : AllDirections)
        for (int from = 0; from < Board::MaxCells; ++from)
            for (int to = 0; to < Board::MaxCells; ++to) {
                const HexCoords source = Board::IdxToCoords(from), dest = Board::IdxToCoords(to);
                const auto idx = static_cast<std::size_t>(facing);
                if (MatchDirection(source, dest, facing).first) tables.Wedge[idx][from].Set(dest);
                if (tables.Wedge[idx][from][dest] || GetEDirectionBetweenCoordinates(source, dest) == facing)
                    tables.Ahead[idx][from].Set(dest);
            }
    return tables;
}();

BitBoard SeenAhead(HexCoords hex, Direction facing) {
    return Board::CoordsValid(hex) && IsValid(facing)
               ? Facings.Ahead[static_cast<std::size_t>(facing)][Board::CoordsToIdx(hex)]
               : Grid;
}

/// A pawn as the enemies ahead of another read it.
struct Onlooker {
    int Id = 0;
    HexCoords Hex;
    int Attack = 0;
    bool IsHero = false;

    bool operator==(const Onlooker&) const = default;
};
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
};

/// Where a pawn stands and what it is: what each of its kept terms reads of the pawn itself. Asked three times for
/// each pawn of each board, so it compares as three words.
class PawnPlace {
public:
    PawnPlace() = default;
    explicit PawnPlace(const Pawn& pawn)
        : _hex(std::bit_cast<std::uint64_t>(pawn.Coordinates)),
          _facing(static_cast<std::uint32_t>(pawn.Direction) | std::uint64_t{static_cast<std::uint8_t>(pawn.Owner)}
                                                                   << 32),
          _flags(static_cast<std::uint64_t>(pawn.Flags)) {}

    bool operator==(const PawnPlace& other) const {
        return ((_hex ^ other._hex) | (_facing ^ other._facing) | (_flags ^ other._flags)) == 0;
    }

private:
    std::uint64_t _hex = ~std::uint64_t{0};
    std::uint64_t _facing = 0;
    std::uint64_t _flags = 0;
};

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
    BitBoard Open, Passing, Hunters;
};

/// The hexes on which the onlookers differ, or every hex when they are not the same pawns in the same order.
BitBoard OnlookerChanges(const OnlookerList& before, const OnlookerList& now) {
    if (before.size() != now.size()) return Grid;
    BitBoard changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (before[i].Id != now[i].Id) return Grid;
        if (before[i] == now[i]) continue;
        // A share read off the grid has no cell to mark.
        if (!Board::CoordsValid(before[i].Hex) || !Board::CoordsValid(now[i].Hex)) return Grid;
        changed.Set(before[i].Hex);
        changed.Set(now[i].Hex);
    }
    return changed;
}

/// The parts of a pawn's score that read only its own place and facing and what stands near it, kept from one
/// board to the next. A candidate changes one pawn or two, so the others find theirs again: a kept part holds while
/// the pawn stands as it did when the part was worked out, a few boards back at most, and none of the boards since
/// changed anything that the part reads. Not for use by two threads at once.
class PawnTermMemo {
public:
    template <class V>
    struct Entry {
        /// The board on which it was last worked out or found to hold, and where the pawn stood then.
        std::uint32_t Board = 0;
        PawnPlace Place;
        V Value{};
    };

    /// Room for every pawn, so that what `Recall` returns stays where it is during an evaluation.
    void Reserve(int pawnIds) {
        const auto size = static_cast<std::size_t>(pawnIds);
        if (Facings.size() >= size) return;
        Facings.resize(size);
        Approaches.resize(size);
        Hunts.resize(size);
    }

    /// Where the next board is told before it starts; its onlookers are to be added.
    Standing& Next() {
        Standing& next = _standing[_board % 2];
        for (OnlookerList& onlookers : next.Onlookers)
            onlookers.clear();
        return next;
    }

    /// Starts the next board, as `Next` tells it, and works out what it changed against the last.
    void Begin() {
        ++_board;
        BoardChanges& changes = _changes[_board % Remembered];
        changes = {};
        if (_board <= 2) return;
        const Standing& now = _standing[(_board - 1) % 2];
        const Standing& was = _standing[_board % 2];
        changes.Ground = now.Exists != was.Exists || now.Walkable != was.Walkable || now.Visible != was.Visible ||
                         now.SeeThrough != was.SeeThrough;
        changes.Standing = (now.Occupied ^ was.Occupied) | (now.Blocking ^ was.Blocking);
        for (std::size_t side = 0; side < PlayerCount; ++side) {
            changes.Standing.Set(now.AnsweredBy[side] ^ was.AnsweredBy[side]);
            changes.SideHexes[side] = now.SideHexes[side] ^ was.SideHexes[side];
            changes.Onlookers[side] = OnlookerChanges(was.Onlookers[side], now.Onlookers[side]);
        }
        changes.Open = now.Open ^ was.Open;
        changes.Passing = now.Passing ^ was.Passing;
        changes.Hunters = now.Hunters ^ was.Hunters;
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
        if (board == 0 || board + Remembered <= _board) return false;
        for (std::uint32_t later = board + 1; later <= _board; ++later)
            visit(_changes[later % Remembered]);
        return true;
    }

    /// Marks a kept value as checked on the board being scored.
    void Checked(std::uint32_t& board) const { board = _board; }

    std::vector<Entry<Facing>> Facings;
    /// By the pawn that walks, and by the kill goal's pawn that is walked from.
    std::vector<Entry<Walk>> Approaches;
    std::vector<Entry<Walk>> Hunts;
    /// The worth of the shaped hexes, which change far less often than pawns move.
    std::optional<std::pair<decltype(BoardManager::Shaped), PlayerId>> ShapedKey;
    float Shaped = 0;

private:
    /// How many boards back a kept value may have been worked out.
    static constexpr std::uint32_t Remembered = 8;

    template <class Touches>
    bool HeldSince(std::uint32_t board, Touches touches) const {
        if (board + 1 == _board) return !touches(_changes[_board % Remembered]);
        if (board == 0 || board + Remembered <= _board) return false;
        for (std::uint32_t later = board + 1; later <= _board; ++later)
            if (touches(_changes[later % Remembered])) return false;
        return true;
    }

    /// Counts the boards from 2; the first changes everything.
    std::uint32_t _board = 1;
    /// The board being scored and the one before, by turns.
    std::array<Standing, 2> _standing;
    std::array<BoardChanges, Remembered> _changes;
};

/// Who stands where, gathered once for all the terms of an evaluation.
class Positions {
public:
    /// `hunting` is the side whose pawns the kill goals are walked to.
    Positions(const BattleState& state, PawnTermMemo* memo, PlayerId hunting)
        : _state(state), _memo(memo), _everyone(state.PawnsManager.Pawns()), _occupants(state, _everyone) {
        Standing* standing = _memo ? &_memo->Next() : nullptr;
        for (const PlayerId side : {PlayerId::One, PlayerId::Two, PlayerId::Neutral}) {
            const auto idx = static_cast<std::size_t>(side);
            Side& entry = _sides[idx];
            for (const PawnHandle handle : state.GetPlayer(side).Pawns) {
                Pawn* pawn = state.FindPawn(handle.Id);
                entry.Pawns.push_back(pawn);
                entry.Hexes.Set(pawn->Coordinates);
                if (standing)
                    standing->Onlookers[idx].push_back({handle.Id, pawn->Coordinates, pawn->Attack, pawn->IsHero});
            }
            _occupied.Set(entry.Hexes);
            if (!standing) continue;
            standing->SideHexes[idx] = entry.Hexes;
            standing->AnsweredBy[idx] = _occupants.AnsweredBy(side);
            standing->SeeThrough[idx] = state.GetPlayer(side).HasFlagAll(PlayerFlags::LosSeeThrough);
        }
        _open = state.BoardManager.Walkable & ~_occupied;
        _passing = PassingPawnsOf(hunting);
        for (const Pawn* pawn : PawnsOf(hunting))
            if (!pawn->TempWasShooter()) _hunters.Set(pawn->Coordinates);
        if (!standing) return;
        _memo->Reserve(state.NextPawnId());
        standing->Open = _open;
        standing->Passing = _passing;
        standing->Hunters = _hunters;
        standing->Exists = state.BoardManager.Exists;
        standing->Walkable = state.BoardManager.Walkable;
        standing->Visible = state.BoardManager.Visible;
        standing->Occupied = _occupied;
        standing->Blocking = _occupants.Blocking();
        _memo->Begin();
    }

    /// Every pawn in play, in the order of every scan.
    const PawnList& Everyone() const { return _everyone; }
    const PawnList& PawnsOf(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].Pawns; }
    BitBoard HexesOf(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].Hexes; }
    BitBoard Occupied() const { return _occupied; }
    const Occupants& Answers() const { return _occupants; }
    /// The walkable hexes that nobody stands on.
    BitBoard Open() const { return _open; }
    /// What `Pathfinding::Passable` gives for a walk that passes the hunting side's pawns.
    BitBoard Passing() const { return _passing; }
    /// The hexes from which the hunting side's pawns close in on a kill goal; shooters hunt from afar.
    BitBoard Hunters() const { return _hunters; }

    /// How well a pawn faces: below zero for open flanks, a little above for the enemies ahead of it.
    float RotationPenalty(const Pawn& rotated) const {
        if (!_memo) return Exposure(rotated) + EnemiesAhead(rotated) / 100;
        return RecallFacing(rotated);
    }

    /// Appends `Pawn::GetAvailableTargets` to `out`, read from who answers for each hex, which is looked at once.
    void AvailableTargets(const Pawn& pawn, TargetBuffer& out) const {
        if (!_memo || !Board::CoordsValid(pawn.Coordinates) || !IsValid(pawn.Direction)) {
            const HexList own = pawn.GetAvailableTargets();
            out.insert(out.end(), own.begin(), own.end());
            return;
        }
        if (pawn.HasFlagAny(PawnFlags::BossMask)) return;
        const bool shooter = pawn.IsShooter(), vigilant = pawn.HasFlagAny(PawnFlags::Vigilant);
        const auto facing = static_cast<std::size_t>(pawn.Direction);
        const BitBoard others = _occupants.AnsweredByOthersThan(pawn.Owner);
        // Most pawns have nobody of another side within reach at all.
        if (!Watched[shooter][vigilant][facing][Board::CoordsToIdx(pawn.Coordinates)].Compare(others)) return;
        [[maybe_unused]] const std::size_t first = out.size();
        const BoardManager& board = _state.BoardManager;
        const bool seeThrough = shooter && _state.GetPlayer(pawn.Owner).HasFlagAll(PlayerFlags::LosSeeThrough);
        for (const Direction way : WaysOf[shooter][vigilant][facing].All()) {
            HexCoords hex = pawn.Coordinates;
            for (int step = 0; step < (shooter ? Config::GameRules::LineOfSightRange : 1); ++step) {
                hex = hex + ToOffset(way);
                if (!Board::CoordsValid(hex) || !(shooter ? board.Exists : board.Walkable)[hex]) break;
                if (shooter && !seeThrough && !board.Visible[hex]) break;
                if (others[hex]) out.push_back(hex);
                // A pawn of another side is a target itself, but hides what is behind it.
                if (!seeThrough && (others[hex] || _occupants.Blocking()[hex])) break;
            }
        }
        assert(std::ranges::equal(std::span(out.data(), out.size()).subspan(first), pawn.GetAvailableTargets()) &&
               "the targets read otherwise than the pawn's own");
    }

private:
    struct Side {
        PawnList Pawns;
        BitBoard Hexes;
    };

    BitBoard PassingPawnsOf(PlayerId side) const {
        BitBoard passable = _state.BoardManager.Walkable;
        for (const Pawn* pawn : _everyone)
            if (side == PlayerId::Invalid || (pawn->Owner != side && pawn->PossibleToMoveByOwner()))
                passable.Clear(pawn->Coordinates);
        assert(passable == Pathfinding::Passable(_state.BoardManager, _state.PawnsManager, side));
        return passable;
    }

    // Both terms are kept in one entry, so that a pawn that nothing came near is checked once.
    float RecallFacing(const Pawn& pawn) const {
        PawnTermMemo::Entry<Facing>& entry = _memo->Facings[static_cast<std::size_t>(pawn.Handle.Id)];
        Facing& kept = entry.Value;
        const PawnPlace place(pawn);
        const auto enemy = static_cast<std::size_t>(GetEnemy(pawn.Owner));
        const bool placed = entry.Place == place;
        // A boss's body answers for its parts, wherever they stand.
        bool exposureHeld = placed && !pawn.HasFlagAny(PawnFlags::BossBody), aheadHeld = placed;
        if (placed && !_memo->Since(entry.Board, [&](const BoardChanges& changes) {
                exposureHeld = exposureHeld && !changes.Ground && !changes.Standing.Compare(kept.Near) &&
                               !changes.SideHexes[enemy].Compare(kept.Round);
                aheadHeld = aheadHeld && !changes.Onlookers[enemy].Compare(kept.Wedge);
            }))
            exposureHeld = aheadHeld = false;
        if (!placed || entry.Board == 0) {
            kept.Near = WithinOne(pawn.Coordinates);
            kept.Round = WithinTwo(pawn.Coordinates);
            kept.Wedge = SeenAhead(pawn.Coordinates, pawn.Direction);
            entry.Place = place;
        }
        if (!exposureHeld) kept.Exposure = Exposure(pawn);
        if (!aheadHeld) kept.Ahead = EnemiesAhead(pawn);
        _memo->Checked(entry.Board);
        assert(kept.Exposure == Exposure(pawn) && "the exposure reads something that its changes leave out");
        assert(kept.Ahead == EnemiesAhead(pawn) && "the enemies ahead read something that their changes leave out");
        return kept.Exposure + kept.Ahead / 100;
    }

    /// What each neighbouring hex could do to the pawn; those at its back weigh more.
    float Exposure(const Pawn& pawn) const {
        const PlayerId enemy = GetEnemy(pawn.Owner);
        float exposure = 0;
        for (const HexCoords offset : DirectionOffsets) {
            const HexCoords hex = pawn.Coordinates + offset;
            if (!_state.BoardManager.IsWalkable(hex)) continue;
            const bool back = IsBackstab(pawn, hex);
            const Pawn* neighbour = _occupied[hex] ? _occupants.At(hex) : nullptr;
            const int enemiesNear = neighbour ? 0 : (OneStepOnGrid[Board::CoordsToIdx(hex)] & HexesOf(enemy)).Count();
            if (neighbour && neighbour->Owner == enemy)
                exposure -= back ? 3 : 0.5f;
            else if (enemiesNear > 0)
                exposure -= back ? 1 + 0.1f * static_cast<float>(enemiesNear) : 0.5f;
            else
                exposure -= back ? 0.2f : 0.1f;
        }
        return exposure;
    }

    float EnemiesAhead(const Pawn& pawn) const {
        constexpr float FacingHero = 10;
        // The wedge of `MatchDirection`, from a table while both hexes lie on the grid.
        const bool onGrid = Board::CoordsValid(pawn.Coordinates) && IsValid(pawn.Direction);
        const BitBoard wedge =
            onGrid ? Facings.Wedge[static_cast<std::size_t>(pawn.Direction)][Board::CoordsToIdx(pawn.Coordinates)]
                   : BitBoard();
        float ahead = 0;
        for (const Pawn* enemy : PawnsOf(GetEnemy(pawn.Owner))) {
            const bool inSector = onGrid && Board::CoordsValid(enemy->Coordinates)
                                      ? wedge[enemy->Coordinates]
                                      : MatchDirection(pawn.Coordinates, enemy->Coordinates, pawn.Direction).first;
            if (inSector)
                ahead += static_cast<float>(enemy->Attack) /
                         static_cast<float>(Distance(pawn.Coordinates, enemy->Coordinates));
            if (enemy->IsHero &&
                GetEDirectionBetweenCoordinates(pawn.Coordinates, enemy->Coordinates) == pawn.Direction)
                ahead += FacingHero;
        }
        return ahead;
    }

    const BattleState& _state;
    PawnTermMemo* _memo;
    PawnList _everyone;
    Occupants _occupants;
    std::array<Side, PlayerCount> _sides;
    BitBoard _occupied, _open, _passing, _hunters;
};

/// What each pawn can do to others, and they to it, without moving.
class Threats {
public:
    struct Entry {
        int Threat = 0;
        int ThreatCount = 0;
        int Opportunity = 0;
        bool KillThreat = false;
        bool BackstabOpportunity = false;
    };

    /// Each attacker adds its damage to the one target on which it is most useful; those with the fewest targets, then
    /// the strongest, choose first.
    Threats(const BattleState& state, const Positions& positions, PlayerId side) : _entries(state.NextPawnId()) {
        boost::container::small_vector<Attacker, 12> attackers;
        TargetBuffer targets;
        for (const Pawn* pawn : positions.Everyone()) {
            if (pawn->Owner == side && !pawn->CanAttack()) continue;
            const std::size_t first = targets.size();
            positions.AvailableTargets(*pawn, targets);
            const Attacker attacker{pawn, first, targets.size() - first, pawn->EffectiveAttack()};
            if (attacker.Count > 0)
                attackers.insert(std::ranges::upper_bound(attackers, attacker, ChoosesBefore), attacker);
        }
        for (const Attacker& attacker : attackers)
            Assign(positions.Answers(), attacker, std::span(targets.data() + attacker.First, attacker.Count));
    }

    const Entry& Of(const Pawn& pawn) const { return _entries[pawn.Handle.Id]; }

private:
    struct Attacker {
        const veyrun::Pawn* Pawn;
        /// Where its targets lie among those of the board.
        std::size_t First = 0, Count = 0;
        int Attack = 0;
    };

    static bool ChoosesBefore(const Attacker& a, const Attacker& b) {
        if (a.Count != b.Count) return a.Count < b.Count;
        return a.Attack > b.Attack;
    }

    void Assign(const Occupants& occupants, const Attacker& attacker, std::span<const HexCoords> targets) {
        const int attack = attacker.Attack;
        Entry& own = _entries[attacker.Pawn->Handle.Id];
        Entry* chosen = nullptr;
        int bestDamage = 0;
        for (const HexCoords hex : targets) {
            const Pawn* defender = occupants.ShownAt(hex);
            if (!defender) continue;
            Entry& target = _entries[defender->Handle.Id];
            own.Opportunity = std::max(own.Opportunity, std::min(defender->Health, attack));
            own.BackstabOpportunity |= IsBackstab(*defender, attacker.Pawn->Coordinates);

            const int remaining = defender->Health - target.Threat;
            const int damage = std::min(attack, remaining);
            target.KillThreat |= damage == remaining;
            if (damage > bestDamage) {
                bestDamage = damage;
                chosen = &target;
            }
        }
        if (!chosen) return;
        chosen->Threat += bestDamage;
        ++chosen->ThreatCount;
    }

    /// Indexed by pawn id.
    boost::container::small_vector<Entry, 256> _entries;
};

/// The walking distance from one hex to every other, found in a single flood.
class DistanceField {
public:
    DistanceField(BitBoard passable, HexCoords start) {
        for (BitBoard reached(start); _steps <= Pathfinding::MaxSteps;) {
            _touched[_steps++] = reached;
            const BitBoard next = Grow(reached, passable, start);
            if (next == reached) break;
            reached = next;
        }
    }

    /// A walk may end on any hex, but passes through passable ones only.
    static BitBoard Grow(BitBoard reached, BitBoard passable, HexCoords start) {
        return WithNeighbours(reached & (passable | BitBoard(start))) | reached;
    }

    /// The steps to the nearest of `targets`: what the field would give, without keeping the rings. Each ring grows
    /// from the open hexes of the one before, and the walk ends on the first that meets a target, so what it reads
    /// lies within the last ring reached.
    static Walk Nearest(BitBoard passable, HexCoords start, BitBoard targets) {
        BitBoard reached(start);
        for (int steps = 0; steps <= Pathfinding::MaxSteps; ++steps) {
            if (reached.Compare(targets)) return {steps, reached};
            const BitBoard next = Grow(reached, passable, start);
            if (next == reached) break;
            reached = next;
        }
        return {Pathfinding::Unreachable, reached};
    }

    int To(HexCoords hex) const {
        for (int steps = 0; steps < _steps; ++steps)
            if (_touched[steps][hex]) return steps;
        return Pathfinding::Unreachable;
    }

private:
    std::array<BitBoard, Pathfinding::MaxSteps + 1> _touched;
    int _steps = 0;
};

/// `Pathfinding::WalkDistance` from one hex. Its rings grow over the hexes that are open or targets, so what it reads
/// lies within a step of the last ring reached.
Walk Hunt(BitBoard passable, HexCoords start, BitBoard targets) {
    const BitBoard allowed = passable | BitBoard(start) | targets;
    BitBoard reached(start);
    int steps = 0;
    for (; steps <= Pathfinding::MaxSteps; ++steps) {
        if (reached.Compare(targets)) break;
        const BitBoard before = reached;
        reached.Expand(allowed);
        if (reached == before) {
            steps = Pathfinding::MaxSteps + 1;
            break;
        }
    }
    BitBoard reads = reached;
    reads.Expand(Grid);
    return {steps > Pathfinding::MaxSteps ? Pathfinding::Unreachable : steps, reads};
}

/// The roots of the stack counts that occur, worked out once: a pawn's score takes six of them.
const std::array<float, 64> Roots = [] {
    std::array<float, 64> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::sqrt(static_cast<float>(i));
    return table;
}();

float Root(int stacks) {
    return stacks >= 0 && std::cmp_less(stacks, Roots.size()) ? Roots[static_cast<std::size_t>(stacks)]
                                                              : std::sqrt(static_cast<float>(stacks));
}

class ScoreContext {
public:
    ScoreContext(const BattleState& state, const AIWeights& weights, const TurnGoals& goals, PawnTermMemo* memo)
        : _state(state), _weights(weights), _goals(goals), _memo(memo), _positions(state, memo, goals.Side),
          _threats(state, _positions, goals.Side) {}

    float Evaluate() const {
        const Player& player = _state.CurrentPlayer();
        return ScorePawns(player, Friends) - ScorePawns(_state.GetPlayer(GetEnemy(player.PlayerId)), Foes) +
               ScoreLandshapedFields(player.PlayerId) + ScoreHand(player) + ScoreAIGoals() +
               static_cast<float>(_state.AIScoreTracker.CardPlayedScore);
    }

private:
    float ScorePawns(const Player& player, Stance stance) const {
        float score = player.CombatValueScoreSink * _weights.CombatValueLayer +
                      player.PositioningScoreSink * _weights.PositioningLayer;
        for (const Pawn* pawn : _positions.PawnsOf(player.PlayerId))
            score += WithKeywords(*pawn, ScorePawnValue(*pawn, stance));
        return score;
    }

    float ScorePawnValue(const Pawn& pawn, Stance stance) const {
        constexpr int BackstabBonus = SerializedAIParams::BackstabBonus;
        const float combat = _weights.CombatValueLayer;
        const float positioning = _weights.PositioningLayer;
        const Threats::Entry& threat = _threats.Of(pawn);
        const ModifierValues& stacks = pawn.ModifierStacks;
        const int attack = pawn.EffectiveAttack();
        const float strength = std::max(static_cast<float>(attack),
                                        static_cast<float>(attack * pawn.Health) / _weights.OneHitKillTreshold);

        float score = strength * combat;
        if (stance == Foes || threat.Opportunity > 0 || pawn.HasAttackedFor > 0) score += strength * positioning;
        score += (Root(stacks.Shield) - Root(stacks.Exposed) + Root(stacks.Strength) - Root(stacks.Weakness) +
                  Root(stacks.Regen) - Root(stacks.Poison)) *
                 combat;
        score += _positions.RotationPenalty(pawn) * _weights.RotationGradient[stance] * _weights.MicroDecisionLayer;
        score += static_cast<float>(threat.Opportunity) * _weights.OpportunityGradient[stance] * positioning;
        if (threat.KillThreat) {
            // A kill threat with no attacker counted would divide by zero.
            const int attacksNeeded = std::max(1, threat.ThreatCount + (threat.Threat < pawn.Health ? 1 : 0));
            score -= _weights.KillThreatGradient[stance] * positioning / static_cast<float>(attacksNeeded);
        }
        if (threat.BackstabOpportunity)
            score += _weights.BackstabOpportunityGradient[stance] * BackstabBonus * positioning;
        score += positioning * static_cast<float>(pawn.HasAttackedFor + (pawn.HasBackstabed ? BackstabBonus : 0));
        score += _weights.PawnBaseValue[stance] * combat;
        if (stance == Friends && pawn.PossibleToMoveByOwner())
            score += (pawn.TempWasShooter() ? ScoreRange(pawn) : ScoreApproach(pawn)) * _weights.DistanceGradient *
                     positioning;
        return score;
    }

    float WithKeywords(const Pawn& pawn, float value) const {
        float bonus = 0;
        float multiplier = 1;
        for (const KeywordId id : pawn.Keywords) {
            const KeywordData& keyword = id.Get();
            bonus += keyword.AIBonus;
            multiplier *= keyword.AIMultiplier;
        }
        return multiplier * (value + bonus * _weights.CombatValueLayer);
    }

    /// A shooter is content as long as one step brings an enemy into range.
    float ScoreRange(const Pawn& shooter) const {
        constexpr int Far = 5;
        int distance = Far;
        for (const Pawn* enemy : _positions.PawnsOf(GetEnemy(shooter.Owner)))
            distance = std::min(distance, Distance(shooter.Coordinates, enemy->Coordinates));
        return distance - 1 <= Config::GameRules::LineOfSightRange ? 1 : static_cast<float>(distance - 1) / Far;
    }

    float ScoreApproach(const Pawn& attacker) const {
        const BitBoard aroundAll = _positions.Open();
        const PlayerId enemy = GetEnemy(attacker.Owner);
        float distance = 20;
        if ((aroundAll & ~_positions.Passing()).IsEmpty()) {
            // Every hex open to a walk around everyone is open to one past allies too, so no enemy is nearer around
            // everyone; with a weight below 1 the walk past allies never decides, and the nearest enemy is the answer.
            static_assert(Config::AIDirectDistanceWeight <= 1);
            const auto walk = [&] {
                return DistanceField::Nearest(aroundAll, attacker.Coordinates, _positions.HexesOf(enemy));
            };
            const int steps = _memo ? RecallWalk(_memo->Approaches, attacker, enemy, walk).Steps : walk().Steps;
            assert(steps == walk().Steps && "the approach reads something that its changes leave out");
            distance = std::min(distance, static_cast<float>(steps));
        } else {
            const DistanceField around(aroundAll, attacker.Coordinates);
            const DistanceField pastAllies(_positions.Passing(), attacker.Coordinates);
            for (const Pawn* foe : _positions.PawnsOf(enemy))
                distance = std::min(distance, std::max(static_cast<float>(around.To(foe->Coordinates)),
                                                       Config::AIDirectDistanceWeight *
                                                           static_cast<float>(pastAllies.To(foe->Coordinates))));
        }
        distance -= 1;
        if (!attacker.CanMove() && !attacker.CanAttack()) distance /= 3;
        return 1 / (distance + 1);
    }

    float ScoreLandshapedFields(PlayerId player) const {
        if (!_memo) return ScoreShapedHexes(player);
        const auto& shaped = _state.BoardManager.Shaped;
        // Compared as bytes: a cell at a time, the comparison cost more than the sum that it spares.
        static_assert(std::has_unique_object_representations_v<std::remove_cvref_t<decltype(shaped)>>);
        if (!_memo->ShapedKey || _memo->ShapedKey->second != player ||
            std::memcmp(_memo->ShapedKey->first.data(), shaped.data(), sizeof shaped) != 0) {
            _memo->ShapedKey = {shaped, player};
            _memo->Shaped = ScoreShapedHexes(player);
        }
        assert(_memo->Shaped == ScoreShapedHexes(player));
        return _memo->Shaped;
    }

    float ScoreShapedHexes(PlayerId player) const {
        float score = 0;
        for (const PlayerId owner : _state.BoardManager.Shaped) {
            if (owner == PlayerId::Neutral) continue;
            score +=
                owner == player ? _weights.LandshapedFieldScore + _goals.OwnHexBonus : -_weights.LandshapedFieldScore;
        }
        return score;
    }

    float ScoreHand(const Player& player) const {
        float score = 0;
        for (const CardPtr& card : player.Hand())
            if (card)
                score += _weights.CardCostToCombatValueMultiplier * static_cast<float>(card->Cost()) *
                         _weights.CombatValueLayer;
        return score;
    }

    /// A goal is worth its weight once dead; until then, a share for its wounds and a share for being hunted down.
    // The distance is to the searching side's pawns, which is the enemy's for the computer and the human's for a
    // search made on the human's behalf; a goal that is itself one of them is at distance 1, not 0.
    float ScoreAIGoals() const {
        constexpr float GoalHealthValue = 0.7f, GoalDistanceValue = 0.3f;
        float score = 0;
        for (const KillGoal& goal : _goals.Kills) {
            const Pawn* pawn = _state.FindPawn(goal.PawnIdx);
            if (!pawn) {
                score += goal.Weight;
                continue;
            }
            // This is the walk of `Distance().FromPawn(*pawn, _goals.Side).ToClosestNonShooter(_goals.Side)`, whose
            // blockers are those that the hunters' side ignores, read from the two sets this board already holds:
            // made afresh for each goal of each board scored, they cost an enemy turn a ninth more work.
            const auto walk = [&] { return Hunt(_positions.Passing(), pawn->Coordinates, _positions.Hunters()); };
            const int steps = _memo ? RecallHunt(*pawn, walk).Steps : walk().Steps;
            assert(steps == Pathfinding::WalkDistance(_positions.Passing(), BitBoard(pawn->Coordinates),
                                                      _positions.Hunters()) &&
                   "the hunt reads something that its changes leave out");
            const int distance = std::max(1, steps);
            assert(distance ==
                       std::max(1, _state.Distance().FromPawn(*pawn, _goals.Side).ToClosestNonShooter(_goals.Side)) &&
                   "the kept sets walk otherwise than the battle's own distances");
            score +=
                (goal.InitialHp - static_cast<float>(pawn->Health)) / goal.InitialMaxHp * GoalHealthValue * goal.Weight;
            score += 1 / static_cast<float>(distance) * GoalDistanceValue * goal.Weight;
        }
        return score;
    }

    // A walk around everyone to the nearest enemy reads where nobody stands and where the enemies stand.
    template <class Compute>
    Walk RecallWalk(std::vector<PawnTermMemo::Entry<Walk>>& entries, const Pawn& walker, PlayerId enemy,
                    Compute compute) const {
        const auto side = static_cast<std::size_t>(enemy);
        return _memo->Recall(
            entries, walker, PawnPlace(walker),
            [&](const BoardChanges& changes, const Walk& kept) {
                return changes.Open.Compare(kept.Reads) || changes.SideHexes[side].Compare(kept.Reads);
            },
            compute);
    }

    // The hunt of a goal reads the hexes open to the hunting side, and where its hunters stand.
    template <class Compute>
    Walk RecallHunt(const Pawn& goal, Compute compute) const {
        return _memo->Recall(
            _memo->Hunts, goal, PawnPlace(goal),
            [&](const BoardChanges& changes, const Walk& kept) {
                return changes.Passing.Compare(kept.Reads) || changes.Hunters.Compare(kept.Reads);
            },
            compute);
    }

    const BattleState& _state;
    const AIWeights& _weights;
    const TurnGoals& _goals;
    PawnTermMemo* _memo;
    Positions _positions;
    Threats _threats;
};

} // namespace

TurnGoals TurnGoals::Create(const BattleState& state, const SerializedAIParams& params) {
    TurnGoals goals{.Side = state.CurrentPlayerId()};
    std::map<const PawnCardData*, float> unitWeights;
    for (const AIGoal& goal : state.LevelData->AIGoals) {
        if (goal.Type == AIGoal::Kind::KillUnit)
            unitWeights[&goal.Unit.Get()] = goal.Weight;
        else
            goals.OwnHexBonus = goal.Weight;
    }

    const auto addGoal = [&](const Pawn& pawn, float weight) {
        goals.Kills.push_back({weight, pawn.Handle.Id, static_cast<float>(std::max(1, pawn.EffectiveMaxHp())),
                               static_cast<float>(pawn.Health)});
    };
    for (const PawnHandle pawn : state.GetPlayer(GetEnemy(goals.Side)).Pawns) {
        const float unitWeight = unitWeights.contains(pawn->Data) ? unitWeights[pawn->Data] : 0;
        addGoal(*pawn, params.BaseKillEnemyGoal + unitWeight + (pawn->IsHero ? params.BaseKillHeroGoal : 0));
    }
    for (const PawnHandle pawn : state.NeutralPlayer().Pawns)
        if (unitWeights.contains(pawn->Data)) addGoal(*pawn, unitWeights[pawn->Data]);
    return goals;
}

float EvaluateBoard(const BattleState& state, const AIWeights& weights, const TurnGoals& goals) {
    if (state.GameFinished)
        return state.GameWonByPlayer1 == (state.CurrentPlayerId() == PlayerId::One) ? WinningScore : -WinningScore;
    return ScoreContext(state, weights, goals, nullptr).Evaluate();
}

struct BoardEvaluator::Memo : PawnTermMemo {};

BoardEvaluator::BoardEvaluator(const AIWeights& weights, TurnGoals goals)
    : _weights(weights), _goals(std::move(goals)), _memo(std::make_unique<Memo>()) {}

BoardEvaluator::~BoardEvaluator() = default;

float BoardEvaluator::operator()(const BattleState& state) const {
    if (state.GameFinished) return EvaluateBoard(state, _weights, _goals);
    return ScoreContext(state, _weights, _goals, _memo.get()).Evaluate();
}

float EvaluateRunAway(const BattleState& state, const NeutralAiRunAway& params) {
    const Positions positions(state, nullptr, PlayerId::Neutral);
    const PawnList& everyone = positions.Everyone();
    float score = 0;
    for (const Pawn* runner : positions.PawnsOf(PlayerId::Neutral)) {
        std::optional<float> closestEnemy;
        for (const Pawn* other : everyone) {
            const auto distance = static_cast<float>(Distance(runner->Coordinates, other->Coordinates));
            if (other->Owner == PlayerId::Neutral) score += params.SpreadDistanceScore * distance;
            if (other->Owner != PlayerId::Two) continue;
            score += params.EnemyDistanceScore * distance;
            closestEnemy = std::min(distance, closestEnemy.value_or(distance));
        }
        score += closestEnemy.value_or(0) * params.ClosestEnemyDistanceScore;
        score += positions.RotationPenalty(*runner) * params.Params.RotationGradient[Friends];
    }
    return score;
}

} // namespace veyrun
