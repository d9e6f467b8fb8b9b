/*
 * Turns localization keys into the lines of a speech window and keeps them matched to the player's
 * controls and language. The constructor builds the portrait, lines and button once; after that,
 * both lines are refilled from the stored keys whenever the per-frame update sees another button
 * mode or localization revision. Revealing the lines and activating the button is left to the
 * window's user.
 */
#include "game/tutorial/tutorial_text_window.h"

#include "base/strings.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "game/presentation/pictures.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

constexpr float SpeakerHeight = 132;

// Any speaker other than Aya and Lady gets the Pathfinder's card.
PawnCardId UnitOf(TutorialSpeaker speaker) {
    const SpecificReferences& references = SpecificReferences::Load();
    if (speaker == TutorialSpeaker::Aya) return references.Guides.Aya->GuideCard;
    return speaker == TutorialSpeaker::Lady ? references.Lady : references.PathfinderTutorial;
}

} // namespace

std::string GetTutorialText(std::string_view key, ButtonMode mode) {
    const bool usesMouse = mode == ButtonMode::MouseAndKeyboard;
    std::string text = usesMouse ? "" : LocalizationHelper::GetTutorialLine(std::string(key) + "_gamepad");
    // For the key `move`, a gamepad asks for `move_gamepad` first and falls back to `move` when
    // that comes back empty.
    if (text.empty()) text = LocalizationHelper::GetTutorialLine(key);
    text = ReplaceAll(text, "<marker:Cancel>",
                      usesMouse ? "<sprite name=\"CancelMouse\">" : "<sprite name=\"CancelGamepad\">");
    // The colour opens inside the bold tag and closes before it, so the tags stay nested:
    // `<b>X</b>` becomes `<b><color=...>X</color></b>`.
    text = ReplaceAll(text, "<b>", "<b><color=" + GetColorHex(theme::BrightGold) + ">");
    return ReplaceAll(text, "</b>", "</color></b>");
}

TutorialTextWindow::TutorialTextWindow(TutorialSpeaker speaker, std::string_view line1, std::string_view line2)
    : Box(theme::Panel, Column(4).Justified(Align::Center).Padded({80, 18, 24, 28})),
      UpperLine(Add<Typewriter>("UpperLine", theme::Text.Sized(28))),
      LowerLine(Add<Typewriter>("LowerLine", theme::Text.Sized(28))),
      ConfirmButton(Add<MirelButton>("Continue", At(Anchor::BottomRight, {-32, -18}).Pivoted(Anchor::TopRight),
                                     UiTerm("UI_run_continue"), theme::PrimaryButton)),
      _line1(line1), _line2(line2) {
    Style.Frame = theme::GoldFrame;
    Place.MinSize.y = 112;
    BlocksPointer = true;
    AddComponent<Entrance>(glm::vec2(0, -16));

    const BoxStyle frame{.Shape = BoxShape::Hexagon,
                         .Fill = Gradient::Radial(Color::Hex(0x3f8a7c), theme::Ink),
                         .Frame = theme::GoldFrame,
                         .FrameWidth = 4,
                         .Shadow = theme::Shade};
    // Centred on the window's left edge, so half of the portrait hangs outside.
    Box& socket = Add<Box>(
        "Speaker", At(Anchor::Left).Pivoted(Anchor::Center).Sized(SpeakerHeight * HexagonAspect, SpeakerHeight), frame);
    Image& portrait = socket.Add<Image>("Portrait", Fill({4, 4.6f}), UnitPortrait(UnitOf(speaker)));
    portrait.Fit = Fit::Cover;
    portrait.Mask = BoxShape::Hexagon;

    UpperLine.VisibleCharacters = LowerLine.VisibleCharacters = 0;
    LowerLine.SetActive(!IsBlank(line2));
    ConfirmButton.WithSound(ButtonKind::PopupButton).WithPrompt(ButtonType::Confirm).SetActive(false);
    ConfirmButton.ForceUnselectable = true;
    ConfirmButton.AddComponent<Entrance>(glm::vec2(0, -8));
    // `Update` rebuilds only on a change, so without this call the lines would stay empty while
    // mode and revision equal their initial values.
    RebuildTexts();
}

void TutorialTextWindow::SetControlsMode(ButtonMode mode) {
    // `exchange` stores the new mode and returns the old one, so the call made every frame costs
    // nothing until the mode really changes.
    if (std::exchange(_buttonMode, mode) == mode) return;
    ConfirmButton.SetControlsMode(mode);
    RebuildTexts();
}

void TutorialTextWindow::Update() {
    SetControlsMode(CurrentButtonMode());
    if (_languageRevision != Localization::Revision()) RebuildTexts();
}

void TutorialTextWindow::RebuildTexts() {
    // Remembering the revision keeps `Update` from rebuilding again on the next frame.
    _languageRevision = Localization::Revision();
    UpperLine.SetText(GetTutorialText(_line1, _buttonMode));
    LowerLine.SetText(GetTutorialText(_line2, _buttonMode));
}

} // namespace veyrun
