/*
 * Shows the human player's mana as a number and as a row of slots, with a counter for embers
 * beside them. Init builds the slots for the hero's color and must run before the slots can show
 * anything. From then on LateUpdate reads the displayed state and passes it, with the prediction
 * if there is one, to UpdateStatus, which gives each slot its status. The slots fade and draw
 * themselves from that status alone.
 */
#include "game/battle_screen/hud/mana_indicator.h"

#include "core/battle/battle_state.h"
#include "core/data/static_data.h"
#include "engine/animation/tween.h"
#include "engine/canvas/painter.h"
#include "engine/clock.h"
#include "game/ui/controls/hex_button.h"

#include <algorithm>

namespace veyrun {
namespace {

constexpr Color EmberColor = Color::Hex(0xff9a4a);

Label& AddEmberCounter(Box& root) {
    root.Add<Image>("Icon", Sized(28), "icon:flame", theme::Ivory);
    return root.Add<Label>("Count", theme::Number.Sized(26));
}

} // namespace

void ManaSlot::Update() {
    // A slot about to be spent counts as lit, so it keeps its light and pulses instead of going
    // dark.
    FadeTowards(_light, State == Status::Available || State == Status::PredictedUsed, 0.25f);
}

void ManaSlot::Draw(Painter& painter) {
    const bool spending = State == Status::PredictedUsed;
    // The factor swings between 0.2 and 0.7 about once in 0.9 seconds, on real time.
    const float light = spending ? _light * (0.45f + 0.25f * float(std::sin(Time().RealNow * 7))) : _light;
    const Color bright = spending ? theme::BrightGold : Lerp(_color.Scaled(1.2f), Color(), 0.35f);
    const Color empty = State == Status::Unavailable ? theme::Ink.WithAlpha(0.5f) : _color.Scaled(0.4f);
    painter.DrawBox(LocalRect(), {.Shape = BoxShape::Hexagon,
                                  .Fill = Lerp(empty, bright, light),
                                  .Frame = State == Status::Unavailable ? theme::Mist.WithAlpha(0.4f) : bright,
                                  .FrameWidth = 1.8f,
                                  .Glow = bright.WithAlpha(0.35f * light),
                                  .GlowSize = 7});
}

ManaIndicator::ManaIndicator()
    : Widget(Row(12).Aligned(Align::End)), _badge(Add<Box>("Badge", Sized(72, 83), theme::Badge(theme::Mana))),
      _mana(_badge.Add<Label>("Value", Fill(), theme::Number.Sized(46))),
      _slotRow(Add("Slots", Margins({0, 0, 0, 8}), Row(3))),
      _emberRoot(
          Add<Box>("Embers", At(Anchor::TopLeft, {84, 0}).Height(42), theme::RaisedPanel, Row(6).Padded({12, 0}))),
      _emberCounter(AddEmberCounter(_emberRoot)) {
    SetActive(false);
}

void ManaIndicator::Init(int startSlots, int maxSlots) {
    const HeroId hero = BattleState::DisplayedState()->Descriptor->Inventory.Hero;
    const Color color = StaticData::Load().Sprites.ForHero(hero).ManaColor;
    _badge.Style = theme::Badge(color);
    _emberRoot.SetActive(IsVuzo(hero));
    // The old slots are destroyed and their pointers dropped together, so that a second Init
    // leaves no pointer to a dead widget.
    _slotRow.DestroyChildren();
    _slots.clear();
    for (int i = 0; i < maxSlots; ++i)
        _slots.push_back(&_slotRow.Add<ManaSlot>("Pip" + std::to_string(i), Sized(23, 27), color));
    UpdateStatus(startSlots, startSlots, startSlots, 0);
    SetActive(true);
}

// The lowest slots are the last to be spent. Of 10 slots with 5 mana, a prediction of 3 and 7 open
// slots, 0 to 2 are available, 3 and 4 predicted as used, 5 and 6 used, and 7 to 9 unavailable.
void ManaIndicator::UpdateStatus(int mana, int predictedMana, int manaSlots, int embers) {
    using enum ManaSlot::Status;
    const int count = int(_slots.size());
    // The clamp also limits the number on the badge, which never exceeds the slots built by Init.
    mana = std::clamp(mana, 0, count);
    for (int i = 0; i < count; ++i) {
        const ManaSlot::Status full = i < predictedMana ? Available : PredictedUsed;
        _slots[size_t(i)]->State = i >= manaSlots ? Unavailable : i >= mana ? Used : full;
    }
    _mana.SetText(std::to_string(mana));
    _emberCounter.SetText(std::to_string(embers));
    _emberRoot.Style.Fill =
        embers > 0 ? Gradient(EmberColor.Scaled(0.8f), EmberColor.Scaled(0.4f)) : theme::RaisedPanel.Fill;
}

void ManaIndicator::Animate() {
    _badge.Scale = 1.3f;
    TweenTo(*this, _badge.Scale, 1.0f, 0.4f, Ease::OutBack);
}

void ManaIndicator::LateUpdate() {
    const auto& state = BattleState::DisplayedState();
    // Without a displayed state the last values stay on the screen.
    if (!state) return;
    const Player& player = state->HumanPlayer();
    // With no prediction the current mana stands in for it, so no slot is marked as about to be
    // spent. Values given to UpdateStatus from elsewhere last only until this runs again.
    UpdateStatus(player.Mana, _predictedMana.value_or(player.Mana), player.ManaSlots, player.GetEmbers());
}

} // namespace veyrun
