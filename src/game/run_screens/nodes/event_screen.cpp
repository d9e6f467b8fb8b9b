/*
 * Plays an event: its story with the choices, then the outcome of the one taken with a button to
 * go on. Show clears _chosen and goes through OnReturn, which lays out the choices only while none
 * has been taken, so coming back later leaves the outcome in place. On mobile a tap only marks a
 * choice and a separate button confirms it; elsewhere a click confirms at once. Both ways meet in
 * ConfirmChoice.
 */
#include "game/run_screens/nodes/event_screen.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/run/rules/node_rules.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/tutorial/map/event_screen_fatigue_tutorial.h"
#include "game/ui/items/card_details_presenter.h"

namespace veyrun {
namespace {

constexpr std::string_view LinkOpening = "<link=\"";

// The tables are asked in turn and the first that knows the id wins, so an id found among the
// cards is never looked up among the skills.
std::optional<ItemId> FindItem(std::string_view id) {
    const StaticData& data = StaticData::Load();
    if (const auto card = data.Cards().TryFindById(id)) return *card;
    if (const auto enhancement = data.Enhancements().TryFindById(id)) return *enhancement;
    if (const auto orb = data.UpgradeOrbs().TryFindById(id)) return *orb;
    if (const auto skill = data.Skills().TryFindById(id)) return *skill;
    return std::nullopt;
}

} // namespace

EventChoiceButton::EventChoiceButton()
    : MirelButton(theme::CardButton), ChoiceName(Add<Label>("Name", theme::Heading.Sized(28))),
      Gameplay(Add<Label>("Gameplay", theme::Text.Sized(22))),
      _lock(Add<Image>("Lock", At(Anchor::Right, {-20, 0}).Sized(32), "icon:padlock", theme::Mist)) {
    // The wide right padding of 64 keeps the text clear of the lock, which takes up 32 plus its
    // distance of 20 from the edge.
    Flow = Column().Padded({24, 10, 64, 12});
    ChoiceName.Style.LinkColor = theme::Lumi;
    WithSound(ButtonKind::EventChoice);
}

// Keeps the pointer, the gamepad's focus, the lock and the dimmed text in step. Changing the
// interactable flag alone would leave the others behind.
void EventChoiceButton::SetAvailable(bool available) {
    SetInteractable(available);
    ForceUnselectable = !available;
    _lock.SetActive(!available);
    ChoiceName.Opacity = Gameplay.Opacity = available ? 1.0f : 0.5f;
}

EventScreen::EventScreen(RoguelikeMapController& controller) : RunSceneScreen(controller, false, true) {
    AddVeil(*this, 0.65f);
    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Sized(RunContentWidth, 1016), Column(14).Padded(24));
    _eventImage = &AddFramedPicture(panel, Grow());
    _title = &AddScreenTitle(panel, {}, {});
    _description = &panel.Add<Label>("Story", Margins({24, 0, 24, 8}), theme::Text.Sized(26).Centered());
    _choiceButtons.emplace(panel.Add("Choices", Column(10)), "Choice");
    const auto addButton = [&panel](std::string name, std::string_view caption) {
        return &panel.Add<MirelButton>(std::move(name), Aligned(Align::Center), UiTerm(caption), theme::PrimaryButton)
                    .WithSound(ButtonKind::ContinueButton);
    };
    // The marked choice is read when the button is pressed, so the callback can be set once,
    // before any event is shown.
    _confirmButton = &addButton("Confirm", "UI_run_confirm")->Init([this] { ConfirmChoice(_selectedChoiceOnMobile); });
    _continueButton = &addButton("Continue", "UI_run_continue")->Init([this] { _controller.PopScreen(); });

    auto& fatigueTutorial = Add<EventScreenFatigueTutorial>("FatigueTutorial");
    _fatigueHelp = &panel.Add<MirelButton>("FatigueHelp", At(Anchor::TopRight, {-40, 40}), "icon:tired-eye");
    _fatigueHelp->Init([&fatigueTutorial] { fatigueTutorial.Show(); }).ForceUnselectable = true;
}

void EventScreen::Show(EventId event) {
    _displayedEvent = event;
    // Must be cleared before OnReturn, which would otherwise leave the last event's outcome on the
    // screen.
    _chosen = false;
    OnReturn();
}

void EventScreen::OnReturn() {
    SetActive(true);
    SFXManager::SetState("WorldMap", "Shop");
    if (!_chosen) ShowInternal();
}

void EventScreen::Hide() {
    // The tutorial has an active flag of its own and would otherwise still be open when the screen
    // is next shown.
    GetInChildren<EventScreenFatigueTutorial>()->SetActive(false);
    SetActive(false);
    SFXManager::SetState("WorldMap", "Navigation");
}

void EventScreen::ShowInternal() {
    const EventData& event = _displayedEvent.Get();
    _eventImage->SetSource(event.Image);
    _title->SetText(LocalizationHelper::GetEventName(event.StringId));
    _description->SetText(LocalizationHelper::GetEventDescription(event.StringId));
    // Turned off before the choices are laid out, because ShowChoice turns it on for any choice
    // that brings fatigue and none of them turns it off.
    _fatigueHelp->SetActive(false);
    const auto& buttons = _choiceButtons->PrepareDisplays(event.Choices.size());
    for (size_t i = 0; i < buttons.size(); ++i)
        ShowChoice(int(i), *buttons[i]);
    // Comes after the loop, since it compares the ids that ShowChoice gives to the buttons. It
    // also keeps the confirm button disabled until a choice is marked.
    Mark(-1);
    _confirmButton->SetActive(PlatformLayer::IsMobile());
    _continueButton->SetActive(false);
}

void EventScreen::ShowChoice(int idx, EventChoiceButton& button) {
    const EventChoice& choice = _displayedEvent->Choices[size_t(idx)];
    const std::string text = LocalizationHelper::GetEventChoiceText(_displayedEvent->StringId, idx);
    // The first line is the choice's name and the rest says what it does. Text without a line
    // break is logged and shown whole as the name, with nothing beneath it.
    const size_t lineBreak = text.find('\n');
    if (lineBreak == std::string::npos)
        LogError("No newline in loc for event {} choice {}.", _displayedEvent->StringId, idx);
    const auto [hero, unit] = RunEvents::PreviewFatigue(choice, CurrentRun().DifficultySettings);
    if (hero > 0 || unit > 0) _fatigueHelp->SetActive(true);
    const std::string gameplay = lineBreak == std::string::npos ? "" : text.substr(lineBreak + 1);
    button.ChoiceName.SetText(text.substr(0, lineBreak));
    // Fatigue of 2 for the hero and 1 for the unit turns "$Fatigue, $PawnFatigue" into "2, 1". The
    // first pattern does not occur inside the second, as its dollar sign stands right before the
    // F, so the order of replacing does not matter.
    button.Gameplay.SetText(
        ReplaceAll(ReplaceAll(gameplay, "$Fatigue", std::to_string(hero)), "$PawnFatigue", std::to_string(unit)));
    const bool available = RunEvents::RequirementsMet(CurrentRun(), choice);
    button.SetAvailable(available);
    // A locked choice answers nothing, not even a pointer over its link.
    if (!available) {
        // The callbacks are replaced by empty ones, as a button that served an earlier choice
        // would otherwise still answer with that choice's.
        button.Init(-1, HexButton::CallbackSet{});
        return;
    }
    button.Init(
        idx, [this](int clicked) { PlatformLayer::IsMobile() ? Mark(clicked) : ConfirmChoice(clicked); },
        [this](int entered) { PreviewLinkedItem(entered); }, [this](int) { LeaveDetails(); });
}

void EventScreen::PreviewLinkedItem(int idx) {
    const std::string& text = _choiceButtons->Displays[size_t(idx)]->ChoiceName.Text();
    // Only a link at the very start of the name is previewed, and a name without one is simply
    // passed over. The opening is 7 characters long, so for an id of three letters the closing is
    // found at 10 and the id is the 3 characters from 7.
    if (!text.starts_with(LinkOpening)) return;
    const size_t end = text.find("\">", LinkOpening.size());
    if (end == std::string::npos) return LogError("Invalid translation in {}: no closing > in link", text);
    const std::string id = text.substr(LinkOpening.size(), end - LinkOpening.size());
    if (const auto item = FindItem(id))
        Details().DisplayItem({*item, Inventory::TemporaryCardIdx}, RunFactions());
    else
        LogError("Requested preview for item {} but it is not defined", id);
}

// Remembers the choice for the confirm button and repaints every active choice, so the one marked
// before loses its look. A negative index means that nothing is marked and disables confirming.
void EventScreen::Mark(int idx) {
    _selectedChoiceOnMobile = idx;
    for (EventChoiceButton* button : _choiceButtons->ActiveDisplays)
        button->Look = button->Id() == idx ? theme::ChosenButton : theme::CardButton;
    _confirmButton->SetInteractable(idx >= 0);
}

void EventScreen::ConfirmChoice(int idx) {
    // From here on OnReturn leaves the screen as it is, so a choice that has been applied cannot
    // be offered again.
    _chosen = true;
    RunEvents::ConfirmChoice(CurrentRun(), _displayedEvent, idx);
    _description->SetText(LocalizationHelper::GetEventOutcomeText(_displayedEvent->StringId, idx));
    // The picture shows what the choice has changed, such as a jar that has been opened.
    if (const std::string& picture = _displayedEvent->Choices[size_t(idx)].Picture; !picture.empty())
        _eventImage->SetSource(picture);
    _choiceButtons->Hide();
    _confirmButton->SetActive(false);
    _continueButton->SetActive(true);
    // The continue button has to be active before it is given the focus, which the hidden choices
    // can no longer hold.
    _controller.TryMoveToNode(*_continueButton);
    // The details may still show the item linked in the choice just taken, whose button is now
    // hidden.
    Details().Hide();
}

GamepadNavigationNode* EventScreen::DefaultNavigationNode() {
    // A locked choice cannot hold the focus, so the first choice that can be taken stands in for the first one.
    for (EventChoiceButton* button : _choiceButtons->ActiveDisplays)
        if (button->Interactable()) return &button->Leaf();
    return &_continueButton->Leaf();
}

} // namespace veyrun
