/*
 * Builds one screen that shows the interface controls side by side in fixed states, saves pictures
 * of it and checks that the driver finds no text problems. The four panel functions merely lay out
 * widgets; the test at the end calls them, then opens a list, focuses a field and hovers an option
 * before the first picture. The second picture is taken in a smaller window with a popup and its
 * tooltip. Some widgets are found again by name, so renaming "Language" or "Typed" breaks the
 * test.
 */
#include <gmock/gmock.h>

#include "core/battle/objectives/objective_definition.h"
#include "core/data/card_data.h"
#include "core/data/localization.h"
#include "game/ui/controls/condition_toggle.h"
#include "game/ui/controls/input_field.h"
#include "game/ui/controls/mirel_slider.h"
#include "game/ui/controls/mirel_toggle.h"
#include "game/ui/controls/settings_dropdown.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/popups/error_prompt.h"
#include "game/ui/popups/tooltips.h"
#include "game/ui/popups/yes_no_popup.h"
#include "support/game/ui_driver.h"

namespace veyrun {
namespace {

/// Only one control at a time can really be hovered or pressed, so the others are given that look as their resting one.
void AddButtonStates(Widget& grid, const ButtonLook& look, std::string_view caption) {
    // The states run in the order of the column headings in AddButtons: rest, hover, pressed,
    // disabled, gamepad focus. Each call adds five buttons, which fill one row of the five-column
    // grid.
    for (int state = 0; state < 5; ++state) {
        // A copy, because the look passed in is a shared theme object.
        ButtonLook shown = look;
        if (state == 1 || state == 2) shown.Ink = look.HoverInk;
        shown.Rest = state == 1 ? look.Hover : state == 2 ? look.Pressed : look.Rest;
        // A caption such as "icon:cog" goes to the constructor as a picture; other captions are
        // set as text on a button of fixed size.
        MirelButton& button = caption.starts_with("icon:") ? grid.Add<MirelButton>("Button", caption, shown)
                                                           : grid.Add<MirelButton>("Button", Sized(184, 56), shown);
        if (!caption.starts_with("icon:")) button.Caption().SetText(caption);
        button.SetInteractable(state != 3);
        if (state != 4) continue;
        button.SetControlsMode(ButtonMode::Gamepad);
        // The looks are compared by address, so callers must pass the theme objects themselves. A
        // copy of DangerButton would lose both its hold and its partly filled prompt.
        button.SetRequireHold(&look == &theme::DangerButton || &look == &theme::IconButton);
        button.OnGamepadSelected(true);
        if (&look == &theme::DangerButton) button.Prompt().UpdateHold(0.6f);
    }
}

void AddButtons(Widget& screen) {
    Box& panel = AddPanel(screen, "Buttons", At(Anchor::TopLeft, {32, 32}), Column(10).Padded({32, 20}));
    panel.Add<Label>("Title", "The interface kit", theme::Title.Centered());
    AddDivider(panel, true);
    // The headings and both button grids share 184-wide columns with gaps of 28, which keeps each
    // heading above its column. Five columns and four gaps make 1032, and padding of 32 on each
    // side brings that to 1096, the width given to the tiles panel.
    Widget& grid = panel.Add("States", Grid(5, {184, Auto}, {28, 0}));
    for (const char* state : {"Rest", "Hover", "Pressed", "Disabled", "Gamepad focus"})
        grid.Add<Label>("State", state, theme::Quiet.Centered());
    Widget& buttons = panel.Add("Grid", Grid(5, {184, 72}, {28, 0}));
    AddButtonStates(buttons, theme::PrimaryButton, "Begin");
    AddButtonStates(buttons, theme::Button, "Options");
    AddButtonStates(buttons, theme::DangerButton, "Abandon");
    AddButtonStates(buttons, theme::FlatButton, "Credits");
    AddButtonStates(buttons, theme::CardButton, "Rest a while");
    AddButtonStates(panel.Add("Icons", Grid(5, {184, 84}, {28, 0})), theme::IconButton, "icon:cog");
}

void AddTiles(Widget& screen) {
    using enum HexStatus;
    // Twelve tiles in six columns make two rows, so a thirteenth would start a third row and make
    // the panel taller.
    Box& panel = AddPanel(screen, "Tiles", At(Anchor::BottomLeft, {32, -32}).Width(1096),
                          Grid(6, {Auto, 152}, {0, 4}).Padded({24, 18}));
    // Returns the tile so that a caller can add what isn't a status: a highlight, the gamepad
    // selection, a frame or badges.
    const auto add = [&](const char* caption, const char* sprite, HexStatus status, Color accent) -> HexButton& {
        Widget& cell = panel.Add("Cell", Column(6).Centered());
        auto& tile = cell.Add<HexButton>("Tile", 120.0f);
        cell.Add<Label>("Caption", caption, theme::Quiet.Sized(20));
        tile.Accent = accent;
        // Each tile is shown as Available and then switched, so the picture has the look that a
        // change of status leaves behind.
        tile.Show(0, sprite, Available, {});
        tile.SetStatus(status);
        return tile;
    };
    const Color green = Color::Hex(0x3f9a6a);
    HexButton& card = add("Available", "icon:thorny-vine", Available, green);
    // The first entry spells out std::pair because the element type of the list is deduced from
    // it; the braced entries after it are converted to that type.
    for (const auto& [anchor, color] :
         {std::pair{Anchor::Top, theme::Mana}, {{0.08f, 0.76f}, theme::Attack}, {{0.92f, 0.76f}, theme::Health}})
        card.Face.Add<Box>("Badge", At(anchor, {0, 4}).Pivoted(Anchor::Center).Sized(35, 40), theme::Badge(color))
            .Add<Label>("Value", "3", theme::Number.Sized(24));
    add("Hover", "icon:whirlwind", Available, theme::Mana).Highlight(true);
    add("Focus", "icon:fire-wave", Available, theme::Attack).OnGamepadSelected(true);
    add("Elder frame", "icon:oak-leaf", Available, green).UpgradedHighlight(FrameType::ForestElder);
    add("Unavailable", "icon:acorn", Unavailable, green);
    add("Too costly", "icon:acorn", UnavailableHand, green);
    add("Picture", "backdrop:grove", Available, green);
    add("Shattered", "icon:crystal-growth", Shattered, theme::Mana);
    add("Exhausted", "icon:wolf-head", Exhausted, green);
    add("Unstable", "icon:sun", Unstable, Color::Hex(0x7a4fc4));
    add("Unstable, costly", "icon:sun", UnstableUnavailableHand, Color::Hex(0x7a4fc4));
    add("Locked", "", Locked, green);
}

// Registers the text as its own translation under "UI/" and returns the term for it, so the
// gallery can use any caption without a matching entry in the game's texts. Registering comes
// first, so that the key exists when the term is used.
Term Words(const char* text) {
    Localization::RegisterTerm(std::string("UI/") + text, text);
    return UiTerm(text);
}

void AddValueControls(Widget& screen) {
    Box& panel =
        AddPanel(screen, "Values", At(Anchor::TopRight, {-32, 32}).Width(728), Column(8).Padded({32, 16, 32, 44}));
    auto& tabs = panel.Add<TabPanel>("Tabs");
    for (const char* tab : {"Cards", "Wisps", "Talismans"})
        tabs.AddTab(Words(tab));
    tabs.Init({});
    tabs.SetControlsMode(ButtonMode::Gamepad);

    Widget& toggles = panel.Add("Toggles", Row().Justified(Align::Stretch));
    toggles.Add<MirelToggle>("On", Words("Bloom")).Init(true, {});
    toggles.Add<MirelToggle>("Off", Words("Fog"));
    toggles.Add<MirelToggle>("Unavailable", Words("Mods")).SetAvailable(false);
    toggles.Add<MirelToggle>("Card").Init(true, {}).Caption().SetText("Chosen");

    Widget& bars = panel.Add("Bars", Row(24));
    bars.Add<MirelSlider>("Slider", Grow(1.5f)).SetValue(0.65f);
    bars.Add<ProgressBar>("Progress", Grow(), theme::Lumi).Bar.FillAmount = 0.4f;

    Widget& fields = panel.Add("Fields", Grid(2, glm::vec2(Auto), {16, 10}));
    fields.Add<InputField>("Empty", Words("Name your level"));
    // LabelKey takes the key without its prefix: substr(3) turns "UI/Speed" into "Speed". Two
    // options make this dropdown a switch, while the three of "Language" below give it a list to
    // open. TranslateOptions is off because the options are literal text, not keys.
    fields.Add<SettingsDropdown>("Switch").Init(
        {.LabelKey = Words("Speed").Key.substr(3), .OptionKeys = {"Calm", "Brisk"}, .TranslateOptions = false});
    auto& typed = fields.Add<InputField>("Typed");
    typed.SetText("The Sunken Grove");
    fields.Add<SettingsDropdown>("Language")
        .Init({.LabelKey = Words("Language").Key.substr(3),
               .OptionKeys = {"Français", "简体中文", "日本語"},
               .TranslateOptions = false});

    using enum ObjectiveStatus;
    // Four rows cover an open condition, an open one with a prediction, a completed one and a
    // failed bonus.
    panel.Add<ConditionToggle>("Open").SetState(None, "Defeat all enemies", None);
    panel.Add<ConditionToggle>("Predicted").SetState(None, "Break both crystals", Completed);
    panel.Add<ConditionToggle>("Met").SetState(Completed, "Hold the shrine", None);
    auto& bonus = panel.Add<ConditionToggle>("Failed");
    bonus.IsBonus = true;
    bonus.SetState(Failed, "Lose no unit", None);
}

void AddTexts(Widget& screen) {
    Box& panel = AddPanel(screen, "Texts", At(Anchor::BottomRight, {-32, -32}).Width(728), Column(10).Padded({32, 20}));
    panel.Add<Label>("Heading", "Briar Lash · 荆棘之鞭", theme::Heading);
    // This sample goes through the preprocessor because it holds an expression, hex placeholders,
    // a link and input sprites. The Chinese and Japanese lines go to their labels as written and
    // bring in scripts that need other glyphs.
    panel.Add<Label>("Latin",
                     DescriptionPreprocessor::Preprocess(
                         "Deal <b>{embers + 2}</b> damage to an enemy on <ENEMY_HEX> and <link=push>Push</link> it "
                         "towards <allied_hex>. <i>Cancel with</i> <sprite name=\"CancelMouse\"> <i>or</i> <sprite "
                         "name=\"CancelGamepad\">.",
                         {Faction::Forest, Faction::Forest, Faction::Wilds}),
                     theme::Text);
    panel.Add<Label>("Chinese", "对前方的敌人造成<b>2</b>点伤害，并将其<link=push>推开</link>。", theme::Text);
    panel.Add<Label>("Japanese", "前方の敵に<b>2</b>ダメージを与え、<link=push>押し出す</link>。", theme::Quiet);
    AddDivider(panel);
    Widget& prompts = panel.Add("Prompts", Row().Justified(Align::Stretch));
    // Walks the enum by value, so the enumerators from Cancel to Select must be contiguous. A
    // button type added between them appears by itself; one added after Select does not.
    for (int type = int(ButtonType::Cancel); type <= int(ButtonType::Select); ++type)
        prompts.Add<GamepadButtonPrompt>("Prompt", ButtonType(type));
}

// Leaves pictures/interface_kit.png and interface_popups.png in the build folder, to design against.
TEST(Gallery, ShowsEveryControlInEveryStateWithNoTextCutOff) {
    UiDriver driver;
    BareController& screen = driver.AddController();
    screen.Add<Image>("Backdrop", Fill(), "backdrop:grove").Fit = Fit::Cover;
    AddButtons(screen);
    AddTiles(screen);
    AddTexts(screen);
    AddValueControls(screen);
    auto& error = screen.Add<ErrorPrompt>("Error", At(Anchor::Right, {-96, 122}));
    // Keeps the prompt at its anchor; the mouse moves on to an option before the picture is taken.
    error.PositionOnMouse = false;
    // The list has to be open before Option1 can be hovered. The waits before each picture give
    // what was just opened or hovered time to appear.
    driver.Click("Language");
    driver.Get<InputField>("Typed").Focus();
    error.Show(ErrorPrompt::Kind::SpellTargetNotInLos);
    driver.Hover("Option1");
    driver.Wait(0.4);
    driver.SavePicture("interface_kit");
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());

    // Resizing the window makes the same screen lay itself out again, so the text check below also
    // covers the panels at 1280 by 720, not just the popup.
    driver.Window.Pixels = {1280, 720};
    error.Hide();
    auto& popup = screen.Add<YesNoPopup>("Popup", Words("Abandon this run? Your deck and your lumi will be lost."));
    popup.ShowInternal({}, {}, ButtonMode::Gamepad);
    // The tooltip handler also takes a key without "UI/". Words has already registered the text by
    // the time the hover asks for it.
    popup.YesButton.AddComponent<TooltipHandler>(Words("There is no way back.").Key.substr(3));
    driver.Hover(popup.YesButton);
    driver.Wait(0.8);
    driver.SavePicture("interface_popups");
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());
}

} // namespace
} // namespace veyrun
