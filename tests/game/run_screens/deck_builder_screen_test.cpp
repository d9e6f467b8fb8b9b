/*
 * Plays the deck builder through the whole game, by widget path, and reads the results from the
 * run's inventory. The shared fixture prepares a deck of unit, spell, unit and repeats its tests
 * for mouse, touch and gamepad. A test first sets up Lumi, orbs and cards, then opens the screen,
 * applies a tool or orb to a card, and checks the deck, the presenter's state or the current
 * screen. A second fixture runs for the gamepad alone and follows where the focus goes.
 */
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "engine/canvas/scroll_view.h"
#include "game/run_screens/deck_builder/deck_builder_presenter.h"
#include "game/run_screens/deck_builder/deck_builder_repair_confirm_panel.h"
#include "game/run_screens/rewards/reward_choice_screen.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/font_settings.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/inventory_item_button.h"
#include "support/base/log_capture.h"
#include "support/game/run_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veyrun {
namespace {

class DeckBuilderScreen : public testing::TestWithParam<InputDevice> {
protected:
    DeckBuilderScreen() {
        Deck.AvailableCards = {Deck.Hero->GetUnit(), Deck.Hero->GetSpell(), Deck.Hero->GetUnit()};
        // Upgrades runs parallel to the cards, with Upgrades[2] belonging to Card2, so a test that
        // swaps in a deck of another size has to resize it too.
        Deck.Upgrades.assign(3, {});
        Deck.ExhaustedStart = 3;
    }
    void Open() {
        Player.Open();
        Player.OpenDeckBuilder();
    }
    // Answers the question about replacing an orb. The gamepad does it with the face buttons
    // directly, without moving the focus to an answer; the wait gives the question time to go
    // before the test continues.
    void Answer(bool yes) {
        if (GetParam() == InputDevice::Gamepad)
            Driver.Press(yes ? PadButton::South : PadButton::East);
        else
            Player.Press(yes ? "ReplaceOrb/Yes" : "ReplaceOrb/No");
        Driver.Wait(0.3);
    }
    DeckBuilderPresenter& Builder() { return Player.Controller().DeckBuilder; }

    // The order of these members matters: the player is built on the driver, and the run is
    // prepared once both exist.
    GameDriver Driver{{.Input = GetParam()}};
    RunPlayer Player{Driver};
    // A reference into the prepared run, so what the screens do to the deck shows here at once.
    Inventory& Deck = RunPlayer::Prepare().Inventory;
};

INSTANTIATE_TEST_SUITE_P(EachDevice, DeckBuilderScreen,
                         testing::Values(InputDevice::Mouse, InputDevice::Touch, InputDevice::Gamepad));

TEST_P(DeckBuilderScreen, ToolsChangeTheDeckAndADestroyCanBeUndoneUntilLumiIsSpent) {
    Deck.Lumi = 16;
    Deck.HeroModifiers.Fatigue = 2;
    Open();
    Player.Apply("Tools/Destroy", "Cards/Card1");
    EXPECT_EQ(Deck.CardCount(), 2);
    GetParam() == InputDevice::Gamepad ? Driver.Press(PadButton::North) : Player.Press("DeckBuilder/Undo");
    // The restored card comes back at the end, not in its old slot. The deck is now unit, unit,
    // spell, so the next destroy takes the same spell as Card2, and Card1 is a unit that can be
    // upgraded.
    EXPECT_TRUE(Deck.AvailableCards.at(2).IsSpell());
    EXPECT_EQ(Deck.Lumi, 16);

    Player.Apply("Tools/Destroy", "Cards/Card2");
    // Healing spends Lumi, and that settles the destroy before it: from here it no longer counts
    // as one that can be taken back.
    Player.Apply("Tools/Heal", "Pair/Hero");
    EXPECT_FALSE(Builder().Tutorial_GetDestroyDone());
    Player.Apply("Tools/Upgrade", "Cards/Card1");
    EXPECT_EQ(Deck.HeroModifiers.Fatigue, 1);
    EXPECT_EQ(Deck.GetLevel(1), 1);
}

TEST_P(DeckBuilderScreen, EscapeEndsADragFirstAndLeavesAnExhaustedGuideExhausted) {
    Deck.CommanderExhausted = true;
    Open();
    Player.Press("Tools/Destroy");
    EXPECT_EQ(Builder().CurrentState(), DeckBuilderPresenter::State::DraggingDestroy);
    Driver.Press(Key::Escape);
    // Ending the drag must not free the guide's tile, which was exhausted before the drag began.
    EXPECT_EQ(Driver.Get<InventoryItemButton>("Pair/Guide").GetStatus(), HexStatus::Exhausted);

    // While the screen is locked Escape does nothing at all; once it is unlocked the same key goes
    // back to the map.
    Builder().LockForTutorial(true);
    Driver.Press(Key::Escape);
    EXPECT_EQ(Player.CurrentScreen(), "DeckBuilder");
    Builder().LockForTutorial(false);
    Driver.Press(Key::Escape);
    EXPECT_EQ(Player.CurrentScreen(), "Map");
}

TEST_P(DeckBuilderScreen, ASecondOrbAsksBeforeItReplacesTheFirst) {
    const UpgradeOrbId orb = SpecificReferences::Load().TutorialOrb;
    // The two orbs differ in their numbers, so the one in the slot can be told from the one still
    // held.
    Deck.Orbs = {{orb, 1, 0}, {orb, 0, 1}};
    Open();
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    // The first orb left the list when it was placed, so Orb0 is now the second one, {orb, 0, 1},
    // and this raises the question. Refusing keeps it in the list, which is why the same path
    // works again below.
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    Answer(false);
    EXPECT_EQ(Deck.Upgrades[2].OrbSlot, (OrbInstance{orb, 1, 0}));
    if (GetParam() == InputDevice::Gamepad) {
        EXPECT_THAT(Driver.Focused()->Name, testing::StartsWith("Orb"));
    }
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    Answer(true);
    EXPECT_EQ(Deck.Upgrades[2].OrbSlot, (OrbInstance{orb, 0, 1}));
    // The replaced orb is lost, not handed back: two orbs were held, one is in the slot and none
    // is left over.
    EXPECT_TRUE(Deck.Orbs.empty());
}

// Escape with the question open goes on to the pause menu, and covering the screen answers the question no.
TEST_P(DeckBuilderScreen, EscapeOverTheReplacementQuestionPausesTheRunAndKeepsTheOldOrb) {
    const UpgradeOrbId orb = SpecificReferences::Load().TutorialOrb;
    Deck.Orbs = {{orb, 1, 0}, {orb, 0, 1}};
    Open();
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    ASSERT_TRUE(Driver.IsVisible("ReplaceOrb"));
    Driver.Press(Key::Escape);
    EXPECT_EQ(Player.CurrentScreen(), "PauseMenu");
    // The pause menu is closed through the controller, so no press on the way back can have
    // answered the question.
    Player.Controller().PopScreen();
    EXPECT_EQ(Player.CurrentScreen(), "DeckBuilder");
    EXPECT_FALSE(Driver.IsVisible("ReplaceOrb"));
    EXPECT_EQ(Deck.Upgrades[2].OrbSlot, (OrbInstance{orb, 1, 0}));
    EXPECT_EQ(Deck.Orbs.size(), 1u);
}

// An orb being carried stays the one pointed at: its details stay up while the pointer is on what takes no orb.
TEST_P(DeckBuilderScreen, ACarriedOrbKeepsItsDetailsWhileThePointerIsOffItsTile) {
    Deck.Orbs = {{SpecificReferences::Load().TutorialOrb, 1, 0}};
    Open();
    Player.Press("DeckBuilder/Orbs/Orb0");
    ASSERT_EQ(Builder().CurrentState(), DeckBuilderPresenter::State::DraggingOrb);
    // A finger lifts where it tapped, and the gamepad's focus stays on the orb.
    if (GetParam() == InputDevice::Mouse) Driver.Hover("DeckBuilder/Deck/Title");
    Driver.Wait(0.3);
    EXPECT_TRUE(Driver.IsVisible("Details"));
    EXPECT_EQ(Builder().CurrentState(), DeckBuilderPresenter::State::DraggingOrb);
}

TEST_P(DeckBuilderScreen, GlobesAreSpentOnlyOnAChosenSpellOrASkill) {
    // Kept from before the upgrade, which overwrites the slot; the options have to be looked up by
    // the old card.
    const CardId spell = Deck.AvailableCards[1];
    Deck.AddLumiGlobe(3);
    Open();
    Player.Apply("Orbs/Orb0", "Cards/Card1");
    // Backing out of the choice costs nothing, because globes are spent when an option is taken
    // and not when the choice opens.
    Player.GoBack();
    EXPECT_EQ(Deck.LumiGlobes, 3);
    Player.Apply("Orbs/Orb0", "Cards/Card1");
    Player.TakeReward("SpellUpgrade", 0);
    Driver.Wait(1);
    EXPECT_EQ(Deck.AvailableCards[1], StaticData::Load().CardUpgrades.GetUpgradeOptions(spell).front());

    // Globes are still left after the spell's upgrade. The skill uses up the rest and leads on to
    // the rewards.
    Player.Apply("Orbs/Orb0", "Skill0");
    EXPECT_EQ(Deck.LumiGlobes, 0);
    EXPECT_EQ(Player.CurrentScreen(), "Rewards");
}

TEST_P(DeckBuilderScreen, NoSpellUpgradeIsMarkedBeforeThePlayerPicksOne) {
    const CardId spell = Deck.AvailableCards[1];
    const auto options = StaticData::Load().CardUpgrades.GetUpgradeOptions(spell);
    ASSERT_GE(options.size(), 2u);
    Deck.AddLumiGlobe(1);
    Open();
    Player.Apply("Orbs/Orb0", "Cards/Card1");
    const auto& confirm = Driver.Get<MirelButton>("SpellUpgrade/Confirm");
    // The button may be hidden or merely disabled, depending on the device; either one means that
    // there is nothing to confirm yet.
    EXPECT_FALSE(confirm.IsActiveInTree() && confirm.Interactable());
    for (size_t slot = 0; slot < options.size(); ++slot)
        EXPECT_EQ(Driver.Get<BattleRewardSlot>(fmt::format("SpellUpgrade/Slot{}", slot)).CurrentState(),
                  BattleRewardSlot::State::Offered);
    Player.TakeReward("SpellUpgrade", 1);
    Driver.Wait(1);
    EXPECT_EQ(Deck.AvailableCards[1], options[1]);
    EXPECT_EQ(Deck.LumiGlobes, 0);
}

TEST_P(DeckBuilderScreen, OnlyASpellIsOfferedItsUpgradesAndANonSpellOpensNothing) {
    Deck.AddLumiGlobe(1);
    Open();
    const int globes = Deck.LumiGlobes;
    {
        // The capture lives for this block alone, so it holds the errors of the one refused call.
        const LogCapture log;
        // The controller is called directly, past the builder's own choice of targets, so the
        // refusal checked here is the controller's.
        Player.Controller().ShowUpgrades(Deck.AvailableCards[0], 0);
        EXPECT_THAT(log.Errors(),
                    testing::ElementsAre("Tried to spell-upgrade non-spell card " + Deck.AvailableCards[0]->StringId));
    }
    EXPECT_EQ(Player.CurrentScreen(), "DeckBuilder");
    Player.Controller().ShowUpgrades(Deck.AvailableCards[1], 1);
    EXPECT_EQ(Player.CurrentScreen(), "SpellUpgrade");
    Player.GoBack();
    EXPECT_EQ(Player.CurrentScreen(), "DeckBuilder");
    EXPECT_EQ(Deck.LumiGlobes, globes);
}

TEST(SpellUpgradeScreen, AnOptionsTermsNeverCoverTheOtherOption) {
    GameDriver driver({.WindowSize = {1280, 720}});
    RunPlayer player(driver);
    Inventory& deck = RunPlayer::Prepare().Inventory;
    // The largest text makes the tallest cards and terms.
    PlayerProfile::Current().Settings.BasicTextScale = TextScaleSteps - 1;
    ApplyFontSettings();
    for (const auto& record : StaticData::Load().CardUpgrades.Cards) {
        // With fewer than two options there is no other card for the terms to cover.
        if (!record.BasicVersion.IsSpell() || record.Options.size() < 2) continue;
        deck.AvailableCards = {deck.Hero->GetUnit(), record.BasicVersion};
        deck.Upgrades.assign(2, {});
        // Each round backs out without choosing, so the globe is not spent; what matters is that
        // there is at least one to apply.
        deck.AddLumiGlobe(1);
        player.Open();
        player.OpenDeckBuilder();
        player.Apply("Orbs/Orb0", "Cards/Card1");
        for (size_t pointed = 0; pointed < record.Options.size(); ++pointed) {
            driver.Hover(fmt::format("SpellUpgrade/Slot{}", pointed));
            driver.Wait(1);
            const Widget& terms = driver.Get<BattleRewardSlot>(fmt::format("SpellUpgrade/Slot{}", pointed)).Card.Terms;
            ASSERT_TRUE(terms.IsActiveInTree());
            // The terms may overlap the card they explain, so the pointed slot is passed over and
            // the others are checked. With two options, pointing at 0 tests its terms against slot
            // 1, and then the other way round.
            for (size_t other = 0; other < record.Options.size(); ++other) {
                const Rect slot = driver.Get(fmt::format("SpellUpgrade/Slot{}", other)).CanvasRect();
                EXPECT_TRUE(other == pointed || !terms.CanvasRect().Overlaps(slot))
                    << record.BasicVersion.Get()->StringId << ": option " << pointed << " over " << other;
            }
        }
        // Two steps back: the first leaves the upgrade choice, the second the deck builder, so the
        // next round opens both afresh.
        player.GoBack();
        player.GoBack();
    }
    // The profile is shared by the whole process, so the text size is put back for the tests that
    // run after this one.
    PlayerProfile::Current().Settings.BasicTextScale = 1;
    ApplyFontSettings();
}

TEST_P(DeckBuilderScreen, ADraggedToolLandsWhereItAims) {
    Deck.Lumi = 12;
    Open();
    // The mouse drops the tool with the pointer on the card. A finger ends 165 to the right of the
    // card and 132 below it, because a tool dragged by touch aims up and to the left of the
    // finger: for a card at (400, 300) the finger lifts at (565, 432).
    const glm::vec2 card = Driver.Get("Cards/Card2").CanvasCenter();
    if (GetParam() == InputDevice::Mouse)
        Driver.Drag("Tools/Upgrade", card);
    else if (GetParam() == InputDevice::Touch)
        Driver.Swipe("Tools/Upgrade", card + glm::vec2(165, 132));
    else
        Player.Apply("Tools/Upgrade", "Cards/Card2");
    EXPECT_EQ(Deck.GetLevel(2), 1);
    EXPECT_EQ(Builder().CurrentState(), DeckBuilderPresenter::State::Normal);
}

// Cards that take the tool scattered over the grid, so that each lone one has nearer targets diagonally around it.
TEST_P(DeckBuilderScreen, EveryCardThatTakesADraggedToolCanBeReached) {
    // With four cards to a row these slots are row 0 columns 0 and 3, then row 1 column 1, row 2
    // column 2 and row 3 column 3. The slots between them hold spells.
    const std::vector<int> units{0, 3, 5, 10, 15};
    Deck.AvailableCards.assign(16, Deck.Hero->GetSpell());
    for (const int slot : units)
        Deck.AvailableCards[size_t(slot)] = Deck.Hero->GetUnit();
    Deck.Upgrades.assign(16, {});
    Deck.ExhaustedStart = 16;
    // Allows 12 Lumi for each unit, 60 in all, so that a missed upgrade means the card was not
    // reached and not that the Lumi ran out.
    Deck.Lumi = 12 * int(units.size());
    Open();
    // The order jumps back and forth over the grid, so that cards are reached from different
    // sides.
    for (const int slot : {3, 15, 0, 10, 5}) {
        Player.Apply("Tools/Upgrade", fmt::format("Cards/Card{}", slot));
        EXPECT_EQ(Deck.GetLevel(slot), 1) << slot;
    }
}

// Takes over the helpers and the prepared deck. The tests of the parent fixture are not repeated
// by this, since they belong to its own suite.
class DeckBuilderPad : public DeckBuilderScreen {
protected:
    // This also opens the screen, so anything else that the deck needs has to be set before the
    // call.
    void GiveOrbs(size_t count) {
        Deck.Orbs.assign(count, {SpecificReferences::Load().TutorialOrb, 1, 0});
        Open();
    }
    /// Where the focus lands after one press, from `from`.
    std::string Step(std::string_view from, PadButton direction) {
        Driver.FocusOn(from);
        Driver.Press(direction);
        const Widget* focused = Driver.Focused();
        return focused ? focused->Name : "nothing";
    }
};

// The driver still takes its device from the parameter, so the suite needs this single value.
INSTANTIATE_TEST_SUITE_P(Gamepad, DeckBuilderPad, testing::Values(InputDevice::Gamepad));

TEST_P(DeckBuilderPad, LeftFromAnyOrbOrTheUpgradeToolGoesBackToTheCards) {
    GiveOrbs(4);
    // Orb1 and Orb3 stand in the right column, yet left from them skips Orb0 and Orb2 and goes
    // straight to the cards.
    for (const char* from : {"Orbs/Orb1", "Orbs/Orb3", "Orbs/Orb0", "Tools/Upgrade"})
        EXPECT_THAT(Step(from, PadButton::DpadLeft), testing::StartsWith("Card")) << from;
}

TEST_P(DeckBuilderPad, TheOrbsAndTheUpgradeToolFormAGridOfTwo) {
    GiveOrbs(3);
    // Three orbs lie as Orb0 and Orb1 over Orb2, and the upgrade tool takes the fourth place. Down
    // from Orb1 still prefers the orb to the tool below, though up from the tool reaches Orb1.
    const struct {
        const char* From;
        PadButton Direction;
        const char* To;
    } steps[] = {
        {"Orbs/Orb0", PadButton::DpadRight, "Orb1"},  {"Orbs/Orb0", PadButton::DpadDown, "Orb2"},
        {"Orbs/Orb1", PadButton::DpadDown, "Orb2"},   {"Orbs/Orb2", PadButton::DpadRight, "Upgrade"},
        {"Tools/Upgrade", PadButton::DpadUp, "Orb1"}, {"Tools/Upgrade", PadButton::DpadRight, "Heal"},
    };
    for (const auto& step : steps)
        EXPECT_EQ(Step(step.From, step.Direction), step.To) << step.From << " " << int(step.Direction);
}

TEST_P(DeckBuilderPad, TheFocusBeginsOnTheDeckElseOnTheOrbsElseOnTheDestroyTool) {
    // Leaves the screen again each time, because the starting focus is chosen when the screen
    // opens.
    const auto focusOnOpening = [&] {
        Open();
        const Widget* focused = Driver.Focused();
        Player.GoBack();
        return focused ? focused->Name : "nothing";
    };
    Deck.Orbs.assign(2, {SpecificReferences::Load().TutorialOrb, 1, 0});
    EXPECT_EQ(focusOnOpening(), "Card0");
    Deck.AvailableCards.clear();
    Deck.Upgrades.clear();
    Deck.ExhaustedStart = 0;
    EXPECT_EQ(focusOnOpening(), "Orb0");
    Deck.Orbs.clear();
    EXPECT_EQ(focusOnOpening(), "Destroy");
}

// The grid shows a little more than three rows, and turns its pages by three whichever way the focus goes.
TEST_P(DeckBuilderPad, TheCardGridTurnsItsPagesThreeRowsAtATime) {
    Deck.AvailableCards.assign(36, Deck.Hero->GetUnit());
    Deck.Upgrades.assign(36, {});
    Deck.ExhaustedStart = 36;
    Open();
    const ScrollView& grid = Driver.Get<ScrollView>("Deck/Cards");
    const float row = Driver.Get("Cards/Card4").Position().y - Driver.Get("Cards/Card0").Position().y;
    // Four cards to a row: Card8 is in row 2 and shows at offset 0, Card12 begins row 3 and turns
    // the page, and Card20 in row 5 is still on it. Going back to Card8 returns the full three
    // rows, to 0.
    const struct {
        int Card;
        float Rows;
    } steps[] = {{4, 0}, {8, 0}, {12, 3}, {16, 3}, {20, 3}, {8, 0}};
    Driver.FocusOn("Cards/Card0");
    for (const auto& step : steps) {
        Driver.FocusOn(fmt::format("Cards/Card{}", step.Card));
        EXPECT_FLOAT_EQ(grid.Offset(), step.Rows * row) << step.Card;
    }
}

TEST_P(DeckBuilderPad, TheOrbGridTurnsItsPagesTwoRowsAtATime) {
    GiveOrbs(20);
    const ScrollView& grid = Driver.Get<ScrollView>("Shelf/Orbs");
    // Two orbs to a row, so Orb2 begins the second row, still on the first page, and Orb4 begins
    // the third and turns it.
    const float row = Driver.Get("Orbs/Orb2").Position().y - Driver.Get("Orbs/Orb0").Position().y;
    Driver.FocusOn("Orbs/Orb0");
    Driver.FocusOn("Orbs/Orb2");
    EXPECT_FLOAT_EQ(grid.Offset(), 0);
    Driver.FocusOn("Orbs/Orb4");
    // The top inset counts in the orbs' grid.
    EXPECT_FLOAT_EQ(grid.Offset(), 12 + 2 * row);
}

// The question keeps the mode it was last told of, and its buttons show their prompts by it; being told of no mode
// changes nothing.
TEST_P(DeckBuilderPad, TheReplacementQuestionKeepsItsControlsMode) {
    GiveOrbs(2);
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    auto& panel = Driver.Get<DeckBuilderRepairConfirmPanel>("ReplaceOrb");
    EXPECT_EQ(panel.ControlsMode(), ButtonMode::Gamepad);
    panel.SetControlsMode(ButtonMode::None);
    EXPECT_EQ(panel.ControlsMode(), ButtonMode::Gamepad);
    EXPECT_EQ(Driver.Get<MirelButton>("ReplaceOrb/Yes").ControlsMode(), ButtonMode::Gamepad);
    panel.SetControlsMode(ButtonMode::MouseAndKeyboard);
    EXPECT_EQ(panel.ControlsMode(), ButtonMode::MouseAndKeyboard);
    EXPECT_EQ(Driver.Get<MirelButton>("ReplaceOrb/No").ControlsMode(), ButtonMode::MouseAndKeyboard);
}

// Leaving the screen while it asks is a no: the old orb stays, and the gamepad's focus is back among the orbs.
TEST_P(DeckBuilderPad, LeavingWhileAReplacementIsAskedKeepsTheOldOrb) {
    GiveOrbs(2);
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    ASSERT_TRUE(Driver.IsVisible("ReplaceOrb"));
    EXPECT_EQ(Driver.Focused()->Name, "ReplaceOrb");
    // The presenter is hidden directly, so no button press gives the answer; the hiding does.
    Builder().Hide();
    EXPECT_FALSE(Driver.IsVisible("ReplaceOrb"));
    EXPECT_EQ(Deck.Upgrades[2].OrbSlot, (OrbInstance{SpecificReferences::Load().TutorialOrb, 1, 0}));
    EXPECT_EQ(Deck.Orbs.size(), 1u);
    EXPECT_THAT(Driver.Focused()->Name, testing::StartsWith("Orb"));
}

// While the question is open the stick cannot take the focus into the deck, the back button is gone, and a frame
// that presses both answers keeps the old orb: cancelling is read first.
TEST_P(DeckBuilderPad, TheReplacementQuestionHoldsTheFocusAndReadsCancelFirst) {
    GiveOrbs(2);
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    Player.Apply("Orbs/Orb0", "Cards/Card2");
    ASSERT_TRUE(Driver.IsVisible("ReplaceOrb"));
    EXPECT_FALSE(Builder().BackButtonVisible());
    for (const PadButton direction : {PadButton::DpadLeft, PadButton::DpadUp, PadButton::DpadRight})
        EXPECT_EQ(Step("ReplaceOrb", direction), "ReplaceOrb");
    // Both buttons go down in one call, so the game sees them in the same frame; the second round
    // releases them.
    for (const bool down : {true, false})
        Driver.SetButtons({PadButton::South, PadButton::East}, down);
    Driver.Wait(0.3);
    EXPECT_FALSE(Driver.IsVisible("ReplaceOrb"));
    EXPECT_EQ(Deck.Upgrades[2].OrbSlot, (OrbInstance{SpecificReferences::Load().TutorialOrb, 1, 0}));
    EXPECT_EQ(Deck.Orbs.size(), 1u);
    // The cancelling press is used up by the question and does not also leave the deck builder.
    EXPECT_EQ(Player.CurrentScreen(), "DeckBuilder");
}

// The focus goes to the orbs' group, which picks the orb nearest the card, not back to the tile that was dragged.
TEST_P(DeckBuilderPad, AfterAnOrbIsPlacedTheFocusIsOnTheOrbNearestTheCard) {
    GiveOrbs(4);
    Player.Apply("Orbs/Orb3", "Cards/Card2");
    EXPECT_EQ(Deck.Orbs.size(), 3u);
    EXPECT_EQ(Driver.Focused()->Name, "Orb0");
}

} // namespace
} // namespace veyrun
