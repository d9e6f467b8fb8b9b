#pragma once

#include "core/battle/objectives/objective_localization.h"
#include "core/commands/display/presenters.h"
#include "game/ui/controls/condition_toggle.h"
#include "game/ui/display_array.h"

namespace veyrun {

/// The battle's name and its objectives, with their live counts.
class GameConditionsPresenter : public Box {
public:
    GameConditionsPresenter();

    void Open(std::string_view levelNameId, std::shared_ptr<const ObjectiveSet> objectives,
              const MatchFactions& factions);
    /// An objective beyond the end of its prediction list has no prediction.
    void UpdateConditions(const ObjectivesSnapshot& objectives, const ObjectiveStatusList& mainPrediction,
                          const ObjectiveStatusList& sidePrediction);
    void ReloadLocalization();

private:
    Label& _title;
    DisplayArray<ConditionToggle> _rows;
    std::string _levelNameId;
    std::shared_ptr<const ObjectiveSet> _objectives;
    MatchFactions _factions;
    ObjectiveLocalization _localization;
};

} // namespace veyrun
