/*
 * Lays out the screens that present a newly unlocked guide or hero. The base panel builds the
 * common frame, and its Present stores the completion callback, sets the name and figure and
 * activates the panel; each derived Show calls it and then fills in its own line and gifts. Finish
 * hides the panel and invokes the stored callback. The guide's panel keeps its guide and callback,
 * so that it can show itself again on return, while the hero's panel fixes its hero and cards when
 * it is built.
 */
#include "game/menus/unlock_panels.h"

#include "base/log.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/run/inventory/upgrade_slots.h"
#include "engine/animation/animator.h"
#include "engine/canvas/painter.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shared_menus.h"
#include "game/presentation/sfx_manager.h"
#include "game/presentation/stage/pawn_animation_controller.h"
#include "game/presentation/stage/stage.h"

#include <algorithm>

namespace veyrun {
namespace {

/// Shafts of light that turn slowly behind the figure.
void DrawRadiance(Painter& painter, const Rect& area) {
    constexpr int Rays = 12;
    painter.DrawGlow(area, theme::Gold.WithAlpha(0.45f));
    // Turns a fraction of a full circle into a point on the circle that fits the area's width: 0
    // lies to the right of the centre, and 0.25 is a quarter turn on.
    const auto towards = [&](float turns) {
        const float angle = glm::radians(360 * turns);
        return area.Center() + glm::vec2(std::cos(angle), std::sin(angle)) * area.Width() * 0.5f;
    };
    for (int ray = 0; ray < Rays; ++ray) {
        // The rays stand 30 degrees apart, and at 0.01 turns a second the whole wheel takes 100
        // seconds to come round.
        const float turns = float(ray) / Rays + float(Time().RealNow) * 0.01f;
        // Each ray is four triangles from the same centre, laid over one another. All four cover
        // its inner half and only the longest reaches 0.95, so the light thins outwards in steps
        // without a gradient. The 0.028 turns make a ray about 10 degrees wide.
        for (const float reach : {0.5f, 0.65f, 0.8f, 0.95f}) {
            const std::array corners{area.Center(), glm::mix(area.Center(), towards(turns), reach),
                                     glm::mix(area.Center(), towards(turns + 0.028f), reach)};
            painter.DrawPolygon(corners, theme::BrightGold.WithAlpha(0.025f));
        }
    }
}

CardDetailsPresenter& AddLastingDetails(Widget& row, std::string name) {
    auto& details = row.Add<CardDetailsPresenter>(std::move(name));
    details.ForceAlwaysShow = true;
    details.ShouldPlayAppearSound = false;
    details.Interactive = true;
    return details;
}

} // namespace

UnlockPanel::UnlockPanel(Term title) : Screen({.Settings = true, .PlayerProfile = true, .Terms = true}) {
    AddComponent<AutoNavigation>();
    AddMenuBackdrop(*this);
    const Placement stand = At({0.26f, 0.5f}).Pivoted(Anchor::Center);
    Add<Drawing>("Radiance", stand.Sized(1000), DrawRadiance);
    _figure = &Add<FigureView>("Figure", stand.Sized(860));

    Widget& column = Add("Column", At({0.69f, 0.5f}).Pivoted(Anchor::Center).Width(860), Column(16));
    column.Add<Label>("Title", std::move(title), theme::Heading.Colored(theme::Ivory).Shadowed().Centered());
    _name = &column.Add<Label>("Name", theme::Title.Sized(80).Centered());
    AddDivider(column, true);
    _line = &column.Add<Label>("Line", theme::Text.Sized(28).Italicized().Shadowed().Centered());
    _gifts = &column.Add("Gifts", Margins({0, 16}), Row(32).Aligned(Align::Start).Justified(Align::Center));
    _continueButton =
        &column.Add<MirelButton>("Continue", Aligned(Align::Center), UiTerm("UI_menu_continue"), theme::PrimaryButton);
    _continueButton->Init([this] { Finish(); }).WithSound(ButtonKind::ContinueButton);
}

// Safe to call again for a later show: the callback and name are replaced each time, the figure
// only when the model differs. The returned animator belongs to the current figure, so fetch it
// anew after each call instead of keeping it.
engine::Animator& UnlockPanel::Present(PawnCardId card, std::string_view model, std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    _name->SetTerm({LocalizationHelper::GetPawnNameLoc(card->StringId)});
    // The figure is made once and kept for later shows, as when the panel comes back from the settings. Only another
    // model replaces it: kept for good, the first guide's figure would stand in for every guide unlocked after it.
    if (!_figure->Figure() || model != _figureModel) {
        _figure->Show(model).AddComponent<PawnAnimationController>();
        _figureModel = model;
    }
    SetActive(true);
    return *_figure->Figure()->Get<engine::Animator>();
}

void UnlockPanel::Finish() {
    Hide();
    InvokeCopy(_onComplete);
}

GamepadNavigationNode* UnlockPanel::DefaultNavigationNode() {
    return &_continueButton->Leaf();
}

// The base constructor has already made `_gifts` by the time the two displays are added to it.
GuideUnlockPanel::GuideUnlockPanel()
    : UnlockPanel(UiTerm("UI_unlock_guide")), _display(&AddLastingDetails(*_gifts, "Card")),
      _trinketDisplay(&AddLastingDetails(*_gifts, "Talisman")) {
    // On mobile neither the tap anywhere nor the hover handlers are set up, which leaves the
    // Continue button as the way on.
    if (PlatformLayer::IsMobile()) return;
    OnTap([this] { Finish(); });
    for (CardDetailsPresenter* display : {_display, _trinketDisplay}) {
        display->On(PointerEvent::Enter, [this, display] { Explain(display); });
        display->On(PointerEvent::Exit, [this] { Explain(nullptr); });
    }
}

void GuideUnlockPanel::Show(GuideId guide, std::function<void()> onComplete) {
    // Set before Explain, which reads the guide to fill both displays.
    _guide = guide;
    // A guide is glad to join: the figure plays its happy mood over its idle for as long as the panel shows.
    Present(guide->GuideCard, guide->PreviewImage, std::move(onComplete)).SetInteger("mood", int(ActorMood::Happy));
    _line->SetTerm({"Dialogue System/" + guide->UnlockLine});
    Explain(nullptr);
    // The flag is used up by the first show even if the guide has no jingle, because the exchange
    // is evaluated first.
    if (std::exchange(_firstShow, false) && !guide->UnlockJingle.empty()) SFXManager::PostEvent(guide->UnlockJingle);
}

void GuideUnlockPanel::OnReturn() {
    // Show takes its callback by value, so the stored one is copied before Present overwrites it.
    Show(_guide, OnComplete());
}

// Fills both displays again, closes the terms of whichever is not wanted and opens those of the
// other. With null both are closed.
void GuideUnlockPanel::Explain(CardDetailsPresenter* display) {
    _explained = display;
    _display->DisplayGuide(_guide, DifficultyInfo(), MenuFactions());
    _trinketDisplay->DisplayEnhancement(_guide->Enhancement, MenuFactions());
    for (CardDetailsPresenter* other : {_display, _trinketDisplay}) {
        other->Layer = other == display ? 1 : 0;
        if (other != display) other->CloseTermsPanel();
    }
    // Leaving before `_isCard` changes keeps the last choice: after the pointer has left the
    // talisman, the left trigger still opens the talisman's terms.
    if (!display) return;
    _isCard = display == _display;
    display->ShowTermsPanel();
}

void GuideUnlockPanel::UpdateGamepadInput(GamepadInputActions& input) {
    CardDetailsPresenter* wanted = !input.TriggerLeft.IsDown() ? nullptr : _isCard ? _display : _trinketDisplay;
    // Acts only on a change, so holding the trigger does not refill the displays at every call.
    if (wanted != _explained) Explain(wanted);
}

VuzoUnlockPanel::VuzoUnlockPanel(HeroId hero, std::vector<std::string> displayedCards)
    : UnlockPanel(UiTerm("UI_unlock_hero")), _hero(hero), _displayedCards(std::move(displayedCards)) {
    if (_displayedCards.empty()) {
        // Keeps the first of each card in deck order: a deck of A, A, B, A gives A, B.
        for (const LeveledCardId& card : hero->Cards)
            if (std::ranges::count(_displayedCards, card.Card->StringId) == 0)
                _displayedCards.push_back(card.Card->StringId);
    }
    // Replaces the base panel's single row with a grid four tiles wide, so nine cards take three
    // rows.
    _gifts->Flow = Grid(4, HexSize(150), {32, 16}).Centered();
    _gifts->Place.Alignment = Align::Center;
    for (size_t i = 0; i < _displayedCards.size(); ++i)
        _buttons.push_back(&_gifts->Add<InventoryItemButton>(fmt::format("Card{}", i)));
    Add<MenuDetails>("Details");
}

void VuzoUnlockPanel::Show(std::function<void()> onComplete, UISceneController&) {
    Present(_hero->HeroCard, _hero->HeroCard->PrefabRef, std::move(onComplete));
    _line->SetTerm({LocalizationHelper::GetPawnDescriptionLoc(_hero->StringId)});
    SFXManager::PostEvent("Play_HeroJingle_Vuzo");
    // Tiles and card ids share their index. An unknown id is logged and its tile skipped, and the
    // others keep their places.
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const auto card = StaticData::Load().Cards().TryFindById(_displayedCards[i]);
        if (!card) {
            LogError("Missing card {}", _displayedCards[i]);
            continue;
        }
        InventoryItemButton& tile = *_buttons[i];
        // In the colours of the hero shown: the same panel also presents the Lady, whose faction is not Vuzo's.
        const auto describe = [&tile, card, faction = _hero->Faction](int) {
            MenuDetails::Beside(tile).DisplayCard({*card, 0}, MatchFactions::Default(faction));
        };
        tile.ShowCard(*card->Get(), nullptr, 0, HexStatus::Available,
                      {.OnMouseEnter = describe, .OnMouseExit = [&tile](int) { MenuDetails::Leave(tile); }});
    }
}

} // namespace veyrun
