/*
 * Collects a written message, a type and an opinion in a form laid over the screen, and sends them
 * through telemetry. The constructor builds both the opening button and the form, then hides the
 * form by way of Close, which also sets its starting values. Record reads the widgets directly, as
 * the window keeps no other copy of the input. Send therefore has to take the record before Close
 * empties the form.
 */
#include "game/menus/feedback_window.h"

#include "core/battle/battle_state.h"
#include "core/platform/platform_layer.h"
#include "engine/input/input.h"
#include "game/menus/shared_menus.h"
#include "game/ui/controls/input_field.h"
#include "game/ui/controls/mirel_toggle.h"

#include <algorithm>

namespace veyrun {
namespace {

/// Each toggle is named as the record names its choice.
std::vector<MirelToggle*> AddChoices(Widget& form, const std::string& heading, std::vector<std::string> names) {
    form.Add<Label>(heading + "Heading", UiTerm("UI_feedback_" + heading), theme::Quiet);
    Widget& grid = form.Add(heading, Grid(3));
    auto& group = grid.AddComponent<MirelToggleGroup>();
    std::vector<MirelToggle*> toggles;
    for (const std::string& name : names) {
        // The same name also ends the caption's text id: Story looks up UI_feedback_Story. A new
        // choice needs a text with that id.
        toggles.push_back(&grid.Add<MirelToggle>(name, UiTerm("UI_feedback_" + name)));
        toggles.back()->Group = group;
        toggles.back()->WithSound(ButtonKind::FeedbackButton);
    }
    return toggles;
}

// With no toggle on, the record says Unspecified instead of staying blank.
std::string Chosen(const std::vector<MirelToggle*>& toggles) {
    const auto on = std::ranges::find_if(toggles, &MirelToggle::IsOn);
    return on == toggles.end() ? "Unspecified" : (*on)->Name;
}

// The name must be spelled as it was given to AddChoices, since one that matches no toggle
// switches nothing on.
void Choose(const std::vector<MirelToggle*>& toggles, std::string_view name) {
    for (MirelToggle* toggle : toggles)
        toggle->Set(toggle->Name == name);
}

} // namespace

FeedbackWindow::FeedbackWindow() {
    Place = Fill();
    auto& open = Add<MirelButton>("Open", At(Anchor::BottomRight, glm::vec2(-theme::Margin)), UiTerm("UI_feedback"),
                                  theme::FlatButton);
    open.Init([this] { Open(); }).WithSound(ButtonKind::FeedbackOpen).Glyph().SetSource("icon:quill-ink");
    open.SetActive(!PlatformLayer::IsMobile());

    _container = &Add<Box>("Form", Fill(), theme::Scrim);
    _container->BlocksPointer = true;
    _container->Layer = theme::PopupLayer;
    _container->AddComponent<Entrance>(glm::vec2(0));
    Box& form = AddPanel(*_container, "Panel", At(Anchor::Center).Width(920), Column(12).Padded({48, 32}));
    form.Style.Fill = {theme::RaisedSlate, theme::Ink};
    AddMenuTitle(form, UiTerm("UI_feedback"));
    // Record reads these by position, and the multiline field below is taken to be the last.
    _fields = {&form.Add<InputField>("Who", UiTerm("UI_feedback_who")),
               &form.Add<InputField>("Subject", UiTerm("UI_feedback_subject")),
               &form.Add<InputField>("Text", Height(170), UiTerm("UI_feedback_text"))};
    _fields.back()->SetMultiline();
    _typeToggles = AddChoices(form, "Type", {"Gameplay", "Story", "UI", "Graphics", "Audio", "Other"});
    _opinionToggles = AddChoices(form, "Opinion", {"Good", "Neutral", "Bad"});
    form.Add<Label>("Note", UiTerm("UI_feedback_note"), theme::Quiet.Italicized().Centered());

    Widget& buttons = form.Add("Buttons", Row(24).Centered());
    buttons.Add<MirelButton>("Close", UiTerm("UI_feedback_close"))
        .Init([this] { Close(); })
        .WithSound(ButtonKind::FeedbackClose);
    _sendButton = &buttons.Add<MirelButton>("Send", UiTerm("UI_feedback_send"), theme::PrimaryButton);
    _sendButton->Init([this] { Run(Send()); }).WithSound(ButtonKind::FeedbackButton);
    // Comes last because Close uses the container, the fields and the toggles made above.
    Close();
}

void FeedbackWindow::Open() {
    // Send leaves the button disabled, so each opening has to enable it again.
    _sendButton->SetInteractable(true);
    _container->SetActive(true);
}

void FeedbackWindow::Close() {
    _container->SetActive(false);
    for (InputField* field : _fields)
        field->SetText({});
    Choose(_typeToggles, "Other");
    Choose(_opinionToggles, "Neutral");
}

Telemetry::Feedback FeedbackWindow::Record() const {
    const auto& battle = BattleState::DisplayedState();
    // The battle's log goes along only while a battle is displayed; otherwise that entry holds
    // nothing, which differs from an empty log.
    return {_fields[0]->Text(),      _fields[1]->Text(),
            _fields[2]->Text(),      Chosen(_typeToggles),
            Chosen(_opinionToggles), battle ? std::optional(battle->DEBUG_LogToString()) : std::nullopt};
}

void FeedbackWindow::Update() {
    if (!IsOpen() || !GetInput().Keys.WasPressed(Key::Tab)) return;
    // With no field focused the search ends at 3, and 3 + 1 is past the end, so Tab goes to field
    // 0. From 0 it goes to 1, and from 2 it wraps to 0.
    const auto focused = size_t(std::ranges::find_if(_fields, &InputField::IsFocused) - _fields.begin());
    _fields[focused + 1 < _fields.size() ? focused + 1 : 0]->Focus();
}

Task FeedbackWindow::Send() {
    Telemetry::Send("feedback", Record());
    // The button is off for the frame that passes before the form closes, so a second press cannot
    // send the record again.
    _sendButton->SetInteractable(false);
    co_await NextFrame();
    Close();
}

} // namespace veyrun
