/*
 * Maps a faction to its hex colour string; the case without a colour leaves the switch and shares
 * the logged magenta fallback with values outside the enum.
 */
#include "core/data/game_constants.h"

#include "base/log.h"

namespace veyrun {

std::string_view Config::FactionColor::Get(Faction faction) {
    switch (faction) {
    case Faction::Neutral: return Neutral;
    case Faction::Forest: return Forest;
    case Faction::Wilds: return Wilds;
    case Faction::Sands: return Sands;
    case Faction::Environment: break;
    }
    LogError("Faction {} has no color assigned",
             faction == Faction::Environment ? "Environment" : std::to_string(int(faction)));
    return "#FF00FF";
}

} // namespace veyrun
