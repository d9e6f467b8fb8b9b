#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/board/hex.h"
#include "core/battle/pawns/pawn.h"
#include "core/commands/combat/attack_command.h"
#include "core/data/game_constants.h"

#include <boost/container/small_vector.hpp>

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

/// The hexes that the scoring of a board reads around each pawn, worked out once for every cell of the grid, facing
/// and kind of pawn, so that scoring a board looks them up instead of walking the board.
namespace veyrun::scoring {

inline constexpr BitBoard WithNeighbours(BitBoard hexes) {
    hexes.Expand(BitBoard::Valid);
    return hexes;
}

/// Every cell of the grid. A level's hexes keep to the playable hexagon, but its spawners, its neutral units and the
/// special hexes that scripts make may stand outside it, and a pawn there reads them, so what a kept term is keyed by
/// reaches over the whole grid.
inline constexpr BitBoard Grid(~uint64_t{0});

/// Each cell of the grid with its neighbours, and with those within two steps.
inline constexpr auto Around = [] {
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
inline constexpr auto WaysOf = [] {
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
inline constexpr auto Watched = [] {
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

/// For each way and cell, the hexes of the grid that a line of sight along that way passes.
inline constexpr auto Rays = [] {
    std::array<std::array<BitBoard, Board::MaxCells>, AllDirections.size()> rays{};
    for (const Direction way : AllDirections)
        for (int cell = 0; cell < Board::MaxCells; ++cell) {
            HexCoords hex = Board::IdxToCoords(cell);
            for (int step = 0; step < Config::GameRules::LineOfSightRange; ++step) {
                hex = hex + ToOffset(way);
                if (!Board::CoordsValid(hex)) break;
                rays[static_cast<std::size_t>(way)][cell].Set(hex);
            }
        }
    return rays;
}();

/// A step along a way adds the same to a cell's index wherever it is taken, so the hexes of a line of sight, nearest
/// first, come in rising or in falling order of their cells.
constexpr bool CountsUp(Direction way) {
    const HexCoords step = ToOffset(way);
    return step.x + step.y * Board::MaxSize > 0;
}

/// A pawn's targets lie along at most five lines of sight.
inline constexpr std::size_t MostTargets = 5 * Config::GameRules::LineOfSightRange;
/// The targets of every pawn of a board, side by side.
using TargetBuffer = boost::container::small_vector<HexCoords, 12 * MostTargets>;

/// Each cell of the grid with the cells a step from it, which every pawn's exposure asks for six times. Counted by
/// the hexes' own distance, not by the hexagon's: a pawn that a board puts past the hexagon is as near as any other.
inline constexpr auto OneStepOnGrid = [] {
    std::array<BitBoard, Board::MaxCells> cells{};
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        const HexCoords from = Board::IdxToCoords(cell);
        cells[cell].Set(from);
        for (const HexCoords offset : DirectionOffsets)
            if (Board::CoordsValid(from + offset)) cells[cell].Set(from + offset);
    }
    return cells;
}();

/// For each cell of the grid, the cell of its neighbour each way in `DirectionOffsets` order, or -1 off the grid.
inline constexpr auto NeighbourCells = [] {
    std::array<std::array<std::int8_t, DirectionOffsets.size()>, Board::MaxCells> cells{};
    for (int cell = 0; cell < Board::MaxCells; ++cell)
        for (std::size_t way = 0; way < DirectionOffsets.size(); ++way) {
            const HexCoords hex = Board::IdxToCoords(cell) + DirectionOffsets[way];
            cells[cell][way] = Board::CoordsValid(hex) ? static_cast<std::int8_t>(Board::CoordsToIdx(hex)) : -1;
        }
    return cells;
}();

/// The steps between any two cells of the grid on an empty board, as `Distance` counts them.
inline constexpr auto CellDistances = [] {
    std::array<std::array<std::uint8_t, Board::MaxCells>, Board::MaxCells> steps{};
    for (int from = 0; from < Board::MaxCells; ++from)
        for (int to = 0; to < Board::MaxCells; ++to)
            steps[from][to] = static_cast<std::uint8_t>(Distance(Board::IdxToCoords(from), Board::IdxToCoords(to)));
    return steps;
}();

/// Off the grid, what is near is not known, so all of it counts.
inline BitBoard WithinOne(HexCoords hex) {
    return Board::CoordsValid(hex) ? Around[0][Board::CoordsToIdx(hex)] : Grid;
}

inline BitBoard WithinTwo(HexCoords hex) {
    return Board::CoordsValid(hex) ? Around[1][Board::CoordsToIdx(hex)] : Grid;
}

/// For each facing and cell of the grid, the neighbours from which a blow is struck back, for an ordinary pawn and
/// for a vigilant one.
inline constexpr auto Answered = [] {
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

/// The neighbours from which a blow at an ordinary pawn on the grid, facing one of the six ways, is struck back; a
/// boss's body answers from its proxy too, which no table tells.
inline std::optional<BitBoard> AnsweredFrom(const Pawn& defender) {
    if (defender.HasFlagAny(PawnFlags::BossBody) || !IsValid(defender.Direction) ||
        !Board::CoordsValid(defender.Coordinates))
        return std::nullopt;
    return Answered[defender.HasFlagAny(PawnFlags::Vigilant)][static_cast<std::size_t>(defender.Direction)]
                   [Board::CoordsToIdx(defender.Coordinates)];
}

/// `AttackCommand::IsBackstab`, read from a table where one tells.
inline bool IsBackstab(const Pawn& defender, HexCoords from, std::optional<BitBoard> answered) {
    const bool backstab =
        answered && Board::CoordsValid(from) ? !(*answered)[from] : AttackCommand::IsBackstab(defender, from);
    assert(backstab == AttackCommand::IsBackstab(defender, from));
    return backstab;
}

inline bool IsBackstab(const Pawn& defender, HexCoords from) {
    return IsBackstab(defender, from, AnsweredFrom(defender));
}

/// For each facing and cell, the cells in the wedge in front of it, those that the facing points at most nearly,
/// where a hero counts, and both together: the cells whose pawns can count as enemies ahead.
struct FacingTables {
    using PerFacing = std::array<std::array<BitBoard, Board::MaxCells>, AllDirections.size()>;
    PerFacing Wedge{};
    PerFacing Pointed{};
    PerFacing Ahead{};
};
inline const FacingTables Facings = [] {
    FacingTables tables;
    for (const Direction facing : AllDirections)
        for (int from = 0; from < Board::MaxCells; ++from)
            for (int to = 0; to < Board::MaxCells; ++to) {
                const HexCoords source = Board::IdxToCoords(from), dest = Board::IdxToCoords(to);
                const auto idx = static_cast<std::size_t>(facing);
                if (MatchDirection(source, dest, facing).first) tables.Wedge[idx][from].Set(dest);
                if (GetEDirectionBetweenCoordinates(source, dest) == facing) tables.Pointed[idx][from].Set(dest);
                if (tables.Wedge[idx][from][dest] || tables.Pointed[idx][from][dest]) tables.Ahead[idx][from].Set(dest);
            }
    return tables;
}();

inline BitBoard SeenAhead(HexCoords hex, Direction facing) {
    return Board::CoordsValid(hex) && IsValid(facing)
               ? Facings.Ahead[static_cast<std::size_t>(facing)][Board::CoordsToIdx(hex)]
               : Grid;
}

/// The roots of the stack counts that occur, worked out once: a pawn's score takes six of them.
inline const std::array<float, 64> Roots = [] {
    std::array<float, 64> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::sqrt(static_cast<float>(i));
    return table;
}();

inline float Root(int stacks) {
    return stacks >= 0 && std::cmp_less(stacks, Roots.size()) ? Roots[static_cast<std::size_t>(stacks)]
                                                              : std::sqrt(static_cast<float>(stacks));
}

} // namespace veyrun::scoring
