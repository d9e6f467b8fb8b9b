/// The mode, talents and masteries of the next run. It shows the profile's choice and changes it in place. Its
/// screen must have a `MenuDetails`.
#pragma once

#include "core/run/rules/difficulty_choice.h"
#include "game/ui/theme.h"

#include <array>
#include <functional>
#include <vector>

namespace veyrun {

class ChillModeButton;
class DifficultyTreeNode;
class MenuTooltip;
class MirelToggle;
struct DifficultyData;
struct TalentData;

class DifficultyTree final : public Box {
public:
    DifficultyTree();

    /// With `visualOnly`, no click changes anything.
    void Display(bool visualOnly);
    void DisplayTalentsOnly();
    void DisplayChillButtonOnly();

    /// The switch of the chosen mode, which every way of displaying the tree shows: in one button when the tree shows
    /// nothing else.
    GamepadNavigationNode* DefaultNavigationNode() const;

    /// The row above the talents, where the host may add a button.
    Widget& TalentsHeading() const { return *_talentsCounter->ParentWidget(); }

private:
    struct Tier {
        Widget* Nodes = nullptr;
        MirelToggle* WholeTierButton = nullptr;
    };

    void Update() override;
    MirelToggle& AddMode(Widget& row, bool relaxed);
    Label& AddHeading(Widget& section, std::string_view title, std::string tooltip);
    void AddTalent(Widget& branch, const TalentData& talent);
    void AddMastery(Widget& tier, const DifficultyData& mod);
    void Change(const std::function<void(PlayerProfile&)>& change);
    void Refresh();
    void ShowTransition(float state);

    void ExplainMode(Widget& control, bool relaxed);

    MenuTooltip& _tooltip;
    Widget* _modes;
    MirelToggle* _journeyModeButton;
    MirelToggle* _chillModeButton;
    /// The switch in one button, with what the chosen mode is, while there is nothing else to choose.
    Widget* _modeRoot;
    ChillModeButton* _chillModeSwitch;
    Label* _modeText;
    Widget* _talentsRoot;
    Widget* _masteriesRoot;
    Label* _talentsCounter;
    Label* _difficultyCounter;
    /// Both by bit.
    std::array<DifficultyTreeNode*, TalentCount> _talentNodes{};
    std::array<DifficultyTreeNode*, DifficultyModCount> _modNodes{};
    std::array<Tier, DifficultyChoice::TierCount> _tiers;
    /// 1 in relaxed mode, when the masteries have faded away.
    float _chillModeTransitionState = 0;
    bool _visualOnly = false;
};

} // namespace veyrun
