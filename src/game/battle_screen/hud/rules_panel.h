#pragma once

#include "game/ui/display_array.h"
#include "game/ui/rule_icons.h"

#include <span>

namespace veyrun {

class KeywordDictionaryPanel;
class UIManager;

/// The icons of the run's enhancements and, below them, of the battlefield's rules.
class RulesPanel : public Widget, public IControlsModeListener {
    Widget& _enhancementsRoot;
    Widget& _rulesRoot;

public:
    explicit RulesPanel(UIManager& ui);

    DisplayArray<PassiveAbilityPresenter> EnhancementDisplays;
    DisplayArray<EnvironmentalRulePresenter> RuleDisplays;

    void ShowPassives(std::span<const EnhancementId> enhancements, const MatchFactions& factions);
    /// Rules without a text get no icon.
    void ShowRules(std::span<const EnviroRuleId> rules, const MatchFactions& factions);
    /// The first enhancement's icon, or the place where it would be.
    Widget& EnhancementsAnchor() const;
    void ShowTerms(bool shown);
    void SetControlsMode(ButtonMode mode) override;

private:
    void ShowRuleDescription(const std::string& description, const std::vector<std::string>& relatedTerms);
    void HideRuleDescription();

    UIManager& _ui;
    GamepadButtonPrompt& _prompt;
    RuleDescriptionPresenter& _description;
    KeywordDictionaryPanel& _terms;
};

} // namespace veyrun
