/// Moves a widget upward by a fixed step each frame and sends it back down once it has risen past a height: a simpler
/// roll than the credits screen's, for things that drift for ever.
#pragma once

#include "game/ui/theme.h"

namespace veyrun {

class CreditTransformScroll : public Component {
public:
    /// The widget moved; its height is its `Shift` upward, in canvas units.
    Handle<Widget> Credit;
    /// Past this height it starts again at `MinTop`.
    float MaxBottom = 600;
    float MinTop = -270;
    /// A step, each frame.
    float dy = 0.5f;

    /// The height that the widget had when the component started.
    float initPos = 0;

    /// Brings the widget back to where it started.
    void ResetPosition();

protected:
    void Start() override;
    void Update() override { MoveCredit(); }
    virtual void MoveCredit();
};

} // namespace veyrun
