#pragma once

#include "core/data/roguelike_command.h"

#include <span>
#include <string>

namespace veyrun {

struct StaticData;

/// The reward screen has room for no more options than this.
inline constexpr int MaxRewardOptions = 3;

/// Appends a line to `error` for everything in an imported level that a battle could not be set up or played with.
/// Reads `data` only, which need not be installed.
void CheckLevelIsPlayable(const LevelData& level, const StaticData& data, std::string& error);

/// Likewise for run commands that the run could not carry out.
void CheckRunCommands(std::span<const RoguelikeCommand> commands, const StaticData& data, std::string& error);

} // namespace veyrun
