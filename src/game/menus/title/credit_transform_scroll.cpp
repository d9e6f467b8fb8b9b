#include "game/menus/title/credit_transform_scroll.h"

namespace veyrun {

// A canvas's y runs downward; the height is measured upward.

void CreditTransformScroll::Start() {
    if (Credit) initPos = -Credit->Shift.y;
}

void CreditTransformScroll::ResetPosition() {
    if (Credit) Credit->Shift.y = -initPos;
}

void CreditTransformScroll::MoveCredit() {
    if (!Credit) return;
    float y = -Credit->Shift.y + dy;
    if (y > MaxBottom) y = MinTop;
    Credit->Shift.y = -y;
}

} // namespace veyrun
