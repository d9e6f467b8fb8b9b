#pragma once

#include "game/ui/items/inventory_item_button.h"
#include "game/ui/items/item_descriptions_panel.h"
#include "game/ui/items/keyword_dictionary_panel.h"

namespace veyrun {

/// The frame of every details view: a panel crowned by the item's tile, with its name, kind and lines, and the terms
/// under it, or beside it where there is no room below. It starts hidden; its owner places it and may set its width.
///
/// On a phone the terms wait behind a button, and a tap that shows nothing new closes the view.
class DetailsCard : public Widget {
public:
    static constexpr float DefaultWidth = 380.0f;

    DetailsCard();

    /// A column, to which a subclass may add rows.
    Box& Panel;
    InventoryItemButton& Tile;
    Label& Title;
    Label& TypeLabel;
    ItemDescriptionsPanel& Descriptions;
    KeywordDictionaryPanel& Terms;
    /// Keeps a phone's taps from closing the view.
    bool ForceAlwaysShow = false;
    /// How much of the canvas's bottom the terms keep clear of.
    float BottomClearance = 0;
    /// Terms that do not fit below the card go under this widget, if there is one, rather than beside the card.
    Handle<Widget> TermsFallback;
    /// The controls below `TermsFallback`, which the terms placed there must not cover.
    Handle<Widget> TermsFallbackFloor;

    virtual void Hide();
    /// From now on a view that would reach down over the shown ones of `controls` grows wider, up to `widest`, and then
    /// rises by up to `roomAbove`. Each frame starts again from the present place.
    void KeepAbove(std::initializer_list<Widget*> controls, float widest, float roomAbove);
    /// Opens the shown item's terms again, without the delay.
    void OpenTermsPanel();
    void CloseTermsPanel();
    /// Keeps the present tap from closing the view.
    void InterruptClosing() { _closingInterrupted = true; }
    void SwitchTapForDetailsDisplay();
    bool TapForDetailsVisibilityMobile() const;
    void ForceHideDetailsInfoMobile() { _forceHideDetailsInfoMobile = true; }
    void ForceShowDetailsInfoMobile() { _forceHideDetailsInfoMobile = false; }

protected:
    /// Shows the view under the name of what the tile now holds. `type` is translated.
    void Present(std::string_view type);
    /// Opens the terms, or on a phone keeps them for the button.
    void DeliverTerms(std::vector<std::string> terms, const MatchFactions& factions, int fatigueStacks = 0,
                      int damageTakenStacks = 0);
    /// For each show of the tile.
    HexButton::CallbackSet TileCallbacks();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { _closing = false; }

private:
    struct KeywordsData {
        std::vector<std::string> KwLockIds;
        MatchFactions Factions;
        int FatigueStacks = 0;
        int DamageTakenStacks = 0;
    };

    /// The widest that `KeepAbove` allows on the present canvas.
    float Widest() const;
    void ClearTheBottom();
    void PlaceTerms();
    void PlaceTermsUnderFallback(const Rect& card);

    MirelButton& _tapForDetails;
    KeywordsData _keywordsData;
    /// The place that the owner gave, from which `ClearTheBottom` starts each frame.
    std::optional<Placement> _ownPlace;
    std::vector<Handle<Widget>> _controlsBelow;
    float _widest = 0, _roomAbove = 0;
    bool _forceHideDetailsInfoMobile = false;
    bool _closing = false;
    bool _closingInterrupted = false;
};

} // namespace veyrun
