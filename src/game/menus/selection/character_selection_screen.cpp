/*
 * Lets the player choose a hero, a guide and a difficulty before a run, on three pages of which
 * SwitchScreen() shows one at a time. The constructor builds the widgets; the first Show() brings
 * the controller and fills the hero buttons, while the guide buttons are filled on each opening of
 * their page because they depend on the hero. Picks go straight into the current profile, from
 * which the overview, the default focus and Begin() read them. Lessons are laid over the screen
 * one by one, and while one is open it takes the gamepad's focus and input.
 */
#include "game/menus/selection/character_selection_screen.h"

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "game/app/game.h"
#include "game/menus/selection/character_widgets.h"
#include "game/menus/selection/difficulty_tree.h"
#include "game/menus/selection/rewards_preview_panel.h"
#include "game/menus/shared_menus.h"
#include "game/presentation/pictures.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/ui_scene_controller.h"

#include <algorithm>

namespace veyrun {
namespace {

constexpr glm::vec2 PreviewSize{460, 810};
// Seven choices, for example, make a row of four and a row of three.
constexpr size_t GuidesPerRow = 4;
/// Parallel to the order of the guides.
constexpr ButtonKind GuideSounds[] = {ButtonKind::GuideAya,       ButtonKind::GuideEnju,  ButtonKind::GuideBaralai,
                                      ButtonKind::GuideDeigo,     ButtonKind::GuideRaiku, ButtonKind::GuideKusta,
                                      ButtonKind::GuidePathfinder};

struct Slide {
    TutorialPrompt Lesson;
    std::string_view Icon, Title, Text;
};

// All slides with the same lesson are shown together in the order of this table, so the lesson on
// the difficulty tree has two slides, the score and then the talents.
constexpr Slide Slides[] = {
    {TutorialPrompt::ChillMode, "icon:campfire", "UI_lesson_modes", "UI_lesson_modes_text"},
    {TutorialPrompt::DifficultyTree, "icon:oak-leaf", "UI_talent_score", "UI_talent_score_text"},
    {TutorialPrompt::DifficultyTree, "icon:tree-branch", "UI_talents", "UI_mode_talents_tooltip"},
    {TutorialPrompt::Mastery, "icon:crowned-skull", "UI_masteries", "UI_mode_mastery_tooltip"},
};

void AddSlide(SlideShow& show, const Slide& content) {
    Widget& slide = show.AddSlide();
    Box& panel = AddPanel(slide, "Panel", At(Anchor::Center).Width(760), Column(20).Padded(48));
    panel.Style.Fill = {theme::RaisedSlate, theme::Ink};
    panel.Add<Image>("Icon", Sized(128), content.Icon, theme::GoldFrame);
    AddMenuTitle(panel, UiTerm(content.Title));
    panel.Add<Label>("Text", UiTerm(content.Text), theme::Text.Sized(28).Centered());
    // The whole slide takes the click; this only shows where to.
    auto& next = panel.Add<MirelButton>("Next", Aligned(Align::Center), UiTerm("UI_menu_continue"));
    next.WithPrompt(ButtonType::Confirm).Interactive = false;
    next.ForceUnselectable = true;
}

/// A saved profile may name a hero or guide that is not there.
void MendSelection(PlayerProfile& profile) {
    // Show() calls this before anything reads the selection, so the rest of the screen can rely on
    // both ids existing.
    const SpecificReferences& references = SpecificReferences::Load();
    if (!profile.SelectedHero.Exists()) profile.SelectedHero = references.Heroes.Lady;
    if (!profile.SelectedGuide.Exists()) profile.SelectedGuide = references.Guides.Aya;
}

/// A page is a title, a row of panels, and one button under them.
Widget& AddPage(Widget& screen, std::string name, std::string_view title) {
    Widget& page = screen.Add(std::move(name), At(Anchor::Center), Column(20).Aligned(Align::Center));
    page.AddComponent<Entrance>();
    page.Add<Label>("Title", UiTerm(title), theme::Title);
    return page;
}

MirelButton& AddPageButton(Widget& page, std::string name, std::string_view caption) {
    // The row keeps its height of 80 while the button in it is hidden, so the centred page does
    // not shift when OpenRoster() hides the confirm button and a pick brings it back.
    auto& button = page.Add("Foot", Height(80), Row())
                       .Add<MirelButton>(std::move(name), Width(380), UiTerm(caption), theme::PrimaryButton);
    // The prompt has to match UpdateGamepadInput(), which passes the Special button on to the
    // button at the foot of the current page.
    return button.WithPrompt(ButtonType::Special);
}

} // namespace

CharacterSelectionScreen::CharacterSelectionScreen()
    : Screen({.Settings = true, .PlayerProfile = true, .Terms = true}) {
    AddComponent<AutoNavigation>();
    AddMenuBackdrop(*this);
    BuildOverview();
    auto& back = Add<MirelButton>("Back", At(Anchor::TopLeft, glm::vec2(theme::Margin)), "icon:return-arrow");
    // Goes through HandleEscape(), so the button and the key take the same step back from
    // whichever page is open.
    back.Init([this] { HandleEscape(); }).WithSound(ButtonKind::Back).WithPrompt(ButtonType::Cancel);
    back.ForceUnselectable = true;
    Add<MenuDetails>("Details");
}

void CharacterSelectionScreen::BuildOverview() {
    _overview = &AddPage(*this, "Overview", "UI_select_title");
    Widget& panels = _overview->Add("Panels", Row(32));
    BuildRoster(_heroes, State::SelectingHero, panels);
    BuildRoster(_guides, State::SelectingGuide, panels);
    _difficultyTree = &panels.Add<DifficultyTree>("Tree");

    _talentsButton = &_difficultyTree->TalentsHeading().Add<MirelButton>("TalentScore", UiTerm("UI_talent_score"),
                                                                         theme::FlatButton);
    _talentsButton
        ->Init([this] {
            // Shown before it is pushed, because Hide() leaves this screen visible only if the
            // preview is already active. The preview is made in Init(), after this callback is set
            // up, and is looked up when the button is pressed.
            _rewardsPreview->Show();
            _controller->PushScreen(*_rewardsPreview);
        })
        .Glyph()
        .SetSource("icon:oak-leaf");
    _talentsButton->Caption().Style.Size = 24;
    _beginButton = &AddPageButton(*_overview, "Begin", "UI_select_begin");
    _beginButton->Init([this] { Begin(); }).WithSound(ButtonKind::BeginButton);
}

// Builds everything one kind of choice needs: its panel and change button on the overview, and its
// own page with buttons, preview and confirm button. It runs in the constructor, before there is a
// controller, so the buttons stay without content until Init() or UpdateGuidesPanel() fills them.
void CharacterSelectionScreen::BuildRoster(Roster& roster, State state, Widget& overviewRow) {
    const bool heroes = state == State::SelectingHero;
    roster.Chosen =
        &overviewRow.Add<CharacterPreviewPanel>(heroes ? "Hero" : "Guide", Sized(PreviewSize.x, PreviewSize.y));
    roster.ChangeButton =
        &roster.Chosen->Add<MirelButton>("Change", UiTerm(heroes ? "UI_select_change_hero" : "UI_select_change_guide"));
    roster.ChangeButton->Init([this, state] { OpenRoster(state); }).WithSound(ButtonKind::CharacterPanelButton);

    roster.Page = &AddPage(*this, heroes ? "Heroes" : "Guides", heroes ? "UI_select_hero" : "UI_select_guide");
    Widget& body = roster.Page->Add("Body", Height(PreviewSize.y), Row(64));
    Widget& rows = body.Add("Roster", Column(80).Centered());
    const size_t count = heroes ? StaticData::Load().Heroes.Data.size() : Config::Achievements::GuidesOrder.size();
    Widget* row = nullptr;
    for (size_t i = 0; i < count; ++i) {
        // A new row starts at indices 0, 4, 8 and so on, so `row` is set before its first use.
        if (i % GuidesPerRow == 0) row = &rows.Add("Row", Row(48));
        auto& button = row->Add<CharacterSelectionButton>(fmt::format("Choice{}", i), heroes ? 460.0f : 230.0f);
        // The sounds are indexed by the guide's place without a range check, so GuidesOrder may
        // not have more entries than GuideSounds.
        button.WithSound(!heroes                  ? GuideSounds[i]
                         : IsLady(HeroId(int(i))) ? ButtonKind::HeroLady
                                                  : ButtonKind::HeroVuzo);
        roster.Buttons.push_back(&button);
    }
    auto& navigation = rows.AddComponent<CharacterSelectionNavigationGroup>();
    navigation.SetButtons(roster.Buttons);
    // The slot has a fixed size of its own, so the buttons beside it keep their place while the
    // preview is hidden.
    roster.Preview = &body.Add("Slot", Sized(PreviewSize.x, PreviewSize.y)).Add<CharacterPreviewPanel>("Preview");
    roster.Preview->LeftExit = navigation;
    roster.ConfirmButton = &AddPageButton(*roster.Page, "Confirm", "UI_select_confirm");
    // There is nothing left to store here, as OnSelected() has already written the pick to the
    // profile. Leaving the page with Escape keeps the pick as well.
    roster.ConfirmButton->Init([this] { ReturnToOverview(); }).WithSound(ButtonKind::ChooseHero);
    // On its way there the focus would pick whomever it passed.
    roster.ConfirmButton->ForceUnselectable = true;
}

void CharacterSelectionScreen::Init(UISceneController& controller) {
    // Goes on only the first time, when the old pointer is null. Later calls just store the
    // controller; otherwise each Show() would add another rewards panel.
    if (std::exchange(_controller, &controller)) return;
    _rewardsPreview = &controller.Add<RewardsPreviewPanel>("RewardsPreview");
    _rewardsPreview->Init(controller);
    for (int index = 0; CharacterSelectionButton * button : _heroes.Buttons) {
        // Hero ids are counted up along with the buttons, so button 0 stands for hero 0.
        // BuildRoster() made one button for each hero in the data and chose the sounds by the same
        // numbering.
        const HeroId hero(index++);
        button->Show(hero.Idx, StaticData::Load().Sprites.ForHero(hero).BeginRunScreen, hero->HeroCard,
                     IsLady(hero) || PlayerProfile::Current().VuzoUnlocked, [this](int picked) { OnSelected(picked); });
    }
}

void CharacterSelectionScreen::Show(UISceneController& controller, Completion onComplete) {
    PlayerProfile& profile = PlayerProfile::Current();
    // The order matters: the selection is mended before it is shown, and Init() sets the
    // controller that ReturnToOverview() may use and ShowNextLesson() does use to move the focus.
    MendSelection(profile);
    Init(controller);
    _onComplete = std::move(onComplete);
    SetActive(true);
    ReturnToOverview();
    ShowNextLesson();
}

// Each lesson comes with the part of the tree that it explains.
void CharacterSelectionScreen::ShowNextLesson() {
    // Chooses at most one lesson, shows the matching part of the tree, and is called again when
    // the lesson ends. A player who has completed the game and seen no lesson can get the modes,
    // then the tree, then the masteries. When no lesson is due, the last one is removed and the
    // focus goes to the tree.
    PlayerProfile& profile = PlayerProfile::Current();
    const bool masteries = profile.CompletedGameOnce();
    // Whoever has the masteries also has the talents. Without a completed game, a highest chapter
    // of 0 leaves just the chill button, and 1 is enough for the talents.
    const bool talents = masteries || profile.HighestSeenChapter > 0;
    // The condition for each part stands before its RunTutorial() call, so a lesson is not even
    // asked for while the part it explains is still closed.
    const TutorialPrompt lesson = profile.RunTutorial(TutorialPrompt::ChillMode) ? TutorialPrompt::ChillMode
                                  : talents && profile.RunTutorial(TutorialPrompt::DifficultyTree)
                                      ? TutorialPrompt::DifficultyTree
                                  : masteries && profile.RunTutorial(TutorialPrompt::Mastery) ? TutorialPrompt::Mastery
                                                                                              : TutorialPrompt::None;
    // This changes the player's real setting and not just the display: Begin() hands the same
    // settings on, so relaxed mode stays off unless it is chosen again.
    if (HasAny(lesson, TutorialPrompt::DifficultyTree | TutorialPrompt::Mastery))
        profile.DifficultySettings.RelaxedMode = false;
    if (masteries)
        _difficultyTree->Display(false);
    else
        talents ? _difficultyTree->DisplayTalentsOnly() : _difficultyTree->DisplayChillButtonOnly();

    // The pointer is cleared before the old lesson is destroyed, so that DefaultNavigationNode()
    // and UpdateGamepadInput() do not reach it when no new lesson follows.
    if (SlideShow* finished = std::exchange(_lesson, nullptr)) finished->Destroy();
    if (lesson != TutorialPrompt::None) {
        _lesson = &Add<SlideShow>("Lesson", Fill());
        _lesson->AddComponent<GamepadNavigationLeaf>().AlwaysSelectable = true;
        _lesson->AddComponent<AutoNavigation>();
        _lesson->Add<Box>("Scrim", Fill(), theme::Scrim);
        for (const Slide& slide : Slides)
            if (slide.Lesson == lesson) AddSlide(*_lesson, slide);
        _lesson->Show([this] { ShowNextLesson(); });
    }
    // Comes after `_lesson` is settled, since DefaultNavigationNode() gives the lesson's leaf if
    // there is one and the tree's node if not.
    _controller->TryMoveToNode(DefaultNavigationNode());
}

void CharacterSelectionScreen::SwitchScreen(State state) {
    // OnSelected() compares this frame with its own to tell a leftover click from a new one.
    _lastScreenChange = Time().Frame;
    _state = state;
    _overview->SetActive(state == State::Overview);
    _heroes.Page->SetActive(state == State::SelectingHero);
    _guides.Page->SetActive(state == State::SelectingGuide);
}

void CharacterSelectionScreen::ReturnToOverview() {
    // Read before SwitchScreen() overwrites the state. It is null if the overview was already
    // open, and then the focus is left where it is.
    MirelButton* cameFrom = _state == State::Overview ? nullptr : OpenedRoster().ChangeButton;
    SwitchScreen(State::Overview);
    PlayerProfile& profile = PlayerProfile::Current();
    // A guide can have a separate entry for a hero, so a change of hero may call for another guide
    // id. It is replaced before the panel shows it, and before the guides' page compares it with
    // the ids of its buttons.
    profile.SelectedGuide = StaticData::Load().Guides.GetGuideForHero(profile.SelectedHero, profile.SelectedGuide);
    _heroes.Chosen->Show(profile.SelectedHero);
    _guides.Chosen->Show(profile.SelectedGuide);
    if (cameFrom) _controller->TryMoveToNode(*cameFrom);
}

void CharacterSelectionScreen::OpenRoster(State state) {
    SwitchScreen(state);
    Roster& roster = OpenedRoster();
    // Hidden until something is picked on this visit, even though the profile already holds a
    // choice.
    roster.ConfirmButton->SetActive(false);
    for (CharacterSelectionButton* button : roster.Buttons)
        button->UpdateCurrent(-1);
    // The guides' preview shows the current guide; the heroes' waits until a hero is picked.
    if (state == State::SelectingGuide)
        UpdateGuidesPanel();
    else
        roster.Preview->SetActive(false);
    // Done last, because the default node is found by the ids on the buttons, which
    // UpdateGuidesPanel() has only just set for the guides.
    _controller->TryMoveToNode(DefaultNavigationNode());
}

void CharacterSelectionScreen::UpdateGuidesPanel() {
    const PlayerProfile& profile = PlayerProfile::Current();
    for (size_t i = 0; i < _guides.Buttons.size(); ++i) {
        // For the hero Vuzo the suffix is added to each id in the order, so an entry X is looked
        // up as X_vuzo; for another hero it is looked up as X.
        const std::string id =
            fmt::format("{}{}", Config::Achievements::GuidesOrder[i], IsVuzo(profile.SelectedHero) ? "_vuzo" : "");
        const auto found = StaticData::Load().Guides.TryFindById(id);
        if (!found) {
            LogError("Guide button with ID {} is defined, but that guide was not found in the data", id);
            // The button is skipped and keeps what it had before, while the remaining guides are
            // still filled in.
            continue;
        }
        const GuideId guide = *found;
        // The button carries the guide's index in the data, not its place in the row, because
        // OnSelected() makes a GuideId from it. The unlock is checked by BaseId and not by the id
        // with the suffix.
        _guides.Buttons[i]->Show(guide.Idx, UnitPortrait(guide->GuideCard), guide->GuideCard,
                                 std::ranges::count(profile.UnlockedGuides, guide->BaseId) > 0,
                                 [this](int picked) { OnSelected(picked); });
    }
    _guides.Preview->Show(profile.SelectedGuide);
}

void CharacterSelectionScreen::OnSelected(int index) {
    // The click that opened the page must not also pick whomever lies under the pointer there.
    if (Time().Frame == _lastScreenChange && CurrentButtonMode() != ButtonMode::Gamepad) return;
    PlayerProfile& profile = PlayerProfile::Current();
    Roster& roster = OpenedRoster();
    // The pick is stored in the profile and the stored value is what the preview shows, so the two
    // cannot differ.
    if (_state == State::SelectingHero)
        roster.Preview->Show(profile.SelectedHero = HeroId(index));
    else
        roster.Preview->Show(profile.SelectedGuide = GuideId(index));
    for (CharacterSelectionButton* button : roster.Buttons)
        button->UpdateCurrent(index);
    roster.ConfirmButton->SetActive(true);
}

void CharacterSelectionScreen::Begin() {
    SetActive(false);
    // Saved before the completion is called, so the choice is written even if what follows
    // replaces this screen.
    SaveGameSystem::SavePlayerProfile();
    const PlayerProfile& profile = PlayerProfile::Current();
    // A local copy, so the function stays alive while it runs even if it leads to `_onComplete`
    // being replaced or this screen being destroyed.
    const Completion onComplete = _onComplete;
    onComplete(profile.SelectedHero, profile.SelectedGuide, profile.DifficultySettings);
}

void CharacterSelectionScreen::Hide() {
    // With the rewards preview open over it, the screen stays visible underneath.
    if (!_rewardsPreview || !_rewardsPreview->IsActive()) SetActive(false);
}

bool CharacterSelectionScreen::HandleEscape() {
    // Takes one step back at a time: from a roster to the overview, then out of the rewards
    // preview, then to the main menu. Each of them uses up the key, hence true in every case.
    if (_state != State::Overview)
        ReturnToOverview();
    else if (_rewardsPreview && _rewardsPreview->IsActive())
        // Taken off the stack, not only hidden: hidden on top, it would go on taking the input.
        _rewardsPreview->Close();
    else
        Game::Instance().ReturnToMainMenu();
    return true;
}

GamepadNavigationNode* CharacterSelectionScreen::DefaultNavigationNode() {
    if (_lesson) return _lesson->Get<GamepadNavigationLeaf>();
    if (_state == State::Overview) return _difficultyTree->DefaultNavigationNode();

    const PlayerProfile& profile = PlayerProfile::Current();
    // Both kinds of id are compared by their index, the same number that Show() gave the buttons.
    // If the current choice has no button that can be pressed, the search finds nothing and the
    // base class decides.
    const int current = _state == State::SelectingHero ? profile.SelectedHero.Idx : profile.SelectedGuide.Idx;
    for (CharacterSelectionButton* button : OpenedRoster().Buttons)
        if (button->Id() == current && button->Interactable()) return &button->Leaf();
    return Screen::DefaultNavigationNode();
}

void CharacterSelectionScreen::UpdateGamepadInput(GamepadInputActions& input) {
    // A lesson covers the screen, and nothing under it is pressed: least of all the begin button, which would start the
    // run from under the slide.
    if (_lesson) return _lesson->UpdateInput(input.Confirm);
    (_state == State::Overview ? _beginButton : OpenedRoster().ConfirmButton)->UpdateInput(input.Special);
}

} // namespace veyrun
