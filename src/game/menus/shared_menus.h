/// The menus that every scene offers, and what the menu screens have in common.
#pragma once

#include "game/menus/return_to_menu_panel.h"

namespace veyrun {

struct MatchFactions;

/// Gives a controller its pause menu, options, profile and run panels, feedback form and watch on the frame rate. Call
/// it before `InitInternal`. Yields the pause menu, for the scene to choose its mode.
ReturnToMenuPanel& AddSharedMenus(UISceneController& controller);

/// Covers a screen with a dimmed landscape.
Image& AddMenuBackdrop(Widget& screen, std::string_view address = "backdrop:title");

/// A heading over an ornate rule, in a column.
Label& AddMenuTitle(Widget& column, Term title, const TextStyle& style = theme::Title);

/// Those of the hero that the profile has selected.
MatchFactions MenuFactions();

/// An interface text with its description markup expanded.
std::string UiDescription(std::string_view id);

} // namespace veyrun
