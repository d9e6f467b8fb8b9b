/// How the choice of hero and guide shows them: small to pick from, and large with all that they bring.
#pragma once

#include "game/menus/menu_widgets.h"
#include "game/ui/display_array.h"

#include <span>

namespace veyrun {

class FigureView;

/// A portrait with a name under it. The gamepad picks it by merely resting on it.
class CharacterSelectionButton final : public HexTileButton {
public:
    explicit CharacterSelectionButton(float height);

    /// `value` is the index of the hero or guide, which `onSelected` receives.
    void Show(int value, std::string_view picture, PawnCardId card, bool available, HexButton::Callback onSelected);
    void UpdateCurrent(int value);
    /// The one picked, which is not always the one with the gamepad's focus (`IsSelected`).
    bool IsCurrent() const { return _isCurrent; }
    void OnGamepadSelected(bool selected) override;

private:
    Label& _label;
    bool _isCurrent = false;
};

/// A roster's region of the gamepad's graph. The focus that comes back into it lands on the one picked, not on whoever
/// stands nearest: resting on a portrait picks it, so passing by would change the choice.
class CharacterSelectionNavigationGroup final : public GamepadNavigationGroup {
public:
    /// Makes them the region's members.
    void SetButtons(std::span<CharacterSelectionButton* const> buttons);

    bool Selectable() const override { return true; }
    GamepadNavigationNode* GetDefault(glm::vec2 fromCanvasPosition) override;

private:
    std::vector<CharacterSelectionButton*> _buttons;
};

/// A living figure over its name, its story, and tiles for its card, its skills (a guide's talisman beside them) and
/// its starting cards. Its screen must have a `MenuDetails`.
class CharacterPreviewPanel final : public Box {
public:
    CharacterPreviewPanel();

    /// Where the focus goes from the first tile of each row to the left; by the layout when there is none.
    Handle<GamepadNavigationNode> LeftExit;

    void Show(HeroId hero);
    void Show(GuideId guide);

private:
    void ShowCharacter(PawnCardId card, std::span<const SkillId> skills, std::span<const EnhancementId> enhancements,
                       std::span<const LeveledCardId> cards, std::function<void(CardDetailsPresenter&)> describe);
    void ShowItem(HexTileButton& tile, ItemId item, std::function<void(CardDetailsPresenter&)> describe);
    void LinkRows();

    FigureView& _figure;
    Label& _name;
    Label& _description;
    DisplayArray<HexTileButton> _specials;
    DisplayArray<HexTileButton> _cards;
    std::optional<PawnCardId> _shown;
};

} // namespace veyrun
