/*
 * Offers three ways to use a refuge. Show applies the effects of entering to the run and keeps the
 * seed and the callback. Rest and search go through Finish, which changes the run and then reports
 * back, while the third option opens the shop with the same seed and reports nothing from here.
 */
#include "game/run_screens/nodes/refuge_screen.h"

#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/run/rules/node_rules.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/roguelike_map_controller.h"

namespace veyrun {
namespace {

// The description's term is the name's with "_text" added: "UI_refuge_rest" gives
// "UI_refuge_rest_text". Each option's text is handed the restored fatigue as its number.
MirelButton& AddOption(Widget& row, std::string name, std::string_view icon, const std::string& textId) {
    auto& button = row.Add<MirelButton>(std::move(name), Width(320), theme::CardButton);
    button.Flow = Column(8).Padded({20, 24});
    button.Add<Image>("Icon", Height(80), icon, theme::GoldFrame).Shadow = theme::Shade;
    button.Add<Label>("Name", UiTerm(textId), theme::Heading.Centered());
    SetCountedTerm(button.Add<Label>("Text", theme::Text.Sized(22).Centered()), textId + "_text",
                   Config::GameRules::Rewards::FatigueRestoredAtRefuge);
    return button.WithSound(ButtonKind::EventChoice);
}

} // namespace

RefugeScreen::RefugeScreen(RoguelikeMapController& controller) : RunSceneScreen(controller, true, true) {
    AddVeil(*this);
    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Sized(RunContentWidth, 960), Column(16).Padded(24));
    _image = &AddFramedPicture(panel, Grow());
    AddScreenTitle(panel, UiTerm("UI_node_refuge_name"), {});
    panel.Add<Label>("Story", UiTerm("UI_refuge_text"), theme::Text.Centered());
    Widget& options =
        panel.Add("Options", Margins({0, 8, 0, 0}), Row(24).Aligned(Align::Stretch).Justified(Align::Center));
    // Resting draws nothing at random, so the lambda drops the seed. It captures nothing, which
    // lets it convert to the plain function pointer that Finish takes.
    AddOption(options, "Rest", "icon:campfire", "UI_refuge_rest").Init([this] {
        Finish([](RoguelikeRunState& run, uint32_t) { Refuge::Rest(run); });
    });
    _searchButton = &AddOption(options, "Search", "icon:magnifying-glass", "UI_refuge_search").Init([this] {
        Finish(Refuge::Search);
    });
    AddOption(options, "Shape", "icon:anvil-impact", "UI_refuge_shape").Init([this] { _controller.ShowShop(_seed); });
}

// Each call enters the refuge anew and so changes the run, not just the display.
void RefugeScreen::Show(uint32_t seed, std::function<void()> onFinished) {
    _seed = seed;
    _onFinished = std::move(onFinished);
    Refuge::Enter(CurrentRun());
    _image->SetSource(StaticData::Load().Sprites.ForHero(CurrentRun().Inventory.Hero).RefugeScreen);
    SetActive(true);
}

// The action comes first, so that the callback finds the run already changed.
void RefugeScreen::Finish(void (*action)(RoguelikeRunState&, uint32_t)) {
    action(CurrentRun(), _seed);
    if (_onFinished) _onFinished();
}

void RefugeScreen::OnEnable() {
    SFXManager::SetState("WorldMap", "Shop");
}

// Gives the map its own sound state back, after the one that OnEnable set.
void RefugeScreen::Hide() {
    SetActive(false);
    SFXManager::SetState("WorldMap", "Navigation");
}

} // namespace veyrun
