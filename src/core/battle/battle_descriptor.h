#pragma once

#include "core/data/battle_type.h"
#include "core/data/ids.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/run/inventory/inventory.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veyrun {

struct TutorialSetup;

/// The complete input of one battle. Its text form is the header of every battle log.
struct BattleDescriptor {
    /// Started by an event of the run, so it grants no battle reward.
    bool IsEvent = false;
    bool IsDuel = false;
    std::uint32_t Seed = 0;
    LevelId LevelData{};
    std::vector<EnhancementId> Enhancements;
    /// As it was when the battle was described.
    veyrun::Inventory Inventory;
    /// Null outside tutorial battles.
    const TutorialSetup* Tutorial = nullptr;
    WorldId World{};
    DifficultyInfo DifficultySettings;
    BattleType Type = BattleType::Standard;
    bool IsFinalBoss = false;

    static BattleDescriptor Create(const veyrun::Inventory& deck, const DifficultyInfo& difficulty, LevelId level,
                                   std::uint32_t seed, BattleType type, WorldId world,
                                   const TutorialSetup* tutorial = nullptr);

    void WriteToLog(std::string& out) const;
    /// Reads a header, without comments or blank lines, from `cursor` on and leaves `cursor` just after it. A damaged
    /// header logs an error and gives nothing.
    static std::optional<BattleDescriptor> TryParseFromLog(std::span<const std::string> log, int& cursor);
};

} // namespace veyrun
