/*
 * Scrolls lists by whole rows to keep a focused element in view, and writes colours as rich text
 * tags.
 */
#include "game/ui/ui_utility.h"

#include <fmt/format.h>

namespace veyrun {

void UiUtility::EnsureElementVisibility(ScrollView& view, int idx, int prevIdx, int visibleRows, int displaysCount,
                                        bool ignoreTopPadding) {
    // Sizes and the offset are read below, so the layout must be current.
    view.LayOutNow();
    const Flow& flow = view.Content.Flow;
    auto children = view.Content.Children();
    const auto first = std::ranges::find_if(children, &Node::IsActive);
    const auto* element = first == children.end() ? nullptr : dynamic_cast<const Widget*>(&*first);
    if (!element || visibleRows <= 0) return;

    const bool isGrid = flow.Type == Flow::Kind::Grid;
    const int columns = isGrid ? std::max(flow.Columns, 1) : 1;
    const float height = isGrid && flow.Cell.y != Auto ? flow.Cell.y : element->Size().y;
    const float rowHeight = height + flow.Gap.y;
    const float pad = ignoreTopPadding ? 0.0f : flow.Padding.Top;
    const int row = idx / columns;
    // The distance from the top of the view to the element's centre, so an element cut by less
    // than half still counts as visible.
    const float depth = flow.Padding.Top + rowHeight * float(row) + height / 2.0f - view.Offset();
    if (depth > 0.0f && depth < (isGrid ? flow.Padding.Top : pad) + rowHeight * float(visibleRows)) return;

    const int lastRow = (displaysCount - 1) / columns;
    const int page = row / visibleRows;
    if (page == 0) return view.ScrollTo(0.0f);
    // With 10 single-column rows and 4 visible, row 5 goes to the top when moving forward (top row
    // 5) and to the bottom when moving back (top row 2). Row 8 is on the last page, so the top row
    // is 6.
    const int topRow = page == lastRow / visibleRows ? lastRow - visibleRows + 1
                       : prevIdx < idx               ? row
                                                     : row - visibleRows + 1;
    view.ScrollTo(pad + rowHeight * float(topRow));
}

std::string GetColorHex(Color color) {
    return fmt::format("#{:02X}{:02X}{:02X}", int(color.R * 255.0f), int(color.G * 255.0f), int(color.B * 255.0f));
}

std::string Colored(std::string_view text, Color color) {
    return fmt::format("<color={}>{}</color>", color.ToHex(), text);
}

} // namespace veyrun
