/*
 * Chooses the hexes for all that stands on the board at the start and schedules the commands that
 * put it there. `SpawnInitialObjects` runs the steps in order, and they share `state.Rand`, so
 * each step's draws affect the next. Because the commands are only scheduled, later steps learn
 * which hexes are taken from bit sets: `AllowSpawn` and `SpecialHex` on the board, and a `free`
 * set that shrinks with each unit placed.
 */
#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/board/board_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/commands/setup/battle_init.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/card_data.h"
#include "core/data/rule_data.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"

#include <array>
#include <optional>

namespace veyrun::BattleInit {
namespace {

// How many candidate hexes a placement tests. Changing one changes the board that a seed gives.
constexpr int SpecialHexAttempts = 51;
constexpr int ShrineAttempts = 10;
constexpr int UnitAttempts = 50;
constexpr int LumiAttempts = 50;

constexpr HexCoords BoardCenter{3, 3};
// Every bit is set, so a search that starts from this set is limited only by its area and by what
// it has already placed.
constexpr BitBoard Anywhere = ~BitBoard();

/// Draws candidates until one is in `free`, and takes it out of that set. A search that fails makes one more draw
/// than it tests; an empty area makes none.
std::optional<HexCoords> TakeFreeHex(const RandomArea& area, BitBoard& free, int attempts, Random& random) {
    if (!area.IsValid()) {
        return std::nullopt;
    }
    HexCoords candidate = area.Sample(random);
    for (int tested = 0; tested < attempts; ++tested) {
        if (free[candidate]) {
            free.Clear(candidate);
            return candidate;
        }
        // Drawn before the loop tests its limit: a hit on the third test has used three draws, a
        // failed shrine search eleven. Tested hexes are not remembered, so a search can fail while
        // its area still has a free hex.
        candidate = area.Sample(random);
    }
    return std::nullopt;
}

/// The value 0 stands for no special hex, and a failed draw places none either.
std::optional<SpecialHexId> DrawnObject(const SpecialHexChances& chances, int value) {
    // The value is used directly as the index, so 2 gives `Object[2]` and the entry at 0 is never
    // returned.
    return value != 0 && IsValidIndex(chances.Object, value) ? std::optional(chances.Object[value]) : std::nullopt;
}

void CreateShapedHexes(const InitLevelData& level, CommandContext& ctx) {
    for (const HexCoords hex : level.PlayerShapedHexes) {
        ctx.Schedule<CreateLandshapedFieldCommand>(hex, PlayerId::One);
    }
    for (const HexCoords hex : level.EnemyShapedHexes) {
        ctx.Schedule<CreateLandshapedFieldCommand>(hex, PlayerId::Two);
    }
}

void CreateSpecialHexes(BattleState& state, CommandContext& ctx) {
    BoardManager& board = state.BoardManager;
    // Totems keep clear only of earlier totems. Fields also need a hex that allows spawning and
    // avoid every special hex placed before them.
    BitBoard freeForTotems = Anywhere;
    BitBoard freeForFields = board.AllowSpawn;
    board.SpecialHex = {};
    for (const SpecialHexPlacement& placement : state.LevelData->SpecialHexes) {
        const std::optional<SpecialHexId> id =
            DrawnObject(placement.Chances, placement.Chances.Weights.Sample(state.Rand));
        if (!id) {
            continue;
        }
        const SpecialHexData& record = id->Get();
        const bool isField = record.Type == SpecialHexType::Field;
        const std::optional<HexCoords> hex =
            TakeFreeHex(placement.Coords, isField ? freeForFields : freeForTotems, SpecialHexAttempts, state.Rand);
        if (!hex) {
            LogError("Failed to place {} {}", isField ? "special hex" : "shrine", record.StringId);
            continue;
        }
        ctx.Schedule<CreateSpecialHexCommand>(*id, *hex);
        board.SpecialHex.Set(*hex);
        // Needed for totems, whose search took the hex out of the other set only.
        freeForFields.Clear(*hex);
        if (record.NoSpawn) {
            // Updated here because `SpawnInitialObjects` copies `AllowSpawn` for the units right
            // after the special hexes and shrines have been scheduled.
            board.AllowSpawn.Clear(*hex);
        }
    }
}

/// Shrines appear once the game has been won, and keep clear of nothing but each other.
void CreateShrines(BattleState& state, CommandContext& ctx) {
    const InitLevelData& level = *state.LevelData;
    if (!PlayerProfile::Current().CompletedGameOnce() || level.NoShrines || !level.ShrinePlacement.IsValid()) {
        return;
    }
    std::array<int, 2> values{};
    // Two values are drawn in either case; `DoubleShrines` only decides whether the second is
    // used. If the first gives no shrine, the second still gets its turn.
    level.Shrine.Weights.SampleN(state.Rand, values);
    BitBoard free = Anywhere;
    for (const int value : std::span(values).first(level.DoubleShrines ? 2 : 1)) {
        const std::optional<SpecialHexId> id = DrawnObject(level.Shrine, value);
        if (const auto hex = id ? TakeFreeHex(level.ShrinePlacement, free, ShrineAttempts, state.Rand) : std::nullopt) {
            ctx.Schedule<CreateSpecialHexCommand>(*id, *hex);
        }
    }
}

/// The human's units face the centre of the board, all others the human's hero.
Direction OpeningFacing(PlayerId side, HexCoords hex, HexCoords heroTarget, Direction given) {
    if (side != PlayerId::One) {
        return GetEDirectionBetweenCoordinates(hex, heroTarget);
    }
    // A unit on the centre hex has no direction towards it, so there the direction from the level
    // is kept.
    return hex == BoardCenter ? given : GetEDirectionBetweenCoordinates(hex, BoardCenter);
}

/// Takes the hexes that it fills out of `free`.
void CreateStartingUnits(BattleState& state, CommandContext& ctx, BitBoard& free) {
    const InitLevelData& level = *state.LevelData;
    const std::optional<InitialUnitPosition>& humanHero = level.PlayersData.front().Hero;
    // The human hero's area holds one hex, so this sample is the hex where the hero is meant to
    // stand. Without a hero or a valid area, the others face the centre.
    const HexCoords heroTarget =
        humanHero && humanHero->Position.IsValid() ? humanHero->Position.Sample(state.Rand) : BoardCenter;

    const auto place = [&](const PlayerData& side, const InitialUnitPosition& position, bool isHero) {
        const auto [unit, unitLevel] = level.GetUnitFromReference(position.Pawn);
        std::optional<HexCoords> hex = TakeFreeHex(position.Position, free, UnitAttempts, state.Rand);
        if (!hex) {
            LogError("Could not fit {} in its area on level {}", unit->StringId, level.Id);
            // A spawn off the board cancels itself, so the unit is simply missing.
            hex = HexCoords{-1, -1};
        }
        // A hero brings the modifiers of its side's deck; any other unit gets just the level that
        // its reference resolved to.
        ctx.ScheduleTransaction<SpawnPawnCommand>(SpawnRequest{
            .Owner = side.Id,
            .Unit = &unit.Get(),
            .Upgrades = isHero ? side.Deck.HeroModifiers.Evaluate() : CardUpgrades::WithLevel(unitLevel),
            .Coords = *hex,
            .Facing = OpeningFacing(side.Id, *hex, heroTarget, position.Direction),
            .IsHero = isHero,
        });
    };
    // Within a side the hero goes first, so that its own units cannot take its hex. The human side
    // comes before the others for the same reason.
    for (const PlayerData& side : level.PlayersData) {
        if (side.Hero) {
            place(side, *side.Hero, true);
        }
        for (const InitialUnitPosition& position : side.StartingUnits) {
            place(side, position, false);
        }
    }
}

// `free` is a copy, as nothing is placed after the crystals. A crystal that finds no hex is
// skipped without a message, and the rest are still tried.
void CreateLumiCrystals(BattleState& state, CommandContext& ctx, BitBoard free) {
    const InitLevelData& level = *state.LevelData;
    const LumiObjectType& type = level.LumiObjectType;
    for (int i = 0; type.Exists && i < level.LumiCrystalCount; ++i) {
        const std::optional<HexCoords> hex = TakeFreeHex(level.LumiCrystalsArea, free, LumiAttempts, state.Rand);
        if (hex && type.IsUnit) {
            ctx.Schedule<SpawnPawnCommand>(
                SpawnRequest{.Owner = PlayerId::Two, .Unit = &type.Unit.Get(), .Coords = *hex});
        } else if (hex) {
            ctx.Schedule<CreateSpecialHexCommand>(type.Object, *hex);
        }
    }
}

} // namespace

void SpawnInitialObjects(BattleState& state, CommandContext& ctx) {
    CreateShapedHexes(*state.LevelData, ctx);
    CreateSpecialHexes(state, ctx);
    CreateShrines(state, ctx);
    BitBoard free = state.BoardManager.AllowSpawn;
    CreateStartingUnits(state, ctx, free);
    // Units may stand on a special hex that allows spawning, but lumi objects may not, so those
    // hexes are taken out only now.
    CreateLumiCrystals(state, ctx, free & ~state.BoardManager.SpecialHex);
}

} // namespace veyrun::BattleInit
