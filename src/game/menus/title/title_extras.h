/// The title's lesser pieces: the emblem of the hardest road won and the notice of a game still being made.
#pragma once

#include "game/ui/controls/hex_button.h"

#include <string>

namespace veyrun {

class MenuTooltip;

/// A tooltip that a widget shows while the pointer rests on it, whose interface text can be changed meanwhile.
class DifficultyTooltip {
public:
    DifficultyTooltip(MenuTooltip& tooltip, Widget& subject);

    void SetLocalizationId(std::string id) { _localizationId = std::move(id); }
    const std::string& LocalizationId() const { return _localizationId; }

private:
    std::string _localizationId;
};

/// The difficulty emblem, in one of two looks: expert, for whom the handicaps are open, and master, who has won with
/// six of them or more. Its tooltip names the look.
class ButtonExpert final : public Widget {
public:
    explicit ButtonExpert(MenuTooltip& tooltip);

    HexButton& ExpertButtonLook;
    HexButton& MasterButtonLook;
    DifficultyTooltip DifficultyTooltipHandler;

    void ChangeLookToExpert();
    void ChangeLookToMaster();
};

/// A word that the game is still growing. The title hides it each time it is shown, and nothing shows it.
class EarlyAccessPanel final : public Widget {
public:
    EarlyAccessPanel();
};

} // namespace veyrun
