/*
 * Holds the per-cell state of a battle's hex board and picks the way an enemy pawn should face on
 * it. Terrain lives in bit sets, while shapes, embers, flags, special hexes and totem reach live
 * in arrays indexed by cell. Methods that take coordinates check them against the grid before
 * turning them into an index; those that take an index use it unchecked, so callers must pass a
 * real cell. A totem lookup goes through two arrays: the reach entry names a cell, and the special
 * hex stored there gives the id.
 */
#include "core/battle/board/board_manager.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace veyrun {
namespace {

/// Adds to `score` what an enemy pawn gains by having `hex` ahead of it.
void ScoreHexAhead(const BattleState& state, HexCoords hex, float& score) {
    constexpr float Wall = -3, HumanPawn = 1, AlliedPawn = -0.2f, HumanPawnBeyond = 0.45f;
    const auto ownerOn = [&](HexCoords coords) {
        // The walkable test comes first, so coordinates off the grid never reach the pawn lookup
        // and a pawn on an unwalkable hex counts for neither side.
        const Pawn* pawn = state.BoardManager.IsWalkable(coords) ? state.PawnsManager.TryGetPawn(coords) : nullptr;
        return pawn ? pawn->Owner : PlayerId::Invalid;
    };

    if (!state.BoardManager.IsWalkable(hex)) {
        // Returning here means human pawns beyond a wall do not soften its penalty.
        score += Wall;
        return;
    }
    if (ownerOn(hex) == PlayerId::One) score += HumanPawn;
    if (ownerOn(hex) == PlayerId::Two) score += AlliedPawn;
    for (const HexCoords offset : DirectionOffsets)
        if (ownerOn(hex + offset) == PlayerId::One) score += HumanPawnBeyond;
}

constexpr std::uint32_t LowFlags = static_cast<std::uint32_t>(HexFlags::CantBeShaped);
constexpr int CustomShift = 15;
constexpr std::uint32_t CustomFlags = static_cast<std::uint32_t>(
    HexFlags::Custom1 | HexFlags::Custom2 | HexFlags::Custom3 | HexFlags::Custom4 | HexFlags::Custom5);
static_assert((CustomFlags >> CustomShift) == 0b111110, "the custom flags follow `CantBeShaped` in a cell's byte");

// Bit 0 stays in place and bits 16 to 20 move down to 1 to 5, so `CantBeShaped | Custom3` packs to
// 1 + 8 = 9. Other bits are dropped.
std::uint8_t PackFlags(HexFlags flags) {
    const auto bits = static_cast<std::uint32_t>(flags);
    return static_cast<std::uint8_t>((bits & LowFlags) | ((bits & CustomFlags) >> CustomShift));
}

HexFlags UnpackFlags(std::uint8_t packed) {
    // The shift also carries bit 0 up to bit 15, which the mask removes.
    return static_cast<HexFlags>((packed & LowFlags) | ((packed << CustomShift) & CustomFlags));
}

} // namespace

// A copy of a battle takes its board over as one block.
static_assert(std::is_trivially_copyable_v<BoardManager>);

// Zeroed entries would read as the human side's ground and as a shrine's reach from cell 0 on a board that nothing
// has filled yet, such as an empty battle state's.
BoardManager::BoardManager() {
    Shaped.fill(PlayerId::Neutral);
    TotemInfluence.fill(NoTotem);
}

BoardManager::BoardManager(std::span<const HexCoords> fields, std::span<const HexCoords> spawners) : BoardManager() {
    Exists = BitBoard(fields) | BitBoard(spawners);
    // A hex in both lists counts as a spawner: it exists but is not walkable.
    Walkable = Visible = AllowSpawn = BitBoard(fields) & ~BitBoard(spawners);
    Spawners = spawners;
}

PlayerId BoardManager::GetShape(HexCoords coords) const {
    return Board::CoordsValid(coords) ? Shaped[Board::CoordsToIdx(coords)] : PlayerId::Neutral;
}

bool BoardManager::IsShapedFor(HexCoords coords, PlayerId player) const {
    // Off the grid this is false even for `Neutral`, although `GetShape` answers `Neutral` there.
    return Board::CoordsValid(coords) && Shaped[Board::CoordsToIdx(coords)] == player;
}

bool BoardManager::HasFlag(HexCoords coords, HexFlags flag) const {
    return Board::CoordsValid(coords) && HasAll(GetFlags(Board::CoordsToIdx(coords)), flag);
}

void BoardManager::SetFlag(HexCoords coords, HexFlags flag) {
    if (Board::CoordsValid(coords)) _flags[Board::CoordsToIdx(coords)] |= PackFlags(flag);
}

void BoardManager::ClearFlag(HexCoords coords, HexFlags flag) {
    if (Board::CoordsValid(coords)) _flags[Board::CoordsToIdx(coords)] &= static_cast<std::uint8_t>(~PackFlags(flag));
}

HexFlags BoardManager::GetFlags(int idx) const {
    return UnpackFlags(_flags[idx]);
}

std::optional<SpecialHexId> BoardManager::TryGetSpecialHex(HexCoords coords) const {
    if (Board::CoordsValid(coords)) return TryGetSpecialHex(Board::CoordsToIdx(coords));
    LogError("Tried to get special hex from invalid coords ({}, {})", coords.x, coords.y);
    return std::nullopt;
}

bool BoardManager::SetSpecialHex(int idx, std::optional<SpecialHexId> hex) {
    // The stored byte is the id plus one, so 254 is the highest id that fits; 255 would wrap to 0
    // and read as no special hex.
    if (hex && (hex->Idx < 0 || hex->Idx >= MaxSpecialHexes)) {
        LogError("A cell cannot hold special hex {}: a board has room for {}", hex->Idx, MaxSpecialHexes);
        return false;
    }
    _specialHexes[idx] = hex ? static_cast<std::uint8_t>(hex->Idx + 1) : NoSpecialHex;
    return true;
}

int BoardManager::AddEmbers(int idx, int count) {
    // Summed wider, since `count` may be any `int`.
    const long long embers = static_cast<long long>(Embers[idx]) + count;
    if (embers > MostEmbers || embers < -MostEmbers) {
        LogError("A hex cannot hold {} embers: it holds at most {} either way", embers, MostEmbers);
        // A refused change leaves the cell as it was: adding 1 to 32767 returns 32767.
        return Embers[idx];
    }
    Embers[idx] = static_cast<std::int16_t>(embers);
    return Embers[idx];
}

int BoardManager::CountSpecialHexes(SpecialHexId hex) const {
    // Without this check, ids -1 and 255 would both become byte 0 and count the empty cells.
    if (hex.Idx < 0 || hex.Idx >= MaxSpecialHexes) return 0;
    return static_cast<int>(std::ranges::count(_specialHexes, static_cast<std::uint8_t>(hex.Idx + 1)));
}

std::optional<BoardManager::Totem> BoardManager::TryGetTotem(HexCoords coords) const {
    const int cell = Board::CoordsValid(coords) ? TotemInfluence[Board::CoordsToIdx(coords)] : NoTotem;
    // This must return before the lookup below, which would otherwise index the array with -1.
    if (cell == NoTotem) return std::nullopt;
    const std::optional<SpecialHexId> totem = TryGetSpecialHex(cell);
    // The reach entry can outlast the special hex on the totem's cell, since `SetSpecialHex` does
    // not touch `TotemInfluence`.
    if (!totem) return std::nullopt;
    return Totem{*totem, Board::IdxToCoords(cell)};
}

std::optional<SpawnerHandle> BoardManager::TryGetSpawner(HexCoords coords) const {
    const int idx = FindFirstIndexOf(Spawners, coords);
    return idx >= 0 ? std::optional(SpawnerHandle{idx}) : std::nullopt;
}

BitBoard BoardManager::GetFreeBitboard(const PawnsManager& pawns) const {
    BitBoard free = Walkable;
    for (const Pawn* pawn : pawns.Pawns())
        if (!pawn->ReportedDead) free.Clear(pawn->Coordinates);
    return free;
}

Direction BoardManager::FindOptimalEnemyDirection(const BattleState& state, HexCoords target) {
    constexpr float HeroPull = 0.1f, StraightAheadWeight = 1.1f;
    std::array<float, AllDirections.size()> scores{};
    const auto score = [&](Direction direction) -> float& { return scores[static_cast<std::size_t>(direction)]; };

    // A hero on `target` itself is skipped, as the distance of zero would be a divisor. The pull
    // is slight, 0.05 at distance 2, so it mainly decides between otherwise equal facings.
    if (const auto hero = state.HumanPlayer().TryGetHeroPosition(); hero && *hero != target)
        score(GetEDirectionBetweenCoordinates(target, *hero)) += HeroPull / static_cast<float>(Distance(target, *hero));
    for (const Direction direction : AllDirections)
        ScoreHexAhead(state, GetFieldInDirection(target, direction), score(direction));

    // A facing covers three hexes. Ties go to the first direction clockwise from `Dir2`.
    const auto arcScore = [&](Direction direction) {
        // With open ground and a lone human pawn next to `target`, its direction scores 1 and the
        // two beside it 0.45 each. Facing it gives 0.45 + 1.1 + 0.45 = 2.0, against 1 + 0.495 =
        // 1.495 for one step aside, leaving out the hero's pull.
        return score(RotateLeft(direction)) + StraightAheadWeight * score(direction) + score(RotateRight(direction));
    };
    Direction best = Direction::Dir2;
    for (Direction direction = Direction::Dir3; direction != Direction::Dir2; direction = RotateRight(direction))
        if (arcScore(direction) > arcScore(best)) best = direction;
    return best;
}

} // namespace veyrun
