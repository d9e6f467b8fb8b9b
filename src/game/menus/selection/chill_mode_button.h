/// The switch between relaxed mode and a journey as one button, which turns half over from one face to the other.
#pragma once

#include "game/ui/controls/mirel_button.h"

#include <functional>

namespace veyrun {

class ChillModeButton final : public MirelButton {
public:
    ChillModeButton();

    /// A click runs `onClick`, takes the colours of the profile's mode and runs `onMouseEnter` again, so that what it
    /// explains follows the change.
    void Init(std::function<void()> onClick, std::function<void()> onMouseEnter, std::function<void()> onMouseExit);
    /// 0 shows the journey's face, 1 the relaxed one's; between, the button is turned by as much of a half turn.
    void SetTransition(float f);
    /// The colours of the profile's mode.
    void Recolour();

    void OnClick() override;

    float TransitionState() const { return _transitionState; }
    /// How much of each face shows.
    float ChillTextOpacity() const { return _chillText.Opacity; }
    float JourneyTextOpacity() const { return _journeyText.Opacity; }

private:
    Color _chillTextColor;
    Color _journeyTextColor;
    Widget& _chillText;
    Widget& _journeyText;
    ButtonLook _chillColors;
    ButtonLook _journeyColors;
    std::function<void()> _onMouseEnter;
    std::function<void()> _onMouseExit;
    std::function<void()> _onClick;
    float _transitionState = 0;
};

} // namespace veyrun
