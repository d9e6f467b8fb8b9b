#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/sides.h"
#include "core/data/battle_type.h"
#include "core/data/level_data.h"

#include <array>
#include <map>

namespace veyrun::LevelEditor {

inline constexpr int NoTool = -1;
inline constexpr int MaxVariants = 5;
inline constexpr int SpawnersLimit = 6;
inline constexpr int TurnsLimit = 13;
inline constexpr int MaxUnitsPerCell = 4;

/// The candidate hexes of each placement, by the id of the placed tool that owns it. A battle picks one of them.
using Placements = std::map<int, BitBoard>;

/// What one spawner releases in one turn.
struct SpawnerCell {
    int ToolId = NoTool;
    int Count = 0;

    bool operator==(const SpawnerCell&) const = default;
};

/// A level in the form in which it is edited. Its units and special hexes are named by tools.
struct LevelStruct {
    static constexpr std::string_view DefaultLumiId = "hex_lumi_crystals";
    static constexpr std::string_view DefaultPlacementName = "world_crown";

    struct Variant {
        HexCoords PlayerHeroPosition{3, 3};
        Placements PlayerUnits, EnemyUnits, NeutralUnits, SpecialHexes;
        BitBoard PlayerShapedHexes, EnemyShapedHexes, ShrinePositions;
        std::vector<HexCoords> Spawners;
        /// By spawner, then by turn.
        std::array<std::array<SpawnerCell, TurnsLimit>, SpawnersLimit> SpawnerSequence{};
        int Turns = 0;
        /// Carried from a loaded level; when it came from a unit slot, `EnemyHeroToolId` is that slot's tool.
        std::optional<InitialUnitPosition> EnemyHero;
        int EnemyHeroToolId = NoTool;

        Placements& UnitsOf(PlayerId owner);
        BitBoard& ShapedFor(PlayerId side) { return side == PlayerId::One ? PlayerShapedHexes : EnemyShapedHexes; }
        /// The hexes of a placed tool of either kind; null when it has no placement in this variant.
        BitBoard* FindPlacement(int toolId);
        void RemovePlacement(int toolId);
    };

    /// Without the "ed_" prefix: the id that the level is saved under.
    std::string Name;
    /// The texts that a player reads, as they were typed.
    std::string DisplayName, Description;
    /// Positions in the editor's list of objectives; none for -1. The main one is always there.
    int MainObjective = 0, SideObjective = -1;
    /// The player's hero, in every variant, and the tool that placed it; -1 before there is one.
    CardId HeroId;
    int HeroToolId = NoTool;
    BitBoard Board;
    Vector2 CenterOffset;
    /// One to `MaxVariants`.
    std::vector<Variant> Variants{1};
    BitBoard LumiArea;
    /// Every hex that joins the board joins the lumi area.
    bool IsLumiAuto = true;
    /// The weight of each number of crystals.
    std::array<float, 5> LumiWeights{};
    veyrun::LumiObjectType LumiObjectType;
    SpecialHexChances ShrineObjectType;
    bool IsShrinesAuto = true;
    std::vector<EnviroRuleId> EnviroRuleIds;

    static LevelStruct Empty(CardId heroId = {}, int heroToolId = NoTool);
    /// All but what tools name, which `ToolsManager::LoadLevel` adds. Variants and crystal counts for which the
    /// editor has no room are dropped.
    static LevelStruct ExtractFrom(const LevelData& level);

    static SpecialHexChances TotemHexChances(std::string_view worldId, BattleType type);
    /// The same chances on the standard list of shrines of the second world, followed by those that it lacks.
    static SpecialHexChances Fill(const SpecialHexChances& chances);
};

/// The weight that the chances give a special hex; 0 for one that they do not list.
float WeightOf(const SpecialHexChances& chances, SpecialHexId hex);

} // namespace veyrun::LevelEditor
