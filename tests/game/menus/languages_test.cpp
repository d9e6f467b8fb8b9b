/*
 * Walks the menus, item details, events, pre-battle screens and battle objectives in each language
 * and at each text size, and expects the driver to report no text problems. TextFits opens the
 * main menu in its constructor; its tests then press through screens or step through tables of
 * static data, checking after each change. ObjectivesFit puts the objectives of each level into
 * one battle's panel and also checks that a count in parentheses stays on one line. The text size
 * lives in the shared player profile, so both write it there, apply it with ApplyFontSettings and
 * put the default back when done.
 */
#include "core/data/localization.h"
#include "core/save/player_profile.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/game_conditions_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/menus/selection/character_selection_screen.h"
#include "game/run_screens/nodes/event_screen.h"
#include "game/ui/font_settings.h"
#include "game/ui/items/card_details_presenter.h"
#include "support/game/battle_player.h"
#include "support/game/menus_driver.h"
#include "support/game/run_player.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

/// The menus in one language and at one text size, on a desktop or a phone.
class TextFits : public testing::TestWithParam<std::tuple<int, InputDevice, int>> {
protected:
    // The driver is a member, so it already exists in the language under test when this body runs.
    // The text size is applied before the menu opens, so the first check already sees it.
    TextFits() {
        BecomeVeteran();
        PlayerProfile::Current().Settings.BasicTextScale = std::get<2>(GetParam());
        ApplyFontSettings();
        driver.OpenMainMenu();
    }

    // The default scale is read from a freshly built settings value. Members are destroyed after
    // this body, so the driver still exists while the fonts are applied again.
    ~TextFits() override {
        PlayerProfile::Current().Settings.BasicTextScale = PlayerProfile::SettingsStruct().BasicTextScale;
        ApplyFontSettings();
    }

    // An expectation rather than an assertion: a label that does not fit is reported and the walk
    // goes on to the later screens.
    void ExpectFit() { EXPECT_THAT(driver.TextProblems(), testing::IsEmpty()); }

    // Each control must be reachable from wherever the one before it led, so the order of a list
    // is a path through the screens.
    void Visit(std::initializer_list<const char*> controls) {
        for (const char* control : controls) {
            driver.Use(control);
            ExpectFit();
        }
    }

    // The language and onPhone must stay above the driver: members are initialised in the order of
    // declaration, and the driver's initialiser reads both.
    const int language = std::get<0>(GetParam());
    const bool onPhone = std::get<1>(GetParam()) == InputDevice::Touch;
    MenusDriver driver{
        {.Input = std::get<1>(GetParam()), .WindowSize = {onPhone ? 2400 : 1920, 1080}, .Language = language}};
};

TEST_P(TextFits, InTheMenus) {
    // Without this guard a language that failed to load could pass, with the checks measuring some
    // other language's texts.
    ASSERT_EQ(Localization::CurrentLanguage(), language);
    ExpectFit();
    // Two steps back are needed: the first leaves the options for the pause menu, the second
    // leaves the pause menu.
    Visit({"SettingsButton", "OptionsButton", "BackButton", "BackButton"});
    Visit({"ProfileButton", "Profile/Tabs/Tab1", "Mechanics/Entry0", "Glossary/Mechanic", "Glossary/Tab1",
           "Abilities/Entry4", "Profile/Tabs/Tab2", "BackButton"});

    // The selection screen is added to the menu scene and pushed by hand, so no run has to be
    // started to reach it.
    auto& selection = driver.AddScreen<CharacterSelectionScreen>("Selection");
    selection.Show(driver.Controller(), {});
    driver.Controller().PushScreen(selection);
    driver.Wait(0.3);
    Visit({"Selection/Mastery6", "Selection/Talent1", "Selection/TalentScore", "BackButton", "Hero/Change",
           "Heroes/Choice1", "Heroes/Confirm", "Guide/Change", "Guides/Choice2"});
}

TEST_P(TextFits, InTheDetailsOfEveryItem) {
    auto& details = driver.Root().Add<CardDetailsPresenter>("Details");
    details.PlaceAt(At(Anchor::Top, {0, 120}));
    details.ForceAlwaysShow = true;
    const MatchFactions factions = MatchFactions::Default(Faction::Forest);
    const StaticData& data = StaticData::Load();
    // The table gives only the number of rows. The callback turns a row index into a displayed
    // item, because each kind has its own display call and most are addressed by an id made from
    // the index.
    const auto showEach = [&](const auto& table, auto display) {
        for (int index = 0; index < Count(table.Data); ++index) {
            display(index);
            details.ShowTermsPanel();
            driver.Wait(0.05);
            // An item that displayed nothing would have no text to overflow, so an empty title
            // must fail by itself.
            EXPECT_NE(details.Title.Text(), "");
            ExpectFit();
        }
    };
    showEach(data.Units(),
             [&](int index) { details.DisplayCard(data.Units().Data[size_t(index)], nullptr, factions); });
    showEach(data.SpellCards(),
             [&](int index) { details.DisplayCard(data.SpellCards().Data[size_t(index)], nullptr, factions); });
    showEach(data.Skills(), [&](int index) { details.DisplaySkill(SkillId(index), factions); });
    showEach(data.UpgradeOrbs(), [&](int index) { details.DisplayOrb({UpgradeOrbId(index), 0, 0}, factions); });
    showEach(data.Enhancements(), [&](int index) { details.DisplayEnhancement(EnhancementId(index), factions); });
    showEach(data.Achievements, [&](int index) { details.DisplayAchievement(AchievementId(index)); });
}

TEST_P(TextFits, UnderTheTilesOfADeck) {
    // The two tiles are reused, each new item replacing the last. Units, spell cards and
    // enhancements go into the tile of 144, upgrade orbs into the one of 120.
    auto& card = driver.Controller().Add<InventoryItemButton>("Card", At(Anchor::Center), 144.0f, true);
    auto& orb = driver.Controller().Add<InventoryItemButton>("Orb", At(Anchor::Center), 120.0f, true);
    const auto showEach = [&](const auto& table, auto show) {
        for (int index = 0; index < Count(table.Data); ++index) {
            show(index);
            driver.Step();
            ExpectFit();
        }
    };
    const StaticData& data = StaticData::Load();
    showEach(data.Units(), [&](int index) { card.ShowCard(data.Units().Data[size_t(index)], nullptr); });
    showEach(data.SpellCards(), [&](int index) { card.ShowCard(data.SpellCards().Data[size_t(index)], nullptr); });
    showEach(data.Enhancements(), [&](int index) { card.ShowEnhancement(EnhancementId(index)); });
    showEach(data.UpgradeOrbs(), [&](int index) { orb.ShowOrb({UpgradeOrbId(index), 0, 0}); });
}

TEST_P(TextFits, InEveryEvent) {
    RunPlayer player(driver);
    RunPlayer::Prepare();
    player.Open();
    player.Visit(MapNodeType::Event);
    auto& screen = driver.Get<EventScreen>("Event");
    // The node is visited once, and then each event is shown by its id on that same screen. The
    // walk so covers the whole table, whichever event the run picked for the node.
    for (int index = 0; index < Count(StaticData::Load().Events.Data); ++index) {
        screen.Show(EventId(index));
        driver.Wait(0.3);
        ExpectFit();
    }
}

TEST_P(TextFits, BeforeEachKindOfBattle) {
    RunPlayer player(driver);
    RunPlayer::Prepare();
    player.Open();
    // Going back from the preparation leaves the battle unfought, so one run serves for the four
    // kinds. The screen is asserted, since fitting text on any other screen would prove nothing.
    for (const MapNodeType type :
         {MapNodeType::BattleStandard, MapNodeType::Encounter, MapNodeType::BattleElite, MapNodeType::Boss}) {
        player.Visit(type);
        ASSERT_EQ(player.CurrentScreen(), "Prepare");
        driver.Wait(1);
        ExpectFit();
        player.GoBack();
    }
}

INSTANTIATE_TEST_SUITE_P(, TextFits,
                         testing::Combine(testing::Range(0, int(Languages.size())),
                                          testing::Values(InputDevice::Mouse, InputDevice::Touch),
                                          testing::Range(0, TextScaleSteps)),
                         [](const auto& test) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so all three parameters go in. Scale 0 on a touch
                             // device ends in "_phone_size1".
                             return fmt::format("{}_{}_size{}", Languages[size_t(std::get<0>(test.param))].Code,
                                                std::get<1>(test.param) == InputDevice::Touch ? "phone" : "desktop",
                                                std::get<2>(test.param) + 1);
                         });

/// Where a label's last count in parentheses, half or full width, breaks over two lines.
bool BreaksItsCount(Label& label) {
    // The parsed characters are searched because CaretPosition is asked by an index into them.
    const std::u32string& text = label.Parsed().Characters;
    const size_t close = text.find_last_of(U")\uFF09");
    // For "Win (1/3)" close is 8 and open is 4. Without a closing parenthesis open becomes npos as
    // well, so a label with no complete pair counts as unbroken.
    const size_t open = close == std::u32string::npos ? close : text.find_last_of(U"(\uFF08", close);
    if (open == std::u32string::npos) return false;
    // In that example carets 5 to 8 are compared with the height of caret 4. The closing
    // parenthesis is included, so one that wraps alone is found too.
    for (size_t i = open + 1; i <= close; ++i)
        if (label.CaretPosition(i).y != label.CaretPosition(open).y) return true;
    return false;
}

/// The battle's objectives panel in one language and at one text size, on the smallest desktop window.
class ObjectivesFit : public testing::TestWithParam<std::tuple<int, int>> {
protected:
    GameDriver driver{{.WindowSize = {1280, 720}, .Language = std::get<0>(GetParam())}};
    BattlePlayer player{driver};
};

TEST_P(ObjectivesFit, InEveryLevelWithTheirCountsOnOneLine) {
    // The scale is in force before the battle begins, so the panel is first laid out with it.
    PlayerProfile::Current().Settings.BasicTextScale = std::get<1>(GetParam());
    ApplyFontSettings();
    // One battle is enough: it supplies the panel and the factions, and the objectives of the
    // other levels are opened in that same panel.
    player.Begin(DescribeBattle("lv_boss_stag"));
    GameConditionsPresenter& panel = player.UI().ObjectivesPanel;
    const MatchFactions factions = MatchFactions::Human(player.State());
    for (const LevelData& level : StaticData::Load().Levels.Data) {
        for (const bool hard : {false, true}) {
            auto objectives = std::make_shared<const ObjectiveSet>(
                hard ? ObjectiveSet::Create(level.MainObjectivesHard, level.SideObjectivesHard)
                     : ObjectiveSet::Create(level.MainObjectives, level.SideObjectives));
            // A level may define no objectives for one of the two difficulties, which leaves
            // nothing to show.
            if (objectives->MainObjectives.empty() && objectives->SideObjectives.empty()) continue;
            // A snapshot of the battle's start: a default status for each objective and a zero for
            // each counter. The sizes come from the set itself, so the indices of both line up.
            const ObjectivesSnapshot start{ObjectiveStatusList(objectives->MainObjectives.size()),
                                           ObjectiveStatusList(objectives->SideObjectives.size()),
                                           CountersArray(objectives->CounterDefs.size(), 0)};
            panel.Open(level.NameLocId, objectives, factions);
            panel.UpdateConditions(start, {}, {});
            driver.Step();
            SCOPED_TRACE(level.StringId);
            EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());
            // The canvas lists widgets from the whole screen, so they are narrowed to labels
            // inside the panel before the rule about counts is applied.
            for (const Canvas::Placed& placed : driver.Engine.Canvas.Widgets()) {
                auto* label = dynamic_cast<Label*>(placed.Source);
                if (label && label->IsWithin(panel)) {
                    EXPECT_FALSE(BreaksItsCount(*label)) << label->PlainText();
                }
            }
        }
    }
    PlayerProfile::Current().Settings.BasicTextScale = PlayerProfile::SettingsStruct().BasicTextScale;
    ApplyFontSettings();
}

INSTANTIATE_TEST_SUITE_P(, ObjectivesFit,
                         testing::Combine(testing::Range(0, int(Languages.size())), testing::Range(0, TextScaleSteps)),
                         [](const auto& test) {
                             return fmt::format("{}_size{}", Languages[size_t(std::get<0>(test.param))].Code,
                                                std::get<1>(test.param) + 1);
                         });

} // namespace
} // namespace veyrun
