#include "game/battle_screen/hud/rules_panel.h"

#include "core/battle/battle_state.h"
#include "core/data/rule_data.h"
#include "core/platform/platform_layer.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/keyword_dictionary_panel.h"

namespace veyrun {

RulesPanel::RulesPanel(UIManager& ui)
    : Widget(Column(8)),
      _enhancementsRoot(Add("Enhancements", Grid(PlatformLayer::IsMobile() ? 5 : 6, {Auto, Auto}, {4, 4}))),
      _rulesRoot(Add("Rules", Column(8).Aligned(Align::Start))), EnhancementDisplays(_enhancementsRoot, "Enhancement"),
      RuleDisplays(_rulesRoot, "Rule"), _ui(ui),
      _prompt(Add<GamepadButtonPrompt>("Prompt", At(Anchor::TopLeft, {-24, -8}), ButtonType::AnalogPressLeft)),
      _description(Add<RuleDescriptionPresenter>("RuleDescription")), _terms(Add<KeywordDictionaryPanel>("Terms")) {
    _terms.Place.Size.x = Auto;
    _terms.Interactive = false;
    _prompt.Hide();
}

void RulesPanel::ShowPassives(std::span<const EnhancementId> enhancements, const MatchFactions& factions) {
    const auto enter = [this, factions](EnhancementId enhancement) {
        _ui.Actions().CheckPawnHover(OffBoard);
        _ui.HidePawnDetails();
        _ui.CardDetails.DisplayEnhancement(enhancement, factions);
    };
    const auto exit = [this] {
        if (!PlatformLayer::IsMobile()) _ui.HideSpellDetails();
    };
    const auto& icons = EnhancementDisplays.PrepareDisplays(enhancements.size());
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->Display(enhancements[i], enter, exit);
    SetControlsMode(CurrentButtonMode());
}

void RulesPanel::ShowRules(std::span<const EnviroRuleId> rules, const MatchFactions& factions) {
    std::vector<EnviroRuleId> visible(rules.begin(), rules.end());
    std::erase_if(visible, [](EnviroRuleId rule) { return !rule->Visible(); });
    const auto& icons = RuleDisplays.PrepareDisplays(visible.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->Display(
            visible[i], std::bind_front(&RulesPanel::ShowRuleDescription, this), [this] { HideRuleDescription(); },
            factions);
    }
    SetControlsMode(CurrentButtonMode());
}

void RulesPanel::ShowRuleDescription(const std::string& description, const std::vector<std::string>& relatedTerms) {
    _description.Show(description);
    _terms.Open(relatedTerms, MatchFactions::Human(*BattleState::DisplayedState()));
}

void RulesPanel::HideRuleDescription() {
    _description.Hide();
    _terms.Close();
    _terms.ForceHide();
}

Widget& RulesPanel::EnhancementsAnchor() const {
    return EnhancementDisplays.ActiveDisplays.empty() ? _enhancementsRoot : *EnhancementDisplays.ActiveDisplays.front();
}

void RulesPanel::ShowTerms(bool shown) {
    shown ? _terms.ForceShow() : _terms.ForceHide();
}

void RulesPanel::SetControlsMode(ButtonMode mode) {
    _prompt.SetActive(ShowsGamepadPrompts(mode) && !EnhancementDisplays.ActiveDisplays.empty());
}

} // namespace veyrun
