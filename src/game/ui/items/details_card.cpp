#include "game/ui/items/details_card.h"

#include "core/platform/platform_layer.h"
#include "engine/engine.h"

namespace veyrun {
namespace {

constexpr float TileHeight = 168.0f;
/// How much of the tile stands above the panel.
constexpr float Crown = 64.0f;
constexpr float TermsGap = 8.0f;
/// How much wider a view grows at each try to fit.
constexpr float WidthStep = 32.0f;

} // namespace

DetailsCard::DetailsCard()
    : Panel(Add<Box>("Panel", Margins({0, Crown, 0, 0}), theme::Panel,
                     Column(4).Padded({16, TileHeight - Crown + 16, 16, 20}))),
      Tile(Add<InventoryItemButton>("Tile", At(Anchor::Top), TileHeight)),
      Title(Panel.Add<Label>("Title", theme::Heading.Centered())),
      TypeLabel(Panel.Add<Label>("Type", Margins({0, 0, 0, 6}), theme::Quiet.Centered())),
      Descriptions(Panel.Add<ItemDescriptionsPanel>("Descriptions")),
      Terms(Add<KeywordDictionaryPanel>("Terms", At(Anchor::Bottom))),
      _tapForDetails(
          Panel.Add<MirelButton>("TapForDetails", Height(72), UiTerm("UI_tap_for_details"), theme::FlatButton)) {
    Place.Size.x = DefaultWidth;
    Tile.ForceUnselectable = _tapForDetails.ForceUnselectable = true;
    // A view that opened under the mouse would take the hover from the very item that it describes.
    Interactive = PlatformLayer::IsMobile();
    _tapForDetails.Init([this] { SwitchTapForDetailsDisplay(); }).SetActive(false);
    _tapForDetails.Look.Ink = theme::Lumi;
    _tapForDetails.Caption().Style.Size = 24;
    Panel.OnTap([this] { SwitchTapForDetailsDisplay(); });
    AddComponent<Entrance>(glm::vec2(0.0f, 8.0f));
    SetActive(false);
}

void DetailsCard::Hide() {
    SetActive(false);
    Terms.ForceHide();
}

void DetailsCard::OpenTermsPanel() {
    Terms.Open(_keywordsData.KwLockIds, _keywordsData.Factions, _keywordsData.FatigueStacks,
               _keywordsData.DamageTakenStacks, true);
}

void DetailsCard::CloseTermsPanel() {
    Terms.Close();
}

void DetailsCard::Present(std::string_view type) {
    InterruptClosing();
    Title.SetTerm(Tile.NameTerm());
    TypeLabel.SetText(type);
    TypeLabel.SetActive(!type.empty());
    SetActive(true);
}

void DetailsCard::DeliverTerms(std::vector<std::string> terms, const MatchFactions& factions, int fatigueStacks,
                               int damageTakenStacks) {
    _keywordsData = {std::move(terms), factions, fatigueStacks, damageTakenStacks};
    Terms.Close();
    if (!PlatformLayer::IsMobile()) Terms.Open(_keywordsData.KwLockIds, factions, fatigueStacks, damageTakenStacks);
}

HexButton::CallbackSet DetailsCard::TileCallbacks() {
    if (!PlatformLayer::IsMobile()) return {.HighlightMask = HexStatus::None};
    return {.OnClick = [this](int) { SwitchTapForDetailsDisplay(); }, .HighlightMask = HexStatus::None};
}

bool DetailsCard::TapForDetailsVisibilityMobile() const {
    return PlatformLayer::IsMobile() && !_keywordsData.KwLockIds.empty() && !_forceHideDetailsInfoMobile &&
           !Terms.Visible();
}

void DetailsCard::SwitchTapForDetailsDisplay() {
    if (!PlatformLayer::IsMobile()) return;
    InterruptClosing();
    if (Terms.Visible()) return Terms.Close();
    OpenTermsPanel();
    Terms.ForceShow();
}

void DetailsCard::Update() {
    if (!PlatformLayer::IsMobile() || ForceAlwaysShow) return;
    const Pointer& pointer = GetInput().Pointer;
    if (std::exchange(_closingInterrupted, false))
        _closing = false;
    else if (_closing && pointer.WasReleased(MouseButton::Left))
        Hide();
    else if (pointer.WasPressed(MouseButton::Left))
        _closing = true;
}

void DetailsCard::LateUpdate() {
    _tapForDetails.SetActive(TapForDetailsVisibilityMobile());
    if (_tapForDetails.IsActive()) _tapForDetails.MoveToFront();
    ClearTheBottom();
    if (Terms.IsPlaced()) PlaceTerms();
}

void DetailsCard::KeepAbove(std::initializer_list<Widget*> controls, float widest, float roomAbove) {
    _ownPlace = Place;
    _controlsBelow.assign(controls.begin(), controls.end());
    _widest = widest;
    _roomAbove = roomAbove;
}

void DetailsCard::ClearTheBottom() {
    if (!_ownPlace) return;
    Place = *_ownPlace;
    // A hidden control is not laid out, and its place says nothing of where it will show.
    float floor = CanvasSize().y;
    for (const Handle<Widget>& control : _controlsBelow)
        if (control && control->IsActiveInTree()) floor = std::min(floor, control->CanvasRect().Min.y - TermsGap);
    const float widest = Widest();
    for (;; Place.Size.x = std::min(Place.Size.x + WidthStep, widest)) {
        LayOutNow();
        if (Panel.CanvasRect().Max.y <= floor || Place.Size.x >= widest) break;
    }
    Place.Offset.y -= std::clamp(Panel.CanvasRect().Max.y - floor, 0.0f, _roomAbove);
    LayOutNow();
}

float DetailsCard::Widest() const {
    // A longer canvas has its extra room on both sides of the board.
    return _widest + std::max(CanvasSize().x - engine::Canvas::ReferenceSize.x, 0.0f) / 2;
}

void DetailsCard::PlaceTermsUnderFallback(const Rect& card) {
    glm::vec2 corner = TermsFallback->CanvasRect().At(Anchor::BottomLeft) + glm::vec2(0, TermsGap);
    // The column is as wide as the card that the owner gave, whatever room the card has taken since.
    const float own = _ownPlace ? _ownPlace->Size.x : Size().x;
    Terms.Place = At(Anchor::TopLeft, corner - card.Min).Width(own);
    if (!TermsFallbackFloor || !TermsFallbackFloor->IsActiveInTree()) return;

    // Terms too long for the room above the controls under the column grow wider, as far as the board beside it
    // allows; then shrink, though never under the look's least size of text. Only then do they take a second column,
    // which reaches over the board's edge, and so shrinks before it widens.
    const float floor = TermsFallbackFloor->CanvasRect().Min.y - TermsGap, widest = std::max(own, Widest());
    const float least = std::min(1.0f, theme::Text.MinSize / Terms.TextSize());
    const auto fits = [&](float width, float leastScale) {
        Terms.Place.Size.x = width;
        LayOutNow();
        Terms.Scale = std::clamp(floor / Terms.PreferredSize().y, leastScale, 1.0f);
        return Terms.PreferredSize().y * Terms.Scale <= floor;
    };
    Terms.SetColumns(1);
    bool fitted = false;
    for (float width = own; !fitted && width < widest; width += WidthStep)
        fitted = fits(width, 1.0f);
    fitted = fitted || fits(widest, least);
    if (!fitted) {
        Terms.SetColumns(2);
        for (float width = 2 * own; !fits(std::min(width, 2 * widest), least) && width < 2 * widest;)
            width += WidthStep;
    }
    const float height = Terms.PreferredSize().y;
    // Long terms rise over the column rather than hide the controls under it.
    corner.y = std::max(0.0f, std::min(corner.y, floor - height * Terms.Scale));
    // A scale works about the middle.
    Terms.Place.Offset = corner - card.Min - Terms.Size() * (1.0f - Terms.Scale) / 2.0f;
}

void DetailsCard::PlaceTerms() {
    Terms.SetColumns(1);
    Terms.Scale = 1.0f;
    LayOutNow();
    const Rect card = CanvasRect();
    const float height = Terms.PreferredSize().y, floor = CanvasSize().y - BottomClearance - TermsGap;
    if (card.Max.y + TermsGap + height <= floor) {
        Terms.Place = At(Anchor::Bottom, {0, TermsGap}).Pivoted(Anchor::Top).Width(Size().x);
        return;
    }
    if (TermsFallback) return PlaceTermsUnderFallback(card);
    const float down = std::min(Crown, floor - height - card.Min.y);
    // Outwards, where the card's neighbours in a row are not, if the terms fit there.
    const bool outwardsIsLeft = card.Center().x < CanvasSize().x * 0.5f;
    const bool fitsOutwards =
        outwardsIsLeft ? card.Min.x - TermsGap >= Size().x : card.Max.x + TermsGap + Size().x <= CanvasSize().x;
    const bool left = outwardsIsLeft == fitsOutwards;
    Terms.Place = (left ? At(Anchor::TopLeft, {-TermsGap, down}).Pivoted(Anchor::TopRight)
                        : At(Anchor::TopRight, {TermsGap, down}).Pivoted(Anchor::TopLeft))
                      .Width(Size().x);
}

} // namespace veyrun
