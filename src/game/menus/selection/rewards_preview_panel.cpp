/*
 * Builds a panel that lists talent-score rewards and marks the ones already earned. The
 * constructor lays out the rows once, from the configured thresholds, and every row starts locked.
 * Each `Show` reads the current profile again, updates the score and relights the rows, so the
 * panel follows the profile without being rebuilt. `Init` must come before `Show`, since it
 * supplies the controller through which `Close` takes the panel off.
 */
#include "game/menus/selection/rewards_preview_panel.h"

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/save/player_profile.h"
#include "game/menus/shared_menus.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {

RewardsPreviewPanelRow::RewardsPreviewPanelRow(int requiredScore, Term reward)
    : Box(theme::Well, Row(16).Padded({24, 12})), _icon(Add<Image>("Leaf", Sized(32), "icon:oak-leaf")),
      _required(Add<Label>("Required", Width(48), std::to_string(requiredScore), theme::Number)),
      _reward(Add<Label>("Reward", Grow(), std::move(reward), theme::Text)), _mark(Add<Image>("Mark", Sized(30))) {
    // Gives the mark its first picture, as it was added without one, and puts the row in its
    // locked colours.
    Show(false);
}

// Sets every colour and picture that depends on the state, in both directions, so a row can be lit
// or locked again at any time.
void RewardsPreviewPanelRow::Show(bool active) {
    _active = active;
    const Color ink = active ? theme::Ivory : theme::Mist;
    Style = active ? theme::RaisedPanel : theme::Well;
    _icon.Color = active ? theme::Gold : ink;
    _required.Style.Color = _reward.Style.Color = ink;
    _mark.SetSource(active ? "icon:check-mark" : "icon:padlock");
    _mark.Color = active ? theme::Good : ink.WithAlpha(0.5f);
}

RewardsPreviewPanel::RewardsPreviewPanel() : Screen({.Back = true, .Terms = true}) {
    Layer = theme::MenuLayer + 1;
    AddComponent<GamepadNavigationLeaf>().AlwaysSelectable = true;
    Add<Box>("Scrim", Fill(), theme::Scrim);

    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Width(720), Column(16).Padded({48, 32, 48, 48}));
    panel.Style.Fill = {theme::RaisedSlate, theme::Ink};
    AddMenuTitle(panel, UiTerm("UI_talent_score"));
    Widget& total = panel.Add("Total", Row(16).Centered());
    total.Add<Image>("Leaf", Sized(56), "icon:oak-leaf", theme::GoldFrame);
    _score = &total.Add<Label>("Score", theme::Number.Sized(56));
    panel.Add<Label>("Explanation", UiTerm("UI_talent_score_text"), theme::Quiet.Centered());
    Widget& rows = panel.Add("Rows", Column(8));
    const auto& requirements = Config::Talents::TalentPointUnlockRequirements;
    // Entry 0 is skipped, so the row at index 0 stands for the first point, index 1 for the
    // second, and so on.
    for (size_t point = 1; point < requirements.size(); ++point)
        _rows.push_back(&rows.Add<RewardsPreviewPanelRow>(fmt::format("TalentPoint{}", point), requirements[point],
                                                          UiTerm("UI_reward_talent_point")));
    // Kept out of `_rows` because it is lit by the score itself, while those are lit by the number
    // of talent points.
    _pathfinderRow = &rows.Add<RewardsPreviewPanelRow>("Pathfinder", Config::Achievements::PathfinderUnlockRequirement,
                                                       UiTerm("UI_reward_pathfinder"));
}

void RewardsPreviewPanel::Init(UISceneController& controller) {
    if (_controller) return;
    _controller = &controller;
    OnTap([this] { Close(); });
    SetActive(false);
}

void RewardsPreviewPanel::Show() {
    if (!_controller) LogError("RewardsPreviewPanel not initialized ({})", Name);
    const PlayerProfile& profile = PlayerProfile::Current();
    const int score = profile.CalcTalentScore();
    _score->SetText(std::to_string(score));
    // Clamped before the cast: -1 as a `size_t` would be huge and light every row. With 2 points
    // earned, rows 0 and 1 are lit, which are points 1 and 2.
    const auto earned = size_t(std::max(profile.MaxTalentPoints(), 0));
    for (size_t row = 0; row < _rows.size(); ++row)
        _rows[row]->Show(row < earned);
    _pathfinderRow->Show(score >= Config::Achievements::PathfinderUnlockRequirement);
    SetActive(true);
}

void RewardsPreviewPanel::Close() {
    // A hidden panel pops nothing, since the pop would then take off some other screen.
    if (IsActive() && _controller) _controller->PopScreen();
}

GamepadNavigationNode* RewardsPreviewPanel::DefaultNavigationNode() {
    return Get<GamepadNavigationLeaf>();
}

} // namespace veyrun
