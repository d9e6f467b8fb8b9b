/*
 * Offers two worlds for the next chapter and previews an item and a trinket for each. The
 * constructor builds both columns once, and Show fills them from WorldChoice::Preview. The button,
 * the entry in _worlds and the entry in _options share one index, and Show has to come before any
 * choice because the choice is made from the stored options.
 */
#include "game/run_screens/map/world_selection_screen.h"

#include "core/data/world_data.h"
#include "engine/animation/tween.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/items/card_details_presenter.h"

namespace veyrun {

WorldSelectionScreen::WorldSelectionScreen(RoguelikeMapController& controller)
    : RunSceneScreen(controller, false, false) {
    AddVeil(*this, 0.65f);
    AddScreenTitle(*this, UiTerm("UI_choose_world"));
    Widget& row = Add("Worlds", At(Anchor::Center, {0, 64}), Row(48));
    const auto choose = [this](int chosen) {
        // The stored options are handed back, so the choice is made from the same pair that the
        // player saw. The run must be changed before the controller continues, as it goes by the
        // run's state.
        WorldChoice::Choose(CurrentRun(), _options, chosen);
        _controller.ContinueRunBasedOnState();
    };
    for (int i = 0; i < 2; ++i) {
        Widget& column = row.Add(fmt::format("World{}", i), Width(500), Column(16));
        auto& button = column.Add<MirelButton>("Choose", theme::CardButton);
        button.Flow = Column(16).Padded({12, 12, 12, 20});
        button.Init(i, choose, [this](int selected) { Highlight(selected); });
        button.WithSound(i == 0 ? ButtonKind::ChoosePath_Crown : ButtonKind::ChoosePath_Thorns);
        Image& picture = AddFramedPicture(button, Height(460));
        Label& name = button.Add<Label>("Name", theme::Heading.Sized(42).Centered());
        column.Add<Label>("Promise", Margins({0, 8}), UiTerm("UI_world_rewards"), theme::Quiet.Centered().Shadowed());
        Widget& rewards = column.Add("Rewards", Row(40).Centered());
        auto& item = rewards.Add<InventoryItemButton>("Item", 124.0f);
        _worlds[size_t(i)] = {&button, &picture, &name, &item, &rewards.Add<InventoryItemButton>("Trinket", 124.0f)};
    }
}

void WorldSelectionScreen::Show() {
    _options = WorldChoice::Preview(CurrentRun());
    for (size_t i = 0; i < _worlds.size(); ++i) {
        const WorldChoice::Option& option = _options[i];
        _worlds[i].Picture->SetSource(option.World->Thumbnail);
        _worlds[i].Name->SetTerm(UiTerm("UI_" + option.World->StringId));
        ShowPreview(*_worlds[i].Item, option.Item);
        ShowPreview(*_worlds[i].Trinket, {option.Trinket, Inventory::TemporaryCardIdx});
    }
    // Matches neither index, so both pictures start dimmed.
    Highlight(-1);
    SetActive(true);
}

void WorldSelectionScreen::ShowPreview(InventoryItemButton& tile, const ItemInstance& item) {
    // The item is captured by value. The trinket arrives as a temporary that is gone once Show has
    // moved on, while the callback lives as long as the tile keeps it.
    tile.ShowInventoryItem(item, Inventory::TemporaryCardIdx, HexStatus::Available,
                           {.OnMouseEnter = [this, item](int) { Details().DisplayItem(item, RunFactions()); },
                            .OnMouseExit = [this](int) { LeaveDetails(); }});
    tile.HideStats();
    tile.HideLevels();
}

// No callback is set for leaving a button, so the world last entered stays bright until the other
// is entered or the screen is shown again.
void WorldSelectionScreen::Highlight(int selected) {
    for (int i = 0; i < 2; ++i)
        TweenTo(*this, _worlds[size_t(i)].Picture->Tint, Color().Scaled(i == selected ? 1.0f : 0.78f), 0.2f);
}

} // namespace veyrun
