/// The player's level and the bar towards the next, which fills once for each level gained.
#pragma once

#include "engine/animation/tween.h"
#include "game/ui/controls/mirel_slider.h"

#include <optional>

namespace veyrun {

/// Hidden until it is shown; about 560 by 110.
class ExperiencePanel final : public Box {
public:
    ExperiencePanel();

    float PerLevelAnimationDuration = 3;
    /// How the bar comes to rest in the last level's part.
    Ease ProgressBarEase = Ease::OutQuad;
    /// Whether it goes by itself, at once, `HideTimeout` real seconds after the bar has come to rest.
    bool HideAfterTimeout = false;
    float HideTimeout = 2;

    void Show(int lvlOld, int expOld, int expGained, int lvlNew, int expNew);
    /// Without animation.
    void ShowBar(int lvl, int exp);
    /// Plays the hide animation, which ends by deactivating the panel.
    void Hide() { _hiding = true; }
    /// Hides it at once.
    void Deactivate() { SetActive(false); }

private:
    void Update() override;
    /// Under a parent that is switched off it switches itself off, so that it does not come back with the parent.
    void OnDisable() override { Deactivate(); }
    void Reset(int level);
    void AnimateExpGain(int lvlOld, int expOld, int lvlNew, int expNew);

    Label* _currentLevel;
    Label* _levelUpText;
    Label* _expGained;
    ProgressBar* _bar;
    Tween _filling;
    std::optional<double> _timeoutStart;
    bool _hiding = false;
};

} // namespace veyrun
