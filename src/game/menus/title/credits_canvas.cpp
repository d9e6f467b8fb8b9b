#include "game/menus/title/credits_canvas.h"

#include "game/menus/shared_menus.h"
#include "game/menus/title/credit_transform_scroll.h"
#include "game/menus/title/menu_background.h"
#include "game/ui/ui_scene_controller.h"

#include <vector>

namespace veyrun {
namespace {

/// Scroll positions a second: about 55 canvas units a second for the shipped roll.
constexpr float ScrollSpeed = 0.085f;
/// How far past the top of the window the roll goes before it starts again, and how far below the window it starts.
constexpr float TextOffsetBeforeReset = 40;
constexpr float TextOffsetAfterReset = 40;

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

/// Motes of light that rise beside the roll: across the canvas, how high over its middle each starts, and its size.
struct Mote {
    float X, Height, Size;
};
constexpr Mote Motes[] = {{0.05f, -380, 10}, {0.12f, 250, 6}, {0.64f, -90, 8}, {0.72f, 430, 7},
                          {0.83f, -220, 11}, {0.9f, 100, 6},  {0.96f, 520, 9}};
/// How far beyond the edges of the canvas a mote turns back, so that none is seen to vanish or appear.
constexpr float MoteMargin = 60;

std::vector<CreditTransformScroll*> AddMotes(Widget& screen) {
    std::vector<CreditTransformScroll*> motes;
    for (const Mote& mote : Motes) {
        auto& light = screen.Add<Box>("Mote", Between({mote.X, 0.5f}, {mote.X, 0.5f}).Sized(mote.Size),
                                      BoxStyle{.Shape = BoxShape::Circle,
                                               .Fill = theme::Lumi.WithAlpha(0.5f),
                                               .Glow = theme::Lumi.WithAlpha(0.35f),
                                               .GlowSize = 3 * mote.Size});
        light.Interactive = false;
        light.Shift.y = -mote.Height;
        auto& scroll = light.AddComponent<CreditTransformScroll>();
        scroll.Credit = light;
        motes.push_back(&scroll);
    }
    return motes;
}

} // namespace

CreditsCanvas::CreditsCanvas(UISceneController& controller) : Screen({.Back = true}), _controller(controller) {
    _motes = AddMotes(*this);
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
    _backButton = &panel.Add<MirelButton>("Close", Aligned(Align::Center), UiTerm("UI_menu_back"));
    _dummyNode = &AddComponent<GamepadNavigationLeaf>();
    _dummyNode->AlwaysSelectable = true;
}

void CreditsCanvas::Init() {
    if (std::exchange(_initialized, true)) return;
    // Popped rather than only hidden: a hidden screen left on top of the stack would go on taking the input.
    _backButton->Init([this] { _controller.PopScreen(); }).WithSound(ButtonKind::Back);
}

void CreditsCanvas::Show() {
    Init();
    SetActive(true);
}

void CreditsCanvas::OnEnable() {
    SetScrollPosition(1);
}

float CreditsCanvas::Travel() const {
    // A roll no longer than its window would divide by nothing; it then moves as one of a unit more.
    return std::max(_roll->Size().y - _window->Size().y, 1.0f);
}

void CreditsCanvas::SetScrollPosition(float position) {
    _position = position;
    _roll->Shift.y = -(1 - position) * Travel();
}

void CreditsCanvas::Update() {
    // The canvas is as tall as the window's shape makes it.
    for (CreditTransformScroll* mote : _motes) {
        mote->MaxBottom = Size().y / 2 + MoteMargin;
        mote->MinTop = -mote->MaxBottom;
    }
    SetScrollPosition(_position - ScrollSpeed * Time().RealDelta);
    const float view = _window->Size().y;
    if (_position <= -(view + TextOffsetBeforeReset) / Travel())
        SetScrollPosition((view + TextOffsetAfterReset) / Travel() + 1);
}

} // namespace veyrun
