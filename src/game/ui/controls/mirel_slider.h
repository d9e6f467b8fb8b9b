#pragma once

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

/// A value between two limits. The gamepad's left and right change it by a tenth of its range.
class MirelSlider : public MirelButton {
public:
    explicit MirelSlider(float minimum = 0.0f, float maximum = 1.0f);

    float Minimum, Maximum;
    /// Called only when the value really changes.
    std::function<void(float value)> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { _value = std::clamp(value, Minimum, Maximum); }
    void Change(float delta) { SetValue(_value + delta); }
    void OnLeft() { Change(-0.1f * (Maximum - Minimum)); }
    void OnRight() { Change(0.1f * (Maximum - Minimum)); }

    bool OnNavigate(NavigationDirection direction) override;

protected:
    void Draw(Painter& painter) override;

private:
    Rect Track() const;

    float _value;
};

/// A bar that shows how far something has come.
class ProgressBar : public Box {
public:
    explicit ProgressBar(Color color = theme::Gold);

    /// Its `FillAmount` is the progress.
    Box& Bar;
};

} // namespace veyrun
