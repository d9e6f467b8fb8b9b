/*
 * Sells one of the offers that are generated from the run and the refuge's seed. Show fills the
 * tiles, whose ids are the indexes of the options, and the callbacks and the selection use those
 * same indexes. Select keeps the tile marks and the buy button in step with the choice, and
 * Complete buys it. Prices are checked again on each return, since the run's lumi may have changed
 * meanwhile.
 */
#include "game/run_screens/nodes/shop_screen.h"

#include "game/presentation/sfx_manager.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/items/card_details_presenter.h"

namespace veyrun {

ShopScreen::ShopScreen(RoguelikeMapController& controller) : RunSceneScreen(controller, true, true) {
    Chrome.Settings = Chrome.PlayerProfile = false;
    AddVeil(*this);
    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Width(920));
    AddScreenTitle(panel, UiTerm("UI_refuge_shape"), {});
    panel.Add<Label>("Note", UiTerm("UI_shop_text"), theme::Quiet.Sized(24).Centered());
    Widget& grid = panel.Add("Offers", Margins({0, 16, 0, 0}), Grid(3, {Auto, 304}));
    _tiles.emplace([&grid](size_t index) -> InventoryItemButton& {
        return grid.Add<InventoryItemButton>(fmt::format("Offer{}", index), Margins({0, 0, 0, 112}), 176.0f, true);
    });
    Widget& buttons = panel.Add("Buttons", Row(32).Centered());
    _hideButton = &buttons.Add<MirelButton>("Leave", UiTerm("UI_shop_leave")).WithSound(ButtonKind::Back).Init([this] {
        _controller.PopScreen();
    });
    _continueButton = &buttons.Add<MirelButton>("Buy", UiTerm("UI_shop_buy"), theme::PrimaryButton);
    _continueButton->Init([this] { Complete(); }).WithSound(ButtonKind::ContinueButton).WithPrompt(ButtonType::Special);
}

void ShopScreen::Show(uint32_t seed, std::function<void()> onFinished) {
    Details().Hide();
    _onFinished = std::move(onFinished);
    _options = Shop::GenerateOffers(CurrentRun(), seed);
    // A tap on the offer already selected clears the selection: with offer 1 selected, tapping 1
    // selects NoOffer.
    const HexButton::CallbackSet callbacks{
        .OnClick = [this](int idx) { Select(idx == _selected ? NoOffer : idx); },
        .OnMouseEnter = [this](int idx) { Details().DisplayItem(_options[size_t(idx)].Item, RunFactions()); },
        .OnMouseExit = [this](int) { LeaveDetails(); },
        .ClickReactMask = HexStatus::Available,
        .HighlightMask = HexStatus::Available};
    const auto& tiles = _tiles->PrepareDisplays(_options.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        // An offer is not in the deck yet, so it carries the temporary index instead of a place
        // there.
        _options[i].Item.DeckIdx = Inventory::TemporaryCardIdx;
        tiles[i]->ShowInventoryItem(_options[i].Item, int(i), HexStatus::Available, callbacks);
        if (_options[i].IsNew) tiles[i]->SetNew();
    }
    // Cleared before OnReturn, which ends by selecting _selected again and would otherwise carry
    // an index over from the previous offers.
    _selected = NoOffer;
    OnReturn();
}

void ShopScreen::OnReturn() {
    SetActive(true);
    RefreshAvailability();
}

// The refuge, from which the shop is opened, uses this same sound state, so it is set again here
// and not the map's.
void ShopScreen::Hide() {
    SetActive(false);
    SFXManager::SetState("WorldMap", "Shop");
}

// Relies on tile i showing option i, as Show laid them out.
void ShopScreen::RefreshAvailability() {
    for (size_t i = 0; i < _options.size(); ++i) {
        const bool affordable = Shop::CanAfford(CurrentRun(), _options[i]);
        InventoryItemButton& tile = *_tiles->ActiveDisplays[i];
        tile.SetStatus(affordable ? HexStatus::Available : HexStatus::Unavailable);
        tile.SetInteractable(affordable);
        tile.ShowPrice(_options[i].Price, affordable);
        // Lumi can be spent in the deck builder while an offer is selected.
        if (!affordable && _selected == int(i)) _selected = NoOffer;
    }
    // Run even if the selection is unchanged, so that the marks and the buy button follow a
    // selection dropped in the loop.
    Select(_selected);
}

// NoOffer is -1 and the tile ids start at 0, so it clears every mark and disables the button.
void ShopScreen::Select(int idx) {
    _selected = idx;
    for (InventoryItemButton* tile : _tiles->ActiveDisplays)
        tile->SetPicked(tile->Id() == idx);
    _continueButton->SetInteractable(idx != NoOffer);
}

// Needs a selected offer: NoOffer would turn into a huge index, at which at() throws. The callback
// runs only if the purchase succeeds, so a refused one leaves the shop open.
void ShopScreen::Complete() {
    if (Shop::Buy(CurrentRun(), _options.at(size_t(_selected))) && _onFinished) _onFinished();
}

GamepadNavigationNode* ShopScreen::DefaultNavigationNode() {
    // An offer that the run cannot pay for takes no focus.
    for (InventoryItemButton* tile : _tiles->ActiveDisplays)
        if (tile->NavigationSelectable()) return &tile->Leaf();
    return &_hideButton->Leaf();
}

} // namespace veyrun
