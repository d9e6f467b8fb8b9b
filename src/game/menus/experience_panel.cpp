/*
 * Shows a player's level and fills a bar through the levels gained, one tween after another.
 * `Show` and `ShowBar` both start with `Reset`, which drops what an earlier call left running.
 * `Update` then fades the panel in or out and switches it off when it is done.
 */
#include "game/menus/experience_panel.h"

#include "base/strings.h"
#include "core/data/static_data.h"

namespace veyrun {
namespace {

float Progress(int level, int exp) {
    return StaticData::Load().Unlocks.GetLevelProgress(level, exp);
}

} // namespace

ExperiencePanel::ExperiencePanel() : Box(theme::Panel, Column(8).Padded({28, 16, 28, 24})) {
    Place = Width(560);
    Widget& heading = Add("Heading", Row(16));
    _currentLevel = &heading.Add<Label>("Level", Grow(), theme::Heading.OneLine());
    _levelUpText =
        &heading.Add<Label>("LevelUp", UiTerm("UI_level_up"), theme::Text.Bolded().Colored(theme::BrightGold));
    _expGained = &heading.Add<Label>("Gained", theme::Number.Colored(theme::Lumi));
    _bar = &Add<ProgressBar>("Bar", Height(18), theme::Lumi);
    Opacity = 0;
    SetActive(false);
}

void ExperiencePanel::Reset(int level) {
    // Ended first, or the old animation would go on moving the bar under the new values.
    _filling.Kill();
    _timeoutStart.reset();
    _hiding = false;
    _currentLevel->SetTerm(UiTerm("UI_level_current"),
                           [level](std::string text) { return ReplaceAll(text, "%A%", std::to_string(level)); });
    _levelUpText->SetActive(false);
    _expGained->SetActive(false);
    // A panel still in sight keeps its opacity, so that showing it again does not make it blink.
    if (!IsActive()) Opacity = 0;
    SetActive(true);
}

void ExperiencePanel::Show(int lvlOld, int expOld, int expGained, int lvlNew, int expNew) {
    Reset(lvlNew);
    AnimateExpGain(lvlOld, expOld, lvlNew, expNew);
    _expGained->SetText(fmt::format("+{}", expGained));
    _expGained->SetActive(expGained > 0);
    _levelUpText->SetActive(lvlOld < lvlNew);
}

// Sets no `_timeoutStart`, so a bar shown this way does not go by itself.
void ExperiencePanel::ShowBar(int lvl, int exp) {
    Reset(lvl);
    _bar->Bar.FillAmount = Progress(lvl, exp);
}

void ExperiencePanel::AnimateExpGain(int lvlOld, int expOld, int lvlNew, int expNew) {
    float& fill = _bar->Bar.FillAmount;
    fill = Progress(lvlOld, expOld);
    // Calls itself once for each level. From level 3 at 0.4 to level 5, the bar takes 0.6 × 3 =
    // 1.8 seconds to fill, then 3 for level 4, then 3 to reach its place in level 5.
    if (lvlOld < lvlNew) {
        _filling = TweenTo(*this, fill, 1, (1 - fill) * PerLevelAnimationDuration, Ease::Linear);
        _filling.Then([=, this] { AnimateExpGain(lvlOld + 1, 0, lvlNew, expNew); });
    } else {
        _filling = TweenTo(*this, fill, Progress(lvlNew, expNew), PerLevelAnimationDuration, ProgressBarEase);
        _filling.Then([this] { _timeoutStart = Time().RealNow; });
    }
}

void ExperiencePanel::Update() {
    if (HideAfterTimeout && _timeoutStart && Time().RealNow - *_timeoutStart > HideTimeout) return Deactivate();
    // The panel's appearing and its hide animation.
    FadeTowards(Opacity, !_hiding);
    if (_hiding && Opacity <= 0) Deactivate();
}

} // namespace veyrun
