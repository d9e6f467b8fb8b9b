/*
 * Maps the role of a button to audio events and posts them. One table holds the event names of
 * each kind, and the click and hover functions tell a shared lookup which column to send to the
 * engine's audio. The component listens for the pointer entering its owner and plays the hover by
 * itself, whereas a click sounds only when the control reports it. Both of these check that the
 * component is enabled; the free functions post regardless of any control's state.
 */
#include "game/ui/controls/button_sfx.h"

#include <algorithm>
#include <string_view>

#include "engine/engine.h"

namespace veyrun {
namespace {

// The event names for one kind. `AfterClick` is posted right behind `Click` in the same call and
// may be left out of a row; only `EndTurn` fills it.
struct ButtonSounds {
    ButtonKind Kind;
    std::string_view Click;
    std::string_view Hover;
    std::string_view AfterClick = {};
};

// Named once so that the rows sharing it change together. `DeckBuilderCard` and the two
// `ChoosePath` kinds have hover events of their own.
constexpr std::string_view MenuHover = "Play_Menu_Button_hover";

// Rows are found by their kind, not by position, so their order is free and need not follow the
// enum. A new kind stays silent until it has a row, and a second row for the same kind would never
// be reached. A click may also end a sound: `DeckBuilderSelectStop` posts a `Stop_` event.
constexpr ButtonSounds Sounds[] = {
    {ButtonKind::MainMenu, "Play_Menu_Button_click", MenuHover},
    {ButtonKind::DifficultyButton, "Play_Menu_DifficultyButton_click", MenuHover},
    {ButtonKind::EventChoice, "Play_Menu_Choice_click", MenuHover},
    {ButtonKind::ContinueButton, "Play_Menu_ContinueButton_click", MenuHover},
    {ButtonKind::FeedbackButton, "Play_Menu_Feedback_click", MenuHover},
    {ButtonKind::FeedbackOpen, "Play_Menu_Feedback_open", ""},
    {ButtonKind::FeedbackClose, "Play_Menu_Feedback_close", MenuHover},
    {ButtonKind::CharacterSelect, "Play_Menu_CharacterSelect_click", MenuHover},
    {ButtonKind::CharacterPanelButton, "Play_Menu_CharacterPanel_click", MenuHover},
    {ButtonKind::BeginButton, "Play_Menu_Select_click", MenuHover},
    {ButtonKind::PopupOpen, "Play_Popup_open", ""},
    {ButtonKind::PopupClose, "Play_Popup_close", ""},
    {ButtonKind::PopupButton, "Play_Popup_click", MenuHover},
    {ButtonKind::SettingsButton, "Play_Settings_click", MenuHover},
    {ButtonKind::SettingsOpen, "Play_Settings_open", ""},
    {ButtonKind::SettingsClose, "Play_Settings_close", ""},
    {ButtonKind::GlossaryButton, "Play_Deckbuilder_click", MenuHover},
    {ButtonKind::Back, "Play_Back_click", MenuHover},
    {ButtonKind::DeckBuilderButton, "Play_Deckbuilder_click", MenuHover},
    {ButtonKind::DeckBuilderCard, "Play_Deckbuilder_cardselect", "Play_Deckbuilder_cardhover"},
    {ButtonKind::DeckBuilderOpen, "Play_Deckbuilder_open", ""},
    {ButtonKind::DeckBuilderClose, "Play_Deckbuilder_close", ""},
    {ButtonKind::DeckBuilderDestroy, "Play_Deckbuilder_destroy", MenuHover},
    {ButtonKind::DeckBuilderUpgrade, "Play_Deckbuilder_upgrade", MenuHover},
    {ButtonKind::DeckBuilderSelect, "Play_Deckbuilder_select", ""},
    {ButtonKind::DeckBuilderSelectStop, "Stop_Deckbuilder_select", ""},
    {ButtonKind::StartLevel, "Play_WorldMap_LevelStart_click", MenuHover},
    {ButtonKind::SelectLevel, "Play_WorldMap_LevelSelect_click", MenuHover},
    {ButtonKind::SelectLevelButtonAppear, "Play_Worldmap_SelectLevelButton_appear", ""},
    {ButtonKind::ChangeChapter, "Play_Worldmap_Chapter_change", ""},
    {ButtonKind::WorldMapAppear, "Play_Worldmap_appear", ""},
    {ButtonKind::EndTurn, "Play_Battle_buttonclick", MenuHover, "Play_Battle_turnreadyend_icon"},
    {ButtonKind::DrawAdditionalCard, "Play_Battle_buttonclick", ""},
    {ButtonKind::RedrawButton, "Play_Battle_RedrawButton_click", MenuHover},
    {ButtonKind::PanelChange, "Play_Menu_Panel_change", ""},
    {ButtonKind::GuideAya, "Play_Menu_GuideSelect_Aya", ""},
    {ButtonKind::HeroLady, "Play_Menu_HeroSelect_Lady", ""},
    {ButtonKind::GuideBaralai, "Play_Menu_GuideSelect_Baralai", ""},
    {ButtonKind::GuideErlain, "Play_Menu_GuideSelect_Erlain", ""},
    {ButtonKind::GuideDeigo, "Play_Menu_GuideSelect_Deigo", ""},
    {ButtonKind::GuideEnju, "Play_Menu_GuideSelect_Enju", ""},
    {ButtonKind::GuidePathfinder, "Play_Menu_GuideSelect_Pathfinder", ""},
    {ButtonKind::GuideKusta, "Play_Menu_GuideSelect_Kusta", ""},
    {ButtonKind::GuideRaiku, "Play_Menu_GuideSelect_Raiku", ""},
    {ButtonKind::HeroVuzo, "Play_Menu_HeroSelect_Vuzo", ""},
    {ButtonKind::ResumeWorldmap, "Play_Worldmap", ""},
    {ButtonKind::ChoosePath_Crown, "Play_WorldMap_ChoosePath_click", "Play_WorldMap_ChoosePath_hover_Crown"},
    {ButtonKind::ChoosePath_Thorns, "Play_WorldMap_ChoosePath_click", "Play_WorldMap_ChoosePath_hover_Thorns"},
    {ButtonKind::ChooseHero, "", ""},
};

// `event` is a pointer to member that picks the column to read from the row. A kind without a row
// posts nothing.
void Post(ButtonKind kind, std::string_view ButtonSounds::*event) {
    const auto sounds = std::ranges::find(Sounds, kind, &ButtonSounds::Kind);
    if (sounds != std::end(Sounds)) engine::Engine::Get().Audio.PostEvent(sounds->*event);
}

} // namespace

void PlayClickSound(ButtonKind kind) {
    // For `EndTurn` this posts `Play_Battle_buttonclick` and then `Play_Battle_turnreadyend_icon`.
    Post(kind, &ButtonSounds::Click);
    Post(kind, &ButtonSounds::AfterClick);
}

void PlayHoverSound(ButtonKind kind) {
    Post(kind, &ButtonSounds::Hover);
}

void ButtonSFX::OnCreate() {
    // The component belongs on a widget, whose pointer events supply the hover.
    Owner().Get<engine::Widget>()->On(engine::PointerEvent::Enter, [this] { OnPointerEnter(); });
}

void ButtonSFX::OnClick() const {
    // `Kind` is read at the moment of the click, so it can be changed at any time and the next
    // sound follows.
    if (IsEnabled()) PlayClickSound(Kind);
}

void ButtonSFX::OnPointerEnter() const {
    // `ReactToHover` silences the hover alone; clicks are still heard.
    if (IsEnabled() && ReactToHover) PlayHoverSound(Kind);
}

} // namespace veyrun
