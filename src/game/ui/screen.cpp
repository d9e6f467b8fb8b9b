/*
 * Builds the common screen inactive; its entrance has a zero offset, so it fades in without
 * moving.
 */
#include "game/ui/screen.h"

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

Screen::Screen(ScreenChrome chrome) : Chrome(chrome) {
    Place = Fill();
    BlocksPointer = true;
    AddComponent<Entrance>(glm::vec2(0.0f));
    SetActive(false);
}

void Screen::SetControlsMode(ButtonMode mode) {
    ApplyControlsMode(*this, mode);
}

} // namespace veyrun
