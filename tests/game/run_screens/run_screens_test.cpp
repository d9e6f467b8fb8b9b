/*
 * Walks through the screens of a run: the map, rewards, events, the refuge and its shop,
 * preparation, guide unlocks, a loss and the ending. Tests write a situation into the run state,
 * and opening the run or calling ContinueRunBasedOnState then brings up the screen that the state
 * asks for; the outcome is read from the run, the current screen and the widgets. One fixture
 * repeats its tests for each input device, while the others build their own driver. After a
 * restart the run is a newly loaded one, so it is fetched again through GameState or CurrentRun.
 */
#include "core/battle/objectives/objective_localization.h"
#include "core/data/game_constants.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/node_rules.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "engine/assets/textures.h"
#include "engine/canvas/scroll_view.h"
#include "game/app/game.h"
#include "game/app/scenes.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/menus/ending_cinematic_screen.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/stage/stage.h"
#include "game/run_screens/map/roguelike_map_presenter.h"
#include "game/run_screens/nodes/prepare_screen_presenter.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/run_screens/roguelike_state_panel.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/items/keyword_dictionary_panel.h"
#include "support/game/battle_player.h"
#include "support/game/run_player.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

class RunScreens : public testing::TestWithParam<InputDevice> {
protected:
    // Offers the first three cards of the deck, of which the given number may be taken. The number
    // may be 0 or more than three; the tests use both to see that such a set can still be closed.
    static RewardSet ThreeCards(int choices) {
        RewardSet set = RewardSet::Create(choices);
        for (int unit = 0; unit < 3; ++unit)
            set.AddCard(CurrentRun().Inventory.AvailableCards[size_t(unit)]);
        return set;
    }
    bool Enabled(std::string_view path) { return Driver.Get<MirelButton>(path).Interactable(); }

    GameDriver Driver{{.Input = GetParam()}};
    RunPlayer Player{Driver};
    // Prepared after the driver and the player, as the order of the members has it. Test bodies
    // change this run before they call Open.
    RoguelikeRunState& Run = RunPlayer::Prepare();
};

INSTANTIATE_TEST_SUITE_P(EachDevice, RunScreens,
                         testing::Values(InputDevice::Mouse, InputDevice::Touch, InputDevice::Gamepad));

TEST_P(RunScreens, TheMapIsRevealedOnceAndOnlyReachableNodesOpen) {
    Player.Open();
    EXPECT_TRUE(Player.Controller().ShowingTitleCard());
    EXPECT_FALSE(Driver.IsVisible("StatePanel"));
    Player.Visit(MapNodeType::BattleStandard);
    EXPECT_EQ(Player.CurrentScreen(), "Prepare");

    Player.GoBack();
    // Coming back from a node shows the map at once: the reveal belongs to the first showing.
    EXPECT_FALSE(Player.Controller().Map.IsRevealing());
    EXPECT_TRUE(Driver.IsVisible("StatePanel"));
    // Looking at the battle's preparation and going back completes nothing, so the starting node
    // is still the one way in.
    for (int node = 0; node < Run.Map.CurrentChapter.NodeCount(); ++node)
        EXPECT_EQ(Enabled(fmt::format("Graph/Node{}", node)), node == 0) << node;
}

TEST_P(RunScreens, EachStepOfTheMapAppearsWhenItsSliceOfTheRevealHasPassed) {
    Player.Open();
    const RoguelikeMap::Chapter& chapter = Run.Map.CurrentChapter;
    // The reveal is divided evenly among the steps. With a reveal of 5 s and 10 steps a slice
    // would be 0.5 s: the first node is unseen at 0.25 s and coming in at 0.75 s.
    const float slice = Config::MapRevealAnimationDuration / float(chapter.TotalSteps);
    const Widget& first = Driver.Get<Widget>("Graph/Node0");
    // The reveal begins when the title card has gone, so the waits below are counted from there.
    while (Player.Controller().ShowingTitleCard())
        Driver.Step();
    Driver.Wait(0.5 * slice);
    EXPECT_EQ(first.Opacity, 0);
    Driver.Wait(slice);
    EXPECT_GT(first.Opacity, 0);
    Driver.Wait(Config::MapRevealAnimationDuration);
    EXPECT_FALSE(Player.Controller().Map.IsRevealing());
    EXPECT_TRUE(Driver.IsVisible("Legend"));

    // A reveal watched to its end explains what it has shown, in the prologue too.
    Run.SetFlag(RoguelikeRunFlag::TutorialRun);
    // Clearing this makes the map play its reveal once more when the run is continued.
    Run.Map.CurrentChapterAnimationShown = false;
    Player.Controller().ContinueRunBasedOnState();
    while (Player.Controller().ShowingTitleCard())
        Driver.Step();
    Driver.Wait(Config::MapRevealAnimationDuration + slice);
    EXPECT_FALSE(Player.Controller().Map.IsRevealing());
    EXPECT_TRUE(Driver.IsVisible("Legend"));
}

// When any node of the next step may be entered, the lines still follow where the player stands, not the display
// before: the path walked is done, the nodes beside the one left are shut, and the ways on from here are open.
TEST_P(RunScreens, WhenAnyNodeOfAStepIsOpenTheLinesStillShowTheWayWalked) {
    using enum RoguelikeMapPresenter::EdgeState;
    RoguelikeMap& map = Run.Map;
    const std::vector<RoguelikeMap::Edge>& edges = map.CurrentChapter.Edges;
    // With the reveal marked as shown, the map opens in its final state and the edges can be read
    // without waiting.
    map.CurrentChapterAnimationShown = true;
    map.CurrentNodeIdx = edges.front().From;
    map.CurrentChapter.CompletedNodes.Add(map.CurrentNodeIdx);
    Player.Open();
    ASSERT_EQ(Player.Controller().Map.EdgeStates().front(), Available);

    // The first edge's start is kept before the position moves on to its end, because the expected
    // states depend on both nodes.
    const int left = map.CurrentNodeIdx, here = edges.front().To;
    map.CurrentNodeIdx = here;
    map.CurrentChapter.CompletedNodes.Add(here);
    // Opens the whole step after the one the player stands in, whichever nodes the edges lead to.
    map.AnyNodeAvailableInStep = map.CurrentChapter.Nodes.StepIdx[size_t(here)] + 1;
    Player.Controller().Map.DisplayChapter();
    const std::vector states = Player.Controller().Map.EdgeStates();
    ASSERT_EQ(states.size(), edges.size());
    // From A to B, with the player now at B, the edge A-B is Completed, any edge from B is
    // Available, and another edge from A is Unavailable, even if the node at its end lies in an
    // open step.
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto [from, to] = edges[i];
        EXPECT_EQ(states[i], from == left && to == here ? Completed
                             : from == here             ? Available
                                                        : Unavailable)
            << from << "-" << to;
    }
}

TEST_P(RunScreens, ASkippedRevealLeavesTheLegendToTheNextShowingOfTheMapAndThePrologueGoesWithout) {
    Player.Open();
    for (const bool prologue : {false, true}) {
        // The flag is not taken off again, so the prologue has to be the second round.
        if (prologue) Run.SetFlag(RoguelikeRunFlag::TutorialRun);
        Run.Map.CurrentChapterAnimationShown = false;
        Player.Controller().ContinueRunBasedOnState();
        Driver.Wait(0.5);
        Player.PressAnywhere(PadButton::East);
        EXPECT_FALSE(Player.Controller().Map.IsRevealing());
        EXPECT_FALSE(Driver.IsVisible("Legend")) << prologue;
        // The map is shown a second time with its reveal already marked as done; this is where the
        // legend of a skipped reveal turns up, except in the prologue.
        Player.Controller().ContinueRunBasedOnState();
        Driver.Wait(0.3);
        EXPECT_EQ(Driver.IsVisible("Legend"), !prologue);
    }
}

TEST_P(RunScreens, EachRewardIsTakenOnceAndAShortOrEmptySetStillCloses) {
    const int cards = Run.Inventory.CardCount();
    Run.BeginShowingRewards({ThreeCards(2)});
    // The queue goes on with a set that allows no choice, one with no cards, and one that allows
    // more choices than it has cards.
    Run.RewardsQueue.insert(Run.RewardsQueue.end(), {ThreeCards(0), RewardSet::Create(1), ThreeCards(5)});
    Player.Open();
    Player.TakeReward("Rewards", 1);
    EXPECT_FALSE(Enabled("Rewards/Slot1"));
    EXPECT_FALSE(Enabled("Rewards/Confirm"));
    // A card taken from an unfinished set is not in the deck yet: the two choices arrive together
    // once the set is done.
    EXPECT_EQ(Run.Inventory.CardCount(), cards);

    // The pause menu covers the panel while it fades, and the run goes on from the return.
    Player.TakeReward("Rewards", 2);
    // The first Escape opens the pause menu and the second closes it, while the finished set is
    // still fading out.
    Driver.Press(Key::Escape);
    Driver.Wait(1);
    Driver.Press(Key::Escape);
    Driver.Wait(0.5);
    // The set without choices and the one without cards have nothing to take, so Continue is what
    // closes them, and neither adds a card.
    for (int withoutChoice = 0; withoutChoice < 2; ++withoutChoice) {
        Player.Press("Rewards/Continue");
        Driver.Wait(1);
    }
    EXPECT_EQ(Run.Inventory.CardCount(), cards + 2);

    // Five choices for three cards means that all are given. By touch the three are taken one at a
    // time; with the other devices one press on Continue grants them together. The total is 2 from
    // the first set plus 3 here.
    if (GetParam() == InputDevice::Touch) {
        for (const int slot : {0, 1, 2})
            Player.TakeReward("Rewards", slot);
    } else {
        Player.Press("Rewards/Continue");
    }
    Driver.Wait(1);
    EXPECT_EQ(Run.Inventory.CardCount(), cards + 5);
    EXPECT_EQ(Player.CurrentScreen(), "Map");
}

TEST_P(RunScreens, ARewardIsNewOnlyWhenNeverSeenAndNotAlreadyInTheDeck) {
    // The starting deck's cards were never offered, so nothing has recorded them as seen.
    std::optional<CardId> unheld;
    // The unit must be missing from the deck, since a card that is held is not marked as new even
    // when it was never seen as a reward.
    for (int unit = 0; !unheld && unit < Count(StaticData::Load().Units().Data); ++unit)
        if (Run.Inventory.CountItems(PawnCardId(unit)) == 0) unheld = PawnCardId(unit);
    ASSERT_TRUE(unheld);
    RewardSet set = RewardSet::Create(1);
    set.AddCard(Run.Inventory.AvailableCards[0]);
    set.AddCard(*unheld);
    Run.BeginShowingRewards({set});
    Player.Open();
    EXPECT_FALSE(Driver.IsVisible("Rewards/Slot0/New"));
    EXPECT_TRUE(Driver.IsVisible("Rewards/Slot1/New"));
}

TEST_P(RunScreens, QuittingBetweenTwoRewardsKeepsTheFirst) {
    const int cards = Run.Inventory.CardCount();
    Run.BeginShowingRewards({ThreeCards(1), ThreeCards(1)});
    Player.Open();
    // Writes the state from before the first choice. If taking a reward did not save again, the
    // restart would bring back both sets and the old number of cards.
    SaveGameSystem::Flush();
    Player.TakeReward("Rewards", 1);
    Driver.Wait(1);
    Driver.Restart();
    // The restart loaded another run object, so the fixture's reference is not used here.
    EXPECT_EQ(GameState::NormalRun->Inventory.CardCount(), cards + 1);
    EXPECT_EQ(GameState::NormalRun->RewardsQueue.size(), 1u);
}

TEST_P(RunScreens, GoingBackFromAnEventAfterTheChoiceRunsItsEffects) {
    // Points the first node at entry 0 and makes the wanted event the one entry there is, so that
    // the visit is sure to open it.
    Run.Map.CurrentChapter.Nodes.ConfigIdx[0] = 0;
    Run.Map.CurrentChapter.EventConfigs = {StaticData::Load().Events.TryFindById("ev_stranded_ferry").value()};
    Player.Open();
    Player.Visit(MapNodeType::Event);
    // Leaving before a choice leaves the node unfinished: the run cannot move on, and the same
    // node can be entered again.
    Player.GoBack();
    EXPECT_FALSE(Run.Map.CanMoveOn());

    Player.EnterNode(0);
    Player.Press("Event/Choice0");
    // By touch the first press selects a choice and Confirm takes it; with the other devices the
    // press takes it at once.
    if (GetParam() == InputDevice::Touch) Player.Press("Event/Confirm");
    // Covering the event and returning to it must not offer the choice a second time.
    Player.Controller().ShowPauseMenu();
    Player.Controller().PopScreen();
    EXPECT_FALSE(Driver.FindActive("Event/Choice0"));
    Driver.Wait(0.5);
    // The choice's effects have not led anywhere yet. Going back carries them out, so the way
    // leads to the rewards and not to the map.
    Player.GoBack();
    EXPECT_EQ(Player.CurrentScreen(), "Rewards");
}

TEST_P(RunScreens, AnEventsPictureShowsWhatItsChoiceChanged) {
    Run.Map.CurrentChapter.Nodes.ConfigIdx[0] = 0;
    Run.Map.CurrentChapter.EventConfigs = {StaticData::Load().Events.TryFindById("ev_first_camp").value()};
    Player.Open();
    Player.Visit(MapNodeType::Event);
    EXPECT_EQ(Driver.Get<Image>("Event/Picture/Image").Source(), "scene:ev_first_camp");
    Player.Press("Event/Choice0");
    if (GetParam() == InputDevice::Touch) Player.Press("Event/Confirm");
    // The picture changes in place as soon as the choice is taken, while the event is still open.
    EXPECT_EQ(Driver.Get<Image>("Event/Picture/Image").Source(), "scene:ev_first_camp_opened");
}

TEST_P(RunScreens, OnlyAChoiceThatCanBeTakenPreviewsTheItemItNames) {
    Run.Map.CurrentChapter.Nodes.ConfigIdx[0] = 0;
    Run.Map.CurrentChapter.EventConfigs = {StaticData::Load().Events.TryFindById("ev_masked_duelist").value()};
    Player.Open();
    for (const bool healthy : {true, false}) {
        // The choice depends on the hero's health, so raising or lowering the modifier by 20 opens
        // or shuts it. Visiting the event again makes it look at the changed value.
        Run.Inventory.HeroModifiers.HealthMod = healthy ? 20 : -20;
        Player.Visit(MapNodeType::Event);
        ASSERT_EQ(Enabled("Event/Choice0"), healthy);
        Driver.Hover("Event/Choice0");
        Driver.Wait(0.3);
        EXPECT_EQ(Driver.IsVisible("Details"), healthy);
        // Moves the pointer off the choice, so that the next round's hover starts from nothing.
        Driver.Hover(glm::vec2(4, 4));
        Player.GoBack();
    }
}

TEST_P(RunScreens, TheShopKeepsItsOffersOverARestartAndDropsOneThatCannotBePaid) {
    Run.Inventory.Lumi = 500;
    Player.Open();
    Player.Visit(MapNodeType::Refuge);
    // Goes from the refuge into its shop and selects the first offer, which is what lets Buy be
    // enabled afterwards.
    const auto firstOffer = [&] {
        Player.Press("Refuge/Shape");
        Player.Press("Shop/Offer0");
        return Driver.Get<InventoryItemButton>("Shop/Offer0").ItemName();
    };
    const std::string offer = firstOffer();
    // Nothing was bought, so the node is still open after the restart and its shop can be compared
    // with the one before.
    Driver.Restart();
    Player.Open();
    Player.EnterNode(0);
    EXPECT_EQ(firstOffer(), offer);
    EXPECT_TRUE(Enabled("Shop/Buy"));

    Player.OpenDeckBuilder();
    // The Lumi vanishes while the shop is covered, so the shop has to look at the price again on
    // its return. The run is fetched anew because of the restart above.
    CurrentRun().Inventory.Lumi = 0;
    Player.GoBack();
    EXPECT_EQ(Player.CurrentScreen(), "Shop");
    EXPECT_FALSE(Enabled("Shop/Buy"));
}

TEST_P(RunScreens, ARefugesShopSellsWhatItsNodesSeedDraws) {
    Run.Inventory.Lumi = 500;
    Player.Open();
    Player.Visit(MapNodeType::Refuge);
    // Drawn before anything is bought, from the same run and seed as the shop will use, so the
    // first option is the one at Offer0.
    const Shop::Option expected = Shop::GenerateOffers(Run, Run.Map.CurrentNodeSeed()).front();
    const int held = Run.Inventory.CountItems(expected.Item.Id);
    for (const char* button : {"Refuge/Shape", "Shop/Offer0", "Shop/Buy"})
        Player.Press(button);
    // The price is taken once and the item arrives once: an offer at 120, for example, leaves 380
    // Lumi.
    EXPECT_EQ(Run.Inventory.Lumi, 500 - expected.Price);
    EXPECT_EQ(Run.Inventory.CountItems(expected.Item.Id), held + 1);
}

TEST_P(RunScreens, TheShopDrawsFromTheSeedItIsGivenAndItsPurchaseEndsTheNode) {
    Run.Inventory.Lumi = 500;
    Player.Open();
    Player.Visit(MapNodeType::Refuge);
    // Another refuge's shop, opened from here, sells what that refuge's would.
    const uint32_t other = Player.Controller().GetRngForNode(Run.Map.CurrentNodeIdx) ^ 0x5a5a5a5a;
    // The other seed is the node's own with some bits flipped, so the two differ for any node. The
    // expected offer is drawn before the purchase, from the run as the shop will see it.
    const Shop::Option expected = Shop::GenerateOffers(Run, other).front();
    const int held = Run.Inventory.CountItems(expected.Item.Id);
    Player.Controller().ShowShop(other);
    Player.Press("Shop/Offer0");
    // Opening the shop and selecting an offer do not end the node; the purchase does.
    EXPECT_FALSE(Run.Map.CanMoveOn());
    Player.Press("Shop/Buy");
    EXPECT_EQ(Run.Inventory.Lumi, 500 - expected.Price);
    EXPECT_EQ(Run.Inventory.CountItems(expected.Item.Id), held + 1);
    EXPECT_TRUE(Run.Map.CanMoveOn());
    EXPECT_EQ(Player.CurrentScreen(), "Map");
}

TEST_P(RunScreens, TheShopHasItsOwnMusicUntilItIsLeft) {
    Run.Inventory.Lumi = 500;
    Player.Open();
    Player.Visit(MapNodeType::Refuge);
    std::string music;
    // Keeps the two pieces of music and drops the first five characters of the event, so Play_Shop
    // is written down as "Shop ". Other sounds are passed over and do not disturb the order.
    Driver.Engine.Audio.OnEvent = [&](std::string_view event) {
        if (event == "Play_Shop" || event == "Play_Worldmap") music += fmt::format("{} ", event.substr(5));
    };
    Player.Press("Refuge/Shape");
    // Covering the shop with the deck builder and coming back neither stops its music nor starts
    // it again, so a single entry is expected.
    Player.OpenDeckBuilder();
    Player.GoBack();
    EXPECT_EQ(music, "Shop ");
    Player.GoBack();
    for (const char* button : {"Refuge/Shape", "Shop/Offer0", "Shop/Buy"})
        Player.Press(button);
    // The shop was left twice, once by going back and once by buying, and each way returns to the
    // map's music.
    EXPECT_EQ(music, "Shop Worldmap Shop Worldmap ");
    // The handler refers to the local string, so it is taken off before the string is gone.
    Driver.Engine.Audio.OnEvent = nullptr;
}

TEST_P(RunScreens, TheBossesWordsCoverNothingAndTakeNoClickFromTheControlsUnderThem) {
    Player.Open();
    Player.Visit(MapNodeType::Boss);
    ASSERT_EQ(Player.CurrentScreen(), "Prepare");
    const auto& dialogue = Driver.Get<DialoguePresenter>("Prepare/Dialogue");
    ASSERT_TRUE(dialogue.Displaying());
    // Lets the next line come up, so that more than the first slot may be showing when the
    // overlaps are checked.
    Driver.Wait(DialoguePresenter::IntervalBetweenLines);
    // A slot that is not active may lie anywhere, so an overlap counts against the visible ones
    // alone.
    for (const DialogueDisplaySlot* slot : dialogue.Slots)
        for (const char* covered : {"Prepare/Level", "StatePanel", "Prepare/ReplayDialogue"})
            EXPECT_FALSE(slot->IsActive() && slot->CanvasRect().Overlaps(Driver.Get(covered).CanvasRect())) << covered;
    // The rest is about where a pointer presses, which the gamepad does not have.
    if (GetParam() == InputDevice::Gamepad) return;
    const auto press = [&](const Aim& aim) { GetParam() == InputDevice::Touch ? Driver.Tap(aim) : Driver.Click(aim); };

    // Beside the panel a press moves the words on, and is not taken for leaving.
    press(Driver.Get("Prepare/ExitAnywhere/Hint").CanvasCenter());
    EXPECT_EQ(Player.CurrentScreen(), "Prepare");
    // The words may still be up here, and the button beneath them has to take the press itself.
    press("Prepare/Begin");
    Driver.WaitForScene(SceneName::RoguelikeBattle);

    BattlePlayer battle(Driver);
    Driver.Wait(5);
    // The same holds in the battle: the press has to reach the button and end the mulligan.
    press("Mulligan/Confirm");
    Driver.Wait(1);
    EXPECT_FALSE(battle.Scene().Actions.InMulligan());
}

TEST_P(RunScreens, ASelectionKeepsBetweenItsLimits) {
    const std::vector<CardId> cards = Run.Inventory.AvailableCards;
    Run.SelectRequest = SelectItemRequest{.ItemFilter = ItemKind::AnyCard, .CountMin = 1, .CountMax = 2};
    Player.Open();
    EXPECT_FALSE(Enabled("SelectItems/Continue"));
    // The presses run: 0 is chosen, 3 is chosen, 1 is refused as a third, 3 is put back, 1 is
    // chosen. Items 0 and 1 remain, so the deck loses its first two cards.
    for (const int item : {0, 3, 1, 3, 1})
        Player.Press(fmt::format("SelectItems/Item{}", item));
    Player.Press("SelectItems/Continue");
    EXPECT_EQ(Run.Inventory.AvailableCards, std::vector(cards.begin() + 2, cards.end()));
}

TEST_P(RunScreens, TheItemsToChooseFromStandThreeToARowAndTurnTheirPagesByThreeRowsForTheGamepad) {
    // Twelve equal cards make four rows of three, one row more than the grid shows, so every tile
    // has the same height to measure by.
    Run.Inventory.AvailableCards.assign(12, Run.Inventory.AvailableCards.front());
    Run.Inventory.Upgrades.assign(12, {});
    Run.Inventory.ExhaustedStart = 12;
    Run.SelectRequest = SelectItemRequest{.ItemFilter = ItemKind::AnyCard, .CountMin = 1, .CountMax = 1};
    Player.Open();
    ScrollView& grid = Driver.Get<ScrollView>("SelectItems/Items");
    const float row = Driver.Get("SelectItems/Item3").Position().y - Driver.Get("SelectItems/Item0").Position().y;
    // Three whole rows show, badges and the line of each name, and nothing of the fourth.
    const Rect view = grid.CanvasRect();
    EXPECT_GE(Driver.Get("SelectItems/Item0/Cost").CanvasRect().Min.y, view.Min.y);
    EXPECT_LE(Driver.Get("SelectItems/Item6").CanvasRect().Max.y + InventoryItemButton::NameHeight / 2, view.Max.y);
    EXPECT_GE(Driver.Get("SelectItems/Item9/Cost").CanvasRect().Min.y, view.Max.y);
    if (GetParam() == InputDevice::Mouse) {
        // Over the part of the last row that shows, the grid holds still under the pointer.
        grid.JumpTo(row / 2);
        Driver.Wait(0.1);
        const Rect item = Driver.Get("SelectItems/Item9").CanvasRect();
        // Aims half way between the top of the tile and the lower edge of the grid, so the pointer
        // is on the part of the tile that shows and not past the edge.
        Driver.Hover(glm::vec2(item.Center().x, (item.Min.y + grid.CanvasRect().Max.y) / 2));
        Driver.Wait(0.1);
        EXPECT_EQ(grid.Offset(), row / 2);
    }
    if (GetParam() != InputDevice::Gamepad) return;
    Driver.FocusOn("SelectItems/Item0");
    Driver.Press(PadButton::DpadDown);
    EXPECT_EQ(Driver.Focused()->Name, "Item3");
    // Item6 is in row 2 and shows at offset 0. Item9 is in row 3 of four, so the last page starts
    // at row 1. Item3 is in row 1 and already shows there, so nothing moves; Item0 brings the grid
    // back to 0.
    const struct {
        int Item;
        float Rows;
    } steps[] = {{6, 0}, {9, 1}, {3, 1}, {0, 0}};
    // The last page ends with the last row; going back, the grid moves only once the focus leaves what it shows.
    for (const auto& step : steps) {
        Driver.FocusOn(fmt::format("SelectItems/Item{}", step.Item));
        EXPECT_FLOAT_EQ(grid.Offset(), step.Rows * row) << step.Item;
    }
}

TEST_P(RunScreens, ASecondGuideUnlockInTheSceneReusesItsPanelAndPlaysNoJingle) {
    std::vector<std::string> heard;
    // Listens from before the run opens, so a jingle played on the way to the first panel is
    // counted too.
    Driver.Engine.Audio.OnEvent = [&](std::string_view event) { heard.emplace_back(event); };
    Player.Open();
    const auto& guides = SpecificReferences::Load().Guides;
    for (const GuideId guide : {guides.Raiku, guides.Aya}) {
        // Each round sets the guide and lets the run continue by its state, so both unlocks happen
        // in one scene without a reload.
        Run.GuideToUnlock = guide;
        Player.Controller().ContinueRunBasedOnState();
        ASSERT_EQ(Player.CurrentScreen(), "GuideUnlock");
        Player.Press("GuideUnlock/Continue");
    }
    // Raiku comes first and gets a jingle; Aya follows on the same panel in silence.
    EXPECT_EQ(std::ranges::count(heard, guides.Raiku->UnlockJingle), 1);
    EXPECT_EQ(std::ranges::count(heard, guides.Aya->UnlockJingle), 0);
    // Counts the panels among the controller's children, since a second one lying hidden would not
    // be seen through the path.
    EXPECT_EQ(std::ranges::count_if(Player.Controller().Children(),
                                    [](const Node& child) { return child.Name == "GuideUnlock"; }),
              1);
}

// A developer's way to the ending: the battle opens on it, and it ends the run as after the final battle.
TEST(DeveloperRun, AskedForTheEndingABattleOpensOnIt) {
    GameDriver driver;
    RunPlayer player{driver};
    RunPlayer::Prepare();
    // Set before the battle scene is loaded, which reads it as it opens.
    driver.Game().PlayEndingInBattles = true;
    player.Open();
    player.Visit(MapNodeType::BattleStandard);
    player.Press("Prepare/Begin");
    driver.WaitForScene(SceneName::RoguelikeBattle);
    driver.Wait(5);
    auto& hub = driver.Get<UIManager>("UI");
    ASSERT_TRUE(driver.Get<EndingCinematicScreen>("EndingCinematic").IsPlaying());
    // The choices come after the film's scenes, so these limits are long. The wait ends as soon as
    // the condition holds.
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.IsVisible("EndingCinematic/Choice2"); }, 60));
    // The interface reports the screen as a pointer to its base, so the ending is converted to
    // that base before the two are compared.
    EXPECT_EQ(hub.CurrentScreen(), static_cast<IFullScreenUI*>(&driver.Get<EndingCinematicScreen>("EndingCinematic")));
    driver.Click("EndingCinematic/Choice2");
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.IsVisible("RunSummary"); }, 90));
}

TEST_P(RunScreens, ALossOffersOneMoreTryAndThenEndsTheRun) {
    Player.Open();
    Player.Visit(MapNodeType::BattleStandard);
    // The loss is written into the run without playing the battle, and opening the run then shows
    // what follows a loss.
    Run.FinishBattleLose();
    Player.Open();
    Player.Press("AfterLoss/Continue");
    EXPECT_EQ(Player.CurrentScreen(), "Prepare");

    // The one more try has been used, so the same loss now ends the run. NormalRun is empty after
    // it, and the test goes on through the driver and the player alone.
    Run.FinishBattleLose();
    PlayerProfile::Current().CurrentLevel = 1;
    Player.Controller().ContinueRunBasedOnState();
    EXPECT_FALSE(GameState::NormalRun);
    // The summary brings its items in over time, so the first of them is looked for after a wait.
    Driver.Wait(7);
    EXPECT_TRUE(Driver.IsVisible("Summary/Item0"));
    Player.Press("Summary/NewRun");
    Driver.WaitForScene(SceneName::RoguelikeMap);
    EXPECT_EQ(Player.CurrentScreen(), "CharacterSelection");
}

TEST_P(RunScreens, ARestartWithoutItsSaveKeepsTheRun) {
    // Replaces the run that the fixture prepared, so this test works on the new reference and
    // leaves Run alone.
    RoguelikeRunState& run = RunPlayer::Prepare({.RelaxedMode = true});
    Player.Open();
    Player.Visit(MapNodeType::BattleStandard);
    run.ContinueAvailable = false;
    run.FinishBattleLose();
    // Takes away what restarting the chapter would load. The press then has to leave the current
    // run as it is, not drop it and find nothing to put in its place.
    SaveGameSystem::DeleteStartOfChapter();
    Player.Open();
    Player.Press("AfterLoss/RestartChapter");
    // Compares the objects themselves: a run loaded anew with the same contents would not pass.
    EXPECT_EQ(GameState::CurrentRun.get(), &run);
    EXPECT_THAT(Driver.VisibleText("AfterLoss"), HasSubstr("Restart chapter"));
}

TEST(RunScene, TheFinalChapterAndAnEndedRunKeepTheBackdropTheyWereReachedUnder) {
    GameDriver driver;
    RunPlayer player{driver};
    RoguelikeRunState& run = RunPlayer::Prepare();
    // Compares backdrops by their loaded textures and not by world, because two worlds may share
    // one. Empty layers are left out.
    const auto backdropOf = [](WorldId world) {
        std::vector<engine::TexturePtr> layers;
        for (int layer = 0; layer < 5; ++layer)
            if (const std::string_view address = world->Background.GetBg(layer); !address.empty())
                layers.push_back(engine::LoadTexture(address));
        return layers;
    };
    const auto shown = [&] {
        const auto layers = driver.Get<ParallaxLandscape>("Run/Landscape").Layers();
        return std::vector(layers.begin(), layers.end());
    };
    // A copy is moved past the ordinary chapters to make the final one, so the run itself stays
    // where it is until the map is swapped below.
    RoguelikeMap finalMap = run.Map;
    finalMap.CurrentChapterIdx = finalMap.ChapterCount();
    finalMap.GenerateNewChapter({});
    const WorldId last = finalMap.CurrentChapter.World;
    // Starts as the final world itself, so if no chapter's world has another backdrop, the
    // assertion below stops the test from comparing a backdrop with itself.
    WorldId before = last;
    for (const WorldsForChapter& worlds : StaticData::Load().Worlds.WorldsForChapters)
        if (backdropOf(worlds.Default) != backdropOf(last)) before = worlds.Default;
    ASSERT_NE(backdropOf(before), backdropOf(last));

    run.Map.CurrentChapter.World = before;
    player.Open();
    EXPECT_EQ(shown(), backdropOf(before));
    // The final chapter arrives while the scene is open, and the backdrop already there must stay.
    run.Map = finalMap;
    player.Controller().ContinueRunBasedOnState();
    EXPECT_EQ(shown(), backdropOf(before));

    // A scene opened on the final chapter has no backdrop of its own yet.
    SaveGameSystem::Flush();
    // The final chapter was flushed to the save just before, so the new scene starts on it with no
    // earlier backdrop to keep.
    driver.Restart();
    player.Open();
    EXPECT_EQ(shown(), backdropOf(last));

    // Giving up ends the run under the backdrop that it was lost under, with the summary over it.
    RoguelikeRunState& again = *GameState::CurrentRun;
    // Puts the run back into an ordinary chapter with a chosen world, so the backdrop expected
    // below differs from the final one now showing.
    again.Map.CurrentChapterIdx = 0;
    again.Map.GenerateNewChapter(before);
    again.CurrentPhase = RoguelikeRunState::RunPhase::LostBattleResult;
    player.Controller().ContinueRunBasedOnState();
    ASSERT_EQ(player.CurrentScreen(), "AfterLoss");
    EXPECT_EQ(shown(), backdropOf(before));
    player.Press("AfterLoss/Quit");
    // The run is gone by now, so the summary's backdrop cannot be worked out from it; the scene
    // has to keep the one it shows.
    EXPECT_FALSE(GameState::CurrentRun);
    EXPECT_EQ(player.CurrentScreen(), "Summary");
    EXPECT_EQ(shown(), backdropOf(before));
}

TEST(RunScene, OverTheRewardsTheLeftTriggerShowsTheTermsOfTheCardInFocus) {
    GameDriver driver{{.Input = InputDevice::Gamepad}};
    RunPlayer player{driver};
    RoguelikeRunState& run = RunPlayer::Prepare();
    // With the automatic panel off, the trigger is the one thing left that can bring up the terms.
    PlayerProfile::Current().Settings.AutoShowTermsPanel = false;
    RewardSet set = RewardSet::Create(1);
    const auto& units = StaticData::Load().Units().Data;
    // A card without keywords has no terms to show, so the first three units that have some are
    // collected.
    for (int unit = 0; set.Cards.size() < 3 && unit < Count(units); ++unit)
        if (!units[size_t(unit)].Keywords.empty()) set.AddCard(PawnCardId(unit));
    run.BeginShowingRewards({set});
    player.Open();
    ASSERT_EQ(player.CurrentScreen(), "Rewards");
    driver.FocusOn("Rewards/Slot1");
    const auto& terms = driver.Get<KeywordDictionaryPanel>("Rewards/Slot1/Card/Terms");
    driver.Wait(0.5);
    EXPECT_FALSE(terms.IsPlaced());
    driver.SetButton(PadButton::LeftTrigger, true);
    driver.Step(2);
    EXPECT_TRUE(terms.IsPlaced());
    driver.SetButton(PadButton::LeftTrigger, false);
    driver.Step(2);
    EXPECT_FALSE(terms.IsPlaced());
}

TEST(RunScene, TheGamepadBeginsOnTheFirstRewardAlsoWhenAllAreGranted) {
    GameDriver driver{{.Input = InputDevice::Gamepad}};
    RunPlayer player{driver};
    RoguelikeRunState& run = RunPlayer::Prepare();
    // Two choices for two cards: both are given and nothing has to be picked. The focus still
    // begins on the first card, so that the player can look at it.
    RewardSet all = RewardSet::Create(2);
    for (const int card : {0, 1})
        all.AddCard(run.Inventory.AvailableCards[size_t(card)]);
    run.BeginShowingRewards({all});
    // A set without cards has no slot to take the focus, so it begins on Continue.
    run.RewardsQueue.push_back(RewardSet::Create(1));
    player.Open();
    ASSERT_EQ(player.CurrentScreen(), "Rewards");
    EXPECT_EQ(driver.Focused(), &driver.Get("Rewards/Slot0"));
    player.Press("Rewards/Continue");
    driver.Wait(1);
    ASSERT_EQ(player.CurrentScreen(), "Rewards");
    EXPECT_EQ(driver.Focused(), &driver.Get("Rewards/Continue"));
}

TEST(RunScene, TheStatusPanelsEnhancementsGoRowByRowAndLeaveOnlyToTheRight) {
    GameDriver driver{{.Input = InputDevice::Gamepad}};
    RunPlayer player{driver};
    RoguelikeRunState& run = RunPlayer::Prepare();
    run.Inventory.Enhancements.clear();
    for (int idx = 0; idx < 6; ++idx)
        run.Inventory.Enhancements.push_back(EnhancementId(idx));
    player.Open();
    // The panel comes once the chapter's title has gone.
    ASSERT_TRUE(driver.WaitUntil([&] { return player.Controller().StatePanel.IsActiveInTree(); }));
    // Gives the widget's address, because the focus is compared by identity.
    const auto icon = [&](int idx) { return &driver.Get("StatePanel/Enhancements/Enhancement" + std::to_string(idx)); };
    // Six icons lie four to a row: 0 to 3 above 4 and 5. Down from 0 therefore reaches 4, up from
    // 5 reaches 1, and left or up from 0 stays where it is.
    driver.FocusOn(*icon(0));
    // Each step: the pad's direction and the icon that it reaches.
    const std::pair<PadButton, int> steps[] = {
        {PadButton::DpadLeft, 0}, {PadButton::DpadUp, 0}, {PadButton::DpadDown, 4},  {PadButton::DpadRight, 5},
        {PadButton::DpadDown, 5}, {PadButton::DpadUp, 1}, {PadButton::DpadRight, 2}, {PadButton::DpadRight, 3}};
    for (const auto& [button, reached] : steps) {
        driver.Press(button);
        EXPECT_EQ(driver.Focused(), icon(reached)) << "to Enhancement" << reached;
    }
    // The focus is on icon 3, the last of its row, so this press leaves the panel.
    driver.Press(PadButton::DpadRight);
    const GamepadNavigationNode* screen = player.Controller().CurrentScreen()->DefaultNavigationNode();
    ASSERT_TRUE(screen);
    EXPECT_EQ(driver.Focused(), screen->Owner().GetInParents<Widget>()) << "the end of a row goes back to the map";
}

TEST(RunScene, TheNodesOpenToTheGamepadMakeOneRowThatPassesOverTheShutOnesBetween) {
    GameDriver driver{{.Input = InputDevice::Gamepad}};
    RunPlayer player{driver};
    RoguelikeMap& map = RunPlayer::Prepare().Map;
    RoguelikeMap::Chapter& chapter = map.CurrentChapter;
    int step = 1;
    // Moves on to the first step with three nodes or more, since a shut node needs one on either
    // side. The assertion both advances the step and stops the search at the chapter's end.
    while (Count(chapter.NodesOfStep(step)) < 3)
        ASSERT_LT(++step, chapter.TotalSteps);
    // The node left leads only to the first and the last node of the next step, with a shut one between them.
    const int here = chapter.NodesOfStep(step - 1).front();
    const std::vector<int> next = chapter.NodesOfStep(step);
    // The node's own ways on are dropped before the two wanted ones are added, or one of them
    // might open a node in the middle.
    std::erase_if(chapter.Edges, [here](const RoguelikeMap::Edge& edge) { return edge.From == here; });
    chapter.Edges.push_back({here, next.front()});
    chapter.Edges.push_back({here, next.back()});
    // Without a reveal to wait for, the focus is on the first open node as soon as the map is up.
    map.CurrentChapterAnimationShown = true;
    map.CurrentNodeIdx = here;
    chapter.CompletedNodes.Add(here);
    player.Open();

    const auto node = [&](int idx) { return &driver.Get(fmt::format("Graph/Node{}", idx)); };
    ASSERT_EQ(driver.Focused(), node(next.front()));
    driver.Press(PadButton::DpadRight);
    EXPECT_EQ(driver.Focused(), node(next.back()));
    driver.Press(PadButton::DpadLeft);
    EXPECT_EQ(driver.Focused(), node(next.front()));
}

TEST(PrepareScreen, TheHerosPortraitIsKeptAsTheDefaultAndOutlastsTheWordsSpokenBesideIt) {
    GameDriver driver;
    RunPlayer player(driver);
    const RoguelikeRunState& run = RunPlayer::Prepare();
    player.Open();
    player.Visit(MapNodeType::Boss);
    ASSERT_EQ(player.CurrentScreen(), "Prepare");
    auto& dialogue = driver.Get<DialoguePresenter>("Prepare/Dialogue");
    auto& socket = driver.Get<AvatarSocket>("Prepare/Rivals/Hero");
    const auto hero = engine::LoadAsset<engine::Model>(run.Inventory.HeroCard->PrefabRef);
    // Compares the loaded model, so a figure of somebody else does not count, and neither does a
    // socket that is hidden or has no figure.
    const auto showsHero = [&] {
        const engine::ModelNode* figure = driver.Get<FigureView>("Prepare/Rivals/Hero/Figure").Figure();
        return driver.IsVisible(socket) && figure && figure->Model == hero;
    };
    EXPECT_TRUE(showsHero());
    ASSERT_TRUE(dialogue.Displaying());
    // The condition itself moves the dialogue on, one step at each check, until no line is left.
    ASSERT_TRUE(driver.WaitUntil([&] {
        dialogue.NextStep();
        return !dialogue.Displaying();
    }));
    EXPECT_TRUE(showsHero());

    // Another face shown there gives way to the hero's again, whatever it was saved as.
    socket.Display("model:fc_aya", ActorMood::Happy);
    socket.SaveDefaultAvatar();
    EXPECT_FALSE(showsHero());
    socket.RestoreDefaultAvatar();
    EXPECT_TRUE(showsHero());
}

TEST(PrepareScreen, ObjectivesLoseOnlyATrailingProgress) {
    // The bracket goes when it stands at the end and has a number in it, whether it is an ASCII or
    // a full-width one. A closing full stop stays, so "Win (0/3)." becomes "Win.", losing the
    // space as well. Empty brackets, brackets in mid-sentence and a lone opening one are kept.
    const std::pair<const char*, const char*> cases[] = {{"Win (0/3).", "Win."},
                                                         {"Win (0/3)", "Win"},
                                                         {"勝つ(0/3)。", "勝つ。"},
                                                         {"击败所有敌人（还剩0个）", "击败所有敌人"},
                                                         {"守る（あと2ラウンド）。", "守る。"},
                                                         {"守る（）", "守る（）"},
                                                         {"Win (soon) here.", "Win (soon) here."},
                                                         {"Win ().", "Win ()."},
                                                         {"Win (1)", "Win"},
                                                         {"(", "("}};
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(WithoutProgress(text), shown);
}

TEST(PrepareScreen, NoShippedObjectiveKeepsItsProgressInAnyLanguage) {
    GameDriver driver;
    const MatchFactions factions = MatchFactions::Default(Faction::Forest);
    const auto getTemplate = [&](const std::string& id) {
        return DescriptionPreprocessor::GetObjectiveTemplate(id, factions);
    };
    // The language is shared by the whole process, so it is remembered here and put back at the
    // end.
    const int before = Localization::CurrentLanguage();
    for (size_t language = 0; language < Languages.size(); ++language) {
        Localization::SetLanguage(int(language));
        for (const LevelData& level : StaticData::Load().Levels.Data) {
            for (const bool hard : {false, true}) {
                // The hard version of a level has objectives of its own, so each level is checked
                // twice.
                const ObjectiveSet objectives =
                    hard ? ObjectiveSet::Create(level.MainObjectivesHard, level.SideObjectivesHard)
                         : ObjectiveSet::Create(level.MainObjectives, level.SideObjectives);
                ObjectiveLocalization texts;
                ASSERT_TRUE(ObjectiveLocalization::TryPrepareLocalization(objectives, getTemplate, texts));
                // One counter for each definition, all at zero, which gives the texts a progress
                // to print, as at the start of a battle.
                const CountersArray counters(objectives.CounterDefs.size(), 0);
                // A line knows its objective by an index into the list that it came from, so the
                // main texts have to go with the main objectives and the side texts with the side
                // ones.
                const auto expectNoProgress = [&](const auto& lines, const auto& bindings) {
                    for (const ObjectiveLocalization::ParsedObjectiveLoc& line : lines) {
                        const std::string shown =
                            WithoutProgress(line.Evaluate(counters, bindings[size_t(line.ObjectiveIndex)].Args));
                        // Looks for an opening bracket, ASCII or full-width. A shipped objective
                        // that used brackets for something other than its progress would fail here
                        // too.
                        EXPECT_THAT(shown, Not(AnyOf(HasSubstr("("), HasSubstr("\uFF08"))))
                            << level.StringId << " in " << Languages[language].Code;
                    }
                };
                expectNoProgress(texts.MainObjectives, objectives.MainObjectives);
                expectNoProgress(texts.SideObjectives, objectives.SideObjectives);
            }
        }
    }
    Localization::SetLanguage(before);
}

} // namespace
} // namespace veyrun
