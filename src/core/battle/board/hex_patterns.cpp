/*
 * Builds the board's fixed rings and rows and cuts shapes out of them. Rings are grown once around
 * the origin and row tables are sorted from the playable hexes; neither depends on a battle. The
 * shape functions move offsets or walk steps to a start hex and keep what the board and its pawns
 * allow. Results keep table or walk order, so reordering a table or loop changes which hexes come
 * first.
 */
#include "core/battle/board/hex_patterns.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <map>

namespace veyrun {
namespace {

using Ring = std::vector<HexCoords>;

/// Each ring in the order in which growing the one inside it finds its hexes; the index is the distance.
std::vector<Ring> GrowRings() {
    std::vector<Ring> rings{{HexCoords{}}};
    for (int distance = 1; distance <= HexPatterns::MaxRingDistance; ++distance) {
        Ring ring;
        // The distance test drops steps that lead back or sideways. An outer hex can be met twice,
        // as {1, 1} is from both {1, 0} and {0, 1}, so it goes through `TryAdd`.
        for (const HexCoords inner : rings.back())
            for (const HexCoords offset : DirectionOffsets)
                if (Distance({}, inner + offset) == distance) TryAdd(ring, inner + offset);
        rings.push_back(std::move(ring));
    }
    return rings;
}

/// How the playable hexes fall into rows. Each key weighs x and y; rows, and the hexes of a row, ascend by their key.
struct RowOrder {
    HexCoords RowKey;
    HexCoords HexKey;
};

std::vector<HexPatterns::Row> BuildRows(RowOrder order) {
    const auto weigh = [](HexCoords key, HexCoords hex) { return key.x * hex.x + key.y * hex.y; };
    std::vector<HexCoords> hexes = BitBoard::Valid.ToCoordsList();
    // Sorting all hexes before they are dealt into rows leaves each row sorted too, and the map
    // then yields the rows by ascending key.
    std::ranges::stable_sort(hexes, {}, [&](HexCoords hex) { return weigh(order.HexKey, hex); });
    std::map<int, HexPatterns::Row> rows;
    for (const HexCoords hex : hexes)
        rows[weigh(order.RowKey, hex)].push_back(Board::CoordsToIdx(hex));
    std::vector<HexPatterns::Row> table;
    for (auto& [key, row] : rows)
        table.push_back(std::move(row));
    return table;
}

template <class Data>
Data BuildRowsPerDirection(const std::array<RowOrder, AllDirections.size()>& orders) {
    Data data;
    data.Dir1 = BuildRows(orders[0]);
    data.Dir2 = BuildRows(orders[1]);
    data.Dir3 = BuildRows(orders[2]);
    data.Dir4 = BuildRows(orders[3]);
    data.Dir5 = BuildRows(orders[4]);
    data.Dir6 = BuildRows(orders[5]);
    return data;
}

/// The rings at distances 3 to `MaxRingDistance`; 1 and 2 have fixed tables. A read before `Init` grows them too,
/// rather than finding them missing.
const std::vector<Ring>& GrownRings() {
    static const std::vector<Ring> rings = GrowRings();
    return rings;
}

void AddNeighbours(HexCoords start, std::initializer_list<Direction> directions, const BoardManager& board,
                   HexList& output) {
    for (const Direction direction : directions)
        if (const HexCoords hex = GetFieldInDirection(start, direction); board.IsWalkable(hex)) output.push_back(hex);
}

} // namespace

void HexPatterns::Init() {
    GrownRings();
}

std::span<const HexCoords> HexPatterns::GetOffsets(int distance) {
    // The grown ring 2 holds the same twelve hexes in another order, starting at {0, -2} instead
    // of {-2, 2}, so the fixed table has to answer here.
    if (distance == 2) return TwoHexOffsets;
    if (distance >= 1 && distance <= MaxRingDistance) return GrownRings()[distance];
    LogError("Invalid distance offsets requested: {}", distance);
    return {};
}

void HexPatterns::AddAtDistance(HexCoords center, int distance, BitBoard allowed, HexList& results) {
    for (const HexCoords offset : GetOffsets(distance))
        if (allowed[center + offset]) results.push_back(center + offset);
}

std::span<const HexPatterns::Row> HexPatterns::RowsPerDirection::Get(Direction direction) const {
    switch (direction) {
    case Direction::Dir1: return Dir1;
    case Direction::Dir2: return Dir2;
    case Direction::Dir3: return Dir3;
    case Direction::Dir4: return Dir4;
    case Direction::Dir5: return Dir5;
    case Direction::Dir6: return Dir6;
    default: return {};
    }
}

// A row key weighs the direction's own step as 0 and a hex key weighs it as 1. For `Dir2`, {1,
// -1}, the row key {1, 1} gives 1 - 1 = 0, so the step stays in its row, and {1, 0} gives 1, so it
// moves forward there.
const HexPatterns::RowsForDirectionData HexPatterns::RowsForDirection = BuildRowsPerDirection<RowsForDirectionData>(
    {{{{1, 0}, {0, -1}}, {{1, 1}, {1, 0}}, {{0, 1}, {1, 0}}, {{-1, 0}, {0, 1}}, {{1, 1}, {-1, 0}}, {{0, 1}, {-1, 0}}}});

// Here the row key weighs the direction's own step as 2 and the directions to its left and right
// as 1. For `Dir1`, {-1, -2} gives 2 for {0, -1} but 1 for {-1, 0} and {1, -1}, so a straight walk
// lands on every second row.
const HexPatterns::OrthogonalRowsForDirectionData HexPatterns::OrthogonalRowsForDirection =
    BuildRowsPerDirection<OrthogonalRowsForDirectionData>({{{{-1, -2}, {1, 0}},
                                                            {{1, -1}, {1, 0}},
                                                            {{2, 1}, {0, 1}},
                                                            {{1, 2}, {0, 1}},
                                                            {{-1, 1}, {-1, 0}},
                                                            {{-2, -1}, {0, -1}}}});

void Pattern::AdjacentHexes(HexCoords start, const BoardManager& board, HexList& output) {
    for (const HexCoords offset : DirectionOffsets)
        if (board.IsWalkable(start + offset)) output.push_back(start + offset);
}

// `direction` must be one of the six: `None` has a zero offset, which would add `start` itself.
void Pattern::FrontArc(HexCoords start, Direction direction, const BoardManager& board, HexList& output) {
    AddNeighbours(start, {direction, RotateLeft(direction), RotateRight(direction)}, board, output);
}

void Pattern::FrontArcVigilant(HexCoords start, Direction direction, const BoardManager& board, HexList& output) {
    FrontArc(start, direction, board, output);
    AddNeighbours(start, {RotateLeft(RotateLeft(direction)), RotateRight(RotateRight(direction))}, board, output);
}

void Pattern::WalkAllDirectionsInto(HexCoords start, const BoardManager& board, HexList& output, int range) {
    // A walk leaves out the hex it is given, so starting one step back makes `start` its first
    // hex. A walkable `start` is therefore added six times once `range` is 2 or more; with 3, each
    // line holds it and at most one hex beyond.
    for (const HexCoords step : DirectionOffsets)
        for (const HexCoords hex : WalkHexes(start - step, step, range - 1, board))
            output.push_back(hex);
}

Pattern::Pattern(const veyrun::BattleState& state)
    : BattleState(state), _boardManager(state.BoardManager), _pawnsManager(state.PawnsManager) {}

HexList Pattern::FieldsAround(HexCoords startField, std::span<const HexCoords> offsets, bool excludeBlocked) const {
    // The start hex goes in untested, even if it is occupied or cannot be walked on.
    HexList fields{startField};
    for (const HexCoords offset : offsets) {
        const HexCoords hex = startField + offset;
        if (_boardManager.IsWalkable(hex) && (!excludeBlocked || !_pawnsManager.TryGetPawn(hex))) fields.push_back(hex);
    }
    return fields;
}

HexList AdjacentPattern::GetPatternFields(HexCoords startField, Direction, int, bool excludeBlocked) const {
    return FieldsAround(startField, DirectionOffsets, excludeBlocked);
}

HexList NearbyPattern::GetPatternFields(HexCoords startField, Direction, int, bool excludeBlocked) const {
    return FieldsAround(startField, HexPatterns::NearbyOffsets, excludeBlocked);
}

HexList LinePattern::Get(const BattleState& state, HexCoords start, Direction direction, int range,
                         bool excludeBlocked) {
    HexList hexes;
    // Without a valid direction the step is zero, and the walk would repeat `start` `range` times.
    if (!state.BoardManager.IsWalkable(start) || !IsValid(direction)) return hexes;
    for (const HexCoords hex : Pattern::WalkHexes(start, direction, range, state.BoardManager))
        if (!excludeBlocked || !state.PawnsManager.TryGetPawn(hex)) hexes.push_back(hex);
    return hexes;
}

} // namespace veyrun
