/*
 * Types out one hint at a time in a panel, with an arrow that can point at a place or a widget.
 * Requests join a queue, and CheckQueue takes the next one only while the bubble is inactive.
 * Confirming a hint hides the bubble and calls CheckQueue again, so waiting hints follow one
 * another in the order they came.
 */
#include "game/battle_screen/hud/tutorial_bubble.h"

#include "core/data/localization.h"
#include "engine/canvas/painter.h"
#include "engine/clock.h"
#include "engine/text/typewriter.h"

namespace veyrun {
namespace {

void DrawArrow(Painter& painter, const Rect& area) {
    // The shift runs from 0 to 16 upwards, so the arrow never dips below its place onto what it
    // points at.
    const Rect bobbing = area.Moved({0, -8 - 8 * float(std::sin(Time().RealNow * 5))});
    painter.DrawGlow(bobbing.Inset(-24), theme::BrightGold.WithAlpha(0.4f));
    const glm::vec2 points[] = {bobbing.At(Anchor::TopLeft), bobbing.At(Anchor::TopRight), bobbing.At(Anchor::Bottom)};
    painter.DrawPolygon(points, theme::GoldFrame);
}

Typewriter& AddHintText(Box& panel) {
    panel.Add<Image>("Icon", Sized(48), "icon:lantern-flame", theme::GoldFrame);
    return panel.Add<Typewriter>("Text", Grow(), theme::Text);
}

} // namespace

TutorialBubble::TutorialBubble()
    : _panel(AddPanel(*this, "Panel", At(Anchor::Top, {-20, 14}).Width(920), Row(20).Padded({24, 14}))),
      _text(AddHintText(_panel)), _confirmButton(_panel.Add<MirelButton>("Confirm", UiTerm("UI_hint_confirm"))),
      _arrow(Add<Drawing>("Arrow", At(Anchor::Bottom).Sized(44, 38), DrawArrow)) {
    _panel.Style.Frame = theme::GoldFrame;
    _panel.AddComponent<Entrance>(glm::vec2(0, -16));
    _panel.OnTap([this] { _text.Skip(); });
    _confirmButton.Place.MinSize.x = 170;
    _confirmButton.WithSound(ButtonKind::PopupButton).WithPrompt(ButtonType::Confirm).Init([this] {
        // Has to come before CheckQueue, which returns at once while the bubble is active.
        SetActive(false);
        CheckQueue();
    });
    // An anchored arrow keeps to its anchor's middle, moved by the request's offset.
    _arrow.Follows = [this] {
        // Reads _shown on each call, so one function serves every hint; without an anchor the
        // position is a point on the canvas.
        return _shown.Position + (_shown.Anchor ? _shown.Anchor->CanvasCenter() : glm::vec2(0));
    };
    SetActive(false);
}

void TutorialBubble::DisplayScreenSpace(glm::vec2 point, std::string_view locId, bool showArrow) {
    // The id is copied into a string, because the request may wait in the queue for longer than
    // the caller's text lasts.
    _queue.push_back({nullptr, point, std::string(locId), showArrow});
    CheckQueue();
}

void TutorialBubble::DisplayAnchored(Widget& anchor, glm::vec2 offset, std::string_view locId, bool showArrow) {
    _queue.push_back({anchor, offset, std::string(locId), showArrow});
    CheckQueue();
}

void TutorialBubble::CheckQueue() {
    if (IsActive() || _queue.empty()) return;
    _shown = std::move(_queue.front());
    _queue.pop_front();
    _arrow.SetActive(_shown.ShowArrow);
    SetActive(true);
    _text.Type(LocalizationHelper::GetTutorialLine(_shown.LocId));
}

void TutorialBubble::Update() {
    // A hint without an anchor keeps the arrow as CheckQueue left it.
    if (_shown.Anchor) _arrow.SetActive(_shown.Anchor->IsActiveInTree());
}

bool TutorialBubble::CompleteText() {
    // False tells the caller that the press was not needed here and may act elsewhere.
    if (!IsActive() || _text.AllLettersShown()) return false;
    _text.Skip();
    return true;
}

bool TutorialBubble::UpdateInput(GamepadButton& button) {
    if (_text.AllLettersShown()) return _confirmButton.UpdateInput(button);
    // The press is consumed, so that the one that completes the text does not confirm the hint as
    // well.
    if (!button.ConsumePress()) return false;
    _text.Skip();
    return true;
}

} // namespace veyrun
