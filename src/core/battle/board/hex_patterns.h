#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/board/board_manager.h"
#include "core/battle/board/hex_list.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <vector>

namespace veyrun {

/// The rings and rows of the board. Their order is behaviour: selectors and spawners pick hexes in it.
namespace HexPatterns {

inline constexpr int MaxRingDistance = 8;

inline constexpr std::array<HexCoords, 12> TwoHexOffsets{
    {{-2, 2}, {-1, 2}, {0, 2}, {1, 1}, {2, 0}, {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -1}, {-2, 0}, {-2, 1}}};

/// The ring at distance 1, then the ring at distance 2.
inline constexpr std::array<HexCoords, 18> NearbyOffsets = [] {
    std::array<HexCoords, 18> offsets{};
    std::ranges::copy(TwoHexOffsets, std::ranges::copy(DirectionOffsets, offsets.begin()).out);
    return offsets;
}();

/// Grows the rings of offsets at distances 3 to `MaxRingDistance`, once; the game does it at start-up.
void Init();
/// The offsets at exactly `distance`, from 1 to `MaxRingDistance`.
std::span<const HexCoords> GetOffsets(int distance);
void AddAtDistance(HexCoords center, int distance, BitBoard allowed, HexList& results);

/// Cell indices.
using Row = std::vector<int>;

/// One list of rows per direction.
struct RowsPerDirection {
    std::vector<Row> Dir1, Dir2, Dir3, Dir4, Dir5, Dir6;

    /// The rows of `direction`; none for `None`.
    std::span<const Row> Get(Direction direction) const;
};

/// For each direction, the seven lines of playable hexes parallel to it, each in the order of a walk that way.
struct RowsForDirectionData : RowsPerDirection {};
/// For each direction, the thirteen rows of playable hexes across it, in the order in which a walk that way meets them.
struct OrthogonalRowsForDirectionData : RowsPerDirection {};

/// Built before the game's own start-up code runs, and never written after.
extern const RowsForDirectionData RowsForDirection;
extern const OrthogonalRowsForDirectionData OrthogonalRowsForDirection;

} // namespace HexPatterns

/// A straight walk over the hexes of a board, for a range-for loop: at most `range` hexes after `start`, ending before
/// the first one that is off the grid or does not exist.
class ExistingHexLineIterator {
public:
    ExistingHexLineIterator(HexCoords start, HexCoords offset, int range, const BoardManager& board)
        : ExistingHexLineIterator(start, offset, range, board.Exists) {}

    ExistingHexLineIterator begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    HexCoords operator*() const { return _current; }
    ExistingHexLineIterator& operator++() {
        _current = _current + _offset;
        --_range;
        return *this;
    }
    bool operator==(std::default_sentinel_t) const {
        return _range <= 0 || !Board::CoordsValid(_current) || !_allowed[_current];
    }

private:
    friend class HexLineIterator;

    ExistingHexLineIterator(HexCoords start, HexCoords offset, int range, BitBoard allowed)
        : _current(start + offset), _offset(offset), _range(range), _allowed(allowed) {}

    HexCoords _current;
    HexCoords _offset;
    int _range;
    BitBoard _allowed;
};

/// The same walk, which also ends before the first hex that cannot be walked on.
class HexLineIterator {
public:
    // One test a step: the walk keeps to the hexes that both exist and can be walked on.
    HexLineIterator(HexCoords start, HexCoords offset, int range, const BoardManager& board)
        : _iterator(start, offset, range, board.Exists & board.Walkable) {}

    HexLineIterator begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    HexCoords operator*() const { return *_iterator; }
    HexLineIterator& operator++() {
        ++_iterator;
        return *this;
    }
    bool operator==(std::default_sentinel_t end) const { return _iterator == end; }

private:
    ExistingHexLineIterator _iterator;
};

/// Small shapes of walkable hexes. The static functions with an `output` append to it; a pattern of the state it was
/// made for gives its hexes around a start hex as a list of their own.
class Pattern {
public:
    explicit Pattern(const veyrun::BattleState& state);
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    virtual ~Pattern() = default;

    /// `startField` first, then the pattern's walkable hexes around it; `excludeBlocked` leaves out those with a pawn.
    virtual HexList GetPatternFields(HexCoords startField, Direction direction, int range,
                                     bool excludeBlocked) const = 0;

    /// Passes over hexes that exist but cannot be walked on.
    static ExistingHexLineIterator WalkExistingHexes(HexCoords start, Direction direction, int range,
                                                     const BoardManager& board) {
        return {start, ToOffset(direction), range, board};
    }
    static HexLineIterator WalkHexes(HexCoords start, HexCoords step, int range, const BoardManager& board) {
        return {start, step, range, board};
    }
    static HexLineIterator WalkHexes(HexCoords start, Direction direction, int range, const BoardManager& board) {
        return WalkHexes(start, ToOffset(direction), range, board);
    }

    static void AdjacentHexes(HexCoords start, const BoardManager& board, HexList& output);
    /// Ahead, left, right.
    static void FrontArc(HexCoords start, Direction direction, const BoardManager& board, HexList& output);
    /// Every neighbour but the one behind.
    static void FrontArcVigilant(HexCoords start, Direction direction, const BoardManager& board, HexList& output);
    /// Six lines of at most `range` - 1 hexes, each beginning with `start` itself.
    static void WalkAllDirectionsInto(HexCoords start, const BoardManager& board, HexList& output, int range);

    const veyrun::BattleState& BattleState;

protected:
    /// `startField`, then each walkable hex at `offsets` from it, in their order.
    HexList FieldsAround(HexCoords startField, std::span<const HexCoords> offsets, bool excludeBlocked) const;

    const BoardManager& _boardManager;
    const PawnsManager& _pawnsManager;
};

/// A start hex and its walkable neighbours. Neither the direction nor the range shapes it.
class AdjacentPattern final : public Pattern {
public:
    using Pattern::Pattern;
    HexList GetPatternFields(HexCoords startField, Direction direction, int range, bool excludeBlocked) const override;
};

/// A start hex and the walkable hexes one or two steps from it, the nearer ring first. Neither the direction nor the
/// range shapes it.
class NearbyPattern final : public Pattern {
public:
    using Pattern::Pattern;
    HexList GetPatternFields(HexCoords startField, Direction direction, int range, bool excludeBlocked) const override;
};

class LinePattern {
public:
    LinePattern() = delete;

    /// The line after `start`, empty when `start` cannot be walked on. Pawns do not stop it; `excludeBlocked` only
    /// leaves out their hexes.
    static HexList Get(const veyrun::BattleState& state, HexCoords start, Direction direction, int range,
                       bool excludeBlocked);
};

} // namespace veyrun
