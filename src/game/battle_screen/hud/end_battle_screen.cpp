/*
 * Builds the results that cover a finished battle: the outcome picture, the lumi and experience
 * gained, the cards lost, and a button that continues. Prepare may activate the screen while it is
 * still empty; Show then stores the callback and adds the content. A tap on the screen, the button
 * and the gamepad all end in Confirm, which runs the stored callback at most once. LumiGainPanel
 * animates by itself: each gain line fades in and then adds its amount to the running total.
 */
#include "game/battle_screen/hud/end_battle_screen.h"

#include "core/battle/battle_state.h"
#include "core/data/static_data.h"
#include "core/run/rules/battle_outcome.h"
#include "engine/animation/tween.h"
#include "engine/canvas/painter.h"
#include "engine/canvas/scroll_view.h"
#include "engine/clock.h"
#include "game/menus/experience_panel.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/items/inventory_item_button.h"

#include <fmt/format.h>
#include <numbers>

namespace veyrun {
namespace {

constexpr float PanelWidth = 560;

/// Slowly turning shafts of light.
void DrawRays(Painter& painter, const Rect& area) {
    // Each shaft is a kite from the center to its tip, widest at the waist. Odd rays are shorter,
    // reaching 0.75 of the way to the rim with the waist at 0.4, so that long and short shafts
    // alternate.
    constexpr int Count = 14;
    const glm::vec2 center = area.Center();
    const auto rim = [&](float turns) {
        const float angle = 2 * std::numbers::pi_v<float> * turns;
        return center + glm::vec2(std::cos(angle), std::sin(angle)) * area.Size() * 0.5f;
    };
    painter.DrawGlow(area, theme::BrightGold.WithAlpha(0.5f));
    for (int ray = 0; ray < Count; ++ray) {
        // A full turn takes 1 / 0.012, or about 83 seconds. The remainder is taken in double
        // before the cast, so that the motion stays smooth however large the clock has grown.
        const float turns = float(ray) / Count + float(std::fmod(Time().RealNow * 0.012, 1.0));
        // The chord between two rim points 0.04 turns apart gives the direction across the ray.
        // Scaled by 0.12 it is about 0.03 of the radius, so with a radius of 380 the shaft is some
        // 23 wide at its waist.
        const glm::vec2 tip = rim(turns), side = (rim(turns + 0.02f) - rim(turns - 0.02f)) * 0.12f;
        const glm::vec2 waist = glm::mix(center, tip, ray % 2 ? 0.4f : 0.55f);
        const glm::vec2 shaft[] = {center, waist - side, glm::mix(center, tip, ray % 2 ? 0.75f : 1.0f), waist + side};
        painter.DrawPolygon(shaft, theme::BrightGold.WithAlpha(0.22f));
    }
}

/// The hero's picture over the word that tells the outcome.
void AddOutcome(Widget& parent, bool victory, const BattleState& state) {
    Widget& column = parent.Add("Outcome", Width(620), Column(12).Centered());
    Widget& emblem = column.Add("Emblem", Sized(400));
    // Added before the picture, and larger than the emblem (760 against 400), so the rays reach
    // out past its edges.
    if (victory) emblem.Add<Drawing>("Rays", At(Anchor::Center).Sized(760), DrawRays);

    const Inventory& inventory = state.Descriptor->Inventory;
    const SpriteRefs::PerHeroSprites& art = StaticData::Load().Sprites.ForHero(inventory.Hero);
    auto& picture = emblem.Add<HexButton>("Picture", At(Anchor::Center), 380.0f);
    picture.Interactive = false;
    picture.Show(0, victory ? art.BattleVictoryScreen : art.BattleDefeatScreen,
                 victory ? HexStatus::Available : HexStatus::UnavailableHand, HexButton::CallbackSet::Noop());
    picture.Face.Opacity = 1;
    emblem.Scale = 0.6f;
    TweenTo(emblem, emblem.Scale, 1.0f, 0.6f, Ease::OutBack).InRealTime();

    column.Add<Label>("Title", UiTerm(victory ? "UI_battle_victory" : "UI_battle_defeat"),
                      theme::Title.Sized(104).Colored(victory ? theme::BrightGold : theme::Mist).Centered());
    AddDivider(column, true);
}

} // namespace

LumiGainPanel::LumiGainPanel(const BattleSummary& summary)
    : Box(theme::Panel, Column(10).Padded({32, 24})), CurrentTotal(summary.LumiBefore) {
    const std::tuple<const char*, std::string_view, int> gains[] = {{"Victory", "UI_lumi_victory", summary.VictoryLumi},
                                                                    {"Found", "UI_lumi_found", summary.FoundLumi},
                                                                    {"Reward", "UI_lumi_reward", summary.RewardLumi}};
    // The lines start 0.4 apart and each fades for 0.25, so the amounts are added at about 0.45,
    // 0.85 and 1.25. From 100 lumi with gains of 30, 0 and 20 the total reads 130, stays there,
    // then reads 150.
    float delay = 0.2f;
    for (const auto& [name, captionId, amount] : gains) {
        Label& label = AddLine(name, captionId, fmt::format("+{}", amount), theme::Text.Sized(26));
        label.Opacity = 0;
        // The amount is copied into the callback, which runs long after the loop variable is gone.
        // The tween belongs to the panel, as the callback uses it.
        TweenTo(*this, label.Opacity, 1.0f, 0.25f).After(delay).Then([this, gain = amount] { ChangeTotal(gain); });
        delay += 0.4f;
    }
    AddDivider(*this);
    // The callbacks above write to this label. It can be created after them only because the first
    // waits for its delay and its fade.
    _total = &AddLine("Total", "UI_lumi_total", std::to_string(CurrentTotal), theme::Heading);
}

Label& LumiGainPanel::AddLine(std::string name, std::string_view captionId, std::string_view amount,
                              const TextStyle& style) {
    Widget& line = Add(std::move(name), Row(10));
    line.Add<Label>("Caption", Grow(), UiTerm(captionId), style);
    auto& number = line.Add<Label>("Amount", amount, theme::Number.Sized(style.Size + 4).Colored(theme::Lumi));
    line.Add<Image>("Icon", Sized(30), StaticData::Load().Sprites.InventoryItems.Lumi, theme::Lumi);
    return number;
}

void LumiGainPanel::ChangeTotal(int delta) {
    // A gain of nothing still has its line, but must not make the total swell.
    if (delta == 0) return;
    CurrentTotal += delta;
    _total->SetText(std::to_string(CurrentTotal));
    _total->Scale = 1.4f;
    TweenTo(*this, _total->Scale, 1.0f, 0.3f);
}

EndBattleScreen::EndBattleScreen() {
    // The tap works from the start, but until Show has stored a callback Confirm returns at once,
    // so taps on the prepared, still empty screen do nothing.
    OnTap([this] { Confirm(); });
    SetActive(false);
}

bool EndBattleScreen::WarnsOfLostCards(const BattleSummary& summary, const BattleState& state) {
    // In relaxed mode the lost cards are still listed by Show; only the note below them is left
    // out.
    return !summary.LostCards.empty() && !state.DifficultyInfo().RelaxedMode;
}

// Call it once per screen: each call adds a new Content and removes no earlier one. The summary
// and the state are only read while the content is built, but the callback is kept until the
// player confirms.
void EndBattleScreen::Show(bool victory, const BattleSummary& summary, const BattleState& state,
                           std::function<void()> onConfirm) {
    _onConfirm = std::move(onConfirm);
    SetActive(true);
    Box& content = Add<Box>("Content", Fill(), Gradient(theme::Ink.WithAlpha(0.66f), theme::Ink.WithAlpha(0.92f)));
    content.Opacity = 0;
    TweenTo(content, content.Opacity, 1.0f, 0.35f).InRealTime();

    Widget& row = content.Add("Results", At(Anchor::Center, {0, -24}), Row(48));
    AddOutcome(row, victory, state);
    // Outside a run there is nothing to gain or lose, so the outcome stands alone in the row.
    if (summary.InRun) {
        Widget& column = row.Add("Gains", Width(PanelWidth), Column(16));
        column.Add<LumiGainPanel>("Lumi", summary);
        if (const auto& gain = summary.Experience) {
            column.Add<ExperiencePanel>("Experience")
                .Show(gain->Before.Level, gain->Before.Exp, gain->Gained, gain->After.Level, gain->After.Exp);
        }
        if (!summary.LostCards.empty()) AddLostCards(column, summary, state);
    }

    // Setting this pointer is what makes IsShown true and lets UpdateInput through, so it comes
    // last, when the rest of the content is in place.
    _confirmButton = &content.Add<MirelButton>("Continue", At(Anchor::Bottom, {0, -56}), UiTerm("UI_battle_continue"),
                                               theme::PrimaryButton);
    _confirmButton->WithSound(ButtonKind::ContinueButton).WithPrompt(ButtonType::Confirm).Init([this] { Confirm(); });
}

void EndBattleScreen::AddLostCards(Widget& column, const BattleSummary& summary, const BattleState& state) {
    // Chooses both the look of the cards and the wording of the note, so that the two agree.
    const bool forGood = state.DifficultyInfo().HasDifficultyMod(DifficultyMod::ExhaustedCardsCantBeRestored);
    Box& panel = column.Add<Box>("LostCards", theme::Panel, Column(8).Padded({32, 20}));
    panel.Add<Label>("Title", UiTerm("UI_lost_cards"), theme::Heading.Sized(28).Centered());
    // 560 less 64 is 496, the width inside the panel's own side padding of 32; a longer row of
    // cards scrolls.
    auto& list = panel.Add<ScrollView>("Cards", Aligned(Align::Center).AtMost(PanelWidth - 64),
                                       Row(64).Padded({32, 16, 32, InventoryItemButton::NameHeight}));
    // The index keeps the widget names distinct when the same card was lost twice.
    for (int idx = 0; const CardId card : summary.LostCards) {
        list.Content.Add<InventoryItemButton>("Card" + std::to_string(idx), 112.0f, true)
            .ShowCard(*card.Get(), CardUpgrades(), false, idx, forGood ? HexStatus::Shattered : HexStatus::Exhausted);
        ++idx;
    }
    if (WarnsOfLostCards(summary, state))
        panel.Add<Label>("Note", UiTerm(forGood ? "UI_lost_cards_for_good" : "UI_lost_cards_note"),
                         theme::Quiet.Centered());
}

// Can be called before Show, when there is no button yet.
void EndBattleScreen::UpdateInput(GamepadButton& confirm) {
    if (_confirmButton) _confirmButton->UpdateInput(confirm);
}

// The screen stays up under the loading screen: the board behind it has nothing more to show.
void EndBattleScreen::Confirm() {
    // The callback is checked first, so TakesConfirmFirst is not asked before the results are
    // shown or after they have been confirmed.
    if (!_onConfirm || (TakesConfirmFirst && TakesConfirmFirst())) return;
    SFXManager::SetState("Intensity", "Fade");
    // The member is emptied before the call, so a second tap, even one that arrives while the
    // callback runs, finds nothing to confirm.
    std::exchange(_onConfirm, nullptr)();
}

} // namespace veyrun
