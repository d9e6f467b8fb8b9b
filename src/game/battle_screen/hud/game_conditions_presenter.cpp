/*
 * Lists a battle's objectives and refreshes their state and counts. Open stores the level's name,
 * the objectives and the factions, then ReloadLocalization turns them into text lines and prepares
 * one row for each. UpdateConditions walks those rows in the same order, main objectives first and
 * then the side ones, so the lines and the rows must always be rebuilt together.
 */
#include "game/battle_screen/hud/game_conditions_presenter.h"

#include "base/log.h"
#include "core/data/localization.h"
#include "game/ui/description_preprocessor.h"

namespace veyrun {

GameConditionsPresenter::GameConditionsPresenter()
    : Box(theme::Panel, Column(8).Padded({24, 14, 24, 18})), _title(Add<Label>("Title", theme::Heading.Sized(32))),
      _rows(*this, "Condition") {
    BlocksPointer = true;
    AddDivider(*this);
    AddComponent<Entrance>(glm::vec2(-24, 0));
    SetActive(false);
}

void GameConditionsPresenter::Open(std::string_view levelNameId, std::shared_ptr<const ObjectiveSet> objectives,
                                   const MatchFactions& factions) {
    _levelNameId = levelNameId;
    _objectives = std::move(objectives);
    _factions = factions;
    ReloadLocalization();
    SetActive(true);
}

void GameConditionsPresenter::ReloadLocalization() {
    // A change of language may come before the first Open, when there is nothing to translate.
    if (!_objectives) return;
    const std::string name = LocalizationHelper::GetLevelName(_levelNameId);
    _title.SetText(name.empty() ? LocalizationHelper::GetUIDescription("UI_objectives") : name);

    std::string line;
    const auto getTemplate = [&](const std::string& id) {
        // Also keeps the latest template outside the lambda, so that a failure below can log the
        // line on which parsing stopped.
        return line = DescriptionPreprocessor::GetObjectiveTemplate(id, _factions);
    };
    _localization = {};
    if (!ObjectiveLocalization::TryPrepareLocalization(*_objectives, getTemplate, _localization)) {
        LogError("Failed parsing localization line {}", line);
        // Drops whatever was parsed before the failure. The panel then shows its title and no
        // rows, and updates have nothing to walk.
        _localization = {};
    }
    _rows.PrepareDisplays(_localization.MainObjectives.size() + _localization.SideObjectives.size());
}

void GameConditionsPresenter::UpdateConditions(const ObjectivesSnapshot& objectives,
                                               const ObjectiveStatusList& mainPrediction,
                                               const ObjectiveStatusList& sidePrediction) {
    auto row = _rows.ActiveDisplays.begin();
    for (const bool bonus : {false, true}) {
        const ObjectiveStatusList& status = bonus ? objectives.SideObjectiveStatus : objectives.MainObjectiveStatus;
        const ObjectiveStatusList& prediction = bonus ? sidePrediction : mainPrediction;
        for (const auto& line : bonus ? _localization.SideObjectives : _localization.MainObjectives) {
            // A line carries the index of its objective, which need not be its own position. The
            // status, the arguments and the prediction are all looked up by that index, so the
            // status list must reach that far.
            const auto idx = size_t(line.ObjectiveIndex);
            const auto& binding = (bonus ? _objectives->SideObjectives : _objectives->MainObjectives)[idx];
            // Safe to advance without a check only while there is one active row per line, which
            // ReloadLocalization ensures.
            ConditionToggle& toggle = **row++;
            toggle.IsBonus = bonus;
            toggle.SetState(status[idx], line.Evaluate(objectives.CounterValues, binding.Args),
                            idx < prediction.size() ? prediction[idx] : ObjectiveStatus::None);
        }
    }
}

} // namespace veyrun
