/*
 * Holds what the screens of a run share: access to the current run, helpers that build common
 * widgets, and a base class that gives derived screens the controller's details view. The helpers
 * add their widgets to the parent they are given and, where the caller may still have something to
 * set, return that part.
 */
#include "game/run_screens/run_scene_screen.h"

#include "base/strings.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/items/card_details_presenter.h"

namespace veyrun {

RoguelikeRunState& CurrentRun() {
    return *GameState::CurrentRun;
}

MatchFactions RunFactions() {
    return MatchFactions::Default(CurrentRun().Inventory.Faction);
}

// A strength of 0.7 gives an opacity of 0.35 in the middle and 0.7 at the rim.
void AddVeil(Widget& screen, float strength) {
    screen.Add<Box>("Veil", Fill(),
                    Gradient::Radial(theme::Ink.WithAlpha(strength * 0.5f), theme::Ink.WithAlpha(strength)));
}

// Ground, image and frame share shape and corner so that their outlines agree, and the frame is
// added last to lie over the image. The image comes back without a source, which the caller sets.
Image& AddFramedPicture(Widget& parent, Placement place, BoxShape shape) {
    constexpr float Corner = 14.0f;
    Box& ground = parent.Add<Box>(
        "Picture", place, BoxStyle{.Shape = shape, .Corner = Corner, .Fill = theme::Ink, .Shadow = theme::Shade});
    Image& picture = ground.Add<Image>("Image", Fill(1.0f));
    picture.Fit = Fit::Cover;
    picture.Mask = shape;
    picture.MaskCorner = Corner;
    ground.Add<Box>("Frame", Fill(),
                    BoxStyle{.Shape = shape,
                             .Corner = Corner,
                             .Frame = theme::GoldFrame,
                             .FrameWidth = shape == BoxShape::Hexagon ? 6.0f : 2.0f});
    return picture;
}

Label& AddScreenTitle(Widget& parent, Term title, Placement place) {
    Widget& header = parent.Add("Header", place, Column(8));
    Label& label = header.Add<Label>("Title", std::move(title), theme::Title.Centered());
    AddDivider(header, true);
    return label;
}

// The count is captured by value, so a new number needs another call.
void SetCountedTerm(Label& label, std::string_view id, int count) {
    label.SetTerm(UiTerm(id),
                  [count](const std::string& text) { return ReplaceAll(text, "%A%", std::to_string(count)); });
}

RunSceneScreen::RunSceneScreen(RoguelikeMapController& controller, bool statusPanel, bool back)
    : Screen({.StatusPanel = statusPanel, .Back = back, .Settings = true, .PlayerProfile = true, .Terms = true}),
      _controller(controller) {}

CardDetailsPresenter& RunSceneScreen::Details() const {
    return _controller.Details;
}

void RunSceneScreen::LeaveDetails() const {
    if (!PlatformLayer::IsMobile()) Details().Hide();
}

} // namespace veyrun
