#pragma once

#include "core/battle/sides.h"
#include "game/ui/controls/hex_button.h"

namespace veyrun {

/// The hero's portrait, lit during the human's turn, and a banner that names the side to move.
class PlayerTurnIndicator : public Widget {
public:
    PlayerTurnIndicator();

    void SetHeroPortrait(std::string portrait);
    void Show(PlayerId player);

private:
    HexButton& _hero;
    Box& _banner;
    HexButton& _avatar;
    Label& _caption;
    std::string _heroPortrait;
};

} // namespace veyrun
