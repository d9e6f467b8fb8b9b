/*
 * Decides where a gamepad direction moves the focus and which node a newly entered region offers
 * first. A leaf offers the direction to its control, then follows links through its groups, and at
 * last asks an AutoNavigation for the nearest leaf on the canvas. Links are read afresh for each
 * request, so wiring may change between moves. The helpers at the end write those links for rows,
 * columns and grids.
 */
#include "game/ui/gamepad/navigation.h"

#include <algorithm>
#include <limits>

#include "engine/canvas/scroll_view.h"
#include "game/ui/controls/button_sfx.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

Rect AreaOf(const GamepadNavigationNode& node) {
    const Widget* widget = node.Owner().GetInParents<Widget>();
    return widget ? widget->CanvasRect() : Rect();
}

/// Screens are usually filled in the very frame in which the focus is placed.
void LayOutAround(const GamepadNavigationNode& node) {
    if (Widget* widget = node.Owner().GetInParents<Widget>()) widget->LayOutNow();
}

} // namespace

// Follows links past unselectable nodes; when the chain ends, it goes on from the links of the
// Group, then of that group's Group. With A linked right to B and B to C, A yields C while B is
// unselectable. Links may form loops, so meeting a node twice ends the whole search with null.
GamepadNavigationNode* GamepadNavigationNode::GetNeighbor(NavigationDirection direction) {
    std::vector<const GamepadNavigationNode*> visited;
    const auto visit = [&](const GamepadNavigationNode* node) {
        if (std::ranges::find(visited, node) != visited.end()) return false;
        visited.push_back(node);
        return true;
    };
    for (GamepadNavigationNode* anchor = this; anchor; anchor = anchor->Group.Get()) {
        if (!visit(anchor)) return nullptr;
        for (GamepadNavigationNode* node = anchor->Link(direction); node; node = node->Link(direction)) {
            if (!visit(node)) return nullptr;
            if (node->Selectable()) return node;
        }
    }
    return nullptr;
}

glm::vec2 GamepadNavigationNode::Position() const {
    return AreaOf(*this).Center();
}

GamepadNavigationNode* GamepadNavigationNode::Link(NavigationDirection direction) {
    switch (direction) {
    case NavigationDirection::Left: return GetLeftInternal();
    case NavigationDirection::Right: return GetRightInternal();
    case NavigationDirection::Up: return GetUpInternal();
    case NavigationDirection::Down: return GetDownInternal();
    }
    return nullptr;
}

bool GamepadNavigationLeaf::Selectable() const {
    return AlwaysSelectable || (_control ? _control->NavigationSelectable() : IsActiveInTree());
}

// The control is asked first, so a direction it uses itself never reaches a link. KeepsToLinks is
// read from the direct Group, not from groups further out.
GamepadNavigationNode* GamepadNavigationLeaf::GetNeighbor(NavigationDirection direction) {
    if (_control && _control->OnNavigate(direction)) return nullptr;
    if (GamepadNavigationNode* linked = GamepadNavigationNode::GetNeighbor(direction)) return linked;
    if (Group && Group->KeepsToLinks) return nullptr;
    const AutoNavigation* automatic = Owner().GetInParents<AutoNavigation>();
    return automatic ? automatic->NearestLeaf(*this, direction) : nullptr;
}

void GamepadNavigationLeaf::SetSelected(bool selected) {
    if (SelectedHighlight) SelectedHighlight->SetActive(selected);
    if (_control) _control->OnGamepadSelected(selected);
    if (const auto* sound = Owner().Get<ButtonSFX>()) sound->OnPointerEnter();
    if (auto* scroll = selected ? Owner().GetInParents<ScrollView>() : nullptr; scroll && !scroll->Get<ScrollsByRows>())
        scroll->Reveal(*Owner().GetInParents<Widget>());
}

void GamepadNavigationGroup::Add(GamepadNavigationNode& node) {
    node.Group = this;
    DefaultOptions.emplace_back(node);
}

// Options may be groups themselves, so this can recurse. A group without a selectable option is
// passed over by GetNeighbor.
bool GamepadNavigationGroup::Selectable() const {
    return std::ranges::any_of(DefaultOptions, [](const auto& option) { return option && option->Selectable(); });
}

// Without SelectClosestWhenNavigating the first selectable option in list order wins and the
// position is ignored. With it, options at distances 50, 30 and 30 give the second, since a tie
// keeps the earlier one.
GamepadNavigationNode* GamepadNavigationGroup::GetDefault(glm::vec2 fromCanvasPosition) {
    // Distances are measured between canvas rectangles, so the layout has to run before they are
    // compared.
    if (SelectClosestWhenNavigating) LayOutAround(*this);
    GamepadNavigationNode* best = nullptr;
    for (const auto& option : DefaultOptions) {
        if (!option || !option->Selectable()) continue;
        if (!SelectClosestWhenNavigating) return option.Get();
        if (!best ||
            glm::distance(option->Position(), fromCanvasPosition) < glm::distance(best->Position(), fromCanvasPosition))
            best = option.Get();
    }
    return best;
}

// Leaves that no default option lists count too; otherwise GetNeighbor would pass over a region
// without wiring.
bool AutoNavigation::Selectable() const {
    return GamepadNavigationGroup::Selectable() || !SelectableLeaves().empty();
}

GamepadNavigationNode* AutoNavigation::GetDefault(glm::vec2 fromCanvasPosition) {
    if (GamepadNavigationNode* chosen = GamepadNavigationGroup::GetDefault(fromCanvasPosition)) return chosen;
    const std::vector<GamepadNavigationLeaf*> leaves = SelectableLeaves();
    return leaves.empty() ? nullptr : leaves.front();
}

// Returns the cheapest leaf, or null when none lies ahead. Moving right from a 100 by 100 area, a
// level one of that size 10 away costs 10. One that starts at the right edge, but 20 below the
// bottom, costs 0 + 60 + 12 = 72 and loses.
GamepadNavigationNode* AutoNavigation::NearestLeaf(const GamepadNavigationLeaf& from,
                                                   NavigationDirection direction) const {
    // Index 0 is x and 1 is y. Y grows downward, so Down is a forward direction like Right.
    const int along = direction == NavigationDirection::Up || direction == NavigationDirection::Down;
    const int across = 1 - along;
    const bool forward = direction == NavigationDirection::Right || direction == NavigationDirection::Down;
    const Rect start = AreaOf(from);
    GamepadNavigationNode* nearest = nullptr;
    float least = std::numeric_limits<float>::max();
    for (GamepadNavigationLeaf* leaf : SelectableLeaves()) {
        const Rect area = AreaOf(*leaf);
        // Negative when the areas overlap along the direction. Two areas 100 long may overlap by
        // 40; the shorter one sets the limit.
        const float gap = forward ? area.Min[along] - start.Max[along] : start.Min[along] - area.Max[along];
        // Rows of hexagons interlock, so some overlap still counts as lying ahead.
        if (leaf == &from || gap < -0.4f * std::min(area.Size()[along], start.Size()[along])) continue;
        const float aside =
            std::max({area.Min[across] - start.Max[across], start.Min[across] - area.Max[across], 0.0f});
        const float cost = gap + 3.0f * aside + 0.1f * std::abs(area.Center()[across] - start.Center()[across]);
        if (cost >= least) continue;
        least = cost;
        nearest = leaf;
    }
    return nearest;
}

std::vector<GamepadNavigationLeaf*> AutoNavigation::SelectableLeaves() const {
    std::vector<GamepadNavigationLeaf*> leaves;
    Owner().ForEachNode([&](Node& node) {
        // A leaf in an inactive branch can still report itself selectable through AlwaysSelectable
        // or its control, so activity is checked separately.
        auto* leaf = node.IsActiveInTree() ? node.Get<GamepadNavigationLeaf>() : nullptr;
        if (leaf && leaf->Selectable()) leaves.push_back(leaf);
    });
    return leaves;
}

namespace GamepadNavigation {

void ClearConnections(const Nodes& nodes) {
    for (GamepadNavigationNode* node : nodes)
        node->Left = node->Right = node->Up = node->Down = nullptr;
}

void ConnectRow(const Nodes& nodes) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->Left = i > 0 ? nodes[i - 1] : nullptr;
        nodes[i]->Right = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    }
}

void ConnectColumn(const Nodes& nodes) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->Up = i > 0 ? nodes[i - 1] : nullptr;
        nodes[i]->Down = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    }
}

// Nodes are taken row by row. With seven nodes at three per row, 0 to 3 lead down to 3 to 6, and 4
// and 5 also lead down to 6, while 6 leads up to 3.
void ConnectGrid(const Nodes& nodes, int perRow) {
    ClearConnections(nodes);
    if (perRow <= 0) return;
    const auto columns = size_t(perRow);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if ((i + 1) % columns != 0 && i + 1 < nodes.size()) {
            nodes[i]->Right = nodes[i + 1];
            nodes[i + 1]->Left = nodes[i];
        }
        nodes[i]->Down = nodes[std::min(i + columns, nodes.size() - 1)];
        if (i + columns < nodes.size()) nodes[i + columns]->Up = nodes[i];
    }
    // The loop linked the last node down to itself. GetNeighbor would meet it twice and give up
    // before trying the Group.
    if (nodes.size() > 1) nodes.back()->Down = nullptr;
}

// Selectability is read here once, so call this again after it changes. With three per row and 0,
// 2 and 4 selectable, 0 and 2 link to each other, both lead down to 4, and 4 leads up to 0.
void MargeSelectableLeafs(const Nodes& nodes, int perRow) {
    ClearConnections(nodes);
    const auto columns = size_t(std::max(perRow, 0));
    const auto closest = [&](const std::vector<int>& row, size_t column) {
        const int index = FindClosestSelectableIdx(row, int(column));
        return index < 0 ? nullptr : nodes[size_t(index)];
    };
    std::vector<int> above(columns, -1);
    for (size_t first = 0; columns > 0 && first < nodes.size(); first += columns) {
        std::vector<int> row(columns, -1);
        Nodes selectable;
        for (size_t i = first; i < std::min(first + columns, nodes.size()); ++i) {
            if (!nodes[i]->Selectable()) continue;
            row[i - first] = int(i);
            selectable.push_back(nodes[i]);
        }
        // Skipping before `above` is replaced lets the next row link across an empty one.
        if (selectable.empty()) continue;
        ConnectRow(selectable);
        for (size_t column = 0; column < columns; ++column) {
            if (row[column] >= 0) nodes[size_t(row[column])]->Up = closest(above, column);
            if (above[column] >= 0) nodes[size_t(above[column])]->Down = closest(row, column);
        }
        above = std::move(row);
    }
}

// Returns the entry's value, not its column. For 5, -1, -1, 8, an `idx` of 1 gives 5 and 2 gives
// 8.
int FindClosestSelectableIdx(std::span<const int> table, int idx) {
    for (int distance = 0; distance < std::ssize(table); ++distance)
        for (const int column : {idx - distance, idx + distance})
            if (column >= 0 && column < std::ssize(table) && table[size_t(column)] != -1) return table[size_t(column)];
    return -1;
}

} // namespace GamepadNavigation
} // namespace veyrun
