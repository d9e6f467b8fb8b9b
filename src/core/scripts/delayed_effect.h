#pragma once

#include "core/data/ids.h"

#include <string>
#include <vector>

namespace veyrun {

/// A spell effect that is placed on a hex now and strikes it some rounds later.
struct DelayedEffect {
    using Id = DelayedEffectId;

    std::string StringId;
    SpellEffectId Effect{};
    /// Name of the marker shown on the hex.
    std::string Prefab;
    /// Names of the visual effects played when it is placed; empty for none.
    std::string SpawnVFX;
    std::string OnSpawnVFX;
    std::vector<std::string> RelatedTerms;
    std::string LocId;

    /// Only an effect with a text gets a details panel.
    bool Visible() const { return LocId.find_first_not_of(" \t\r\n") != std::string::npos; }
};

} // namespace veyrun
