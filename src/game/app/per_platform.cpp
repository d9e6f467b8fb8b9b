/*
 * Each component acts once, in OnCreate, either switching its owner node off or setting a widget's
 * width.
 */
#include "game/app/per_platform.h"

#include "core/platform/platform_layer.h"
#include "engine/canvas/widget.h"

namespace veyrun {

void DisablePerPlatform::Disable() {
    Owner().SetActive(false);
}

void DisablePerPlatform::OnCreate() {
    if (_platforms.Android && PlatformLayer::IsMobile()) Disable();
}

void DisableIfNotCVK::OnCreate() {
    Owner().SetActive(false);
}

void PerPlatformLayoutWidth::OnCreate() {
    // A node without a widget is left as it is.
    if (auto* widget = Owner().Get<engine::Widget>())
        widget->Place.Size.x = PlatformLayer::IsSmallScreen() ? _widthSwitch : _widthPC;
}

} // namespace veyrun
