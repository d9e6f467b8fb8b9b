/*
 * Draws and drives a hexagonal tile whose status decides both how it looks and which events get
 * through. Showing a tile sets its picture, callbacks and status; pointer, tap and gamepad events
 * are then tested against the callbacks' masks before one runs with the tile's id. Changes of
 * highlight are gathered into flags, which the late update turns into fades for the painting
 * callbacks to read. `_status` governs behaviour and `_look` the painting; they differ only after
 * a status without a row in the look table.
 */
#include "game/ui/controls/hex_button.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "core/data/card_data.h"
#include "engine/animation/ease.h"
#include "engine/canvas/painter.h"
#include "game/ui/controls/button_sfx.h"

namespace veyrun {
namespace {

constexpr Color Violet = Color::Hex(0xc9a6ff);
constexpr Gradient IronFrame{Color::Hex(0x93a0a0), Color::Hex(0x465255)};
constexpr Gradient VioletFrame{Color::Hex(0xe6d2ff), Color::Hex(0x7a4fc4)};

/// Each status differs by more than its colour: by a mark, a broken line or its brightness.
struct StatusLook {
    HexStatus Status;
    Gradient Frame;
    float Saturation = 1.0f;
    float Brightness = 1.0f;
    float Opacity = 1.0f;
    std::string_view Mark = {};
};

// `Empty` has no row, and that is why an empty tile paints neither ground nor frame.
constexpr StatusLook Looks[] = {
    {HexStatus::Available, theme::GoldFrame},
    {HexStatus::Unavailable, IronFrame, 0.0f, 0.6f},
    {HexStatus::Shattered, {Color::Hex(0xd9a08f), Color::Hex(0x6b3a34)}, 0.35f, 0.7f},
    {HexStatus::Exhausted, IronFrame, 0.15f, 0.38f, 1.0f, "icon:night-sleep"},
    {HexStatus::Unstable, VioletFrame},
    {HexStatus::UnavailableHand, IronFrame, 0.35f, 0.85f, 0.7f},
    {HexStatus::UnstableUnavailableHand, VioletFrame, 0.35f, 0.85f, 0.7f},
    {HexStatus::Locked, theme::Mist.WithAlpha(0.35f), 1.0f, 1.0f, 1.0f, "icon:padlock"},
};

/// By `FrameType`.
constexpr Color FrameColors[] = {Transparent, Color::Hex(0x83ff8c), theme::Lumi, Color::Hex(0xffab83), Violet,
                                 theme::Bad};

// Null for a status without a row, which includes combinations of flags. The result points into
// the constant table, so it may be kept.
const StatusLook* LookOf(HexStatus status) {
    const auto look = std::ranges::find(Looks, status, &StatusLook::Status);
    return look == std::end(Looks) ? nullptr : look;
}

float FrameWidthOf(const Rect& area) {
    return std::clamp(area.Height() * 0.032f, 2.5f, 6.0f);
}

// Dividing the vertical inset by the aspect keeps the smaller hexagon in the same proportions, so
// its sides stay parallel to the original's.
Rect Shrunk(const Rect& hexagon, float by) {
    return hexagon.Inset({by, by / HexagonAspect});
}

// The side cracks begin at points of the main one, `across[1]` and `across[2]`, so that the
// branches join it.
void DrawCracks(Painter& painter, const Rect& area) {
    const glm::vec2 across[] = {area.At({0.7f, 0.13f}), area.At({0.52f, 0.36f}), area.At({0.6f, 0.5f}),
                                area.At({0.4f, 0.68f}), area.At({0.44f, 0.94f})};
    const glm::vec2 left[] = {across[1], area.At({0.3f, 0.42f}), area.At({0.04f, 0.36f})};
    const glm::vec2 right[] = {across[2], area.At({0.78f, 0.58f}), area.At({0.96f, 0.72f})};
    for (const auto crack :
         {std::span<const glm::vec2>(across), std::span<const glm::vec2>(left), std::span<const glm::vec2>(right)}) {
        painter.DrawPath(crack, area.Height() * 0.04f, theme::Ink);
        painter.DrawPath(crack, 1.4f, theme::Bad.WithAlpha(0.85f));
    }
}

/// Sparks that run round the inside of the frame.
void DrawInstability(Painter& painter, const Rect& area) {
    const Contour corners = ContourOf(BoxShape::Hexagon, Shrunk(area, FrameWidthOf(area) * 2.2f), 0.0f);
    // Each side carries a dash of half its length, and what runs off the end re-enters at the
    // start: at 0.3 it covers 0.3 to 0.8, at 0.7 it covers 0.7 to 1 and 0 to 0.2. As all sides
    // move alike, the dashes seem to pass round the corners.
    const auto start = float(std::fmod(Time().RealNow * 0.5, 1.0));
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto along = [&](float t) { return glm::mix(corners[i], corners[(i + 1) % corners.size()], t); };
        painter.DrawLine(along(start), along(std::min(start + 0.5f, 1.0f)), 2.5f, Violet);
        if (start > 0.5f) painter.DrawLine(along(0.0f), along(start - 0.5f), 2.5f, Violet);
    }
}

} // namespace

// Empty callbacks alone would not be enough: with the default masks, the tile would still light up
// under the pointer and play its click sound.
HexButton::CallbackSet HexButton::CallbackSet::Noop() {
    return {.ClickReactMask = Status::None,
            .MouseOverReactMask = Status::None,
            .DragReactMask = Status::None,
            .HighlightMask = Status::None};
}

// `Icon` is made as a child of `Face`, so `Face` must stay declared before it in the class.
HexButton::HexButton(float height)
    : Face(Add<Drawing>("Face", Fill(), [this](Painter& painter, const Rect& area) { DrawGround(painter, area); })),
      Icon(Face.Add<Image>("Icon")) {
    Place.Size = HexSize(height);
    Icon.Mask = BoxShape::Hexagon;
    Icon.Fit = Fit::Cover;
    Icon.Shadow = theme::Shade;
    // Added after the icon so that the frame and marks are painted over the picture, while the
    // face itself paints the ground behind it.
    Face.Add<Drawing>("Frame", Fill(), [this](Painter& painter, const Rect& area) { DrawFrame(painter, area); });
    // `_callbacks` already starts out as this set; the call is for `Draggable` and `HoverCursor`,
    // which are derived from it.
    SetCallbacks(CallbackSet::Noop());

    On(PointerEvent::Enter, [this] { SetHovered(true); });
    On(PointerEvent::Exit, [this] { SetHovered(false); });
    On(PointerEvent::Down, [this] { Raise(_callbacks.OnPointerDown, _callbacks.ClickReactMask); });
    On(PointerEvent::BeginDrag, [this] { Raise(_callbacks.OnBeginDrag, _callbacks.DragReactMask); });
    On(PointerEvent::EndDrag, [this] { Raise(_callbacks.OnEndDrag, _callbacks.DragReactMask); });
    OnTap([this] {
        // The sound comes before the callback, which may change the status or mask that this test
        // reads.
        if (const auto* sound = Get<ButtonSFX>(); sound && CheckMask(_status, _callbacks.ClickReactMask))
            sound->OnClick();
        Raise(_callbacks.OnClick, _callbacks.ClickReactMask);
    });
}

void HexButton::ShowCards(std::span<const LeveledCardId> cards, std::span<HexButton* const> buttons,
                          const CallbackSet& callbacks) {
    // Cards beyond the last button are not shown. The index becomes the tile's id, so callbacks
    // receive a position in `cards`.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i < cards.size())
            buttons[i]->Show(int(i), cards[i].Card.Get()->Image, Status::Available, callbacks, true);
        else
            buttons[i]->ShowLocked();
    }
}

void HexButton::Show(int id, std::string_view sprite, Status status, CallbackSet callbacks, bool glow) {
    if (status == Status::Locked) {
        LogWarning("Use ShowLocked instead of Show(..., Status.Locked, ...)");
        return ShowLocked();
    }
    _id = id;
    // Must precede `SetStatus`, which takes the glow away again for `UnavailableHand`.
    _glow = glow;
    Icon.SetSource(sprite);
    // A picture fills the tile; an icon is an emblem in the middle of it.
    Icon.Place = Icon.IsIcon() ? Between({0.17f, 0.21f}, {0.83f, 0.79f}) : Fill(1.0f);
    Icon.Fit = Icon.IsIcon() ? Fit::Contain : Fit::Cover;
    Icon.Color = Icon.IsIcon() ? Gradient(Color::Hex(0xfffaea), Color::Hex(0xeadbb4)) : Gradient(Color());
    // The callbacks go in before the status, because `SetStatus` ends by working out the highlight
    // from their mask.
    SetCallbacks(std::move(callbacks));
    SetActive(true);
    SetStatus(status);
}

void HexButton::ShowLocked() {
    ShowBlank(true);
}

void HexButton::ShowEmpty() {
    ShowBlank(false);
}

// Drops the picture and callbacks, so a later `SetStatus` restores only the look; use `Show` to
// fill the tile again. Unlike `Show`, this does not activate a hidden tile.
void HexButton::ShowBlank(bool locked) {
    _status = _look = locked ? Status::Locked : Status::Empty;
    _mouseHighlight = false;
    SetCallbacks(CallbackSet::Noop());
    Icon.SetSource({});
    // Undoes the 0.7 that the two hand statuses leave on the face, since the table's opacity is
    // applied only in `SetStatus`.
    Face.Opacity = 1.0f;
    RefreshHighlights();
}

void HexButton::SetStatus(Status status) {
    if (status == Status::Locked || status == Status::Empty) return ShowBlank(status == Status::Locked);
    _status = status;
    // A status without a row still takes effect for the masks, but the tile keeps its former look.
    if (const StatusLook* look = LookOf(status)) {
        _look = status;
        _mouseHighlight = false;
        // The glow can only be lost here: after `UnavailableHand` the tile stays without it until
        // the next `Show`.
        _glow = _glow && status != Status::UnavailableHand;
        Icon.Saturation = look->Saturation;
        Icon.Tint = Color().Scaled(look->Brightness);
        Face.Opacity = look->Opacity;
    }
    RefreshHighlights();
}

void HexButton::SetCallbacks(CallbackSet callbacks) {
    _callbacks = std::move(callbacks);
    // Dragging and the cursor depend on which callbacks exist, not on the status, so a tile whose
    // mask refuses clicks still shows the hand.
    Draggable = _callbacks.OnBeginDrag || _callbacks.OnEndDrag;
    HoverCursor = _callbacks.OnClick || Draggable ? Cursor::Hand : Cursor::Arrow;
}

void HexButton::Highlight(bool on) {
    _externalHighlight = on;
    RefreshHighlights();
}

void HexButton::HighlightSelected(bool on) {
    _selected = on;
    RefreshHighlights();
}

void HexButton::UpgradedHighlight(FrameType frame) {
    // A value outside the table leaves the ring unchanged; a negative one becomes a huge `size_t`
    // and is caught by the same test.
    if (size_t(frame) < std::size(FrameColors)) _upgradeRing = FrameColors[size_t(frame)];
}

void HexButton::SetSelectedHighlight(Node& highlight) {
    // The former node is switched off first, as nothing here would reach it once the handle is
    // replaced.
    if (_selectedHighlight) _selectedHighlight->SetActive(false);
    _selectedHighlight = highlight;
    RefreshHighlights();
}

GamepadNavigationLeaf& HexButton::Leaf() {
    auto* leaf = Get<GamepadNavigationLeaf>();
    return leaf ? *leaf : AddComponent<GamepadNavigationLeaf>(this);
}

void HexButton::OnGamepadSelected(bool selected) {
    // Selection comes before hover: `RefreshHighlights` then leaves `_highlighted` alone, so a
    // gamepad selection raises the hover callback without also lighting the tile as pointed at.
    HighlightSelected(selected);
    SetHovered(selected);
}

void HexButton::SetHovered(bool hovered) {
    // Leaving is tested like entering, so a tile whose status falls outside the mask while hovered
    // raises no exit callback.
    if (!CheckMask(_status, _callbacks.MouseOverReactMask)) return;
    _mouseHighlight = hovered;
    RefreshHighlights();
    InvokeCopy(hovered ? _callbacks.OnMouseEnter : _callbacks.OnMouseExit, _id);
}

void HexButton::Raise(const Callback& callback, Status mask) const {
    // With the `Default` mask of 499, `Available` (1) has no bit outside it and passes, while
    // `Locked` (4) is refused.
    if (CheckMask(_status, mask)) InvokeCopy(callback, _id);
}

void HexButton::RefreshHighlights() {
    if (_selectedHighlight) _selectedHighlight->SetActive(_selected);
    // The mask filters only the pointer's highlight; one set from outside shows in any status.
    // Changes made during a selection take effect at the refresh that ends it.
    if (!_selected)
        _highlighted = _externalHighlight || (_mouseHighlight && CheckMask(_status, _callbacks.HighlightMask));
}

void HexButton::LateUpdate() {
    FadeTowards(_highlightFade, _highlighted);
    // The tile's own ring fades out while a substitute node marks the selection.
    FadeTowards(_selectedFade, _selected && !_selectedHighlight);
    const bool pressed = IsPressed() && _callbacks.OnClick && CheckMask(_status, _callbacks.ClickReactMask);
    // Taking the larger fade, not the sum, holds a tile that is both highlighted and selected at
    // 1.05. A press drops it back to 1.
    Face.Scale = pressed ? 1.0f : 1.0f + 0.05f * Eased(Ease::OutQuad, std::max(_highlightFade, _selectedFade));
}

void HexButton::OnDisable() {
    // Otherwise a tile hidden under the pointer could come back still lit. Selection and the
    // highlight from outside are kept.
    _mouseHighlight = false;
    _highlightFade = 0.0f;
    RefreshHighlights();
}

bool HexButton::Contains(glm::vec2 localPoint) const {
    // The corners of the rectangle outside the hexagon do not count as part of the tile.
    return ShapeContains(BoxShape::Hexagon, LocalRect(), 0.0f, localPoint);
}

void HexButton::DrawGround(Painter& painter, const Rect& area) const {
    const StatusLook* look = LookOf(_look);
    if (!look) return;
    const bool locked = _look == Status::Locked;
    // Saturation serves as the blend: `Available` (1) keeps the full accent, while `Unavailable`
    // (0) gets only the dull tone, scaled to 0.6.
    const Color accent = Lerp(Color::Hex(0x44565c), Accent, look->Saturation).Scaled(look->Brightness);
    const float light = locked ? 0.0f : _glow ? GlowOpacity : 0.3f;
    painter.DrawBox(area, {.Shape = BoxShape::Hexagon,
                           .Fill = Gradient::Radial(accent.WithAlpha(light),
                                                    locked ? theme::Ink.WithAlpha(0.7f) : Color::Hex(0x0e1a1e)),
                           .Shadow = locked ? Transparent : theme::Shade,
                           .ShadowSize = area.Height() * 0.1f,
                           .Glow = theme::BrightGold.WithAlpha(0.55f * _highlightFade),
                           .GlowSize = 8.0f + area.Height() * 0.1f});
}

void HexButton::DrawFrame(Painter& painter, const Rect& area) const {
    const float width = FrameWidthOf(area);
    if (const StatusLook* look = LookOf(_look)) {
        // From here on, each step paints over the ones before it.
        if (_look == Status::Shattered) DrawCracks(painter, area);
        if (HasAny(_look, Status::Unstable | Status::UnstableUnavailableHand)) DrawInstability(painter, area);
        if (!look->Mark.empty())
            painter.DrawIcon(look->Mark, Rect::Around(area.Center(), glm::vec2(area.Height() * 0.38f)),
                             _look == Status::Locked ? theme::Mist.WithAlpha(0.6f) : theme::Ivory);
        if (_look != Status::Locked) {
            // On a tile 150 high, with a frame of 4.8, this dark line is inset by 4.3 and so meets
            // the frame, while the upgrade ring is inset by 6.8.
            painter.DrawBox(Shrunk(area, width - 0.5f),
                            {.Shape = BoxShape::Hexagon, .Frame = theme::Ink.WithAlpha(0.6f), .FrameWidth = 2.0f});
            painter.DrawBox(Shrunk(area, width + 2.0f),
                            {.Shape = BoxShape::Hexagon, .Frame = _upgradeRing, .FrameWidth = width * 0.6f});
        }
        painter.DrawBox(
            area, {.Shape = BoxShape::Hexagon,
                   .Frame = Lerp(look->Frame, Gradient(Color::Hex(0xfff6dc), theme::BrightGold), 0.8f * _highlightFade),
                   .FrameWidth = _look == Status::Locked ? 2.0f : width});
    }
    // Stands outside the look test, so an empty tile can still show that it is selected.
    theme::DrawFocusRing(painter, area, {.Shape = BoxShape::Hexagon}, _selectedFade);
}

} // namespace veyrun
