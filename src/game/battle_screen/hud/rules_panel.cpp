/*
 * Shows the battle's enhancements as stacked rows of icons and its visible rules below them, with
 * descriptions on hover. ShowPassives and ShowRules each prepare as many displays as they need,
 * fill them with data and hover callbacks, then refresh the prompt and the gamepad links.
 * Enhancements open in the shared card details, while rules use this panel's own description and
 * terms.
 */
#include "game/battle_screen/hud/rules_panel.h"

#include "core/battle/battle_descriptor.h"
#include "core/battle/battle_state.h"
#include "core/data/rule_data.h"
#include "core/platform/platform_layer.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/battle_gamepad_input.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/keyword_dictionary_panel.h"

namespace veyrun {

namespace {

constexpr float IconGap = 4;

} // namespace

RulesPanel::RulesPanel(UIManager& ui)
    : Widget(Column(8)), _enhancementsRoot(Add("Enhancements", Column(IconGap))),
      _rulesRoot(Add("Rules", Column(8).Aligned(Align::Start))),
      EnhancementDisplays([this](size_t index) -> PassiveAbilityPresenter& { return AddEnhancementIcon(index); }),
      RuleDisplays(_rulesRoot, "Rule"), _ui(ui),
      _prompt(Add<GamepadButtonPrompt>("Prompt", At(Anchor::TopLeft, {-24, -8}), ButtonType::AnalogPressLeft)),
      _description(Add<RuleDescriptionPresenter>("RuleDescription")), _terms(Add<KeywordDictionaryPanel>("Terms")) {
    _terms.Place.Size.x = Auto;
    _terms.Interactive = false;
    _prompt.Hide();
}

int RulesPanel::IconsPerRow() {
    return PlatformLayer::IsMobile() ? 5 : 6;
}

PassiveAbilityPresenter& RulesPanel::AddEnhancementIcon(size_t index) {
    // With 6 icons per row, index 13 belongs to row 2. A row is made when its first icon is asked
    // for, so icons must be created in order of their index.
    const size_t row = index / size_t(IconsPerRow());
    if (row == _enhancementRows.size()) {
        // Each new row goes on top: rows stack upward, away from the rules below.
        Widget& added =
            _enhancementsRoot.Add("Row" + std::to_string(row), Grid(IconsPerRow(), {Auto, Auto}, {IconGap, 0}));
        added.SetSiblingIndex(0);
        // The vector keeps the order of creation, from the bottom row up, although the newest row
        // is the first child on the screen.
        _enhancementRows.push_back(&added);
    }
    return _enhancementRows[row]->Add<PassiveAbilityPresenter>("Enhancement" + std::to_string(index));
}

void RulesPanel::FitRows() {
    const size_t shown = EnhancementDisplays.ActiveDisplays.size();
    for (size_t row = 0; row < _enhancementRows.size(); ++row)
        _enhancementRows[row]->SetActive(row * size_t(IconsPerRow()) < shown);
}

void RulesPanel::RefreshNavigation() {
    // There may be no gamepad input to refresh.
    if (BattleGamepadInput* input = _ui.TryGamepadInput())
        input->RefreshEnhancementNavigation(EnhancementDisplays.ActiveDisplays);
}

void RulesPanel::ShowPassives(std::span<const EnhancementId> enhancements, const MatchFactions& factions) {
    // The factions are captured by copy, because the callbacks run long after the caller's
    // reference may have ended.
    const auto enter = [this, factions](EnhancementId enhancement) {
        // The board's hover and the pawn details are cleared first, so that the enhancement takes
        // their place instead of showing beside them.
        _ui.Actions().CheckPawnHover(OffBoard);
        _ui.HidePawnDetails();
        _ui.CardDetails.DisplayEnhancement(enhancement, factions);
    };
    const auto exit = [this] {
        // On mobile the details stay open when the pointer leaves the icon.
        if (!PlatformLayer::IsMobile()) _ui.HideSpellDetails();
    };
    const auto& icons = EnhancementDisplays.PrepareDisplays(enhancements.size());
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->Display(enhancements[i], enter, exit);
    FitRows();
    SetControlsMode(CurrentButtonMode());
    RefreshNavigation();
}

void RulesPanel::ShowRules(std::span<const EnviroRuleId> rules, const MatchFactions& factions) {
    std::vector<EnviroRuleId> visible(rules.begin(), rules.end());
    // Hidden rules are removed before the displays are prepared, so that each display has a rule
    // and no gap is left in the column.
    std::erase_if(visible, [](EnviroRuleId rule) { return !rule->Visible(); });
    const auto& icons = RuleDisplays.PrepareDisplays(visible.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->Display(
            visible[i], std::bind_front(&RulesPanel::ShowRuleDescription, this), [this] { HideRuleDescription(); },
            factions);
    }
    SetControlsMode(CurrentButtonMode());
    // An undo shows the rules again, and their number may change with the battle: a column linked for the old number
    // would leave a rule out of the gamepad's reach, or lead to a hidden one.
    RefreshNavigation();
}

void RulesPanel::ShowRuleDescription(const std::string& description, const std::vector<std::string>& relatedTerms) {
    _description.Show(description);
    // Needs a displayed state, from which the terms take the human's side of the factions,
    // whatever factions the rule itself was shown with.
    _terms.Open(relatedTerms, MatchFactions::Human(*BattleState::DisplayedState()));
}

void RulesPanel::HideRuleDescription() {
    _description.Hide();
    _terms.Close();
    _terms.ForceHide();
}

Widget& RulesPanel::EnhancementsAnchor() const {
    // The first icon stands in the bottom row. With no icons the empty root still gives callers a
    // widget to point at.
    return EnhancementDisplays.ActiveDisplays.empty() ? _enhancementsRoot : *EnhancementDisplays.ActiveDisplays.front();
}

void RulesPanel::ShowTerms(bool shown) {
    shown ? _terms.ForceShow() : _terms.ForceHide();
}

void RulesPanel::SetControlsMode(ButtonMode mode) {
    // Where prompts always show, this one does too; otherwise it shows for a gamepad in a battle with enhancements,
    // which its press leads to.
    const auto& state = BattleState::DisplayedState();
    // The state may not exist yet, which counts as a battle without enhancements. ShowPassives and
    // ShowRules call this again, so the prompt catches up with the battle.
    const bool hasEnhancements = state && !state->Descriptor->Enhancements.empty();
    _prompt.SetActive(PlatformLayer::AlwaysDisplayGamepadPrompts() || (mode == ButtonMode::Gamepad && hasEnhancements));
}

} // namespace veyrun
