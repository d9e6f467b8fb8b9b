/*
 * Plays through the profile pages, reward and experience panels, unlock screens and the ending in
 * a simulated game, using mouse, touch or gamepad. Tests usually shape the profile or the static
 * data first, then open the main menu, walk to a screen by name or button, and check focus, text,
 * opacity or the current screen. Unlock and ending screens are added by hand, shown or begun, and
 * then pushed on the controller. The ending's tests share a fixture that starts the film sequence,
 * skips to the choice and checks that exactly one run summary follows.
 */
#include <gmock/gmock.h>

#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_init.h"
#include "core/save/player_profile.h"
#include "engine/canvas/scroll_view.h"
#include "engine/render/staging/video_player.h"
#include "game/menus/ending_cinematic_screen.h"
#include "game/menus/experience_panel.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/profile/achievements_tab.h"
#include "game/menus/profile/collection_3d_model_display.h"
#include "game/menus/selection/rewards_preview_panel.h"
#include "game/menus/unlock_panels.h"
#include "game/presentation/stage/pawn_animation_controller.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/items/keyword_dictionary_panel.h"
#include "support/base/log_capture.h"
#include "support/game/menus_driver.h"

namespace veyrun {
namespace {

using testing::HasSubstr;

TEST(Profile, TheGuidesRowsFollowTheHeroThatIsClicked) {
    MenusDriver driver;
    BecomeVeteran();
    driver.OpenMainMenu();
    driver.Use("ProfileButton");
    // The mastery shown belongs to the hero being looked at: 6 for Lady, empty for Vuzo.
    EXPECT_EQ(driver.Get<Label>("fc_aya/Mastery").Text(), "6");
    driver.Use("Achievements/Vuzo");
    EXPECT_EQ(driver.Get<Label>("fc_aya/Mastery").Text(), "");
    // Looking at Vuzo's rows must not change the hero stored in the profile.
    EXPECT_TRUE(IsLady(PlayerProfile::Current().SelectedHero));
}

TEST(Profile, AHeroLightsUpUnderThePointerAndGoesBackToGreyUnlessSelected) {
    MenusDriver driver;
    BecomeVeteran();
    driver.OpenMainMenu();
    driver.Use("ProfileButton");
    // A reference to the live button, so the checks below see its saturation change.
    const HexButton& vuzo = driver.Get<HexTileButton>("Achievements/Vuzo").Hex;
    ASSERT_EQ(vuzo.Saturation, 0) << "the first hero is selected";
    driver.Hover("Achievements/Vuzo");
    EXPECT_EQ(vuzo.Saturation, 1);
    driver.Hover("Achievements/Lady");
    EXPECT_EQ(vuzo.Saturation, 0);
    driver.Use("Achievements/Vuzo");
    // The pointer moves off again, so a saturation of 1 can now come only from the selection.
    driver.Hover("Achievements/Lady");
    EXPECT_EQ(vuzo.Saturation, 1);
}

TEST(Profile, MovingOffTheSideOfAGridTurnsTheTab) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    driver.OpenMainMenu();
    driver.Press(PadButton::Select);
    driver.Press(PadButton::RightShoulder);
    driver.Press(PadButton::DpadLeft);
    // Left from the first column turns to the other glossary tab and enters it at Entry2 rather
    // than Entry0, as the move comes in from the right.
    EXPECT_EQ(driver.Focused(), &driver.Get("Abilities/Entry2"));

    driver.Press(PadButton::RightShoulder);
    // Locks everything but keeps the vector's length, since its entries are looked up by item
    // index.
    PlayerProfile::Current().UnlockedItems.assign(PlayerProfile::Current().UnlockedItems.size(), false);
    driver.Press(PadButton::DpadLeft);
    EXPECT_EQ(driver.Focused()->Name, "Items") << "with nothing unlocked, no tile takes the focus";
    // With every flag false, flip unlocks everything; the next tab turned to then has tiles that
    // can take the focus.
    PlayerProfile::Current().UnlockedItems.flip();
    driver.Press(PadButton::DpadRight);
    EXPECT_EQ(driver.Focused()->Name, "Item0");
    EXPECT_TRUE(driver.FindActive("Profile/Details"));
}

TEST(Profile, EachColumnOfAchievementsLeadsDownIntoTheNextCategory) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    BecomeVeteran();
    driver.OpenMainMenu();
    driver.Press(PadButton::Select);
    // Collects a category's frames in child order. The cast to a reference throws if a child is
    // not a widget, so a changed layout fails loudly.
    const auto frames = [&](std::string_view category) {
        std::vector<Widget*> found;
        for (Node& frame : driver.Get(fmt::format("{}/Frames", category)).Children())
            found.push_back(&dynamic_cast<Widget&>(frame));
        return found;
    };
    const std::vector<Widget*> general = frames("General"), worlds = frames("Worlds");
    // Needed before the arithmetic below: size() - 1 on an empty vector would wrap round to a huge
    // index.
    ASSERT_FALSE(general.empty() || worlds.empty());
    // Integer division finds the first frame of the last row, four frames to a row: with 10
    // frames, 9 / 4 * 4 is 8.
    driver.FocusOn(*general[(general.size() - 1) / 4 * 4]);
    driver.Press(PadButton::DpadDown);
    EXPECT_EQ(driver.Focused(), worlds[0]);
    // Up must lead back to the same frame, so the link between the two categories works both ways.
    driver.Press(PadButton::DpadUp);
    EXPECT_EQ(driver.Focused(), general[(general.size() - 1) / 4 * 4]);

    driver.FocusOn("Guides/Guide");
    driver.Press(PadButton::DpadRight);
    EXPECT_EQ(driver.Focused()->Name, "Frame0");
}

TEST(Profile, AGuidesRowWearsTheMetalOfItsBestVictoryAndEveryAchievementAStar) {
    EXPECT_EQ(VictoryFrameFor(-1), nullptr);
    // The steps are at 0, 3 and 6 and a victory gets the highest step it reaches: level 2 gets 0,
    // level 5 gets 3, and 12 still gets 6. Below 0 there is no frame at all.
    for (const auto& [best, reached] : {std::pair{0, 0}, {2, 0}, {3, 3}, {5, 3}, {6, 6}, {12, 6}})
        EXPECT_EQ(VictoryFrameFor(best)->MinimumLevel, reached) << best;

    MenusDriver driver({.Input = InputDevice::Gamepad});
    BecomeVeteran();
    driver.OpenMainMenu();
    driver.Press(PadButton::Select);
    // The return type is spelled out because a lambda would otherwise return the image by value.
    const auto mark = [&](std::string_view guide) -> const Image& {
        return driver.Get<Image>(fmt::format("{}/Victory/CompletionMark", guide));
    };
    // Aya was won with six handicaps, Raiku with none, and Enju never; Kusta is still to be met.
    EXPECT_EQ(mark("fc_aya").Color.From, VictoryFrameFor(6)->Mark);
    EXPECT_EQ(mark("fc_raiku").Color.From, VictoryFrameFor(0)->Mark);
    EXPECT_TRUE(mark("fc_enju").IsActive());
    // Enju's mark is shown but in none of the three victory colors, while Kusta's below is not
    // shown at all.
    for (const VictoryFrame* frame : {VictoryFrameFor(0), VictoryFrameFor(3), VictoryFrameFor(6)})
        EXPECT_NE(mark("fc_enju").Color.From, frame->Mark);
    EXPECT_FALSE(mark("fc_kusta").IsActive());

    const AchievementsData& achievements = StaticData::Load().Achievements;
    const auto star = [&](AchievementId achievement) -> const Image& {
        return driver.Get<Image>(fmt::format("General/Frames/{}/Star", achievement->StringId));
    };
    const AchievementId done = achievements.GeneralAchievements[0], open = achievements.GeneralAchievements[1];
    // The color comparison below means something only if one achievement is done and the other
    // still open, so both are checked first.
    ASSERT_TRUE(PlayerProfile::Current().CompletedAchievements.Contains(done));
    ASSERT_FALSE(PlayerProfile::Current().CompletedAchievements.Contains(open));
    EXPECT_TRUE(star(done).IsActive() && star(open).IsActive());
    // Both stars are active, so color is what tells a completed achievement from an open one.
    EXPECT_NE(star(done).Color.From, star(open).Color.From);
}

TEST(AchievementPopup, ShowsOnlyToDevelopersAndOneAtATime) {
    MenusDriver driver;
    // Completed while DebugMode is still off, so it must raise no notice.
    PlayerProfile::Current().CompleteAchievement(AchievementId(0));
    EXPECT_FALSE(driver.FindActive("Notice"));
    driver.Game().DebugMode = true;
    // Completed back to back, so the second has to wait while the first is on show.
    for (const int achievement : {1, 2})
        PlayerProfile::Current().CompleteAchievement(AchievementId(achievement));
    for (const int achievement : {1, 2}) {
        // The first name is still up after 3 seconds and the second has replaced it by 6, which
        // ties this loop to how long a notice stays.
        driver.Wait(3);
        EXPECT_EQ(driver.Get<Label>("Notice/Name").Text(),
                  LocalizationHelper::GetAchievementName(AchievementId(achievement)->StringId));
    }
}

TEST(MenuTooltip, LeavingAnEntryLeavesTheTooltipThatAnotherHasTakenOver) {
    MenusDriver driver;
    driver.OpenMainMenu();
    auto& first = driver.Root().Add<Widget>("First");
    auto& second = driver.Root().Add<Widget>("Second");
    auto& tooltip = driver.Root().Add<MenuTooltip>("Tooltip");
    tooltip.Show(first, "first");
    tooltip.Show(second, "second");
    // The second entry owns the tooltip by now, so the first one's request must be ignored.
    // Without that rule, a late leave from the old entry would close the tooltip of the new one.
    tooltip.HideFor(first);
    EXPECT_TRUE(tooltip.IsActive());
    tooltip.HideFor(second);
    EXPECT_FALSE(tooltip.IsActive());
}

TEST(ExperiencePanel, FillsOnceForEachLevelGainedAndLeavesAtOnceAfterItsTimeout) {
    MenusDriver driver;
    auto& panel = driver.Root().Add<ExperiencePanel>("Experience");
    panel.HideAfterTimeout = true;
    // Goes from level 0 with no experience, through 500 gained, to level 2 with 10. That passes
    // two level-ups, hence two refills.
    panel.Show(0, 0, 500, 2, 10);
    // A reference into the bar, so the loop below follows the fill as it is animated.
    const float& fill = panel.GetInChildren<ProgressBar>()->Bar.FillAmount;
    int refills = 0;
    float previous = 0, lastOpacity = 0;
    EXPECT_TRUE(driver.WaitUntil(
        [&] {
            // exchange returns the fill of the previous check and stores the current one. A drop,
            // such as from 1 to 0, means the bar started over for a new level and counts as one
            // refill.
            refills += std::exchange(previous, fill) > fill;
            // Recorded only while the panel is active, to keep the last opacity seen before it
            // vanished.
            if (panel.IsActive()) lastOpacity = panel.Opacity;
            return !panel.IsActive();
        },
        15));
    EXPECT_EQ(refills, 2);
    EXPECT_FLOAT_EQ(fill, StaticData::Load().Unlocks.GetLevelProgress(2, 10));
    EXPECT_EQ(lastOpacity, 1) << "the timeout plays no hide animation";

    panel.ShowBar(2, 10);
    driver.Wait(1);
    // Unlike the timeout, Hide fades: one frame later the panel is still active but no longer
    // fully opaque.
    panel.Hide();
    driver.Step();
    EXPECT_TRUE(panel.IsActive()) << "the hide animation plays";
    EXPECT_LT(panel.Opacity, 1);
    EXPECT_TRUE(driver.WaitUntil([&] { return !panel.IsActive(); }, 2));
}

TEST(RewardsPreview, LightsTheTalentPointsAndThePathfinderThatTheScoreHasReached) {
    struct Case {
        int Score, TalentPoints;
        bool Pathfinder;
    };
    // Scores 39 and 40 lie on either side of the pathfinder's threshold; the six talent points are
    // already lit at 39.
    for (const Case row : {Case{0, 0, false}, Case{12, 3, false}, Case{39, 6, false}, Case{40, 6, true}}) {
        SCOPED_TRACE(row.Score);
        MenusDriver driver;
        // Set before the main menu opens. The assert below makes sure that nothing else in the
        // profile adds to the score.
        driver.Data->LocalSettings.AdditionalTalentScore = row.Score;
        driver.OpenMainMenu();
        ASSERT_EQ(PlayerProfile::Current().CalcTalentScore(), row.Score);
        auto& preview = driver.AddScreen<RewardsPreviewPanel>("Preview");
        // Init has to come before Show, as it hides the panel and gives it its controller.
        preview.Init(driver.Controller());
        preview.Show();
        driver.Controller().PushScreen(preview);
        std::vector<bool> earned;
        for (const Node& child : driver.Get<Widget>("Preview/Rows").Children())
            earned.push_back(dynamic_cast<const RewardsPreviewPanelRow&>(child).IsEarned());
        // back and pop_back are undefined on an empty vector, so a preview without rows has to
        // stop the test here.
        ASSERT_FALSE(earned.empty());
        EXPECT_EQ(earned.back(), row.Pathfinder) << "the last row is the pathfinder's";
        // Takes the pathfinder's row out, so that the count covers talent points alone.
        earned.pop_back();
        EXPECT_EQ(std::ranges::count(earned, true), row.TalentPoints);
        // Holds when lit rows come before unlit ones: lit, lit, unlit passes, while lit, unlit,
        // lit fails.
        EXPECT_TRUE(std::ranges::is_partitioned(earned, std::identity{})) << "the points are earned in order";
    }
}

TEST(RewardsPreview, ShownBeforeItKnowsItsControllerItSaysSoAndAClickCloses) {
    MenusDriver driver;
    driver.OpenMainMenu();
    auto& preview = driver.AddScreen<RewardsPreviewPanel>("Preview");
    {
        // The capture lives in its own block, so it covers this one early Show and ends before the
        // proper Init.
        const LogCapture log;
        preview.Show();
        EXPECT_TRUE(log.Contains("RewardsPreviewPanel not initialized"));
    }
    // The early Show reports the problem but leaves the panel up; the Init that follows is what
    // hides it.
    EXPECT_TRUE(preview.IsActive());
    preview.Init(driver.Controller());
    EXPECT_FALSE(preview.IsActive()) << "it starts hidden";
    preview.Show();
    driver.Controller().PushScreen(preview);
    driver.Wait(0.5);
    // A bare spot on the backdrop, away from the rows, must be enough to close the preview.
    driver.Click(glm::vec2(100, 900));
    EXPECT_NE(driver.CurrentScreen(), "Preview");
}

// The last level's part of the bar comes to rest by the panel's easing.
TEST(ExperiencePanel, TheBarComesToRestByItsEasing) {
    MenusDriver driver;
    const float end = StaticData::Load().Unlocks.GetLevelProgress(1, 40);
    // The tolerance below is a share of this value, so at 0 the check would tell the two easings
    // apart no longer.
    ASSERT_GT(end, 0);
    // Halfway through, OutQuad has covered 1 - (1 - 0.5)^2 = 0.75 of the way and Linear 0.5.
    for (const auto& [ease, halfway] : {std::pair(Ease::OutQuad, 0.75f), std::pair(Ease::Linear, 0.5f)}) {
        auto& panel = driver.Root().Add<ExperiencePanel>("Experience");
        // One second per level makes the half-second wait below fall at the middle of the
        // animation.
        panel.PerLevelAnimationDuration = 1;
        EXPECT_EQ(panel.ProgressBarEase, Ease::OutQuad) << "the panel's own easing";
        panel.ProgressBarEase = ease;
        // Starts and ends on level 1, so the bar plays just its final stretch, from empty to 40
        // experience.
        panel.Show(1, 0, 40, 1, 40);
        driver.Wait(0.5);
        EXPECT_NEAR(panel.GetInChildren<ProgressBar>()->Bar.FillAmount, halfway * end, 0.05f * end);
        // The next pass adds a panel of the same name, so this one goes first.
        panel.Destroy();
    }
}

TEST(GuideUnlockPanel, TheBackdropContinuesExceptOnAPhone) {
    for (const InputDevice device : {InputDevice::Mouse, InputDevice::Touch}) {
        MenusDriver driver({.Input = device});
        driver.OpenMainMenu();
        int completions = 0;
        auto& panel = driver.AddScreen<GuideUnlockPanel>("Unlock");
        panel.Show(SpecificReferences::Load().Guides.Raiku, [&] { ++completions; });
        driver.Controller().PushScreen(panel);
        driver.Click(glm::vec2(100, 900));
        // The same click finishes the panel with a mouse and is ignored on a touch screen, where
        // Continue is needed.
        EXPECT_EQ(completions, device == InputDevice::Mouse ? 1 : 0);
        // With a mouse the panel has closed by now and must not be continued twice; the count of 1
        // holds on both paths.
        if (panel.IsActive()) driver.Use("Unlock/Continue");
        EXPECT_EQ(completions, 1);
    }
}

TEST(GuideUnlockPanel, KeepsItsFigureForTheSameGuideAndMakesANewOneForAnother) {
    MenusDriver driver;
    driver.OpenMainMenu();
    const auto& guides = SpecificReferences::Load().Guides;
    auto& panel = driver.AddScreen<GuideUnlockPanel>("Unlock");
    const auto& view = driver.Get<FigureView>("Unlock/Figure");
    panel.Show(guides.Raiku, {});
    // Kept as a pointer to compare identity: an equal-looking but newly made figure would still
    // fail the next check.
    const engine::ModelNode* first = view.Figure();
    driver.Step();
    // Coming back shows the same guide again, which must reuse the figure instead of building
    // another.
    panel.OnReturn();
    driver.Step();
    EXPECT_EQ(view.Figure(), first);
    // The switch below needs two guides that really look different, so their pictures are compared
    // first.
    ASSERT_NE(guides.Aya->PreviewImage, guides.Raiku->PreviewImage);
    panel.Show(guides.Aya, {});
    driver.Step();
    EXPECT_NE(view.Figure(), first);
}

// Back from the pause menu the guide is shown afresh: the terms that the pointer opened before it went are closed.
TEST(GuideUnlockPanel, ComingBackShowsTheGuideAgainWithoutItsJingle) {
    MenusDriver driver;
    std::vector<std::string> heard;
    // Set before the panel is shown so that its first jingle is heard. Each event is stored as a
    // string of its own, as a string_view need not outlive the call.
    driver.Engine.Audio.OnEvent = [&](std::string_view event) { heard.emplace_back(event); };
    driver.OpenMainMenu();
    auto& panel = driver.AddScreen<GuideUnlockPanel>("GuideUnlock");
    int completions = 0;
    const GuideId guide = SpecificReferences::Load().Guides.Raiku;
    panel.Show(guide, [&] { ++completions; });
    driver.Controller().PushScreen(panel);
    driver.Hover("GuideUnlock/Card");
    const KeywordDictionaryPanel& terms = driver.Get<CardDetailsPresenter>("GuideUnlock/Card").Terms;
    ASSERT_TRUE(terms.Visible());
    driver.Press(Key::Escape);
    ASSERT_EQ(driver.CurrentScreen(), "PauseMenu");
    // Moves the pointer off the card while the pause menu is up. Left there, it could open the
    // terms again on the way back and hide whether they had been closed.
    driver.Hover(glm::vec2(960, 20));
    driver.Press(Key::Escape);
    ASSERT_EQ(driver.CurrentScreen(), "GuideUnlock");
    EXPECT_FALSE(terms.Visible());
    // The guide has been shown twice by now, but its jingle must have played just the first time.
    EXPECT_EQ(std::ranges::count(heard, guide->UnlockJingle), 1);
    driver.Use("GuideUnlock/Continue");
    EXPECT_EQ(completions, 1);
}

// The terms of the guide's card open over the talisman beside it: none of the talisman's words show through them.
TEST(GuideUnlockPanel, TheTermsOfOneGiftHideTheOtherBeneathThem) {
    MenusDriver driver;
    driver.OpenMainMenu();
    auto& panel = driver.AddScreen<GuideUnlockPanel>("GuideUnlock");
    panel.Show(SpecificReferences::Load().Guides.Raiku, {});
    driver.Controller().PushScreen(panel);
    driver.Hover("GuideUnlock/Card");
    // Lets the panel and the opened terms finish appearing, so that both pictures are taken of a
    // settled screen.
    driver.Wait(1.5);
    const auto& terms = driver.Get<Widget>("GuideUnlock/Card/Terms/Content");
    auto& talisman = driver.Get<CardDetailsPresenter>("GuideUnlock/Talisman");
    ASSERT_TRUE(terms.IsActiveInTree());
    // Without an overlap the talisman could not show through, and the comparison would pass
    // without testing anything.
    ASSERT_TRUE(terms.CanvasRect().Overlaps(talisman.Panel.CanvasRect()));
    const engine::Bitmap over = driver.Picture();
    // Makes the talisman invisible while the terms stay open above it, so a pixel that differs
    // inside them is one where it showed through.
    talisman.Opacity = 0;
    driver.Step();
    const engine::Bitmap alone = driver.Picture();

    // Inside the frame and its smoothed edge, the terms look the same whatever lies under them.
    const float scale = float(over.Size.x) / CanvasSize().x;
    // The rectangle is in canvas units, and the loops multiply it by scale to get picture pixels:
    // a picture 960 wide of a canvas 1920 wide would give 0.5.
    const Rect inside = terms.CanvasRect().Inset(12);
    int showing = 0;
    // Compares red, green and blue separately and lets each differ by 1, which absorbs rounding.
    // One pixel can therefore add up to 3 to the count.
    for (int y = int(inside.Min.y * scale); y < int(inside.Max.y * scale); ++y)
        for (int x = int(inside.Min.x * scale); x < int(inside.Max.x * scale); ++x)
            for (int channel = 0; channel < 3; ++channel)
                showing += std::abs(over.At(x, y)[channel] - alone.At(x, y)[channel]) > 1;
    EXPECT_EQ(showing, 0);
}

TEST(GuideUnlockPanel, TheGuideIsGladAndTheHeroIdles) {
    MenusDriver driver;
    driver.OpenMainMenu();
    auto& guide = driver.AddScreen<GuideUnlockPanel>("GuideUnlock");
    guide.Show(SpecificReferences::Load().Guides.Raiku, {});
    driver.Controller().PushScreen(guide);
    // Reaches the animator through the figure in the named view, so the view must already hold one
    // when this is called.
    const auto animator = [&](std::string_view view) -> const engine::Animator& {
        return driver.Get<FigureView>(view).Figure()->Get<PawnAnimationController>()->Animator();
    };
    // Time for an entrance to finish, so the state read next is the one the figure stays in.
    driver.Wait(3);
    EXPECT_EQ(animator("GuideUnlock/Figure").CurrentState(), "happy");
    auto& hero = driver.AddScreen<VuzoUnlockPanel>("HeroUnlock", SpecificReferences::Load().Heroes.Vuzo);
    hero.Show({}, driver.Controller());
    driver.Controller().PushScreen(hero);
    driver.Wait(3);
    EXPECT_THAT(animator("HeroUnlock/Figure").CurrentState(), HasSubstr("idle"));
}

TEST(Milestones, TheUnlocksAndTheEndingAreLeftWithEachDevice) {
    for (const InputDevice device : {InputDevice::Mouse, InputDevice::Touch, InputDevice::Gamepad}) {
        SCOPED_TRACE(int(device));
        MenusDriver driver({.Input = device});
        // Both pointers get the same new run, as the ending leads on to the summary of a run and
        // clears NormalRun.
        GameState::CurrentRun = GameState::NormalRun = RoguelikeRunInit::CreateNormalRun(HeroId(), GuideId(), {}, 1);
        driver.OpenMainMenu();
        UISceneController& controller = driver.Controller();
        int completions = 0;

        auto& guide = driver.AddScreen<GuideUnlockPanel>("GuideUnlock");
        // The guide and the hero panel share one counter, which must reach 2: one completion from
        // each Continue.
        guide.Show(SpecificReferences::Load().Guides.Raiku, [&] { ++completions; });
        controller.PushScreen(guide);
        driver.Use("GuideUnlock/Continue");
        auto& hero = driver.AddScreen<VuzoUnlockPanel>("HeroUnlock", SpecificReferences::Load().Heroes.Vuzo);
        hero.Show([&] { ++completions; }, controller);
        controller.PushScreen(hero);
        driver.Use("HeroUnlock/Continue");
        EXPECT_EQ(completions, 2);

        auto& ending = driver.AddScreen<EndingCinematicScreen>("Ending");
        // The third argument opens the true ending, so the second choice can be used below.
        ending.Begin(controller, false, true, true);
        controller.PushScreen(ending);
        // No skipping here: the film before the choice plays out with each device, hence the long
        // limit.
        ASSERT_TRUE(driver.WaitUntil([&] { return driver.IsVisible("Ending/Choice2"); }, 60));
        driver.Use("Ending/Choice2");
        EXPECT_TRUE(driver.WaitUntil([&] { return driver.CurrentScreen() == "RunSummary"; }, 90));
    }
}

TEST(EndingCinematic, ADevelopersSceneBeginsItByItselfWithTheTrueEndingOpen) {
    MenusDriver driver;
    GameState::CurrentRun = GameState::NormalRun = RoguelikeRunInit::CreateNormalRun(HeroId(), GuideId(), {}, 1);
    driver.OpenMainMenu();
    auto& idle = driver.AddScreen<EndingCinematicScreen>("Idle");
    auto& ending = driver.AddScreen<EndingCinematicScreen>("Ending");
    // Must be set before SetActive, since the screen decides whether to begin when it is enabled.
    // The idle screen, enabled the same way without the flag, must stay still.
    ending.DEBUG_PlayOnEnable = true;
    idle.SetActive(true);
    ending.SetActive(true);
    driver.Step();
    EXPECT_FALSE(idle.IsPlaying());
    ASSERT_TRUE(ending.IsPlaying());
    // Nobody pushed the screen here, so it must have put itself on the controller.
    EXPECT_EQ(driver.CurrentScreen(), "Ending");
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.IsVisible("Ending/Choice2"); }, 60));
    EXPECT_TRUE(driver.CanPress("Ending/Choice2")) << "the true ending is earned";
    driver.Use("Ending/Choice2");
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.CurrentScreen() == "RunSummary"; }, 90));
}

TEST(Collection, ACardComesWithItsUpgradesThenTheLockedOnesAsPlaceholders) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    const StaticData& data = StaticData::Load();
    PlayerProfile& profile = PlayerProfile::Current();
    // Starts from a fully locked collection, so the one spell unlocked below is the only card that
    // can be named.
    profile.UnlockedItems.assign(profile.UnlockedItems.size(), false);
    std::optional<CardId> spell;
    size_t basicSpells = 0;
    for (const ItemId item : data.Loot.AllItems) {
        // Upgraded spells are left out of the count, because the collection gives locked ones no
        // placeholder of their own.
        if (!item.IsSpell() || (*item.AsSpell())->IsUpgraded) continue;
        ++basicSpells;
        const CardId card = *item.AsCard();
        // Takes the first spell with at least two upgrades, so that their order can be checked
        // too. The loop runs on after that to count the remaining basic spells.
        if (!spell && data.CardUpgrades.CanBeUpgraded(card) && data.CardUpgrades.GetUpgradeOptions(card).size() >= 2)
            spell = card;
    }
    ASSERT_TRUE(spell);
    // The unlock flags are indexed by the item's global index, so the card is turned back into an
    // item first.
    profile.UnlockedItems.at(size_t(data.Items.GetGlobalIndex(ItemId(*spell->AsSpell())))) = true;
    // The tiles are expected as the unlocked spell followed by its upgrades in the order the data
    // lists them, though only the spell itself was unlocked.
    std::vector<std::string> expected{fmt::format("Spells/{}_name", spell->Get()->StringId)};
    for (const CardId upgrade : data.CardUpgrades.GetUpgradeOptions(*spell))
        expected.push_back(fmt::format("Spells/{}_name", upgrade.Get()->StringId));

    driver.OpenMainMenu();
    driver.Press(PadButton::Select);
    driver.Press(PadButton::RightShoulder);
    driver.Press(PadButton::RightShoulder);
    EXPECT_EQ(driver.Focused()->Name, "Items") << "no orb is unlocked";
    // Three turns lead from the orbs to the spells.
    for (int tab = 0; tab < 3; ++tab)
        driver.Press(PadButton::North);
    std::vector<std::string> names;
    std::string placeholders;
    // The tiles are numbered without gaps, so the loop ends at the first number that has no active
    // tile.
    for (size_t i = 0; const auto* tile = driver.FindActive(fmt::format("Collection/Item{}", i)); ++i) {
        const auto& item = dynamic_cast<const InventoryItemButton&>(*tile);
        // A tile with a name key is a known card. The others are recorded by their picture as one
        // letter, l for the unlockable image and u for the rest.
        if (!item.NameTerm().Key.empty())
            names.push_back(item.NameTerm().Key);
        else
            placeholders += item.Hex.Icon.Source() == data.Sprites.UnlockableCardImage ? 'l' : 'u';
    }
    EXPECT_EQ(names, expected);
    // One placeholder for each basic spell except the unlocked one.
    EXPECT_EQ(placeholders.size(), basicSpells - 1) << placeholders;
    // Since u sorts after l, descending order means the unknown stand before the unlockable: uul
    // passes and ulu fails.
    EXPECT_TRUE(std::ranges::is_sorted(placeholders, std::greater{})) << "the unknown come first: " << placeholders;
    EXPECT_EQ(driver.Focused()->Name, "Item0");

    driver.Press(PadButton::North);
    driver.Press(PadButton::West);
    // With one spell and two upgrades this is Item2: the focus lands on the last named tile, and
    // the placeholders after it are passed over.
    EXPECT_EQ(driver.Focused()->Name, fmt::format("Item{}", expected.size() - 1))
        << "a turn back comes in at the end of the first row";
}

TEST(ModelDisplay, SpinsOnAfterADragAndAttacksOnlyAtAShortClick) {
    MenusDriver driver;
    auto& display = driver.Root().Add<Collection3DModelDisplay>("Model");
    // Fills the canvas, so the fixed drag coordinates below fall on the display.
    display.Place = Fill();
    display.Draw(SpecificReferences::Load().Lady.Get());
    driver.Wait(3);
    const auto& animation = *display.Figure()->Get<PawnAnimationController>();
    driver.MouseDown(display);
    // Holding the button for 0.3 seconds is too long for a click, so the figure must stay idle on
    // release.
    driver.Wait(0.3);
    driver.MouseUp();
    driver.Step(3);
    EXPECT_TRUE(animation.IsIdle());
    driver.Click(display);
    driver.Step(3);
    EXPECT_FALSE(animation.IsIdle());

    driver.Drag(glm::vec2(900, 500), glm::vec2(1000, 500));
    // A copy taken at release. No pointer moves it afterwards, so a different rotation five frames
    // later comes from the spin carrying on.
    const glm::quat released = display.Figure()->Transform.Rotation;
    driver.Step(5);
    EXPECT_NE(display.Figure()->Transform.Rotation, released);
}

// Sets up an ending inside a running game and offers the steps its tests repeat. GoogleTest builds
// a new fixture for each test, so each gets its own driver. Tests call Start to stay near the
// first film or Begin to go on to the choice, and most finish with ExpectOneSummary.
class Ending : public testing::Test {
protected:
    /// Until the first film plays, by default.
    void Start(bool trueEnding, double seconds = 1.1) {
        // The run must exist before the ending begins; ExpectOneSummary later checks that
        // NormalRun has been cleared.
        GameState::CurrentRun = GameState::NormalRun = RoguelikeRunInit::CreateNormalRun(HeroId(), GuideId(), {}, 1);
        _driver.OpenMainMenu();
        auto& screen = _driver.AddScreen<EndingCinematicScreen>("Ending");
        screen.Begin(_driver.Controller(), false, trueEnding, true);
        _driver.Controller().PushScreen(screen);
        _driver.Wait(seconds);
    }

    /// Skips to the choice.
    void Begin(bool trueEnding) {
        Start(trueEnding);
        // The choices must still be hidden before each press, the third included. Buttons differ
        // on purpose, as skipping is not tied to one of them.
        for (const PadButton button : {PadButton::West, PadButton::North, PadButton::North}) {
            EXPECT_FALSE(_driver.FindActive("Ending/Choices"));
            _driver.Press(button);
        }
        _driver.Wait(0.3);
        // A failed ASSERT returns from this helper alone and does not stop the calling test.
        ASSERT_TRUE(_driver.FindActive("Ending/Choices"));
    }

    /// The clip that is playing, if any.
    std::string Film() {
        // Asks the three players in the order of the story and returns the first one playing; an
        // empty string means no film is running.
        for (const std::string_view player : {"Ending/Intro", "Ending/Choice", "Ending/Outro"})
            if (const auto& film = _driver.Get<VideoPlayer>(player); film.IsPlaying()) return film.Clip();
        return "";
    }

    void ExpectOneSummary() {
        ASSERT_TRUE(_driver.WaitUntil([&] { return _driver.CurrentScreen() == "RunSummary"; }, 60));
        EXPECT_FALSE(GameState::NormalRun);
        // Waits well past the end, then removes one summary. If the ending had pushed a second,
        // that one would now be on top instead of the ending.
        _driver.Wait(30);
        _driver.Controller().PopScreen();
        EXPECT_EQ(_driver.CurrentScreen(), "Ending");
    }

    // The outer braces initialize the member and the inner ones its options.
    MenusDriver _driver{{.Input = InputDevice::Gamepad}};
};

TEST_F(Ending, APromptLeftAloneGoesAndTheNextPressOnlyBringsItBack) {
    Start(false);
    _driver.Press(PadButton::West);
    // Long enough for the prompt to go away by itself, so the press after it counts as a first
    // press again.
    _driver.Wait(2.5);
    _driver.Press(PadButton::West);
    _driver.Wait(0.3);
    EXPECT_THAT(Film(), HasSubstr("intro"));
    // This press comes while the prompt is up, so it skips.
    _driver.Press(PadButton::West);
    _driver.Wait(0.3);
    EXPECT_TRUE(_driver.FindActive("Ending/Choices"));
}

TEST_F(Ending, TheFirstChoicePlaysTheOrdinaryFilmThoughTheTrueOneIsOpen) {
    // The true ending is open, so the ordinary film below follows from the choice made and not
    // from a lack of the other.
    Begin(true);
    _driver.Use("Ending/Choice1");
    _driver.Wait(1.5);
    EXPECT_EQ(Film(), "scene:ending_outro_lady");
    ExpectOneSummary();
}

TEST_F(Ending, SkippingTheTrueEndingFinishesItOnce) {
    Begin(true);
    _driver.Use("Ending/Choice2");
    _driver.Wait(1);
    EXPECT_EQ(Film(), "scene:ending_true");
    const auto opacity = [&](std::string_view line) { return _driver.Get<Widget>(line).Opacity; };
    // Goes by the film's own clock, not the test's, because the lines are placed in film time: at
    // 2.5 seconds the first is up and the second has not begun.
    ASSERT_TRUE(_driver.WaitUntil([&] { return _driver.Get<VideoPlayer>("Ending/Outro").CurrentTime() >= 2.5f; }));
    EXPECT_EQ(opacity("Ending/TrueLine1"), 1);
    EXPECT_EQ(opacity("Ending/TrueLine2"), 0);
    // The first press calls up the prompt and the second skips.
    _driver.Press(PadButton::South);
    _driver.Press(PadButton::South);
    _driver.Step();
    EXPECT_EQ(opacity("Ending/TrueLine1"), 0) << "its words go with the film";
    EXPECT_EQ(opacity("Ending/Black"), 1);
    EXPECT_EQ(opacity("Ending/OutcomeLine2"), 0) << "the other ending's last words";
    _driver.Wait(2);
    EXPECT_EQ(_driver.CurrentScreen(), "RunSummary");
    // The summary is already up. This call checks that the skipped film's planned end does not
    // bring another one later.
    ExpectOneSummary();
}

// The prompt's own time runs on after the ending is over, so a prompt called up at its very end does not stay over
// the summary.
TEST_F(Ending, APromptCalledUpOverTheLastBlackGoesAwayOverTheSummary) {
    Begin(true);
    _driver.Use("Ending/Choice2");
    ASSERT_TRUE(_driver.WaitUntil([&] { return _driver.Get<VideoPlayer>("Ending/Outro").CurrentTime() >= 1; }));
    _driver.Press(PadButton::South);
    _driver.Press(PadButton::South);
    _driver.Step();
    // The film is already skipped, so this press finds nothing to skip and just raises the prompt
    // again.
    _driver.Press(PadButton::South);
    _driver.Step();
    // Proves that the prompt really was up; otherwise the zero at the end would say nothing.
    ASSERT_GT(_driver.Get<Widget>("Ending/SkipPrompt").Opacity, 0);
    ASSERT_TRUE(_driver.WaitUntil([&] { return _driver.CurrentScreen() == "RunSummary"; }, 60));
    _driver.Wait(3);
    EXPECT_EQ(_driver.Get<Widget>("Ending/SkipPrompt").Opacity, 0);
}

TEST_F(Ending, TheEarnedChoiceKeepsItsWordsAndTheBlackLiftsOverTheSummary) {
    Begin(true);
    const std::string first = _driver.Get<Label>("Ending/Choice1/Caption").Text();
    const std::string second = _driver.Get<Label>("Ending/Choice2/Caption").Text();
    // The ordinary choice is translated anew, while the earned one keeps the text it had when it
    // appeared.
    Localization::SetLanguage(2);
    _driver.Wait(0.1);
    EXPECT_NE(_driver.Get<Label>("Ending/Choice1/Caption").Text(), first);
    EXPECT_EQ(_driver.Get<Label>("Ending/Choice2/Caption").Text(), second);
    // The language is not part of the driver, so it is put back for the tests that follow.
    Localization::SetLanguage(0);

    _driver.Use("Ending/Choice2");
    ASSERT_TRUE(_driver.WaitUntil([&] { return _driver.CurrentScreen() == "RunSummary"; }, 60));
    // Once the summary is up, the black still needs a moment to fade away above it.
    _driver.Wait(1.5);
    EXPECT_EQ(_driver.Get<Widget>("Ending/Black").Opacity, 0);
}

TEST_F(Ending, APressShowsThePromptBeforeTheFilmAndNeverDuringTheChoice) {
    const auto prompt = [&] { return _driver.Get<Widget>("Ending/SkipPrompt").Opacity; };
    // After 0.2 seconds the film has not begun yet, unlike with the default of 1.1.
    Start(false, 0.2);
    _driver.Press(PadButton::West);
    _driver.Wait(0.3);
    EXPECT_GT(prompt(), 0.5f) << "while the screen fades to black";
    // The prompt has to be gone before the next part, so that the two presses there are again one
    // to show it and one to skip.
    _driver.Wait(2.5);
    EXPECT_EQ(prompt(), 0);

    _driver.Press(PadButton::West);
    _driver.Press(PadButton::West);
    _driver.Wait(1);
    ASSERT_TRUE(_driver.FindActive("Ending/Choices"));
    // Two presses are what would skip a film. During the choice neither they nor the click may
    // raise the prompt or end the film.
    for (const PadButton button : {PadButton::West, PadButton::West})
        _driver.Press(button);
    _driver.Click(glm::vec2(200, 200));
    _driver.Wait(0.3);
    EXPECT_EQ(prompt(), 0);
    EXPECT_THAT(Film(), HasSubstr("choice"));
}

TEST_F(Ending, TheOrdinaryEndingsFirstLineGoesWithTheSkippedFilmAndItsLastComesOverBlack) {
    Begin(true);
    _driver.Use("Ending/Choice1");
    _driver.Wait(2.5);
    EXPECT_EQ(Film(), "scene:ending_outro_lady");
    EXPECT_EQ(_driver.Get<Widget>("Ending/Outcome").Opacity, 1);
    _driver.Press(PadButton::South);
    _driver.Press(PadButton::South);
    _driver.Step();
    EXPECT_EQ(Film(), "");
    // The skip has to take the line away itself, as the line's own fade is still to come.
    EXPECT_EQ(_driver.Get<Widget>("Ending/Outcome").Opacity, 0) << "though its time to fade has not come";
    EXPECT_EQ(_driver.Get<Widget>("Ending/Black").Opacity, 1);
    _driver.Wait(2);
    EXPECT_EQ(_driver.Get<Widget>("Ending/OutcomeLine2").Opacity, 1);
    // A pair of presses would skip a film, but over the final black it must not cut the last line
    // short.
    _driver.Press(PadButton::South);
    _driver.Press(PadButton::South);
    EXPECT_NE(_driver.CurrentScreen(), "RunSummary") << "nothing is skipped any more";
    ExpectOneSummary();
}

TEST_F(Ending, ABeginWhileItPlaysChangesNothing) {
    Begin(false);
    // This is the screen's own Begin, not the fixture's. It is given other arguments than at the
    // start, so a restart or a changed setting would show in what follows.
    _driver.Get<EndingCinematicScreen>("Ending").Begin(_driver.Controller(), true, true, true);
    _driver.Wait(0.5);
    EXPECT_EQ(Film(), "scene:ending_choice_lady");
    _driver.Use("Ending/Choice1");
    ExpectOneSummary();
}

TEST_F(Ending, TheSecondChoiceMustBeEarned) {
    Begin(false);
    // An unearned choice can still take the focus, but pressing it must leave the choice film
    // running.
    _driver.FocusOn("Ending/Choice2");
    _driver.Press(PadButton::South);
    _driver.Wait(2);
    EXPECT_THAT(Film(), HasSubstr("choice"));
}

/// How far below the top of its scroll view a widget's top edge is, once the view has come to rest.
float BelowTheTop(MenusDriver& driver, std::string_view widget, std::string_view view) {
    driver.Wait(1);
    // Canvas y grows downwards: 0 means the two top edges meet, and a negative result means the
    // widget is scrolled out above the view.
    return driver.Get<Widget>(widget).CanvasRect().Min.y - driver.Get<Widget>(view).CanvasRect().Min.y;
}

TEST(Collection, TheGridPagesThreeRowsAtATimeAsTheFocusMoves) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    // Turns the locked flags into unlocked ones, so that the spells fill enough rows to scroll.
    PlayerProfile::Current().UnlockedItems.flip();
    driver.OpenMainMenu();
    driver.Press(PadButton::Select);
    driver.Press(PadButton::RightShoulder);
    driver.Press(PadButton::RightShoulder);
    for (int tab = 0; tab < 3; ++tab)
        driver.Press(PadButton::North);
    ASSERT_TRUE(driver.FindActive("Collection/Item60")) << "the spells need many pages";

    // Six tiles to a row: forward, the focused row comes to the top; back, the view keeps three rows up to it.
    struct Move {
        PadButton Button;
        int Presses;
        std::string Focused, AtTheTop;
    };
    // Three rows down lead from Item0 to Item18, which comes to the top. One up from Item36 is
    // Item30, the third row of a view starting at Item18. Two more up reach Item18 without
    // scrolling; one more, to Item12, brings Item0 to the top.
    for (const Move& move : {Move{PadButton::DpadDown, 3, "Item18", "Item18"},
                             {PadButton::DpadDown, 3, "Item36", "Item36"},
                             {PadButton::DpadUp, 1, "Item30", "Item18"},
                             {PadButton::DpadUp, 2, "Item18", "Item18"},
                             {PadButton::DpadUp, 1, "Item12", "Item0"}}) {
        for (int press = 0; press < move.Presses; ++press)
            driver.Press(move.Button);
        ASSERT_EQ(driver.Focused()->Name, move.Focused);
        // At the very top the grid's margin of 16 shows above Item0. On later pages the row sits
        // flush with the view's edge.
        EXPECT_NEAR(BelowTheTop(driver, "Collection/" + move.AtTheTop, "Collection/Items"),
                    move.AtTheTop == "Item0" ? 16 : 0, 1)
            << move.Focused;
    }
}

TEST(Collection, TheGridHoldsStillUnderThePointer) {
    MenusDriver driver;
    PlayerProfile::Current().UnlockedItems.flip();
    driver.OpenMainMenu();
    driver.Use("ProfileButton");
    driver.Use("Profile/Tabs/Tab2");
    driver.Use("Collection/Tab3");
    const auto& view = driver.Get<ScrollView>("Collection/Items");
    // Item18 starts the fourth row at six tiles to a row. Focus from a gamepad would scroll there,
    // but hovering must not, or the tiles would slide away under the pointer.
    driver.Hover("Collection/Item18");
    driver.Wait(2);
    EXPECT_EQ(view.Offset(), 0) << "the fourth row is in view";
    EXPECT_TRUE(driver.FindActive("Profile/Details"));
}

TEST(Glossary, TheMechanicsPageFourRowsAtATimeAsTheFocusMoves) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    auto& mechanics = driver.Data->Glossary.Mechanics;
    // A copy is needed because insert must not be given iterators into the vector it is growing.
    // Doubling the list makes sure of a second page.
    const auto shipped = mechanics;
    mechanics.insert(mechanics.end(), shipped.begin(), shipped.end());
    driver.OpenMainMenu();
    driver.Press(PadButton::Select);
    driver.Press(PadButton::RightShoulder);
    // Two to a row: forward, the focused row comes to the top; back onto the first page, the view goes to the top.
    struct Move {
        PadButton Button;
        int Presses;
        std::string Focused, AtTheTop;
        float Margin;
    };
    // At two to a row, three moves down reach Entry6, the last row of the first page, and nothing
    // scrolls. The next reaches Entry8 and turns the page, which then holds up to Entry14. Going
    // back, the page turns again only between Entry8 and Entry6.
    for (const Move& move : {Move{PadButton::DpadDown, 3, "Entry6", "Entry0", 12},
                             {PadButton::DpadDown, 1, "Entry8", "Entry8", 0},
                             {PadButton::DpadDown, 3, "Entry14", "Entry8", 0},
                             {PadButton::DpadUp, 3, "Entry8", "Entry8", 0},
                             {PadButton::DpadUp, 1, "Entry6", "Entry0", 12}}) {
        for (int press = 0; press < move.Presses; ++press)
            driver.Press(move.Button);
        ASSERT_EQ(driver.Focused()->Name, move.Focused);
        EXPECT_NEAR(BelowTheTop(driver, "Mechanics/" + move.AtTheTop, "Mechanics/Grid"), move.Margin, 1)
            << move.Focused;
    }
}

TEST(Glossary, AnAbilitysTextsStandInBlocksOfTheirOwnJustAboveIt) {
    MenusDriver driver;
    auto& abilities = driver.Data->Glossary.Abilities;
    // Gives entry 4 two texts, the second borrowed from entry 5, so that the same text can be
    // recognized later in another block.
    abilities.at(4).TextLocIds = {"UI/UI_glossary_close", abilities.at(5).TextLocIds.at(0)};
    ASSERT_EQ(abilities.at(5).TextLocIds.size(), 1u);
    driver.OpenMainMenu();
    driver.Use("ProfileButton");
    driver.Use("Profile/Tabs/Tab1");
    driver.Use("Glossary/Tab1");

    driver.Hover("Abilities/Entry4");
    driver.Step();
    // A block that is not active is reported as (hidden), which keeps it apart from a block
    // showing an empty text.
    const auto text = [&](int block) {
        const auto* label = driver.FindActive(fmt::format("Abilities/Tooltip/Block{}/Text", block));
        return label ? dynamic_cast<const Label&>(*label).Text() : "(hidden)";
    };
    EXPECT_EQ(text(0), LocalizationHelper::Get("UI/UI_glossary_close"));
    const std::string second = text(1);
    EXPECT_NE(second, "(hidden)");
    const Rect tooltip = driver.Get<Widget>("Abilities/Tooltip").CanvasRect();
    const Rect entry = driver.Get<Widget>("Abilities/Entry4").CanvasRect();
    // The tooltip's lower edge must not reach below the entry's upper edge.
    EXPECT_LE(tooltip.Max.y, entry.Min.y);
    EXPECT_NEAR(tooltip.Center().x, entry.Center().x, 1);

    driver.Hover("Abilities/Entry5");
    driver.Step();
    // Entry 5 has this one text, so it moves up to the first block and the second must be emptied
    // of what entry 4 left there.
    EXPECT_EQ(text(0), second);
    EXPECT_EQ(text(1), "(hidden)") << "a block that the ability does not fill";
}

TEST(Glossary, OnAPhoneAnAbilitysTooltipStaysAfterTheTapUntilTheNextTouch) {
    MenusDriver driver({.Input = InputDevice::Touch});
    driver.OpenMainMenu();
    driver.Use("ProfileButton");
    driver.Use("Profile/Tabs/Tab1");
    driver.Use("Glossary/Tab1");
    driver.Use("Abilities/Entry4");
    EXPECT_TRUE(driver.IsVisible("Abilities/Tooltip"));
    // An empty spot: there is no pointer to move away on a touch screen, so the next touch is what
    // closes the tooltip.
    driver.Tap(glm::vec2(40, 1000));
    driver.Step();
    EXPECT_FALSE(driver.IsVisible("Abilities/Tooltip"));
}

TEST(Glossary, AMechanicWithoutAFilmShowsItsPictureAndNoFilmGoesOnBehindIt) {
    MenusDriver driver;
    auto& mechanics = driver.Data->Glossary.Mechanics;
    // Changed before the menu opens, so that the glossary is built from a mechanic without a film.
    mechanics.at(1).VideoClip.clear();
    ASSERT_FALSE(mechanics.at(0).VideoClip.empty());
    driver.OpenMainMenu();
    driver.Use("ProfileButton");
    driver.Use("Profile/Tabs/Tab1");
    driver.Use("Mechanics/Entry0");
    const auto& player = driver.Get<VideoPlayer>("Glossary/Mechanic/Player");
    const auto& picture = driver.Get<Image>("Glossary/Mechanic/Picture");
    driver.Wait(0.5);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.Picture()->Size(), glm::ivec2(picture.Size())) << "the film is drawn at the size it is shown";
    // Closes the mechanic's page, so that another entry can be picked from the grid.
    driver.Use("Glossary/Mechanic");
    driver.Use("Mechanics/Entry1");
    EXPECT_EQ(picture.Source(), mechanics.at(1).Thumbnail);
    // The first mechanic's film was playing a moment ago in this same player, so it has to be
    // stopped and rewound and not merely covered by the picture.
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.CurrentTime(), 0) << "the film's picture is black";
}

} // namespace
} // namespace veyrun
