#pragma once

#include <string>
#include <vector>

#include "engine/canvas/scroll_view.h"
#include "game/ui/theme.h"

namespace veyrun {

namespace UiUtility {

/// Scrolls a list or grid of equal elements by whole rows, if the element at `idx` is out of view: the first and last
/// pages are shown whole; between them, the element's row goes to the top when the focus moves forward and to the
/// bottom when it moves back.
void EnsureElementVisibility(ScrollView& view, int idx, int prevIdx, int visibleRows, int displaysCount,
                             bool ignoreTopPadding = false);

} // namespace UiUtility

/// Put on a scroll view that its screen pages with `EnsureElementVisibility`: the gamepad's focus then leaves the
/// scrolling to the screen instead of revealing each element it reaches.
class ScrollsByRows : public Component {};

/// Destroys the nodes that a list of pointers or handles still points at, and empties it.
template <class Pointer>
void DestroyAll(std::vector<Pointer>& nodes) {
    for (const Pointer& node : nodes)
        if (node) node->Destroy();
    nodes.clear();
}

/// "#RRGGBB" for a `<color>` tag, each channel truncated.
std::string GetColorHex(Color color);
/// The text inside a `<color>` tag.
std::string Colored(std::string_view text, Color color);

} // namespace veyrun
