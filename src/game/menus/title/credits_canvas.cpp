#include "game/menus/title/credits_canvas.h"

#include "game/menus/shared_menus.h"
#include "game/menus/title/menu_background.h"
#include "game/ui/ui_scene_controller.h"

#include <vector>

namespace veyrun {
namespace {

/// Canvas units a second.
constexpr float ScrollSpeed = 55;

struct Credit {
    std::string_view Work, Licence;
};

struct Section {
    std::string_view Heading;
    std::vector<Credit> Credits;
};

std::vector<Section> Sections() {
    constexpr std::string_view OpenFont = "SIL Open Font License 1.1";
    return {
        {"UI_credits_icons", {{"game-icons.net", "CC BY 3.0"}}},
        {"UI_credits_fonts", {{"Vollkorn", OpenFont}, {"Lato", OpenFont}, {"Noto Sans CJK", OpenFont}}},
        {"UI_credits_sound", {{"FluidSynth", "GNU LGPL 2.1"}, {"TimGM6mb", "GNU GPL 2"}}},
        {"UI_credits_libraries",
         {{"SDL2, SDL2_image", "zlib License"},
          {"GLM", "MIT License"},
          {"FreeType", "FreeType License"},
          {"HarfBuzz", "MIT License"},
          {"libunibreak", "zlib License"},
          {"toml++", "MIT License"},
          {"zlib", "zlib License"},
          {"pugixml", "MIT License"},
          {"fmt", "MIT License"},
          {"Boost.Container", "Boost Software License 1.0"},
          {"CLI11", "BSD 3-Clause License"}}},
    };
}

} // namespace

CreditsCanvas::CreditsCanvas(UISceneController& controller) : Screen({.Back = true}) {
    AddComponent<AutoNavigation>();
    Box& panel = AddPanel(*this, "Panel", Between({0.3f, 0}, {0.3f, 1}).Width(780).Margins({0, 48}));
    _window = &panel.Add("Window", Grow());
    _window->ClipsChildren = true;
    _roll = &_window->Add("Roll", Between(Anchor::TopLeft, Anchor::TopRight), Column(12));
    AddWordmark(*_roll, 88);
    _roll->Add<Label>("Studio", UiTerm("UI_credits_studio"), theme::Text.Centered());
    for (const Section& section : Sections()) {
        _roll->Add<Label>("Heading", Margins({0, 40, 0, 0}), UiTerm(section.Heading), theme::Heading.Centered());
        for (const Credit& credit : section.Credits) {
            Widget& line = _roll->Add("Credit", Grid(2, glm::vec2(Auto), {32, 0}));
            line.Add<Label>("Work", credit.Work, theme::Text.Aligned(Align::End));
            line.Add<Label>("Licence", credit.Licence, theme::Quiet);
        }
    }
    _roll->Add<Label>("Thanks", Margins({0, 64, 0, 0}), UiTerm("UI_credits_thanks"), theme::Heading.Centered());

    AddDivider(panel, true);
    panel.Add<MirelButton>("Close", Aligned(Align::Center), UiTerm("UI_menu_back"))
        .Init([&controller] { controller.PopScreen(); })
        .WithSound(ButtonKind::Back);
}

void CreditsCanvas::Show() {
    _roll->Shift.y = 120;
    SetActive(true);
}

void CreditsCanvas::Update() {
    _roll->Shift.y -= ScrollSpeed * Time().RealDelta;
    if (_roll->Shift.y < -_roll->Size().y) _roll->Shift.y = _window->Size().y;
}

} // namespace veyrun
