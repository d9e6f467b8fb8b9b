#include "game/menus/selection/rewards_preview_panel.h"

#include "core/data/game_constants.h"
#include "core/save/player_profile.h"
#include "game/menus/shared_menus.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {

RewardsPreviewPanel::RewardsPreviewPanel(UISceneController& controller)
    : Screen({.Back = true, .Terms = true}), _controller(controller) {
    Layer = theme::MenuLayer + 1;
    AddComponent<GamepadNavigationLeaf>().AlwaysSelectable = true;
    OnTap([this] { Close(); });
    Add<Box>("Scrim", Fill(), theme::Scrim);

    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Width(720), Column(16).Padded({48, 32, 48, 48}));
    panel.Style.Fill = {theme::RaisedSlate, theme::Ink};
    AddMenuTitle(panel, UiTerm("UI_talent_score"));
    Widget& total = panel.Add("Total", Row(16).Centered());
    total.Add<Image>("Leaf", Sized(56), "icon:oak-leaf", theme::GoldFrame);
    _score = &total.Add<Label>("Score", theme::Number.Sized(56));
    panel.Add<Label>("Explanation", UiTerm("UI_talent_score_text"), theme::Quiet.Centered());
    _rows = &panel.Add("Rows", Column(8));
}

void RewardsPreviewPanel::Open() {
    const PlayerProfile& profile = PlayerProfile::Current();
    const int score = profile.CalcTalentScore();
    _score->SetText(std::to_string(score));
    _rows->DestroyChildren();
    const auto& requirements = Config::Talents::TalentPointUnlockRequirements;
    for (size_t points = 1; points < requirements.size(); ++points)
        AddRow(requirements[points], UiTerm("UI_reward_talent_point"), profile.MaxTalentPoints() >= int(points));
    const int pathfinder = Config::Achievements::PathfinderUnlockRequirement;
    AddRow(pathfinder, UiTerm("UI_reward_pathfinder"), score >= pathfinder);

    SetActive(true);
    _controller.PushScreen(*this);
}

void RewardsPreviewPanel::Close() {
    if (IsActive()) _controller.PopScreen();
}

void RewardsPreviewPanel::AddRow(int requiredScore, Term reward, bool earned) {
    const Color ink = earned ? theme::Ivory : theme::Mist;
    Box& row = _rows->Add<Box>(earned ? "Earned" : "ToEarn", earned ? theme::RaisedPanel : theme::Well,
                               Row(16).Padded({24, 12}));
    row.Add<Image>("Leaf", Sized(32), "icon:oak-leaf", earned ? theme::Gold : ink);
    row.Add<Label>("Required", Width(48), std::to_string(requiredScore), theme::Number.Colored(ink));
    row.Add<Label>("Reward", Grow(), std::move(reward), theme::Text.Colored(ink));
    row.Add<Image>("Mark", Sized(30), earned ? "icon:check-mark" : "icon:padlock",
                   earned ? theme::Good : ink.WithAlpha(0.5f));
}

GamepadNavigationNode* RewardsPreviewPanel::DefaultNavigationNode() {
    return Get<GamepadNavigationLeaf>();
}

} // namespace veyrun
