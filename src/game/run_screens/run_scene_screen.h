#pragma once

#include "core/battle/sides.h"
#include "game/ui/controls/mirel_button.h"
#include "game/ui/screen.h"

/// What the screens of a run have in common. They stand on the controller's landscape, between the status panel on the
/// left and the details view on the right.
namespace veyrun {

class CardDetailsPresenter;
class RoguelikeMapController;
struct RoguelikeRunState;

/// The width that stays clear of the status panel and the details view.
inline constexpr float RunContentWidth = 1060.0f;

/// There must be one.
RoguelikeRunState& CurrentRun();
MatchFactions RunFactions();

/// Darkens the landscape, most towards the edges.
void AddVeil(Widget& screen, float strength = 0.5f);
/// A picture in a gold frame; it asks for no room.
Image& AddFramedPicture(Widget& parent, Placement place, BoxShape shape = BoxShape::CutCorners);
/// A title over an ornate rule, at the top of a screen or in a column.
Label& AddScreenTitle(Widget& parent, Term title, Placement place = At(Anchor::Top, {0, 56}).Width(RunContentWidth));
/// An interface text in which "%A%" stands for a number.
void SetCountedTerm(Label& label, std::string_view id, int count);

class RunSceneScreen : public Screen {
protected:
    /// The settings, profile and terms buttons show unless `Chrome` is changed.
    RunSceneScreen(RoguelikeMapController& controller, bool statusPanel, bool back);

    CardDetailsPresenter& Details() const;
    /// For when the pointer leaves an item. A finger always leaves, so on a phone the view stays.
    void LeaveDetails() const;

    RoguelikeMapController& _controller;
};

} // namespace veyrun
