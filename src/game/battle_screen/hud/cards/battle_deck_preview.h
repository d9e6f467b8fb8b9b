#pragma once

#include "engine/canvas/scroll_view.h"
#include "game/ui/screen.h"

namespace veyrun {

class BattleDeck;
class UIManager;

/// Lists the human player's draw pile and discard pile.
class BattleDeckPreview : public Screen {
public:
    explicit BattleDeckPreview(UIManager& ui);

    /// Stays hidden when both piles are empty.
    void Show();

private:
    void AddPile(const std::string& name, std::string_view titleId, const BattleDeck& deck, std::span<const int> pile);

    UIManager& _ui;
    ScrollView* _list = nullptr;
};

} // namespace veyrun
