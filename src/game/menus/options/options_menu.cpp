#include "game/menus/options/options_menu.h"

#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "engine/engine.h"
#include "game/app/game.h"
#include "game/menus/options/audio_settings_panel.h"
#include "game/menus/options/option_table.h"
#include "game/menus/shared_menus.h"
#include "game/ui/font_settings.h"
#include "game/ui/popups/yes_no_popup.h"
#include "game/ui/ui_scene_controller.h"

#include <algorithm>
#include <array>

namespace veyrun {
namespace {

/// Achievements are all that a reset leaves.
void ResetProfile() {
    const auto achievements = PlayerProfile::Real().CompletedAchievements;
    Game::Instance().ClearPlayerProfile();
    PlayerProfile::Real().CompletedAchievements = achievements;
    SaveGameSystem::SavePlayerProfile();
    Game::Instance().ReturnToMainMenu();
}

Widget& AddColumn(Widget& row, std::string name, std::string_view heading) {
    Widget& column = row.Add(std::move(name), Width(500), Column(14));
    column.Add<Label>("Heading", UiTerm(heading), theme::Heading.Centered());
    return column;
}

} // namespace

OptionsMenu::OptionsMenu() : SharedScreen({.Back = true}), BackgroundCloseDropdownButton(Add("Background", Fill())) {
    AddComponent<AutoNavigation>();
    AddMenuBackdrop(*this);
}

void OptionsMenu::Init(UISceneController& controller) {
    _controller = &controller;
    BackgroundCloseDropdownButton.OnTap([this] { CloseAllDropdowns(); });
    if (PlatformLayer::IsMobile()) {
        PlayerProfile::Current().Settings.TextSize = 1;
        SaveGameSystem::SavePlayerProfile();
    }
    ApplyFontSettings();

    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center), Column(20).Padded({48, 32, 48, 48}));
    // The background behind stops the pointer already; a click between the options goes through to it and closes
    // an open list, as one beside the panel does.
    panel.BlocksPointer = false;
    AddMenuTitle(panel, UiTerm("UI_options"));
    Widget& row = panel.Add("Columns", Row(40).Aligned(Align::Start));
    const std::array columns{&AddColumn(row, "Left", "UI_settings_game"),
                             &AddColumn(row, "Center", "UI_settings_graphics"),
                             &AddColumn(row, "Right", "UI_settings_general")};
    for (size_t i = 0; i < AllOptions().size(); ++i) {
        const Option& option = AllOptions()[i];
        if (HasAny(PlatformLayer::HiddenOptionsElements(), option.Element)) continue;
        auto& dropdown = columns[size_t(option.Column)]->Add<SettingsDropdown>(option.Name);
        dropdown.SetIdx(int(_dropdowns.size()));
        _dropdowns.push_back({&dropdown, i});
    }
    columns[size_t(OptionsColumn::Center)]->SetActive(HasAny(EnabledOptions(), CenterColumnMask));
    columns.back()->Add<AudioSettingsPanel>("Audio");
    AddResetButton(*columns.front());
    RefreshDropdowns();
}

void OptionsMenu::AddResetButton(Widget& column) {
    auto& confirm = Add<YesNoPopup>("ConfirmReset", UiTerm("UI_reset_profile_confirm"));
    confirm.YesButton.Look = theme::DangerButton;
    column.Add<MirelButton>("ResetProfile", UiTerm("UI_reset_profile"), theme::DangerButton)
        .Init([this, &confirm] { _controller->ShowYesNoPopup(confirm, ResetProfile); })
        .WithSound(ButtonKind::SettingsButton);
}

void OptionsMenu::OnReturn() {
    CloseAllDropdowns();
    Show(*_controller);
}

void OptionsMenu::Show(UISceneController&) {
    EnableAllDropdowns();
    RefreshDropdowns();
    SetActive(true);
}

void OptionsMenu::RefreshDropdowns() {
    _shownWindow = {engine::Engine::Get().Window.Size(), engine::Engine::Get().Window.Mode()};
    for (const Entry& entry : _dropdowns) {
        const Option& option = AllOptions()[entry.Option];
        const auto select = [this, &option, dropdown = entry.Dropdown](int index) {
            EnableAllDropdowns();
            option.Select(index);
            _refreshDue = _refreshDue || option.Current() != option.Values()[size_t(index)];
            SaveGameSystem::SavePlayerProfile();
            // Every choice brings the gamepad's focus back to its dropdown, the graphics switches' and the text
            // scales' too: a choice from a list closes that list, and the focus would be left on one of its rows,
            // hidden, where no press reaches anything.
            _controller->TryMoveToNode(*dropdown);
        };
        entry.Dropdown->Close();
        entry.Dropdown->Init({.LabelKey = option.Title,
                              .OptionKeys = option.Values(),
                              .OnSelected = select,
                              .TranslateOptions = option.Translated,
                              .OnOpen = [this](int idx) { OnDropdownOpen(idx); },
                              .OnClose = [this] { EnableAllDropdowns(); }},
                             option.Current());
    }
}

void OptionsMenu::OnDropdownOpen(int idx) {
    _openDropdown = _dropdowns[size_t(idx)].Dropdown;
    // Closing a list enables all the others, so the closing comes first.
    for (const Entry& entry : _dropdowns)
        if (entry.Dropdown != _openDropdown) entry.Dropdown->Close();
    for (const Entry& entry : _dropdowns)
        entry.Dropdown->SetInteractive(entry.Dropdown == _openDropdown);
    _controller->TryMoveToNode(_openDropdown->GetCurrentOptionNav());
}

void OptionsMenu::EnableAllDropdowns() {
    for (const Entry& entry : _dropdowns)
        entry.Dropdown->SetInteractive(true);
}

bool OptionsMenu::CloseAllDropdowns() {
    EnableAllDropdowns();
    // The one open list is still remembered, so that the next Escape brings the focus back to its dropdown.
    const auto open = std::ranges::find_if(_dropdowns, [](const Entry& entry) { return entry.Dropdown->IsOpen(); });
    if (open == _dropdowns.end()) return false;
    open->Dropdown->Close();
    return true;
}

void OptionsMenu::Update() {
    // A change of mode may change the window's size too (a window that fills the screen takes the screen's), and the
    // system may apply it some frames later: the resolution shown follows the window, not the last choice.
    const engine::Window& window = engine::Engine::Get().Window;
    const bool windowMoved = _shownWindow != std::pair(window.Size(), window.Mode());
    if (std::exchange(_refreshDue, false) || windowMoved) RefreshDropdowns();
}

bool OptionsMenu::HandleEscape() {
    SettingsDropdown* dropdown = std::exchange(_openDropdown, nullptr);
    if (!dropdown) return false;
    dropdown->Close();
    _controller->TryMoveToNode(*dropdown);
    return true;
}

GamepadNavigationNode* OptionsMenu::DefaultNavigationNode() {
    return &_dropdowns.front().Dropdown->Leaf();
}

} // namespace veyrun
