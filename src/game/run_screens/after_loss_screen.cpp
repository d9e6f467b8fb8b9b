/*
 * Offers the ways on after a lost battle. The constructor builds the widgets once, and Show fills
 * them from the current run, so it must be called each time the screen is to appear. Of trying
 * again and restarting the chapter Show offers just one, by whether the run still has a continue;
 * giving up is there in both cases. A press first changes the run and then lets the controller
 * move on from the state it finds.
 */
#include "game/run_screens/after_loss_screen.h"

#include "core/data/static_data.h"
#include "core/run/rules/run_flow.h"
#include "game/run_screens/roguelike_map_controller.h"

namespace veyrun {

AfterLossScreen::AfterLossScreen(RoguelikeMapController& controller) : RunSceneScreen(controller, false, false) {
    Chrome = {.Terms = true};
    AddVeil(*this, 0.85f);
    Widget& column = Add("Column", At(Anchor::Center).Width(900), Column(24));
    _picture = &AddFramedPicture(column, Sized(416, 480), BoxShape::Hexagon);
    _picture->Saturation = 0.4f;
    AddScreenTitle(column, UiTerm("UI_continue_stay_awake"), {});
    _continueDescription = &column.Add<Label>("Description", theme::Text.Sized(28).Centered());

    Widget& buttons = column.Add("Buttons", Margins({0, 16, 0, 0}), Row(32).Centered());
    // `change` is a plain function pointer, so the lambdas passed in can capture nothing. They
    // look up the current run when pressed, not when the screen is built.
    const auto addButton = [&](std::string name, std::string_view caption, const ButtonLook& look, void (*change)()) {
        return &buttons.Add<MirelButton>(std::move(name), UiTerm(caption), look)
                    .WithSound(ButtonKind::ContinueButton)
                    .Init([this, change] {
                        change();
                        _controller.ContinueRunBasedOnState();
                    });
    };
    addButton("Quit", "UI_continue_give_up", theme::DangerButton, [] { CurrentRun().FinishRunFail(); });
    _continueButton = addButton("Continue", "UI_continue_try_again", theme::PrimaryButton,
                                [] { CurrentRun().ContinueAfterLoss(false); });
    // When the chapter's save cannot be loaded the run is unchanged, and so this screen comes up again.
    _restartChapterButton =
        addButton("RestartChapter", "UI_continue_restart_chapter", theme::PrimaryButton, [] { RestartChapter(); });
}

void AfterLossScreen::Show() {
    const RoguelikeRunState& run = CurrentRun();
    const bool oncePerRun = run.DifficultySettings.HasDifficultyMod(DifficultyMod::ContinueOncePerRun);
    _picture->SetSource(StaticData::Load().Sprites.ForHero(run.Inventory.Hero).ContinueRunScreen);
    // A run without a continue gets the restart text even under the once-per-run rule, in step
    // with the buttons below.
    _continueDescription->SetTerm(UiTerm(!run.ContinueAvailable ? "UI_continue_restart_chapter_text"
                                         : oncePerRun           ? "UI_continue_stay_awake_line_2"
                                                                : "UI_continue_stay_awake_line_2_v2"));
    _continueButton->SetActive(run.ContinueAvailable);
    _restartChapterButton->SetActive(!run.ContinueAvailable);
    SetActive(true);
}

GamepadNavigationNode* AfterLossScreen::DefaultNavigationNode() {
    // Relies on Show having made exactly one of the two active. The focus does not begin on giving
    // up.
    return &(_continueButton->IsActive() ? _continueButton : _restartChapterButton)->Leaf();
}

} // namespace veyrun
