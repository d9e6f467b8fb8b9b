/*
 * Lets the player pick between a minimum and a maximum number of items from a scrolling grid and
 * hands them to the run as the answer to its pending request. Show fills the tiles and resets the
 * state of the previous request. Clicks change a list of indices into the displayed items, and
 * Refresh then derives the tile looks, the button and the remaining count from that list.
 * OnContinueClicked turns the indices back into items, completes the request and lets the
 * controller choose the next screen.
 */
#include "game/run_screens/rewards/select_item_screen.h"

#include "core/run/run_state.h"
#include "core/util/arrays.h"
#include "engine/canvas/scroll_view.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

constexpr int TilesPerRow = 3;
constexpr int VisibleRows = 3;
constexpr glm::vec2 TileCell{192, 228};

std::string_view TitleOf(SelectItemRequest::Kind purpose) {
    switch (purpose) {
    case SelectItemRequest::Kind::Destroy: return "UI_choice_destroy";
    case SelectItemRequest::Kind::Upgrade: return "UI_choice_upgrade";
    case SelectItemRequest::Kind::Copy: return "UI_choice_copy";
    // Kinds without a case of their own share the general title.
    default: return "UI_choice_modify";
    }
}

} // namespace

SelectItemScreen::SelectItemScreen(RoguelikeMapController& controller) : RunSceneScreen(controller, false, false) {
    AddVeil(*this, 0.55f);
    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Width(RunContentWidth));
    _purpose = &AddScreenTitle(panel, {}, {});
    _choicesLeft = &panel.Add<Label>("ChoicesLeft", theme::Text.Centered());
    // The inset gives room to the cost badges of the first row, which stand above their tiles. The view is no taller
    // than its rows: below the third row the badges of the fourth would peek in.
    constexpr float TopInset = 24;
    // The height limit is 3 * 228 = 684, exactly three rows of cells.
    _grid = &panel.Add<ScrollView>("Items", Aligned(Align::Center).AtMost(RunContentWidth, TileCell.y * VisibleRows),
                                   Grid(TilesPerRow, TileCell).Padded({8, TopInset, 8, 0}));
    _grid->AddComponent<ScrollsByRows>();
    Widget& grid = _grid->Content;
    // The function is kept for making tiles later. Capturing the reference is sound because it is
    // bound to the content of the scroll view, not to a local of this constructor.
    _displays.emplace([&grid](size_t index) -> InventoryItemButton& {
        return grid.Add<InventoryItemButton>(fmt::format("Item{}", index),
                                             Margins({0, 0, 0, InventoryItemButton::NameHeight}), 150.0f, true);
    });
    // The caption starts empty because Refresh sets it, at the latest when Show calls it.
    _continueButton = &panel.Add<MirelButton>("Continue", Aligned(Align::Center), Term(), theme::PrimaryButton);
    _continueButton->Init([this] { OnContinueClicked(); })
        .WithSound(ButtonKind::ContinueButton)
        .WithPrompt(ButtonType::Special);
}

// The run must have a pending request, since value() throws without one, and the items must not be
// empty, since the first tile is used below.
void SelectItemScreen::Show(int countMin, int countMax, std::vector<ItemInstance> items) {
    _countMin = countMin;
    _countMax = countMax;
    _displayed = std::move(items);
    // The selection holds positions in the item list, which mean nothing once that list is
    // replaced.
    _selected.clear();
    _mousedOver = NoTile;
    _prevIdx = 0;
    _grid->JumpTo(0);
    _purpose->SetTerm(UiTerm(TitleOf(CurrentRun().SelectRequest.value().Purpose)));
    const HexButton::CallbackSet callbacks{.OnClick = [this](int idx) { OnClick(idx); },
                                           .OnMouseEnter = [this](int idx) { OptionMouseEnter(idx); },
                                           .OnMouseExit = [this](int idx) { OptionMouseExit(idx); }};
    const auto& tiles = _displays->PrepareDisplays(_displayed.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->ShowInventoryItem(_displayed[i], int(i), HexStatus::Available, callbacks);
    // Fewer than three items narrow the grid to their number: two items make two columns, seven
    // make three. Navigation can keep counting three per row, because such a small set is a single
    // row either way.
    tiles.front()->ParentWidget()->Flow.Columns = std::min(Count(tiles), TilesPerRow);
    GamepadNavigation::ConnectGrid(GamepadNavigation::LeavesOf(tiles), TilesPerRow);
    Refresh();
    SetActive(true);
}

void SelectItemScreen::OptionMouseEnter(int idx) {
    _mousedOver = idx;
    Details().DisplayItem(_displayed[size_t(idx)], RunFactions());
    // Under a pointer the grid holds still: a page turned by a hover would take the item aimed at from under the
    // pointer and put another there, which the click would then pick.
    if (UISceneController::InGamepadMode())
        UiUtility::EnsureElementVisibility(*_grid, idx, _prevIdx, VisibleRows, Count(_displayed), true);
    // Remembered in pointer mode too, so that the next scroll by gamepad starts from the tile last
    // pointed at.
    _prevIdx = idx;
    for (InventoryItemButton* tile : _displays->ActiveDisplays)
        if (veyrun::Contains(_selected, tile->Id())) tile->SetPicked(true);
}

void SelectItemScreen::OptionMouseExit(int idx) {
    // The exit of one tile may arrive after the enter of the next. With tile 4 already entered,
    // the late exit of tile 3 is ignored and the details of tile 4 stay.
    if (idx != _mousedOver) return;
    _mousedOver = NoTile;
    LeaveDetails();
}

void SelectItemScreen::OnClick(int idx) {
    // Erasing doubles as the test: a count of zero means that the tile was not selected, so it is
    // added; otherwise the click has just deselected it.
    if (std::erase(_selected, idx) == 0) {
        // With a single pick allowed, a click on another tile replaces the choice. With a maximum
        // of two, a third click changes nothing until one of the picks is removed.
        if (_countMax == 1) _selected.clear();
        if (Count(_selected) < _countMax) _selected.push_back(idx);
    }
    Refresh();
}

void SelectItemScreen::Refresh() {
    for (InventoryItemButton* tile : _displays->ActiveDisplays)
        tile->SetPicked(veyrun::Contains(_selected, tile->Id()));
    // A minimum of zero leaves the button usable with nothing picked, and only then does the
    // caption speak of skipping.
    _continueButton->SetInteractable(Count(_selected) >= _countMin);
    _continueButton->Caption().SetTerm(
        UiTerm(_countMin > 0 || !_selected.empty() ? "UI_button_confirmandcontinue" : "UI_button_skipandcontinue"));
    // Shows how many picks are left: with a maximum of three and one picked, two.
    SetCountedTerm(*_choicesLeft, "UI_choice_choose_items", _countMax - Count(_selected));
}

void SelectItemScreen::OnContinueClicked() {
    std::vector<ItemInstance> picked;
    for (const int idx : _selected)
        picked.push_back(_displayed[size_t(idx)]);
    // The answer has to reach the run first, because the controller chooses the next screen from
    // the state of the run.
    CurrentRun().CompleteSelectionRequest(picked);
    _controller.ContinueRunBasedOnState();
}

GamepadNavigationNode* SelectItemScreen::DefaultNavigationNode() {
    return &_displays->ActiveDisplays.front()->Leaf();
}

} // namespace veyrun
