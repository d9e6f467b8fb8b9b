#include "core/battle/objectives/objective_localization.h"
#include "game/ui/description_preprocessor.h"

namespace veyrun {

// The battle model has no markup of its own, so the form that marks the templates up for the match's factions is
// defined here, beside the markup.
bool ObjectiveLocalization::TryPrepareLocalization(const ObjectiveSet& objectives, const MatchFactions& factions,
                                                   ObjectiveLocalization& result) {
    const auto getTemplate = [&](const std::string& id) {
        return DescriptionPreprocessor::GetObjectiveTemplate(id, factions);
    };
    return TryPrepareLocalization(objectives, getTemplate, result);
}

} // namespace veyrun
