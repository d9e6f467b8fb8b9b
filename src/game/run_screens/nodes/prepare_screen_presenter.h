#pragma once

#include "core/data/ids.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/display_array.h"

namespace veyrun {

class AvatarSocket;
class BattleContext;
class ConditionToggle;
class DialoguePresenter;
class EnvironmentalRulePresenter;
class InventoryItemButton;
class KeywordDictionaryPanel;
class RuleDescriptionPresenter;
struct InitLevelData;

/// An objective's line without the progress in brackets that it ends with during a battle.
std::string WithoutProgress(std::string objective);

/// What a battle holds, before it begins: who is fought, the objectives and the rules of the place.
class PrepareScreenPresenter final : public RunSceneScreen {
public:
    explicit PrepareScreenPresenter(RoguelikeMapController& controller);

    /// A forced battle cannot be left for the map.
    void Show(std::shared_ptr<BattleContext> battle, bool forced, bool showDeckbuilder);

    void OnReturn() override { ShowInternal(); }
    void Hide() override;
    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override { return &_beginButton->Leaf(); }
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    void ShowInternal();
    void ShowEnemies(const InitLevelData& level);
    void ShowObjectives(const InitLevelData& level, const MatchFactions& factions);
    void ShowRules(const InitLevelData& level, const MatchFactions& factions);
    void HideRuleDescription();

    Widget* _exitAnywhere;
    AvatarSocket* _avatarSocket;
    Widget* _versus;
    InventoryItemButton* _mainEnemy;
    Label* _name;
    Label* _description;
    Label* _environmentLabel;
    MirelButton* _beginButton;
    RuleDescriptionPresenter* _ruleDescription;
    KeywordDictionaryPanel* _terms;
    DialoguePresenter* _dialoguePresenter;
    std::optional<DisplayArray<InventoryItemButton>> _sideEnemies;
    std::optional<DisplayArray<ConditionToggle>> _objectives;
    std::optional<DisplayArray<EnvironmentalRulePresenter>> _rules;
    std::shared_ptr<BattleContext> _battle;
};

} // namespace veyrun
