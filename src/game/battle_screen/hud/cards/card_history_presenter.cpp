/*
 * Adds a tile for each played card and lets one animation move, shrink, fade and finally destroy
 * it.
 */
#include "game/battle_screen/hud/cards/card_history_presenter.h"

#include "core/battle/cards/card.h"
#include "core/data/card_data.h"
#include "engine/animation/tween.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/ui/controls/hex_button.h"

namespace veyrun {
namespace {

constexpr float DriftSeconds = 3.5f;
constexpr float DriftLength = 230;

} // namespace

void CardHistoryPresenter::Push(const CardPtr& card) {
    // The first child is the oldest tile, so it makes room for the newcomer.
    if (ChildCount() >= NumSlots()) (*Children().begin()).Destroy();

    auto& tile = Add<HexButton>("PlayedCard", At(Anchor::Left), 104.0f);
    if (card->Owner != PlayerId::One) tile.Accent = Color::Hex(0x6a45a8);
    tile.Show(0, card->Data->Image, HexStatus::Available,
              {.OnMouseEnter = [this, card](int) { _ui.ShowCardDetails(*card, false); },
               .OnMouseExit = [this](int) { _ui.HideDetails(); }});
    tile.Opacity = 0;
    const auto drift = [&tile](float t) {
        tile.Shift.x = DriftLength * t;
        tile.Scale = 1 - 0.5f * t;
        // The smallest term wins: full opacity comes at t = 0.05, and fading starts at t = 5/6,
        // about 2.9 s in.
        tile.Opacity = std::min({1.0f, t * 20, (1 - t) * 6});
    };
    Animate(tile, DriftSeconds, drift, Ease::Linear).Then([this, &tile] {
        // A tile that ends under the pointer takes its details with it.
        if (tile.IsHovered()) _ui.HideDetails();
        tile.Destroy();
    });
}

} // namespace veyrun
