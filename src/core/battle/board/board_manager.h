#pragma once

#include "base/flags.h"
#include "core/battle/board/bit_board.h"
#include "core/battle/board/hex.h"
#include "core/battle/sides.h"
#include "core/data/ids.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace veyrun {

class PawnsManager;

/// The custom flags belong to effect scripts.
enum class HexFlags : std::int32_t {
    None = 0,
    CantBeShaped = 1,
    Custom1 = 1 << 16,
    Custom2 = 1 << 17,
    Custom3 = 1 << 18,
    Custom4 = 1 << 19,
    Custom5 = 1 << 20,
};
VEYRUN_FLAGS(HexFlags)

/// A spawner, by its place in `BoardManager::Spawners` and in the level's schedule.
struct SpawnerHandle {
    int Idx = 0;

    bool operator==(const SpawnerHandle&) const = default;
};

/// The hexes of one battle and what lies on them, pawns aside. A new board has no hexes, and none of its cells is
/// shaped or near a totem. Tests by coordinates answer false off the grid. Every candidate of the enemy's search
/// copies the board, so each cell keeps its values in as few bytes as they need.
class BoardManager {
public:
    using Direction = veyrun::Direction;

    template <class T>
    using PerCell = std::array<T, Board::MaxCells>;

    static constexpr std::int8_t NoTotem = -1;
    /// A hex holds at most this many embers, or as many fewer than none, as a script that takes embers away may leave.
    static constexpr int MostEmbers = INT16_MAX;
    /// A cell holds its special hex as one byte, so the database may have this many.
    static constexpr int MaxSpecialHexes = 255;

    struct Totem {
        SpecialHexId Id;
        HexCoords Coords;
    };

    BoardManager();
    /// Spawner hexes exist, but nothing stands on, spawns on or sees through them. They stay where they are for the
    /// whole battle, so the board and its copies refer to the caller's list, which must outlive them all.
    BoardManager(std::span<const HexCoords> fields, std::span<const HexCoords> spawners);

    BitBoard Exists;
    BitBoard Walkable;
    /// The hexes that do not block line of sight.
    BitBoard Visible;
    BitBoard AllowSpawn;
    BitBoard SpecialHex;
    /// `Neutral` where no side has shaped the hex.
    PerCell<PlayerId> Shaped;
    std::span<const HexCoords> Spawners;
    /// Changed through `AddEmbers`, or set to none.
    PerCell<std::int16_t> Embers{};
    /// For a hex next to a totem, the totem's cell; else `NoTotem`.
    PerCell<std::int8_t> TotemInfluence;

    bool FieldExists(int idx) const { return Exists[idx]; }
    bool FieldExists(HexCoords field) const { return Board::CoordsValid(field) && Exists[field]; }
    bool IsWalkable(int idx) const { return Walkable[idx]; }
    bool IsWalkable(HexCoords field) const { return Board::CoordsValid(field) && Walkable[field]; }

    /// The side that shaped the hex, or `Neutral`.
    PlayerId GetShape(HexCoords coords) const;
    bool IsShaped(int idx) const { return Shaped[idx] != PlayerId::Neutral; }
    bool IsShaped(HexCoords coords) const { return GetShape(coords) != PlayerId::Neutral; }
    bool IsShapedFor(HexCoords coords, PlayerId player) const;
    /// Unlike the test by coordinates, this one also wants the hex walkable.
    bool IsShapedFor(int idx, PlayerId player) const { return Walkable[idx] && Shaped[idx] == player; }

    /// Whether every bit of `flag` is set.
    bool HasFlag(HexCoords coords, HexFlags flag) const;
    void SetFlag(HexCoords coords, HexFlags flag);
    void ClearFlag(HexCoords coords, HexFlags flag);
    HexFlags GetFlags(int idx) const;

    std::optional<SpecialHexId> TryGetSpecialHex(int idx) const {
        if (_specialHexes[idx] == NoSpecialHex) return std::nullopt;
        return SpecialHexId(_specialHexes[idx] - 1);
    }
    std::optional<SpecialHexId> TryGetSpecialHex(HexCoords coords) const;
    /// Places the special hex on the cell, or takes it away with `nullopt`; the other sets stay as they are. False,
    /// with an error logged, for an id past `MaxSpecialHexes`, which content validation refuses.
    bool SetSpecialHex(int idx, std::optional<SpecialHexId> hex);
    /// The cells that hold this special hex.
    int CountSpecialHexes(SpecialHexId hex) const;
    /// Adds `count` embers, fewer for a negative count, to the cell and returns how many it holds. A change that would
    /// take the cell past `MostEmbers` either way is refused, with an error logged.
    int AddEmbers(int idx, int count);
    /// The totem next to a hex.
    std::optional<Totem> TryGetTotem(HexCoords coords) const;

    std::optional<SpawnerHandle> TryGetSpawner(HexCoords coords) const;
    bool HasSpawner(HexCoords coords) const { return TryGetSpawner(coords).has_value(); }
    HexCoords GetSpawnerCoords(SpawnerHandle spawner) const { return Spawners[spawner.Idx]; }

    /// The walkable hexes on which no living pawn stands.
    BitBoard GetFreeBitboard(const PawnsManager& pawns) const;

    /// Which way an enemy pawn placed on `target` should face: towards human pawns, away from walls and its allies.
    static Direction FindOptimalEnemyDirection(const BattleState& state, HexCoords target);

private:
    static constexpr std::uint8_t NoSpecialHex = 0;

    /// The flags' bits, 1 and 1 << 16 up to 1 << 20, side by side from the lowest bit.
    PerCell<std::uint8_t> _flags{};
    /// One more than the special hex's position in the database's table; `NoSpecialHex` for none.
    PerCell<std::uint8_t> _specialHexes{};
};

} // namespace veyrun
