/*
 * Runs battles through simulated mouse, touch and gamepad input and checks what the battle screen
 * shows, where it places it and what becomes of the battle's state. The fixture cases share one
 * driver and one battle player per test, while the layout cases build their own pair so that a
 * single case can go through several window shapes. A case begins a battle, usually keeps the
 * dealt hand, changes the state or sends input, lets time pass and then reads the widgets. That
 * order matters: a change made straight on the state reaches the screen through a later frame, a
 * dispatch or a direct call to a panel.
 */
#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/battle/player_checks.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/commands/setup/battle_context.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "engine/canvas/scroll_view.h"
#include "engine/engine.h"
#include "engine/text/typewriter.h"
#include "game/app/scenes.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/details/hex_details_panel.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/battle_screen/hud/enemy_panel.h"
#include "game/battle_screen/hud/mana_indicator.h"
#include "game/battle_screen/hud/rules_panel.h"
#include "game/battle_screen/hud/skill_buttons_panel.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/hud/tutorial_bubble.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/aiming_aids.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/font_settings.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/items/keyword_dictionary_panel.h"
#include "game/ui/popups/error_prompt.h"
#include "support/game/battle_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ranges>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The fixture is itself the driver, so test bodies call Click, Wait, Get and the like unqualified,
// while Battle works the same driver from inside. Both therefore advance one clock and one window.
class HudTest : public testing::Test, public GameDriver {
protected:
    // Keeps hint bubbles out of cases that are not about them. Cases that need a hint clear bits
    // of the profile's CompletedTutorialMask again.
    HudTest() { BattlePlayer::SilenceHints(); }

    // Leaves the battle past the mulligan. Cases that test the mulligan, or that need an altered
    // descriptor, call Battle.Begin themselves.
    void Start(std::string_view level = "lv_meadow") {
        Battle.Begin(DescribeBattle(level));
        Battle.KeepHand();
    }
    BattleState& State() { return Battle.State(); }
    UIManager& UI() { return Battle.UI(); }
    Player& Human() { return State().HumanPlayer(); }
    // Worked out anew at each call from the hero's present hex, so it stays right after a move.
    glm::vec2 HeroPoint() { return UI().Scene().HexToCanvas(Human().Hero()->Coordinates); }
    /// Plays a unit card on the state, ahead of the screen.
    void Spawn(const CardPtr& card) {
        // The action changes the state first, and the dispatcher then gets its result to play on
        // screen, so callers settle before they look at widgets. The card lands on the first valid
        // field, which requires that there is at least one.
        UI().Scene().Dispatcher().Dispatch(
            State().Actions().Spawn(card, State().ValidFieldsFor().Spawn(*card).front()));
    }
    // Gives the prompt 0.3 seconds to appear before reading it. The call therefore moves the
    // clock, also while a test holds a button down.
    ErrorPromptKind Prompt() {
        Wait(0.3);
        return UI().ErrorPrompt.ShownKind();
    }

    // Base classes are built before members, so the driver behind this reference already exists
    // when Battle is constructed.
    BattlePlayer Battle{*this};
};

/// The smallest desktop window, a 4:3 one and a phone: the shapes that leave the panels the least room.
const GameOptions PanelShapes[] = {
    {.WindowSize = {1280, 720}}, {.WindowSize = {1440, 1080}}, {InputDevice::Touch, {2400, 1080}}};

/// The middle of a hex, which no panel may cover.
Rect HexMiddle(UIManager& ui, HexCoords hex) {
    // The size is in canvas units, like the point, and so does not depend on the window's pixel
    // size.
    return Rect::Around(ui.Scene().HexToCanvas(hex), {90, 60});
}

// Six cards with four dealt to slots 0 to 3 leave two in the deck, so two picks can be swapped and
// a third must be refused.
TEST_F(HudTest, TheMulliganSwapsOnlyWhatIsPickedAndNoMoreThanTheDeckHolds) {
    BattleDescriptor battle = DescribeBattle("lv_meadow");
    battle.Inventory.AvailableCards.resize(6);
    // Moved along with the shortened list, so that it does not lie beyond the six cards that
    // remain.
    battle.Inventory.ExhaustedStart = 6;
    Battle.Begin(battle);
    // A copy rather than a reference, because confirming the mulligan changes the hand that it is
    // compared with.
    const BattleDeck::HandSlots before = Human().Hand();
    EXPECT_FALSE(IsVisible("EndTurn"));

    for (const char* slot : {"Slot0", "Slot1", "Slot2"})
        Click(slot);
    // Slots 0 and 1 have used up the two cards that the deck can give, so the click on slot 2
    // raises the prompt and is not counted as a pick.
    EXPECT_EQ(Prompt(), ErrorPromptKind::NotEnoughCardsForMulligan);
    // A second click takes the pick of slot 1 back, which frees a place for slot 3. The picks that
    // are confirmed are then 0 and 3.
    Click("Slot1");
    Click("Slot3");
    Click("Mulligan/Confirm");
    Battle.Settle();

    // Comparing the equality with the expected truth value tests both directions at once: slots 0
    // and 3 must hold another card, slots 1 and 2 the same one. The slot widgets must agree with
    // the state as well.
    for (const int idx : {0, 1, 2, 3}) {
        EXPECT_EQ(Human().Hand()[idx] == before[idx], idx == 1 || idx == 2) << idx;
        EXPECT_EQ(UI().PlayerHand.GetSlot(idx).DisplayedCard, Human().Hand()[idx]) << idx;
    }
    EXPECT_TRUE(CanPress("EndTurn"));
    EXPECT_THAT(TextProblems(), IsEmpty());
}

// ShortestFrame is the least time that the window lets a frame take, so the calm rate sets it to
// one over that rate and 0 sets no limit. The limit has to go during the enemy's turn and return
// once the player is awaited again.
TEST_F(HudTest, ABattleWaitingForInputIsDrawnAtTheCalmRateAndTheEnemysTurnInFull) {
    Start();
    Wait(3);
    EXPECT_EQ(Window.ShortestFrame, 1 / engine::Engine::CalmFrameRate);
    UI().TurnEndButton.EndTurn();
    Wait(1);
    EXPECT_EQ(Window.ShortestFrame, 0);
    Battle.Settle();
    // Settling ends the turn's events, and the idle seconds after it give the screen time to fall
    // back to the calm rate.
    Wait(3);
    EXPECT_EQ(Window.ShortestFrame, 1 / engine::Engine::CalmFrameRate);
}

TEST_F(HudTest, TheKeepButtonTakesAClickFromTheFirstFrameItShows) {
    // Started through the game rather than through Battle.Begin, so that the test itself decides
    // how many frames pass before the button is looked at.
    Game().BeginBattle(*BattleContext::CreateDebugContext(DescribeBattle("lv_meadow")));
    Step();
    WaitForScene(SceneName::RoguelikeBattle);
    // Stops on the first frame in which the button is active. Nothing may advance between this and
    // the check below, or the check would say nothing about that frame.
    ASSERT_TRUE(WaitUntil([this] { return FindActive("Mulligan/Confirm") != nullptr; }));

    EXPECT_TRUE(CanPress("Mulligan/Confirm"));
    Click("Mulligan/Confirm");
    Battle.Settle();
    EXPECT_FALSE(UI().Actions().InMulligan());
    EXPECT_TRUE(CanPress("EndTurn"));
}

TEST_F(HudTest, APauseOpenedWhileTheBattleIsStillOpeningIsWorkedByTheGamepad) {
    Game().BeginBattle(*BattleContext::CreateDebugContext(DescribeBattle("lv_meadow")));
    Step();
    WaitForScene(SceneName::RoguelikeBattle);
    Step();
    // Proves that the opening is still going on. Without this the case could pass on a battle that
    // already takes gamepad navigation.
    ASSERT_FALSE(UI().NavigationEnabled);
    Click("SettingsButton");
    ASSERT_TRUE(UI().ScreenExists());
    UseGamepad();
    // The settings were opened with the mouse, and the pad must still close them although the
    // battle's own navigation is off.
    Press(PadButton::East);
    EXPECT_FALSE(UI().ScreenExists());
}

TEST_F(HudTest, ACardThatHasLeftTheHandCannotBePickedUpWhileItIsStillShown) {
    Start();
    // Covers an ordinary slot and the guide's slot. Both pointers are taken before the loop runs,
    // so the given card is in the hand during the first round too.
    for (PlayerHandSlot* slot : {&Battle.Give("fc_sprig"), &UI().PlayerHand.GetSlot(PlayerHandSlot::GuideIndex)}) {
        // Shows that the slot could be picked up a moment earlier, so the refusal below comes from
        // the card having left the hand.
        ASSERT_TRUE(slot->CanBeDrgged());
        // Never dispatched, so the screen stays behind.
        State().Actions().Spawn(slot->DisplayedCard, State().ValidFieldsFor().Spawn(*slot->DisplayedCard).front());
        // The slot still shows its card, so the click has to be judged by the state's hand. If a
        // drag began here, the actions would no longer be in their default state.
        Click(*slot);
        EXPECT_TRUE(slot->IsDisplayingCard);
        EXPECT_TRUE(UI().Actions().InDefaultState());
    }
}

TEST_F(HudTest, ACardThatCannotBePaidForCanOnlyBeDiscardedAndOnlyOneATurn) {
    Start();
    // Two copies are needed: the first uses up the turn's one discard and the second meets the
    // refusal.
    PlayerHandSlot& first = Battle.Give("fc_old_oak");
    PlayerHandSlot& second = Battle.Give("fc_old_oak");
    Human().Mana = 0;
    // Mana was set straight on the player, and a frame has to pass before the slots show the new
    // status.
    Step();
    EXPECT_EQ(first.GetInChildren<InventoryItemButton>()->GetStatus(), HexStatus::UnavailableHand);

    // Dropped on the board, the card goes back to its slot since it cannot be paid for. The same
    // drag to the deck button discards it.
    Drag(first, HeroPoint());
    EXPECT_TRUE(first.HoldsCard());
    Drag(first, "DeckButton");
    EXPECT_FALSE(first.IsDisplayingCard);

    Battle.Settle();
    // Pressed and held instead of dragged in one go, because the text on the deck button is read
    // while the card hovers over it.
    MouseDown(second);
    MoveTo("DeckButton");
    Wait(0.5);
    EXPECT_THAT(VisibleText("DeckButton"), HasSubstr("can't discard"));
    MouseUp();
    EXPECT_EQ(Prompt(), ErrorPromptKind::CanOnlyDiscardOnce);
    EXPECT_TRUE(second.HoldsCard());
    // The button was released over the deck button, which must not also count as a click that
    // opens the deck.
    EXPECT_FALSE(UI().ScreenExists());

    // With no mana the guide's card is not picked up by a click either.
    Click("GuideSlot");
    EXPECT_TRUE(UI().Actions().InDefaultState());
}

TEST_F(HudTest, ACardThatWouldMoveARootedHeroSaysSoOverTheBoardRatherThanAskingForMana) {
    Start();
    PlayerHandSlot& tunnel = Battle.Give("sp_root_tunnel");
    // Raised so that a shortage of mana is not what stops the card. The flag on the hero is then
    // the reason that the prompt has to give.
    Human().Mana = 9;
    Human().Hero()->SetFlag(PawnFlags::Immobile);
    Step();
    Drag(tunnel, HeroPoint());
    EXPECT_EQ(Prompt(), ErrorPromptKind::HeroCantMove);
    EXPECT_TRUE(tunnel.HoldsCard());
}

TEST_F(HudTest, UndoBringsBackThePlayedCard) {
    Start();
    // Nothing has been played yet, so there is no point to go back to.
    EXPECT_FALSE(UI().UndoButton.Interactable());
    PlayerHandSlot& guide = UI().PlayerHand.GetSlot(PlayerHandSlot::GuideIndex);
    Spawn(guide.DisplayedCard);
    Battle.Settle();
    EXPECT_FALSE(guide.IsDisplayingCard);

    Click("Undo");
    Battle.Settle();
    // The undo has to restore the card, the mana and the button together. The mana is read from
    // the label, which shows that the screen followed the state.
    EXPECT_TRUE(guide.CanBeDrgged());
    EXPECT_EQ(VisibleText("Mana/Value"), "7");
    // One card was played and one undo was made, so no earlier point is left.
    EXPECT_FALSE(UI().UndoButton.Interactable());
}

TEST_F(HudTest, AnUndoTakesAwayACardThatCameIntoAnEmptySlotSinceItsPoint) {
    Start();
    PlayerHandSlot& guide = UI().PlayerHand.GetSlot(PlayerHandSlot::GuideIndex);
    // Playing the guide's card sets the point that the undo returns to. The card created below
    // comes after it.
    Spawn(guide.DisplayedCard);
    Battle.Settle();
    // A card given after the point that the undo goes back to, as the console's addcard or an enemy's script gives one.
    const int slotIdx = int(Human().Deck.CardsOnHand());
    // In a hand filled from slot 0 without gaps, the number of cards is the index of the first
    // empty slot: four cards in slots 0 to 3 give 4. A full hand would leave no slot to watch.
    ASSERT_LT(slotIdx, BattleDeck::MaxCardsOnHand);
    State().CommandQueue.Push(MakeCommand<CreateCardCommand>(Human().Deck.AllCards[0], Human()));
    // Runs the queued command on the state and passes its results to the screen, so that the slot
    // fills as it would in play.
    UI().Scene().Dispatcher().ExecuteAndDispatch(State());
    Battle.Settle();
    PlayerHandSlot& slot = UI().PlayerHand.GetSlot(slotIdx);
    ASSERT_TRUE(slot.IsDisplayingCard);

    Click("Undo");
    Battle.Settle();
    // The state is checked first and fatally, since an empty widget means something only when the
    // hand is empty there too.
    ASSERT_FALSE(Human().Hand()[size_t(slotIdx)]);
    EXPECT_FALSE(slot.IsDisplayingCard) << "the slot must not offer a card that the hand no longer holds";
}

// The same hex is pointed at twice, once before the round in which it gives way and once in that
// round. The details must change from the field's description to the spawner's name beside a card.
TEST_F(HudTest, ARiftAboutToGiveWayIsNamedBesideTheCardOfWhatItsEndBrings) {
    Start("lv_black_water");
    const HexCoords rift = State().BoardManager.Spawners.front();
    // Hover places the pointer, and the wait gives the details time to open or close.
    const auto pointAt = [&](HexCoords hex) {
        Hover(UI().Scene().HexToCanvas(hex));
        Wait(0.3);
    };
    pointAt(rift);
    EXPECT_TRUE(UI().HexDetails.SpecialField.IsActive());
    EXPECT_FALSE(UI().HexDetails.Spawner.IsActive());

    // Moves the pointer off the rift before the round changes, so that the next look at it is a
    // new hover instead of a box that stayed open.
    pointAt(Human().Hero()->Coordinates);
    // Sets the round directly rather than playing turns up to it.
    State().TurnCounter.RoundNumber = State().LevelData->SpawnerSequences.FogSpawn;
    pointAt(rift);
    EXPECT_FALSE(UI().HexDetails.SpecialField.IsActive());
    EXPECT_TRUE(UI().CardDetails.IsActive());
    ASSERT_TRUE(UI().HexDetails.Spawner.IsActive());
    EXPECT_THAT(VisibleText(UI().HexDetails.Spawner), HasSubstr("Rift"));

    // Leaving the rift has to close both the name and the card beside it.
    pointAt(Human().Hero()->Coordinates);
    EXPECT_FALSE(UI().HexDetails.Spawner.IsActive());
    EXPECT_FALSE(UI().CardDetails.IsActive());
}

TEST_F(HudTest, TheDeckButtonTakesHalfASecondToTurnIntoTheDiscardPlace) {
    Start();
    DeckPreviewButton& button = UI().DeckPreviewButton;
    const Widget& discardIcon = Get("DeckButton/DiscardIcon");
    button.SetDiscardHighlight(DeckPreviewButton::CardDiscardState::Discard, true);
    // Half of the half second, where an even fade stands at about 0.5; the bounds of 0.3 and 0.7
    // allow for the length of a frame. The second wait brings the total to 0.6 seconds, past the
    // end of the change.
    Wait(0.25);
    EXPECT_GT(discardIcon.Opacity, 0.3f);
    EXPECT_LT(discardIcon.Opacity, 0.7f);
    Wait(0.35);
    EXPECT_EQ(discardIcon.Opacity, 1.0f);
}

TEST_F(HudTest, RestingOnTheDrawPilesCountExplainsItBesideThePointer) {
    Start();
    Hover("DeckButton/Badge");
    // The pointer rests without moving through both waits. After 1.5 seconds the tooltip is up,
    // and after 2.1 seconds in all the popup has replaced it.
    Wait(1.5);
    EXPECT_THAT(VisibleText(), HasSubstr("Look through your deck"));
    EXPECT_THAT(VisibleText(), Not(HasSubstr("Still to draw")));
    Wait(0.6);
    EXPECT_THAT(VisibleText(), HasSubstr("Still to draw (the last comes first)"));
    EXPECT_THAT(VisibleText(), Not(HasSubstr("Look through your deck"))) << "the tooltip makes way for the popup";
    // No wait follows, so the popup has to go as soon as the pointer leaves the count.
    Hover("EndTurn");
    EXPECT_THAT(VisibleText(), Not(HasSubstr("Still to draw")));
}

TEST_F(HudTest, PointingAtASpellShowsItsReachUntilThePointerLeaves) {
    Start();
    Hover(Battle.Give("sp_overgrow"));
    EXPECT_EQ(UI().Scene().Board.ActiveHighlight(), FieldHighlightType::SpellPreview);
    EXPECT_TRUE(UI().CardDetails.IsActive());
    // Any place off the card would do; leaving must clear the board's highlight as well as the
    // details.
    Hover("Objectives");
    EXPECT_EQ(UI().Scene().Board.ActiveHighlight(), FieldHighlightType::None);
    EXPECT_FALSE(UI().CardDetails.IsActive());
}

TEST_F(HudTest, ManaSlotsTellSpentFromAboutToBeSpent) {
    Start();
    Human().ManaSlots = 5;
    Human().Mana = 3;
    // The argument is the mana that would be left, not the cost. With 5 slots and 3 mana, a
    // prediction of 1 leaves slot 0 available, marks slots 1 and 2 as about to be spent, and slots
    // 3 and 4 as spent already. Slots 5 and 6 lie beyond the player's five.
    UI().ManaIndicator.ShowPrediction(1);
    Step();

    using enum ManaSlot::Status;
    std::vector<ManaSlot::Status> states;
    for (const ManaSlot* slot : UI().ManaIndicator.Slots())
        states.push_back(slot->State);
    EXPECT_THAT(states, ElementsAre(Available, PredictedUsed, PredictedUsed, Used, Used, Unavailable, Unavailable));
    EXPECT_FALSE(IsVisible("Mana/Embers"));
}

TEST_F(HudTest, SkillsWaitForTheMulliganAndTheStickPicksThemByDirection) {
    Battle.Begin(DescribeBattle("lv_meadow"));
    // Full mana leaves the unfinished mulligan as the reason for the refusal.
    Human().Mana = Player::MaxMana;
    Click("Skill0");
    EXPECT_EQ(Prompt(), ErrorPromptKind::FinishMulliganBeforeUsingSkills);

    Battle.KeepHand();
    UseGamepad();
    // The trigger stays held while the stick points, since the stick chooses among the skills
    // during that time.
    SetButton(PadButton::RightTrigger, true);
    SetStick({0.7f, -0.7f});
    Wait(0.2);
    // Pushing the stick diagonally must highlight the second button and leave the first alone, so
    // one direction gives one skill.
    EXPECT_TRUE(UI().SkillButtons.GetButton(1)->IsHighlightedSelected());
    EXPECT_FALSE(UI().SkillButtons.GetButton(0)->IsHighlightedSelected());
}

TEST_F(HudTest, ASkillThatMovesAnImmobileHeroSaysSoAndIsTakenUpWithNoTarget) {
    BattleDescriptor battle = DescribeBattle("lv_meadow");
    // Replaces the level's skills with a single one, which is then sure to sit on Skill0.
    battle.Inventory.Skills = {*StaticData::Load().Skills().TryFindById("sk_pole_vault")};
    Battle.Begin(battle);
    Battle.KeepHand();
    Human().Hero()->SetFlag(PawnFlags::Immobile);
    // Held rather than clicked, so that the action can be examined while it is still being aimed.
    MouseDown("Skill0");
    EXPECT_EQ(Prompt(), ErrorPromptKind::HeroCantMove);
    ASSERT_TRUE(UI().Actions().ActiveAction());
    // The skill is taken up in spite of the prompt, but with an empty target list, so releasing it
    // over the hero below must not spend it.
    EXPECT_TRUE(UI().Actions().ActiveAction()->Targets.empty());
    MoveTo(HeroPoint());
    MouseUp();
    EXPECT_FALSE(Human().WasSkillUsed(battle.Inventory.Skills[0]));
}

// Differs from the mouse case: here the prompt speaks of a missing target and no action stays
// active, where the mouse is told that the hero can't move and holds an action without targets.
TEST_F(HudTest, WithAGamepadASkillOrACardThatMovesAnImmobileHeroFindsNoTarget) {
    // The first round picks the skill from the wheel and the second plays a card from the hand.
    // Each round begins a battle of its own, so nothing is carried over.
    for (const bool byWheel : {true, false}) {
        BattleDescriptor battle = DescribeBattle("lv_meadow");
        battle.Inventory.Skills = {*StaticData::Load().Skills().TryFindById("sk_pole_vault")};
        const CardId tunnel = *StaticData::Load().Cards().TryFindById("sp_root_tunnel");
        // Making every available card the same one removes chance from the deal: whatever is
        // drawn, the hand holds the card looked for below.
        std::ranges::fill(battle.Inventory.AvailableCards, tunnel);
        Battle.Begin(battle);
        Battle.KeepHand();
        Human().Hero()->SetFlag(PawnFlags::Immobile);
        UseGamepad();
        if (byWheel) {
            SetButton(PadButton::RightTrigger, true);
            Wait(0.2);
            // With one skill in the wheel, it is highlighted without any push of the stick.
            ASSERT_TRUE(UI().SkillButtons.GetButton(0)->IsHighlightedSelected());
            // Letting go of the trigger is what chooses the highlighted skill.
            SetButton(PadButton::RightTrigger, false);
            Wait(0.1);
        } else {
            const auto& hand = Human().Hand();
            const auto card =
                std::ranges::find_if(hand, [&](const CardPtr& held) { return held && held->Id == tunnel; });
            // The iterator is dereferenced next, so the card has to have been found.
            ASSERT_NE(card, hand.end());
            Battle.FocusCard(**card);
            Press(PadButton::South);
        }
        EXPECT_EQ(Prompt(), ErrorPromptKind::NoValidTarget) << byWheel;
        EXPECT_FALSE(UI().Actions().ActiveAction()) << byWheel;
    }
}

TEST_F(HudTest, TheGamepadPredictsTheTurnsEndWithAPressAndEndsItWithAHold) {
    Start();
    UseGamepad();
    // Read before any input, as the value to count from.
    const int round = State().TurnCounter.RoundNumber;
    Press(PadButton::North);
    EXPECT_TRUE(UI().Actions().Prediction.IsShown());
    // A short press may show the prediction but must not pass the turn.
    EXPECT_EQ(State().CurrentPlayerId(), PlayerId::One);

    // Holding the same button for 0.6 seconds ends the turn. Settling then lets the enemy's turn
    // run to its end, so the round has gone up by exactly one.
    Hold(PadButton::North, 0.6);
    Battle.Settle();
    EXPECT_EQ(State().TurnCounter.RoundNumber, round + 1);
    EXPECT_FALSE(UI().Actions().Prediction.IsShown());
}

TEST_F(HudTest, TheDeckListsBothPilesAndOpensOnlyWhenThereIsSomethingToList) {
    Start();
    BattleDeck& deck = Human().Deck;
    // The card is copied to the discard pile before it is removed from the draw order, so the
    // piles still hold the same cards between them.
    deck.DiscardPile = {deck.DrawOrder.back()};
    deck.DrawOrder.pop_back();
    Click("DeckButton");
    // Every card to be drawn, the separator, then the discarded card.
    EXPECT_EQ(Get("Piles/Content").ChildCount(), int(deck.DrawOrder.size()) + 2);
    EXPECT_TRUE(Get("Piles/DiscardSeparator").IsActiveInTree());
    Press(Key::Escape);

    deck.DrawOrder.clear();
    deck.DiscardPile.clear();
    // With both piles empty there is nothing to list, and the button must not open a bare screen.
    Click("DeckButton");
    EXPECT_FALSE(UI().ScreenExists());
}

TEST_F(HudTest, TheGamepadWalksTheDeckAsOneGridOfFourWithTheSeparatorInACell) {
    Start();
    BattleDeck& deck = Human().Deck;
    // The piles below hold indexes 0 to 6 into AllCards, which takes seven cards.
    ASSERT_GE(deck.AllCards.size(), 7u);
    // Five to draw and two discarded: the second row holds the fifth card, the separator and the first discarded.
    deck.DrawOrder = {0, 1, 2, 3, 4};
    deck.DiscardPile = {5, 6};
    Click("DeckButton");
    // Tiles are numbered through both piles in the order listed, so Card5 and Card6 are the
    // discarded ones.
    const auto tile = [&](int order) -> Widget& { return Get("Piles/Card" + std::to_string(order)); };
    // The grid reads 0 1 2 3 in its first row and 4, separator, 5, 6 in its second. Card 5 thus
    // stands under card 2 and card 6 under card 3, while the cell under card 1 is the separator,
    // which cannot take focus and passes it on to card 5.
    const struct {
        int From;
        PadButton Button;
        int To;
    } steps[] = {
        {4, PadButton::DpadRight, 5}, // straight past the separator to the first discarded card
        {5, PadButton::DpadLeft, 4},  {5, PadButton::DpadRight, 6}, {6, PadButton::DpadLeft, 5},
        {1, PadButton::DpadDown, 5}, // the separator's cell answers for the first discarded card
        {2, PadButton::DpadDown, 5},  {3, PadButton::DpadDown, 6},  {6, PadButton::DpadUp, 3},
        {5, PadButton::DpadUp, 2},    {0, PadButton::DpadDown, 4},  {4, PadButton::DpadUp, 0},
    };
    for (const auto& step : steps) {
        // Focus is set anew for each step, so a wrong move does not upset the steps after it.
        FocusOn(tile(step.From));
        Press(step.Button);
        EXPECT_EQ(Focused(), &tile(step.To)) << "from " << step.From << " by " << int(step.Button);
    }
}

TEST_F(HudTest, TheDeckKeepsTheCardInFocusWithinThreeRowsTurningWholePagesAtTheEnds) {
    Start();
    BattleDeck& deck = Human().Deck;
    // Twenty cards to draw: five rows of four, of which three are kept in view.
    deck.DrawOrder.clear();
    // The draw order holds indexes into AllCards. Taking the remainder repeats the deck's cards,
    // so the list is twenty long whatever the deck's size.
    for (size_t i = 0; i < 20; ++i)
        deck.DrawOrder.push_back(int(i % deck.AllCards.size()));
    deck.DiscardPile.clear();
    Click("DeckButton");
    ScrollView& view = Get<ScrollView>("Piles");
    Widget& first = Get("Piles/Card0");
    // Card4 begins the second row of four, so the distance between the two tops includes the gap
    // between rows, which a tile's height alone would not.
    const float rowHeight = Get("Piles/Card4").CanvasRect().Min.y - first.CanvasRect().Min.y;
    const float topPadding = view.Content.Flow.Padding.Top;
    // Each press and the scroll offset in rows that it leaves, as far as the view goes; -1 for the top.
    const std::pair<PadButton, float> walk[] = {
        {PadButton::DpadDown, -1}, {PadButton::DpadDown, -1}, {PadButton::DpadDown, 2}, {PadButton::DpadDown, 2},
        {PadButton::DpadUp, 2},    {PadButton::DpadUp, 2},    {PadButton::DpadUp, -1}};
    // Counting rows from 0, the focus goes down through rows 1 and 2 with the view at the top.
    // Reaching row 3 turns the page so that rows 2 to 4 show, and row 4 changes nothing. On the
    // way up rows 3 and 2 are still in view, and row 1 brings back the top.
    FocusOn(first);
    for (const auto& [button, rows] : walk) {
        Press(button);
        // Gives the scrolling time to come to rest before the offset is measured.
        Wait(0.5);
        // The limit matters near the end of the list, where the view may be unable to scroll as
        // far as the row's full distance.
        EXPECT_NEAR(view.Offset(), rows < 0 ? 0 : std::min(topPadding + rowHeight * rows, view.MaxOffset()), 0.5f)
            << "at " << Focused()->Name;
    }
}

TEST_F(HudTest, TheDeckHoldsStillUnderThePointerOverTheEdgeOfARowBelowTheView) {
    Start();
    BattleDeck& deck = Human().Deck;
    deck.DrawOrder.clear();
    // Forty cards make ten rows, so there is plenty left to scroll if the view should start
    // moving.
    for (size_t i = 0; i < 40; ++i)
        deck.DrawOrder.push_back(int(i % deck.AllCards.size()));
    deck.DiscardPile.clear();
    Click("DeckButton");
    const ScrollView& view = Get<ScrollView>("Piles");
    // The fourth row's top shows below the three rows that the view holds.
    const Rect shown = view.CanvasRect(), fourth = Get("Piles/Card12").CanvasRect();
    // The test needs a strip of the fourth row, which Card12 begins, to be visible; otherwise
    // there would be no point to hover over.
    ASSERT_LT(fourth.Min.y, shown.Max.y);
    // Halfway between the row's top and the view's lower edge, hence on the part of the tile that
    // shows.
    Hover(glm::vec2(fourth.Center().x, (fourth.Min.y + shown.Max.y) / 2));
    Wait(1);
    EXPECT_EQ(view.Offset(), 0) << "a page turned under the pointer brings the next tile under it, to the list's end";
}

TEST_F(HudTest, TheEnemyPanelEnlargesTheNextCardAndExplainsTheBoss) {
    Start("lv_boss_stag");
    const EnemyDeck& deck = State().EnemyDeck;
    // The same draw is made for the first and then the second card of the deck, since the first
    // leaves the sizes as they stand and the second has to exchange them.
    for (const int next : {0, 1}) {
        UI().EnemyPanel.SetCurrentSkill(
            Card::Create(State().Cards(), deck[next], {}, DeckPosition::Temporary, PlayerId::Two));
        // The stag's first card is already the next one; the second's draw has to swap them. The drawn card lights
        // up at once, its glow grows evenly over the two seconds, and its size closes a growing share of what is
        // left each frame, so that it is nearly there long before the glow.
        if (next == 1) {
            const HexButton& drawn = Get<HexButton>("SecondCard");
            Step();
            EXPECT_EQ(drawn.Tint, Color());
            EXPECT_NE(Get<HexButton>("FirstCard").Tint, Color());
            Wait(0.5);
            // Half a second of a two-second glow is about 0.25, and the frame stepped before adds
            // a little, which the range from 0.2 to 0.4 takes in.
            EXPECT_NEAR(drawn.GlowOpacity, 0.3f, 0.1f);
            // At the same moment the drawn card must already be at least 25.6 units taller than
            // the other, 0.8 of 32, although its glow has barely begun.
            EXPECT_GT(drawn.Size().y, Get("FirstCard").Size().y + 0.8f * 32);
            EXPECT_NE(Get("FirstCard").Size().y, Get("SecondCard").Size().y);
        }
        // Longer than the two seconds of the glow, so both cards have their final sizes. The first
        // is the taller one after the first draw and the second after the second.
        Wait(2.1);
        EXPECT_EQ(Get("FirstCard").Size().y > Get("SecondCard").Size().y, next == 0);
    }
    Hover("EnemyPanel/Portrait");
    ASSERT_TRUE(UI().PawnDetails.ShownPawnId());
    EXPECT_EQ(State().FindPawn(*UI().PawnDetails.ShownPawnId())->Data->StringId, "bo_stag");
    // Entombed, the boss stands nowhere that its details could point at; another of its kind on the board stands in.
    Hover("EndTurn");
    Pawn& boss = *State().EnemyPlayer().Hero();
    // Copied before the boss is taken off the board, because Place changes the coordinates that it
    // is read from.
    const HexCoords lair = boss.Coordinates;
    boss.Place(OffBoard);
    // The new pawn shares the boss's data but has an id of its own, which is how the checks below
    // tell the two apart. It stands on the hex that the boss has just left.
    State().CommandQueue.Push(
        MakeCommand<SpawnPawnCommand>(SpawnRequest{.Owner = PlayerId::Two, .Unit = boss.Data, .Coords = lair}));
    UI().Scene().Dispatcher().ExecuteAndDispatch(State());
    Wait(1);
    Hover("EnemyPanel/Portrait");
    ASSERT_TRUE(UI().PawnDetails.ShownPawnId());
    EXPECT_NE(*UI().PawnDetails.ShownPawnId(), boss.Handle.Id);
    EXPECT_EQ(State().FindPawn(*UI().PawnDetails.ShownPawnId())->Coordinates, lair);

    // After the second draw this is the height of the enlarged card.
    const float nextHeight = Get("SecondCard").Size().y;
    UI().EnemyPanel.InitializeSkills({.Type = EnemyDeck::Kind::OneCard, .FirstCard = deck.FirstCard});
    // A single frame, so the height cannot have been reached by growing over time.
    Step();
    EXPECT_EQ(Get("FirstCard").Size().y, nextHeight) << "a single card takes the next card's place at once";
}

// The same pawn object is shown again after being changed in place, so the panel has to notice new
// contents rather than a new pawn.
TEST_F(HudTest, PawnDetailsFollowAChangeOfThePawnThatIsShown) {
    Start();
    Pawn& hero = *Human().Hero();
    UI().ShowPawnDetails(hero);
    hero.ModifierStacks = {.Shield = 1, .Poison = 2};
    UI().ShowPawnDetails(hero);
    Wait(0.3);
    // One line for each status, the single shield above the two poison.
    EXPECT_EQ(VisibleText("PawnDetails/Modifiers"), "1\n2");

    // A keyword gained in place, in the very list that was shown, is shown too.
    const std::string before = VisibleText("PawnDetails");
    const auto& keywords = StaticData::Load().Keywords.Data;
    // Looks for the first keyword that is visible and that the hero does not have yet. A hidden
    // one, or one already held, might leave the text as it was and prove nothing.
    int gained = 0;
    while (gained < int(keywords.size()) &&
           (!keywords[size_t(gained)].Visible() ||
            std::ranges::find(hero.Keywords, KeywordId(gained)) != hero.Keywords.end()))
        ++gained;
    // The search may run to the end of the list, and its result is used as a keyword id next.
    ASSERT_LT(gained, int(keywords.size()));
    hero.Keywords.push_back(KeywordId(gained));
    UI().ShowPawnDetails(hero);
    Wait(0.3);
    EXPECT_NE(VisibleText("PawnDetails"), before);
}

TEST_F(HudTest, PawnDetailsShowTheMaximumThatFatigueHasLowered) {
    Start();
    Pawn& hero = *Human().Hero();
    UI().ShowPawnDetails(hero);
    Wait(0.3);
    // An unchanged maximum is not written out. The label fills in once the value differs from the
    // base.
    EXPECT_EQ(VisibleText("PawnDetails/MaxHealth"), "");
    hero.ModifierStacks.Fatigue = 2;
    UI().ShowPawnDetails(hero);
    Wait(0.3);
    // Two of fatigue take two off the base maximum, so a base of 20 would read 18, and the tile
    // marks the number as worsened.
    EXPECT_EQ(VisibleText("PawnDetails/MaxHealth"), std::to_string(hero.BaseMaxHp - 2));
    EXPECT_EQ(UI().PawnDetails.Tile.HealthMaxDisplay.ShownTrend(), StatDisplay::Trend::Debuff);
}

TEST_F(HudTest, LongTermsCoverNeitherTheTurnsButtonsNorTheBoard) {
    Start("lv_boss_stag");
    Pawn& hero = *Human().Hero();
    // A guide's skill joins the hero's three, and the circle of skills grows beyond its panel's least size.
    std::vector skills(Human().CommanderSkills.begin(), Human().CommanderSkills.end());
    // Tries skill ids from 0 upwards and adds those that the hero lacks until there are four, so
    // no skill appears twice.
    for (int skill = 0; skills.size() < 4; ++skill) {
        if (std::ranges::count(skills, SkillId(skill)) > 0) continue;
        skills.push_back(SkillId(skill));
        // Grows together with the skills, so that the new skill has its own flag for having been
        // used.
        Human().CommanderSkillsUsed.push_back(false);
    }
    Human().CommanderSkills = State().Cards().Keep(std::move(skills));
    // The skills were changed behind the panel's back, and it has to be told to lay its buttons
    // out again.
    UI().SkillButtons.UpdateSkillState();
    PlayerProfile::SettingsStruct& settings = PlayerProfile::Current().Settings;
    // The line above refers to the live settings, while this is a copy of them to return to at the
    // end.
    const PlayerProfile::SettingsStruct before = settings;
    constexpr ModifierValues four{.Strength = 1, .Shield = 1, .Poison = 2, .Fatigue = 1};
    const struct {
        ModifierValues Stacks;
        int TextScale, TextSize;
        /// Only the longest terms take a second column, over the board's edge.
        bool ClearOfTheBoard = true;
    } cases[] = {
        {{.Shield = 1, .Poison = 2, .Fatigue = 1}, before.BasicTextScale, before.TextSize},
        // Four statuses at once are taller than the room above the skills; the largest text and the plainer font
        // make them taller still.
        {four, before.BasicTextScale, before.TextSize},
        {four, TextScaleSteps - 1, 0},
        {{.Strength = 1, .Shield = 1, .Regen = 1, .Poison = 2, .Fatigue = 1, .DamageTaken = 1},
         TextScaleSteps - 1,
         0,
         false},
    };
    // From case to case the list of terms gets longer or its text larger, and each is measured
    // against the buttons, the hero and the board.
    for (const auto& [stacks, textScale, textSize, clearOfTheBoard] : cases) {
        settings.BasicTextScale = textScale;
        settings.TextSize = textSize;
        // The sizes have to be applied before the details are shown, so that the terms are laid
        // out with the font being tested.
        ApplyFontSettings();
        hero.ModifierStacks = stacks;
        UI().ShowPawnDetails(hero);
        // Opens the terms without needing the pointer over the panel.
        UI().PawnDetails.Terms.ForceShow();
        Wait(1);
        SCOPED_TRACE(testing::Message() << "text scale " << textScale << ", text size " << textSize);
        const Rect terms = UI().PawnDetails.Terms.CanvasRect();
        // Guards the checks below, which a closed or nearly empty panel would pass without effort.
        ASSERT_GT(terms.Height(), 200);
        EXPECT_FALSE(terms.Overlaps(UI().TurnEndButton.CanvasRect()));
        for (int skill = 0; skill < 4; ++skill)
            EXPECT_FALSE(terms.Overlaps(UI().SkillButtons.GetButton(skill)->CanvasRect())) << skill;
        EXPECT_FALSE(terms.Contains(HeroPoint())) << "the pawn described";
        // For the longest terms the condition is true on every hex, so just the hex of the
        // described pawn, checked above, has to stay clear.
        for (const HexCoords hex : State().BoardManager.Exists)
            EXPECT_TRUE(!clearOfTheBoard || !terms.Contains(UI().Scene().HexToCanvas(hex)));
    }
    // The settings belong to the player's profile and not to this case, so they are put back and
    // applied again.
    settings.BasicTextScale = before.BasicTextScale;
    settings.TextSize = before.TextSize;
    ApplyFontSettings();
}

TEST_F(HudTest, AHexBoxCountsTheEmbersAndStaysClosedOnceClosed) {
    Start();
    UI().ShowEmberDetails(3);
    Wait(0.3);
    EXPECT_THAT(VisibleText("HexDetails"), HasSubstr("collect 3 embers"));

    UI().ShowEmberDetails(1);
    // Closes the box in the same frame that asked for it to open. The wait after this gives a late
    // opening the time to show itself, and the text must still be empty.
    UI().ShowEmberDetails(0);
    Wait(0.3);
    EXPECT_EQ(VisibleText("HexDetails"), "");
}

TEST_F(HudTest, HintsQueueUpAndEachIsShownOnceToAProfile) {
    Start();
    // The fixture has silenced every hint; these are new to the profile.
    PlayerProfile::Current().CompletedTutorialMask = TutorialPrompt::None;
    // The third request repeats the first. Two bubbles are expected, and the repeat must not bring
    // up another.
    for (const TutorialPrompt prompt : {TutorialPrompt::Push, TutorialPrompt::Shrine, TutorialPrompt::Push})
        UI().ShowTutorialBubble({}, prompt, false);
    Wait(0.3);
    EXPECT_THAT(VisibleText("Hint"), HasSubstr("pushed"));
    Click("Hint/Confirm");

    UseGamepad();
    Press(PadButton::South);
    EXPECT_THAT(VisibleText("Hint"), HasSubstr("shrine")) << "the first press only completes the text";
    Press(PadButton::South);
    // Two presses dealt with the second hint: one completed its text and one closed it. Nothing is
    // left in the queue, so the repeated prompt was dropped.
    EXPECT_FALSE(UI().TutorialBubble.IsActive());
}

TEST_F(HudTest, TheDeckButtonsHintPointsFromFiftyPixelsAboveItsMiddle) {
    PlayerProfile::Current().CompletedTutorialMask = TutorialPrompt::None;
    // The battle player would otherwise close the bubble before it can be measured. This and the
    // cleared mask come before Begin, as the hint appears during the opening.
    Battle.DismissesHints = false;
    Battle.Begin(DescribeBattle("lv_meadow"));
    Wait(0.5);
    ASSERT_TRUE(UI().TutorialBubble.IsActive());
    // The arrow points downwards, so the middle of its lower edge is its tip.
    const glm::vec2 tip = Get("Hint/Arrow").CanvasRect().At(Anchor::Bottom);
    const glm::vec2 middle = UI().DeckPreviewButton.CanvasCenter();
    EXPECT_NEAR(tip.x, middle.x, 0.5f);
    // Canvas y grows downwards, so the middle minus the tip is positive for a tip above it. The
    // scale turns canvas units into pixels: at a scale of 0.5, a gap of 100 units is 50 pixels.
    EXPECT_NEAR((middle.y - tip.y) * CanvasScale(), 50, 0.5f);
}

TEST_F(HudTest, TheUnstableCardsHintPointsFromTenPixelsAboveItsSlotsMiddle) {
    Start();
    // Cleared after Start rather than before it, so that the opening's own hints, such as the deck
    // button's, do not come up first.
    PlayerProfile::Current().CompletedTutorialMask = TutorialPrompt::None;
    Battle.DismissesHints = false;
    PlayerHandSlot& slot = UI().PlayerHand.GetSlot(1);
    ASSERT_TRUE(slot.IsDisplayingCard);
    State().CommandQueue.Push(MakeCommand<ShowCardCommand>(slot.DisplayedCard, true, 1));
    UI().Scene().Dispatcher().ExecuteAndDispatch(State());
    Wait(0.5);
    ASSERT_TRUE(UI().TutorialBubble.IsActive());
    const glm::vec2 tip = Get("Hint/Arrow").CanvasRect().At(Anchor::Bottom);
    const glm::vec2 middle = slot.CanvasCenter();
    EXPECT_NEAR(tip.x, middle.x, 0.5f);
    EXPECT_NEAR((middle.y - tip.y) * CanvasScale(), 10, 0.5f);
}

TEST_F(HudTest, TheStickPressPromptShowsForAGamepadInABattleWithEnhancements) {
    Start();
    // The prompt depends on these, so the case would be pointless in a battle that has none.
    ASSERT_FALSE(State().Descriptor->Enhancements.empty());
    // The icons that are shown do not decide it, the battle's enhancements do.
    UI().Rules.ShowPassives({}, MatchFactions::Human(State()));
    // Nothing has used a gamepad yet. Switching to one is the single change between this check and
    // the last.
    EXPECT_FALSE(IsVisible("RulesPanel/Prompt"));
    UseGamepad();
    Step();
    EXPECT_TRUE(IsVisible("RulesPanel/Prompt"));
}

TEST_F(HudTest, ABattleWithoutARunEndsWithTheOutcomeAlone) {
    Start();
    Battle.Finish(true);
    EXPECT_THAT(VisibleText("EndScreen"), HasSubstr("Victory"));
    // Without a run there is no purse to pay into, so the panel for the gain has to be missing.
    EXPECT_EQ(FindActive("EndScreen/Lumi"), nullptr);
    Click("EndScreen/Continue");
    WaitForScene(SceneName::MainMenu);
}

TEST_F(HudTest, AVictoryInARunIsPaidBeforeItIsConfirmedAndListsTheLostCards) {
    Battle.BeginInRun();
    Battle.KeepHand();
    // Read before the battle is finished, since the reward is paid by then and not when the screen
    // is confirmed. This case never presses Continue.
    const int lumiBefore = GameState::CurrentRun->Inventory.Lumi;
    // Marks the deck's first card as lost before the end, so that the end screen has something to
    // list.
    Human().Deck.CardStates[0] = CardState::Exhausted;
    Battle.Finish(true);
    // Lets the panel count up to its final total, which must agree with what the run holds.
    Wait(2);

    EXPECT_GT(GameState::CurrentRun->Inventory.Lumi, lumiBefore);
    EXPECT_EQ(Get<LumiGainPanel>("EndScreen/Lumi").CurrentTotal, GameState::CurrentRun->Inventory.Lumi);
    EXPECT_EQ(Get<InventoryItemButton>("LostCards/Card0").GetStatus(), HexStatus::Exhausted);
    EXPECT_TRUE(IsVisible("EndScreen/Objectives"));
    EXPECT_FALSE(IsVisible("Slot0"));
    EXPECT_THAT(TextProblems(), IsEmpty());
}

TEST_F(HudTest, AClickWhileTheHintAboutLostCardsIsTypedCompletesItAndTheNextLeaves) {
    // Clears a single bit, so that this is the one hint which the fixture had silenced and which
    // can appear again.
    PlayerProfile::Current().CompletedTutorialMask &= ~TutorialPrompt::FirstExhaustedCard;
    Battle.DismissesHints = false;
    Battle.BeginInRun();
    Battle.KeepHand();
    Human().Deck.CardStates[0] = CardState::Exhausted;
    Battle.Finish(true);
    const auto& hint = Get<Typewriter>("Hint/Text");
    // The hint has to be in the middle of typing, or the first click below would have nothing to
    // complete.
    ASSERT_FALSE(hint.AllLettersShown());

    // Far from the hint and the panels, where a click confirms the screen.
    const glm::vec2 aside(theme::Margin, CanvasSize().y - theme::Margin);
    Click(aside);
    EXPECT_TRUE(hint.AllLettersShown()) << "the first click completes the hint";
    // Long enough for a wrongly started change of scene to show itself.
    Wait(1);
    EXPECT_TRUE(Game().ScenesManager.IsIn(SceneName::RoguelikeBattle)) << "and leaves the screen up";
    Click(aside);
    WaitForScene(SceneName::RoguelikeMap);
}

TEST(HudLayoutTest, NothingCoversAHexOfTheBoard) {
    for (const GameOptions& options : PanelShapes) {
        GameDriver driver(options);
        BattlePlayer player(driver);
        player.Begin(DescribeBattle("lv_boss_stag"));
        player.KeepHand();
        UIManager& ui = player.UI();
        // Opens the hero's details as well, so that the panel is measured while it takes up room.
        ui.ShowPawnDetails(*player.State().HumanPlayer().Hero());
        driver.Wait(1);

        for (const HexCoords hex : player.State().LevelData->AllFields) {
            const Rect middle = HexMiddle(ui, hex);
            for (const char* panel : {"Left", "EnemyPanel", "Skills", "Hand", "History", "DeckButton", "PawnDetails"})
                EXPECT_FALSE(driver.Get(std::string("Hud/") + panel).CanvasRect().Overlaps(middle)) << panel;
        }
        EXPECT_THAT(driver.TextProblems(), IsEmpty());
    }
}

TEST(HudLayoutTest, ABossesLongDetailsKeepClearOfTheTurnsButtonsAndTheBoard) {
    for (const GameOptions& options : PanelShapes) {
        GameDriver driver(options);
        BattlePlayer player(driver);
        player.Begin(DescribeBattle("lv_boss_shama"));
        player.KeepHand();
        UIManager& ui = player.UI();
        for (const Pawn* pawn : player.State().PawnsManager.Pawns()) {
            // Looks at the enemy's pawns that stand on the board and passes over the others.
            if (pawn->Owner != PlayerId::Two || !pawn->IsOnBoard()) continue;
            ui.ShowPawnDetails(*pawn);
            driver.Wait(0.5);
            const Rect details = ui.PawnDetails.Panel.CanvasRect();
            // The three controls are of different classes, and a braced list needs one element
            // type, hence the casts to a pointer to their shared base.
            for (const Widget* control :
                 {(const Widget*)&ui.TurnEndButton, (const Widget*)&ui.UndoButton, (const Widget*)&ui.EnemyPanel})
                EXPECT_FALSE(details.Overlaps(control->CanvasRect()))
                    << pawn->ToString() << " over " << control->Name << " at " << options.WindowSize.x;
            for (const HexCoords hex : player.State().LevelData->AllFields)
                EXPECT_FALSE(details.Overlaps(HexMiddle(ui, hex)))
                    << pawn->ToString() << " at " << options.WindowSize.x << "x" << options.WindowSize.y;
        }
    }
}

TEST(HudLayoutTest, ACardsDetailsInABossesMulliganLeaveTheKeepButtonToBePressed) {
    // A phone keeps what a tap described; below the boss's portrait that reached over the mulligan's button.
    for (const glm::ivec2 window : {glm::ivec2(2400, 1080), glm::ivec2(1440, 1080), glm::ivec2(1280, 720)}) {
        GameDriver driver({InputDevice::Touch, window});
        BattlePlayer player(driver);
        player.Begin(DescribeBattle("lv_boss_shama"));
        // Settles without keeping the hand, because the mulligan has to remain open.
        player.Settle();
        ASSERT_TRUE(player.Scene().Actions.InMulligan());
        UIManager& ui = player.UI();
        // A copy of the slots, so the loop goes on over the hand as it was dealt. Empty slots are
        // null and are skipped.
        const auto hand = player.State().HumanPlayer().Hand();
        for (int slot = 0; slot < int(hand.size()); ++slot) {
            if (!hand[size_t(slot)]) continue;
            // Two taps leave the card as it was dealt, with its details up.
            driver.Tap(ui.PlayerHand.GetSlot(slot));
            driver.Tap(ui.PlayerHand.GetSlot(slot));
            driver.Wait(0.5);
            // Units are described in one panel and other cards in another. Casting one side to the
            // common base gives both branches the same type.
            const DetailsCard& details = hand[size_t(slot)]->IsUnit() ? (DetailsCard&)ui.PawnDetails : ui.CardDetails;
            // A panel that is not shown would pass the overlap checks without proving anything.
            ASSERT_TRUE(details.IsActiveInTree()) << "slot " << slot;
            EXPECT_FALSE(details.Panel.CanvasRect().Overlaps(ui.PlayerHand.Mulligan().Frame().CanvasRect()))
                << "slot " << slot << " at " << window.x << "x" << window.y;
            for (const HexCoords hex : player.State().LevelData->AllFields)
                EXPECT_FALSE(details.Panel.CanvasRect().Overlaps(HexMiddle(ui, hex)))
                    << "slot " << slot << " at " << window.x << "x" << window.y;
            // These fit as they are placed; the end-turn button, hidden until the mulligan ends, is no reason to widen.
            EXPECT_EQ(details.Size().x, 352.0f) << "slot " << slot << " at " << window.x << "x" << window.y;
            // Having clear space around the button is not enough; it must also accept a press
            // while the details are up.
            EXPECT_TRUE(driver.CanPress("Mulligan/Confirm"))
                << "slot " << slot << " at " << window.x << "x" << window.y;
        }
        driver.Tap("Mulligan/Confirm");
        driver.Wait(0.5);
        EXPECT_FALSE(player.Scene().Actions.InMulligan()) << window.x << "x" << window.y;
    }
}

/// The badges of one pawn: its numbers, its crown and its status icons.
std::vector<Rect> BadgesOf(const PawnStatsPresenter& bar) {
    std::vector<Rect> rects{bar.Stats.CanvasRect()};
    // The root may have children that are not widgets, and icons that are switched off. Neither
    // takes up room on the screen, so both are left out.
    for (const Node& icon : bar.StatusIndicatorRoot.Children())
        if (const auto* widget = dynamic_cast<const Widget*>(&icon); widget && widget->IsActive())
            rects.push_back(widget->CanvasRect());
    return rects;
}

TEST(HudLayoutTest, OnAFullBoardNoBadgeCoversAnother) {
    for (const GameOptions& options : {GameOptions{.WindowSize = {1280, 720}}, GameOptions{.WindowSize = {1024, 768}},
                                       GameOptions{InputDevice::Touch, {2400, 1080}}}) {
        GameDriver driver(options);
        BattlePlayer player(driver);
        player.BeginOnAFullBoard();

        const std::vector<PawnStatsPresenter*>& bars = player.Scene().PawnStats.AllPresenters;
        // Makes sure that the board really is crowded; with few pawns the overlap test would be
        // too easy.
        ASSERT_GE(bars.size(), 30u);
        // Each still as large as on an uncrowded board, or nearly.
        for (const PawnStatsPresenter* bar : bars)
            EXPECT_GT(bar->Stats.CanvasRect().Height(), 30) << bar->Pawn.ToString();
        for (size_t a = 0; a < bars.size(); ++a) {
            // Starting at a + 1 compares each pair once and never a pawn with itself, so thirty
            // bars give 435 pairs. Badges of one pawn are not held against each other.
            for (size_t b = a + 1; b < bars.size(); ++b) {
                for (const Rect& mine : BadgesOf(*bars[a]))
                    for (const Rect& theirs : BadgesOf(*bars[b]))
                        EXPECT_FALSE(mine.Overlaps(theirs))
                            << bars[a]->Pawn.ToString() << " and " << bars[b]->Pawn.ToString() << " at "
                            << options.WindowSize.x << "x" << options.WindowSize.y;
            }
        }
    }
}

// Resting anywhere on the count, or a finger held there: what the player needs next is not under the popup.
TEST(HudLayoutTest, TheDrawPilesPopupLeavesTheEndOfTheTurnAndTheHandsCostsInSight) {
    for (const GameOptions& options :
         {GameOptions{}, GameOptions{.WindowSize = {1280, 720}}, GameOptions{.WindowSize = {1024, 768}},
          GameOptions{InputDevice::Touch, {2400, 1080}}}) {
        GameDriver driver(options);
        // There is no fixture here to silence the hints, so it is done before the battle begins.
        BattlePlayer::SilenceHints();
        BattlePlayer player(driver);
        player.Begin(DescribeBattle("lv_meadow"));
        player.KeepHand();
        // The count's badge is a hexagon: its middle, then its points.
        const Rect badge = driver.Get("DeckButton/Badge").CanvasRect().Inset(3);
        const glm::vec2 middle = badge.Center();
        for (const glm::vec2 point : {middle, glm::vec2(badge.Min.x, middle.y), glm::vec2(badge.Max.x, middle.y),
                                      glm::vec2(middle.x, badge.Min.y), glm::vec2(middle.x, badge.Max.y)}) {
            SCOPED_TRACE(fmt::format("{}x{} at {}, {}", options.WindowSize.x, options.WindowSize.y, point.x, point.y));
            // A finger has to be held down to bring up what a mouse gets by resting.
            if (driver.Input == InputDevice::Touch)
                driver.TouchDown(point);
            else
                driver.Hover(point);
            // The same 2.1 seconds of rest after which the popup has replaced the tooltip.
            driver.Wait(2.1);
            ASSERT_TRUE(driver.IsVisible("Popup"));
            const Rect popup = driver.Get("Popup").CanvasRect();
            EXPECT_FALSE(popup.Overlaps(driver.Get("EndTurn").CanvasRect()));
            // Low on the count, the popup's corner may reach the tip of the undo button; the pointer leaves the count
            // to reach it, and the popup goes then. A finger covers as much itself.
            if (point == middle && driver.Input == InputDevice::Mouse) {
                EXPECT_FALSE(popup.Overlaps(driver.Get("Undo").CanvasRect()));
            }
            int costs = 0;
            // Goes through all nodes below the hand and picks the cost badges by name, leaving out
            // those that are not shown.
            player.UI().PlayerHand.ForEachNode([&](Node& node) {
                if (auto* cost = dynamic_cast<Widget*>(&node); cost && cost->Name == "Cost" && cost->IsActiveInTree()) {
                    ++costs;
                    EXPECT_FALSE(popup.Overlaps(cost->CanvasRect())) << "the popup hides a cost";
                }
            });
            // Counted so that a renamed or missing badge fails here, rather than the loop passing
            // over nothing.
            EXPECT_GE(costs, 4);
            // A lifted finger would open the deck: a finger is tried in the middle alone.
            if (driver.Input == InputDevice::Touch) break;
            // Takes the pointer off the badge between points, so that the next one starts its rest
            // from the beginning.
            driver.Hover(glm::vec2(960, 300));
        }
    }
}

/// Where a widget is drawn among the frame's widgets: later ones cover earlier ones.
size_t DrawnAt(const GameDriver& driver, const Widget& widget) {
    const auto& placed = driver.Engine.Canvas.Widgets();
    const auto found = std::ranges::find(placed, &widget, &Canvas::Placed::Source);
    return size_t(found - placed.begin());
}

/// Whether two convex outlines share any point: no side of either has the other wholly beyond it.
bool OutlinesMeet(const Contour& a, const Contour& b) {
    for (const Contour* sides : {&a, &b})
        for (size_t i = 0; i < sides->size(); ++i) {
            // The remainder joins the last corner to the first, so the closing side is tested too.
            const glm::vec2 from = (*sides)[i], to = (*sides)[(i + 1) % sides->size()];
            // A quarter turn of the side: from (0, 0) to (2, 0) gives (0, -2). Its length does not
            // matter, since both shapes are scaled alike.
            const glm::vec2 normal(to.y - from.y, from.x - to.x);
            const auto side = [&](glm::vec2 p) { return glm::dot(p - from, normal); };
            const auto [aMin, aMax] = std::ranges::minmax(a | std::views::transform(side));
            const auto [bMin, bMax] = std::ranges::minmax(b | std::views::transform(side));
            // The comparison is strict, so outlines that merely touch count as meeting.
            if (aMax < bMin || bMax < aMin) return false;
        }
    return true;
}

TEST(HudLayoutTest, TheLevelPipsOfAUnitWithManyLevelsClearItsNumbers) {
    for (const GameOptions& options :
         {GameOptions{}, GameOptions{.WindowSize = {1280, 720}}, GameOptions{InputDevice::Touch, {2400, 1080}}}) {
        GameDriver driver(options);
        BattlePlayer player(driver);
        player.Begin(DescribeBattle("lv_meadow"));
        player.KeepHand();
        const Pawn& hero = *player.State().HumanPlayer().Hero();
        for (const char* unit : {"hu_husk", "hu_wail", "wu_orbling_wild"}) {
            // Asked for again before each unit, because the units summoned before now occupy hexes
            // of their own.
            const HexCoords hex = player.State().ValidFieldsFor().MoveHexes(hero).back();
            player.UI().ShowPawnDetails(player.Summon(PlayerId::Two, unit, hex));
            driver.Wait(0.5);
            const InventoryItemButton& tile = player.UI().PawnDetails.Tile;
            const std::vector<Rect> pips = tile.LevelPipRects();
            // A unit with one pip or none would not test the row.
            ASSERT_GT(pips.size(), 1u) << unit;
            // They may touch a badge's rim, but never the number on it.
            for (const Rect& pip : pips)
                for (const StatDisplay* number : {&tile.AttackDisplay, &tile.HealthDisplay}) {
                    Label& text = number->Text;
                    // Uses the measured size of the text instead of the label's box, which may be
                    // larger than the digits, and then converts it to canvas coordinates.
                    const Rect digits = text.ToCanvas()(Rect::Around(text.LocalRect().Center(), text.TextSize()));
                    // The pip is compared as a diamond. Its bounding rectangle has empty corners,
                    // and testing that would report overlaps which nobody sees.
                    EXPECT_FALSE(
                        OutlinesMeet(ContourOf(BoxShape::Diamond, pip, 0), ContourOf(BoxShape::Rectangle, digits, 0)))
                        << unit << " at " << options.WindowSize.x << "x" << options.WindowSize.y;
                }
        }
    }
}

TEST(HudLayoutTest, OnAFullBoardTheFacingWheelStandsOverTheBadgesAndIsLargeEnoughToRead) {
    GameDriver driver(GameOptions{.WindowSize = {1280, 720}});
    BattlePlayer player(driver);
    player.BeginOnAFullBoard();

    // Every hex is taken, so the hero may only turn where she stands.
    const HexCoords hero = player.State().HumanPlayer().Hero()->Coordinates;
    const Vector2 way = ToWorldDirection2D(Direction::Dir4);
    driver.MouseDown(player.Scene().HexToCanvas(hero));
    // The ground lies in the world's x and z, so the second part of the direction becomes z. Going
    // 1.5 units that way from the hero's hex selects the facing.
    driver.MoveTo(player.Scene().Stage.WorldToCanvas(HexPosition(hero) + glm::vec3(way.x, 0, way.y) * 1.5f));
    driver.Wait(1);

    const MovementIndicator& wheel = player.Scene().Actions.Indicator;
    // With no free hex to move to, the wheel has to stay on the hero's own.
    ASSERT_EQ(wheel.ActiveField(), hero);
    EXPECT_EQ(wheel.Selected(), Direction::Dir4);
    const Rect chosen = wheel.MarkRect(Direction::Dir4);
    // The chosen mark must stand out while the others stay legible: if it is 60 wide, the others
    // may be between 30 and 36.
    EXPECT_GE(chosen.Width(), 60);
    for (const Direction other :
         {Direction::Dir1, Direction::Dir2, Direction::Dir3, Direction::Dir5, Direction::Dir6}) {
        const Rect rect = wheel.MarkRect(other);
        EXPECT_GE(rect.Width(), 30);
        EXPECT_LE(rect.Width(), chosen.Width() * 0.6f);
        EXPECT_FALSE(rect.Overlaps(chosen)) << ToString(other);
    }

    const size_t wheelAt = DrawnAt(driver, wheel);
    // Rules out the value that stands for a widget which was not drawn, before the order is
    // compared.
    ASSERT_LT(wheelAt, driver.Engine.Canvas.Widgets().size());
    // The wheel is crowded in by the badges around it, the hero's own among them.
    int crowding = 0;
    for (const PawnStatsPresenter* bar : player.Scene().PawnStats.AllPresenters) {
        // Bars whose badges touch no mark of the wheel are passed over, as the order of drawing
        // makes no difference there.
        if (!std::ranges::any_of(BadgesOf(*bar), [&](const Rect& badge) {
                return std::ranges::any_of(AllDirections,
                                           [&](Direction d) { return badge.Overlaps(wheel.MarkRect(d)); });
            }))
            continue;
        ++crowding;
        EXPECT_GT(wheelAt, DrawnAt(driver, bar->Stats)) << bar->Pawn.ToString();
    }
    // Without a single crowding badge the loop would have checked nothing.
    EXPECT_GT(crowding, 0);
    // The wheel goes over the board's badges but stays beneath the hand.
    EXPECT_LT(wheelAt, DrawnAt(driver, driver.Get("Hud/Hand")));
    driver.MouseUp();
}

/// The lowest point on the canvas of any hex's stone, its sides included; the rock that hangs below an edge hex is not.
float LowestHexPoint(const BattlePlayer& player) {
    float lowest = 0;
    for (const HexCoords hex : player.State().LevelData->AllFields) {
        const ModelNode& stone = player.Scene().Board.TryGetFieldPresenter(hex)->Stone;
        // Takes the stone's own corners into the world. The 1 as fourth component in the loop
        // makes the matrix's translation count.
        const glm::mat4 world = stone.WorldMatrix();
        for (const glm::vec3 corner : stone.Model->Corners)
            lowest = std::max(lowest, player.Scene().Stage.WorldToCanvas(glm::vec3(world * glm::vec4(corner, 1))).y);
    }
    return lowest;
}

/// The highest point on the canvas of any card in the hand, its cost badge included.
float HandTop(BattlePlayer& player) {
    float top = CanvasSize().y;
    for (int slot = 0; slot < player.State().HumanPlayer().Deck.CardsOnHand(); ++slot) {
        // Looks at every visible widget inside the slot, since a badge may stick out above the
        // card itself.
        player.UI().PlayerHand.GetSlot(slot).ForEachNode([&](Node& node) {
            if (const auto* widget = dynamic_cast<const Widget*>(&node); widget && widget->IsActiveInTree())
                top = std::min(top, widget->CanvasRect().Min.y);
        });
    }
    return top;
}

TEST(HudLayoutTest, TheHandLiesBelowTheBoard) {
    for (const GameOptions& options :
         {GameOptions{.WindowSize = {1280, 720}}, GameOptions{.WindowSize = {1920, 1080}},
          GameOptions{.WindowSize = {1024, 768}}, GameOptions{InputDevice::Touch, {2400, 1080}}}) {
        SCOPED_TRACE(fmt::format("{}x{}", options.WindowSize.x, options.WindowSize.y));
        GameDriver driver(options);
        BattlePlayer player(driver);
        player.BeginOnAFullBoard();

        const float top = HandTop(player);
        // Shows that at least one card was measured, because an empty hand would return the canvas
        // height and pass the next check.
        ASSERT_LT(top, CanvasSize().y);
        // Compares the two extremes and not pairs of rectangles, so no card may rise above the
        // board's lowest stone, even where the two are far apart sideways.
        EXPECT_GT(top, LowestHexPoint(player));
    }
}

} // namespace
} // namespace veyrun
