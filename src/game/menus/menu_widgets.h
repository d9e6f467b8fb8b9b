/// Small controls that several menus are made of.
#pragma once

#include "game/ui/controls/mirel_button.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/popups/tooltips.h"

namespace veyrun {

/// A hexagonal tile that is pressed like a button, with the gamepad too.
class HexTileButton : public MirelButton {
public:
    explicit HexTileButton(float height);

    HexButton& Hex;

    /// Shown in grey while it is not `lit`.
    void ShowPicture(std::string_view picture, bool lit = true);
    /// Greys the picture shown, or lights it.
    void Light(bool lit);
    /// It can then be neither pressed nor focused.
    void ShowLocked();

protected:
    void LateUpdate() override;
};

/// One tooltip for a whole panel, which moves to whatever is pointed at.
class MenuTooltip final : public TooltipBox {
public:
    MenuTooltip();

    /// Above the widget, or below it where there is no room.
    void Show(Widget& subject, std::string_view text);
    /// Leaves a tooltip alone that has moved on to another widget. After a tap it stays until the next touch.
    void HideFor(const Widget& subject);
    /// Shows an interface text whenever the pointer is on the widget.
    void Explain(Widget& subject, std::string textId);

private:
    void Update() override;
    void OnDisable() override { SetActive(false); }

    Handle<Widget> _subject;
    uint64_t _shownInFrame = 0;
};

/// A menu screen's own details view, which opens beside whatever it describes. Add it to the screen.
class MenuDetails final : public CardDetailsPresenter {
public:
    MenuDetails();

    /// The view of the screen that the widget is on, moved next to it and ready for a display.
    static CardDetailsPresenter& Beside(Widget& subject);
    /// For when the pointer leaves the widget. A finger always leaves, so on a phone the view stays.
    static void Leave(Widget& subject);

private:
    void Update() override;
    void OnDisable() override;

    Handle<Widget> _subject;
};

} // namespace veyrun
