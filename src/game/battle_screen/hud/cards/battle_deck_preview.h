#pragma once

#include "engine/canvas/scroll_view.h"
#include "game/ui/screen.h"

namespace veyrun {

class BattleDeck;
class GamepadNavigationNode;
class UIManager;

/// Lists the human player's draw pile and then its discard pile, in one grid with a separator between them.
class BattleDeckPreview : public Screen {
public:
    explicit BattleDeckPreview(UIManager& ui);

    /// Stays hidden when both piles are empty.
    void Show();

private:
    /// Four tiles a row, which the gamepad links assume.
    static constexpr int Columns = 4;
    /// A tile that the gamepad's focus reaches is kept within this many rows of the view.
    static constexpr int VisibleRows = 3;

    GamepadNavigationNode& AddTile(Widget& grid, const BattleDeck& deck, int idx, size_t order);
    /// One entry per grid cell, the separator's cell holding the first discarded card's.
    static void LinkCells(const std::vector<GamepadNavigationNode*>& cells, size_t drawCount, size_t discardCount);

    UIManager& _ui;
    ScrollView* _list = nullptr;
    int _drawCount = 0;
    /// The order of the tile last pointed at.
    int _prevIdx = 0;
};

} // namespace veyrun
