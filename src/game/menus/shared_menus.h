/// The menus that every scene offers, and what the menu screens have in common.
#pragma once

#include "game/menus/return_to_menu_panel.h"

namespace veyrun {

class CardDetailsPresenter;

/// Gives a controller its pause menu, options, profile and run panels, feedback form and watch on the frame rate. Call
/// it before `InitInternal`, with `Panels.Details` set. Yields the pause menu, for the scene to choose its mode.
ReturnToMenuPanel& AddSharedMenus(UISceneController& controller);

/// The details view of the scene that a node belongs to.
CardDetailsPresenter& DetailsOf(Node& node);

/// For when the pointer leaves an item. A finger always leaves, so on a phone the view stays.
void LeaveDetails(Node& node);

/// Covers a screen with a dimmed landscape.
Image& AddMenuBackdrop(Widget& screen, std::string_view address = "backdrop:grove");

/// A heading over an ornate rule, in a column.
Label& AddMenuTitle(Widget& column, Term title, const TextStyle& style = theme::Title);

/// An interface text with its description markup expanded.
std::string UiDescription(std::string_view id);

} // namespace veyrun
