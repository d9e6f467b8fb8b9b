#pragma once

/// The icons of what holds for a whole battle, enhancements and environmental rules, wherever they are listed.

#include "core/battle/sides.h"
#include "core/data/ids.h"
#include "game/ui/controls/mirel_button.h"

#include <string>
#include <vector>

namespace veyrun {

/// Grows and lights up while it is highlighted or has the gamepad's focus.
class PassiveAbilityPresenter : public MirelButton {
public:
    PassiveAbilityPresenter();

    EnhancementId DisplayedEnhancement{};

    /// An enhancement without a picture gets no icon.
    void Display(EnhancementId enhancement, std::function<void(EnhancementId)> onMouseOver,
                 std::function<void()> onMouseOut);
    void SetHighlight(bool highlighted) { _highlighted = highlighted; }

private:
    void Update() override;

    bool _highlighted = false;
    float _highlight = 0;
};

/// A rule's icon and name. On a phone the description that it opened closes with the next tap elsewhere.
class EnvironmentalRulePresenter : public MirelButton {
public:
    using ShowDescription =
        std::function<void(const std::string& description, const std::vector<std::string>& relatedTerms)>;

    EnvironmentalRulePresenter();

    EnviroRuleId DisplayedRule{};

    void Display(EnviroRuleId rule, ShowDescription onMouseOver, std::function<void()> onMouseOut,
                 const MatchFactions& factions);
    void Hide() { SetActive(false); }
    void SetHighlight(bool highlighted) { _highlighted = highlighted; }

private:
    void Update() override;

    std::function<void()> _onMouseOut;
    bool _highlighted = false;
    bool _closing = false;
    float _highlight = 0;
};

class RuleDescriptionPresenter : public Box {
public:
    RuleDescriptionPresenter();

    void Show(std::string_view text);
    void Hide() { SetActive(false); }

private:
    Label& _text;
};

} // namespace veyrun
