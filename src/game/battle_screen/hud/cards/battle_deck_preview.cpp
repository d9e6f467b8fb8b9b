#include "game/battle_screen/hud/cards/battle_deck_preview.h"

#include "core/battle/battle_state.h"
#include "core/platform/platform_layer.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/ui/gamepad/navigation.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/ui_utility.h"

namespace veyrun {

BattleDeckPreview::BattleDeckPreview(UIManager& ui)
    : Screen({.Back = true, .Settings = true, .PlayerProfile = true, .Terms = true}), _ui(ui) {
    AddComponent<AutoNavigation>();
    Add<Box>("Scrim", Fill(), theme::Scrim).BlocksPointer = true;
    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Width(860).AtMost(860, 980));
    panel.Add<Label>("Title", UiTerm("UI_battle_deck"), theme::Title.Centered());
    AddDivider(panel, true);
    panel.Add<Label>("Heading", UiTerm("UI_draw_pile"), theme::Quiet.Centered());
    constexpr float NameRoom = InventoryItemButton::NameHeight;
    // The scroll view holds the grid itself, which it pages by whole rows as the pointer or the focus moves.
    _list =
        &panel.Add<ScrollView>("Piles", Grid(Columns, {Auto, Auto}, {8, NameRoom + 16}).Padded({8, 12, 8, NameRoom}));
    _list->AddComponent<ScrollsByRows>();
    panel.Add<MirelButton>("Close", Aligned(Align::Center), UiTerm("UI_battle_deck_close"))
        .Init([this] { _ui.PopScreen(); })
        .WithSound(ButtonKind::Back);
}

void BattleDeckPreview::Show() {
    const BattleDeck& deck = BattleState::DisplayedState()->HumanPlayer().Deck;
    _list->Content.DestroyChildren();
    _prevIdx = 0;
    if (deck.DrawOrder.empty() && deck.DiscardPile.empty()) return;
    _drawCount = int(deck.DrawOrder.size());
    Widget& grid = _list->Content;
    GamepadNavigation::Nodes cells;
    for (const int idx : deck.DrawOrder)
        cells.push_back(&AddTile(grid, deck, idx, cells.size()));
    const size_t drawCount = cells.size();
    if (!deck.DiscardPile.empty()) {
        // The separator takes a cell of its own, and a gamepad arriving on it goes to the first discarded card.
        grid.Add<Label>("DiscardSeparator", UiTerm("UI_discard_pile"), theme::Quiet.Centered());
        for (const int idx : deck.DiscardPile)
            cells.push_back(&AddTile(grid, deck, idx, cells.size()));
        cells.insert(cells.begin() + std::ptrdiff_t(drawCount), cells[drawCount]);
    }
    LinkCells(cells, drawCount, deck.DiscardPile.size());
    _list->JumpTo(0);
    SetActive(true);
}

void BattleDeckPreview::LinkCells(const std::vector<GamepadNavigationNode*>& cells, size_t drawCount,
                                  size_t discardCount) {
    GamepadNavigation::ConnectGrid(cells, Columns);
    // With the separator inside a row, the grid would lead the first discarded card left onto itself.
    const size_t column = drawCount % Columns;
    if (discardCount > 0 && (column == 1 || column == 2)) {
        cells[drawCount - 1]->Right = cells[drawCount];
        cells[drawCount]->Left = cells[drawCount - 1];
    }
}

GamepadNavigationNode& BattleDeckPreview::AddTile(Widget& grid, const BattleDeck& deck, int idx, size_t order) {
    const CardId card = deck.AllCards[size_t(idx)];
    const CardUpgrades& upgrades = deck.GetUpgrades(idx);
    const auto enter = [this, card, upgrades, order = int(order)](int) {
        _ui.ShowSpellDetails(card, upgrades, MatchFactions::Human(*BattleState::DisplayedState()));
        // Only the gamepad's focus turns the pages. The view shows the top of a fourth row, and a page turned for the
        // pointer there would bring another tile under it, which would turn the next page, until the list's end.
        if (UISceneController::InGamepadMode())
            UiUtility::EnsureElementVisibility(*_list, order, _prevIdx, VisibleRows, _drawCount);
        _prevIdx = order;
    };
    // On a phone every tile keeps its details, a discarded card's too: the finger leaves the tile as it lifts,
    // and the details would go before they could be read.
    const auto exit = [this](int) {
        if (!PlatformLayer::IsMobile()) _ui.HideSpellDetails();
    };
    const bool stable = deck.CardStates[size_t(idx)] == CardState::InDeck;
    auto& tile = grid.Add<InventoryItemButton>("Card" + std::to_string(order), 140.0f, true);
    tile.ShowCard(*card.Get(), upgrades, false, idx, stable ? HexStatus::Available : HexStatus::Unstable,
                  {.OnMouseEnter = enter, .OnMouseExit = exit});
    tile.Leaf().AlwaysSelectable = true;
    return tile.Leaf();
}

} // namespace veyrun
