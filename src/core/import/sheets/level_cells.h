#pragma once

/// The cell syntaxes that only the level sheet uses. docs/modding.md describes them.

#include "core/data/level_data.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

class IdAllocator;

/// The units of one variant: `100 player_hero [3:6] enemy {[3:1]:#1; [2-4:2]:wolf} spawner_configs {waves:1}`
struct VariantUnitParse {
    int Weight = 0;
    /// Only its units, hero positions and spawner sequences are set.
    LevelData::Variant Variant;

    static std::optional<VariantUnitParse> TryParse(const IdAllocator& ids, std::string_view cell, std::string& error);
};

/// The hexes of one variant: `special {[3:3]:hex_rock} player_shaped {[3:5-6]} spawners {[3:0]}`
struct VariantSpecialHexesParse {
    std::vector<SpecialHexPlacement> SpecialHexes;
    std::vector<HexCoords> PlayerShapedHexes;
    std::vector<HexCoords> EnemyShapedHexes;
    std::vector<HexCoords> Spawners;

    static std::optional<VariantSpecialHexesParse> TryParse(const IdAllocator& ids, std::string_view cell,
                                                            std::string& error);
};

/// `kill unit 2 shape 3`
std::optional<std::vector<AIGoal>> TryParseAIGoals(const IdAllocator& ids, std::string_view cell, std::string& error);

/// Both read `name;guide:name`, and leave the pairs' hero to the importer. A name is only ever a key of the database's
/// dialogues, never a path.
std::optional<std::vector<DialogueGuidePair>> TryParseDialogueId(const IdAllocator& ids, std::string_view cell,
                                                                 std::string& error);
std::optional<std::vector<PrepareScreenDialogueGuidePair>>
TryParsePrepareScreenDialogueId(const IdAllocator& ids, std::string_view cell, std::string& error);

} // namespace veyrun
