#pragma once

#include "game/ui/display_array.h"
#include "game/ui/rule_icons.h"

#include <span>

namespace veyrun {

class KeywordDictionaryPanel;
class UIManager;

/// The icons of the run's enhancements and, below them, of the battlefield's rules. The enhancements fill rows that
/// stack upward, so that the first of them always stands next to the rules.
class RulesPanel : public Widget, public IControlsModeListener {
    Widget& _enhancementsRoot;
    Widget& _rulesRoot;

public:
    explicit RulesPanel(UIManager& ui);

    /// A phone's larger icons fit one fewer to a row.
    static int IconsPerRow();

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
    PassiveAbilityPresenter& AddEnhancementIcon(size_t index);
    /// A row with no icon to show takes no room.
    void FitRows();
    /// The gamepad's links follow the icons as they are now shown.
    void RefreshNavigation();
    void ShowRuleDescription(const std::string& description, const std::vector<std::string>& relatedTerms);
    void HideRuleDescription();

    UIManager& _ui;
    std::vector<Widget*> _enhancementRows;
    GamepadButtonPrompt& _prompt;
    RuleDescriptionPresenter& _description;
    KeywordDictionaryPanel& _terms;
};

} // namespace veyrun
