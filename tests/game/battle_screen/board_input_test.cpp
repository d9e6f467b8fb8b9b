/*
 * Plays an open battle through mouse, touch and gamepad, and checks which pawn, card or icon each
 * input reaches and what it may change. A press or click begins a DragAction in Scene().Actions;
 * moving the pointer chooses a hex and a facing from its targets, and releasing it dispatches the
 * chosen target, shows a refusal or falls back to the default state. The pad reaches the same
 * actions through its own states for cursor, hand and active action. Player sets up the battle or
 * plays moves, Game feeds the raw input, and State() holds the rules' side, which refused input
 * must leave as it was.
 */
#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "engine/render/space.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/field_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/details/hex_details_panel.h"
#include "game/battle_screen/hud/details/pawn_details_presenter.h"
#include "game/battle_screen/hud/enemy_panel.h"
#include "game/battle_screen/hud/rules_panel.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/hud/tutorial_bubble.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/battle_gamepad_input.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/keyword_dictionary_panel.h"
#include "game/ui/popups/error_prompt.h"
#include "support/core/battle_audit.h"
#include "support/game/battle_player.h"
#include "support/game/open_battle.h"

namespace veyrun {
namespace {

using PadState = BattleGamepadInput::State;

TEST(BoardGeometry, PointsBelongToTheHexThatIsDrawnThere) {
    // The origin is the centre of hex 3,3. Going along x its border lies between 1.9 and 2.1, but
    // along y a point at 2.1 is still inside, because the hexes reach further that way. A point
    // outside the valid board gives no hex at all.
    const std::pair<glm::vec2, std::optional<HexCoords>> cases[] = {
        {{2.1f, 0}, {{4, 3}}}, {{0, 2.1f}, {{3, 3}}}, {{1.9f, 0}, {{3, 3}}}, {{0.2f, -2.3f}, {{3, 4}}}, {{14, 0}, {}}};
    for (const auto& [point, hex] : cases)
        EXPECT_EQ(TryGetCoords(point, BitBoard::Valid), hex) << point.x << ", " << point.y;
}

TEST(BoardGeometry, AFacingIsChosenInARingAroundTheCentre) {
    // Two results look alike but differ. Direction::None means the pointer is at the hex's centre,
    // as at 0.2, while an empty result means that nothing is chosen. That happens beyond the ring,
    // which ends between 3.3 and 3.4, and inside it where the facing is not offered, as at -1.
    constexpr Direction Offered[] = {Direction::Dir2, Direction::Dir3};
    const std::pair<glm::vec2, std::optional<Direction>> cases[] = {{{0.2f, 0}, Direction::None},
                                                                    {{3.3f, 0}, Direction::Dir3},
                                                                    {{1, 0.7f}, Direction::Dir2},
                                                                    {{3.4f, 0}, {}},
                                                                    {{-1, 0}, {}}};
    for (const auto& [offset, facing] : cases)
        EXPECT_EQ(PointInFieldDirectionRange(offset, Offered), facing) << offset.x << ", " << offset.y;
}

class PointerInput : public OpenBattleTest<> {};

TEST_F(PointerInput, HoverShowsAPawnsReachAndDetailsButNeverReplacesADragsTargets) {
    Game.Hover(At(Foe().Coordinates));
    EXPECT_EQ(Scene().Board.ActiveHighlight(), FieldHighlightType::Los);
    EXPECT_TRUE(Scene().UI.PawnDetails.IsActive());
    Game.Hover(At(FreeHexBeside(Hero())));
    EXPECT_EQ(Scene().Board.ActiveHighlight(), FieldHighlightType::None);
    EXPECT_FALSE(Scene().UI.PawnDetails.IsActive());

    // A click on the hero without a drag takes her up too, and the action then follows the pointer
    // until the next click.
    Game.Click(At(Hero().Coordinates));
    Game.MoveTo(At(Foe().Coordinates));
    // Both calls are what a hover might do in the middle of the action: ask for another highlight,
    // and end one that is not showing. Neither may remove the action's targets. Only the right
    // click, which cancels the action, does that.
    Scene().Board.HighlightFields({Foe().Coordinates}, FieldHighlightType::Los);
    Scene().Board.StopFieldsHighlight(FieldHighlightType::SpellPreview);
    EXPECT_EQ(Scene().Board.ActiveHighlight(), FieldHighlightType::Action);
    Game.Click(PointerOnCanvas(), MouseButton::Right);
    EXPECT_NE(Scene().Board.ActiveHighlight(), FieldHighlightType::Action);
}

TEST_F(PointerInput, DetailsShowThePawnAsItIsNowAndLeaveWithIt) {
    Pawn& orbling = Player.Summon(PlayerId::Two, "wu_orbling_wild", FreeHexBeside(Hero()));
    Game.Hover(At(orbling.Coordinates));
    Game.Wait(0.3);
    ASSERT_EQ(Scene().UI.PawnDetails.ShownPawnId(), orbling.Handle.Id);

    // The pointer rests on the interface while the battle moves on, as it does on End turn in the enemy's turn.
    Game.Hover(Scene().UI.TurnEndButton.CanvasRect().Center());
    const std::string healthy = Game.VisibleText("PawnDetails");
    orbling.Health = 1;
    Game.Wait(0.3);
    EXPECT_NE(Game.VisibleText("PawnDetails"), healthy);
    EXPECT_EQ(Scene().UI.PawnDetails.ShownPawnId(), orbling.Handle.Id);

    // Struck down while the pointer still rests there, as a foe that dies in its own turn is.
    const HexCoords beside = orbling.Coordinates;
    // Dispatched directly rather than played with the pointer, so that the pointer stays on the
    // button and cannot be what closes the details.
    Scene().Dispatcher().Dispatch(State().Actions().Attack(Hero(), orbling));
    Game.Wait(3);
    ASSERT_FALSE(orbling.IsInPlay());
    EXPECT_FALSE(Scene().UI.PawnDetails.IsActive());

    // Struck down under the pointer: the hex it stood on is still the one pointed at.
    Pawn& second = Player.Summon(PlayerId::Two, "wu_orbling_wild", beside);
    second.Health = 1;
    // The first attack spent the hero's attack for this turn, and the second kill needs another
    // one.
    Hero().SetFlag(PawnFlags::HasAttackAvailable);
    Game.Hover(At(second.Coordinates));
    Player.Play(AIMove::Attack(Hero(), second));
    // Playing the attack moved the pointer, so it is put back over the hex, which is empty now.
    Game.Hover(At(second.Coordinates));
    Game.Wait(0.3);
    ASSERT_FALSE(second.IsInPlay());
    EXPECT_FALSE(Scene().UI.PawnDetails.IsActive());
}

TEST_F(PointerInput, AHexsBoxFollowsTheHexWhileThePointerRestsOnIt) {
    const HexCoords hex = FreeHexBeside(Hero());
    Game.Hover(At(hex));
    Game.Wait(0.3);
    // A plain hex has nothing to tell, so its box stays empty until the embers arrive, and it is
    // empty again once they are gone.
    EXPECT_EQ(Game.VisibleText("HexDetails"), "");

    // Embers that a fallen pawn leaves, and that are then collected.
    Scene().Board.SetEmberCount(Board::CoordsToIdx(hex), 2);
    Game.Wait(0.3);
    EXPECT_THAT(Game.VisibleText("HexDetails"), testing::HasSubstr("collect 2 embers"));
    Scene().Board.SetEmberCount(Board::CoordsToIdx(hex), 0);
    Game.Wait(0.3);
    EXPECT_EQ(Game.VisibleText("HexDetails"), "");
}

TEST_F(PointerInput, AHexsTermsComeUpBesideItsBoxEachTimeThePointerComesToIt) {
    const auto& hexes = StaticData::Load().SpecialHexes.Data;
    // Takes whichever special hex in the data has terms to explain, so the test does not depend on
    // a certain one. Its position in the list is its id.
    const auto explained =
        std::ranges::find_if(hexes, [](const SpecialHexData& hex) { return !hex.RelatedTerms.empty(); });
    ASSERT_NE(explained, hexes.end());
    const HexCoords hex = FreeHexBeside(Hero());
    State().BoardManager.SetSpecialHex(Board::CoordsToIdx(hex), SpecialHexId(int(explained - hexes.begin())));
    // The second round is the point of the test: after the pointer has been away on the hero, the
    // terms have to come up again.
    for (int visit = 0; visit < 2; ++visit) {
        Game.Hover(At(Hero().Coordinates));
        Game.Hover(At(hex));
        Game.Wait(0.6);
        EXPECT_TRUE(Game.IsVisible(Scene().UI.HexDetails.Terms)) << "visit " << visit;
    }
}

TEST_F(PointerInput, APressOnAFiguresBodyTakesItsHexThoughItsHeadStandsOverTheHexBehind) {
    // The Lady in front, and a pawn on the hex behind her whose ground her head hides.
    const HexCoords front = Hero().Coordinates;
    std::optional<HexCoords> behind;
    // Canvas y grows downward, so a neighbour at least 40 units higher on the canvas lies behind
    // the Lady and not beside her.
    for (const HexCoords hex : State().BoardManager.GetFreeBitboard(State().PawnsManager))
        if (hex != front && Distance(hex, front) == 1 && At(hex).y < At(front).y - 40) behind = hex;
    ASSERT_TRUE(behind);
    const Pawn& hidden = Player.Summon(PlayerId::One, "fc_sprig", *behind, Direction::Dir1);
    Game.Wait(2);

    std::optional<glm::vec2> head;
    // Climbs from the Lady's feet in steps of a quarter unit until a point shows a figure while
    // the ground seen through it belongs to the hex behind. At such a point the two ways of
    // reading the pointer disagree, which is what the test needs.
    for (float height = 0.5f; height < 6 && !head; height += 0.25f) {
        const glm::vec2 point = Scene().Stage.WorldToCanvas(HexPosition(front) + glm::vec3(0, height, 0));
        const auto ground = Scene().Stage.CanvasToGround(point);
        const FieldPresenter* under = ground ? Scene().Board.FindFieldPresenter({ground->x, ground->z}) : nullptr;
        if (under && under->Coords == *behind && Scene().Pawns.FigureAt(point)) head = point;
    }
    ASSERT_TRUE(head) << "the Lady never stands over the hex behind her";

    Game.Hover(*head);
    EXPECT_EQ(Scene().UI.PawnDetails.ShownPawnId(), Hero().Handle.Id);
    Game.MouseDown(*head);
    ASSERT_NE(Scene().Actions.ActiveAction(), nullptr);
    // The action offers the hero's own hex with her present facing, which shows that it is hers
    // and not the hidden pawn's.
    EXPECT_TRUE(Scene().Actions.ActiveAction()->HasTarget({front, Hero().Direction}));
    // Drops the action first, as a hover during a drag would aim instead of showing details.
    Game.Click(PointerOnCanvas(), MouseButton::Right);
    // Beside the figure, the ground is read as before.
    Game.Hover(Player.PointAt(*behind));
    EXPECT_EQ(Scene().UI.PawnDetails.ShownPawnId(), hidden.Handle.Id);
}

TEST(DenseBoardInput, EveryPawnIsTakenByAPressOnItsHexThoughTallerFiguresHideIt) {
    // Each window shape frames the board differently and so changes which figures cover which
    // feet.
    for (const GameOptions& options : {GameOptions{.WindowSize = {1280, 720}}, GameOptions{.WindowSize = {1024, 768}},
                                       GameOptions{InputDevice::Touch, {2400, 1080}}}) {
        SCOPED_TRACE(fmt::format("{}x{}", options.WindowSize.x, options.WindowSize.y));
        GameDriver driver(options);
        BattlePlayer player(driver);
        player.BeginOnAFullBoard();

        int hidden = 0;
        for (const Pawn* pawn : player.State().PawnsManager.Pawns()) {
            const HexCoords hex = pawn->Coordinates;
            const glm::vec2 feet = player.Scene().HexToCanvas(hex);
            // FigureAt names the figure drawn in front at this point, which may be another pawn's.
            // FieldAt must still settle on the hex of the pawn whose feet are there.
            const PawnPresenter* nearest = player.Scene().Pawns.FigureAt(feet);
            if (nearest && &nearest->Pawn != pawn) ++hidden;
            const FieldPresenter* taken = player.Scene().Actions.FieldAt(feet);
            ASSERT_TRUE(taken) << pawn->ToString();
            EXPECT_EQ(taken->Coords, hex) << pawn->ToString();
            // A finger cannot hover, so for touch the check ends with the hex.
            if (options.Input == InputDevice::Touch) continue;
            driver.Hover(feet);
            driver.Wait(0.3);
            EXPECT_EQ(player.Scene().UI.PawnDetails.ShownPawnId(), pawn->Handle.Id) << pawn->ToString();
        }
        // Otherwise the board would not show what it is for: figures that stand in front of others' feet.
        EXPECT_GT(hidden, 0);
    }
}

TEST_F(PointerInput, ARefusalSaysWhyAndChangesNothing) {
    // The whole state as text: comparing it at the end catches any change, not only those to the
    // pieces involved.
    const std::string before = DescribeState(State());
    Game.Click(At(Foe().Coordinates));
    EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), ErrorPromptKind::ThisIsEnemy);
    Game.Wait(4);
    // Released on a free hex without a facing chosen, so the move is incomplete and is refused
    // rather than given a default facing.
    Game.Drag(At(Hero().Coordinates), At(FreeHexBeside(Hero())));
    EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), ErrorPromptKind::NoDirectionChosen);
    EXPECT_EQ(DescribeState(State()), before);
}

TEST_F(PointerInput, AUnitThatHasMovedAndIsDroppedOnAFoeOutsideItsFrontSaysSo) {
    // A foe in front lets the drag begin; once moved, the hero cannot turn to the one behind her.
    Pawn& hero = Hero();
    const auto isFree = [&](HexCoords hex) { return Contains(State().ValidFieldsFor().MoveHexes(hero), hex); };
    // Looks for a facing with a free hex both in front of the hero and behind her, since a foe is
    // to be placed on each. The board may leave several, and the first will do.
    const auto way = std::ranges::find_if(AllDirections, [&](Direction facing) {
        return isFree(GetFieldInDirection(hero.Coordinates, facing)) &&
               isFree(GetFieldInDirection(hero.Coordinates, Opposite(facing)));
    });
    ASSERT_NE(way, AllDirections.end());
    hero.Direction = *way;
    Player.Summon(PlayerId::Two, "wu_orbling_wild", GetFieldInDirection(hero.Coordinates, *way));
    const HexCoords behind = GetFieldInDirection(hero.Coordinates, Opposite(*way));
    Player.Summon(PlayerId::Two, "wu_orbling_wild", behind);
    // With both kinds of move spent she can still attack the foe in front, so the drag begins, but
    // she can no longer turn to face the one behind.
    hero.ClearFlag(PawnFlags::HasStandardMoveAvailable | PawnFlags::HasBonusMoveAvailable);
    Player.Settle();
    const std::string before = DescribeState(State());

    Game.Drag(At(hero.Coordinates), At(behind));
    EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), ErrorPromptKind::MovedAndFoeNotInFront);
    EXPECT_EQ(DescribeState(State()), before);
    // Dropped on the ground, as before, it says nothing.
    Game.Wait(4);
    Game.Drag(At(hero.Coordinates), At(hero.Coordinates));
    // Her own hex is where the drag began, so releasing there is a change of mind and not a
    // mistake to explain.
    EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), ErrorPromptKind::None);
}

TEST_F(PointerInput, NothingIsDispatchedOutOfTurnDuringAnUndoOrAfterTheEnd) {
    // Each entry switches one obstacle on or off. They have to be switched off again after their
    // round, or the next round would be blocked by the wrong one, and the undo flag sits in a
    // static instance that the next test would share.
    const std::pair<const char*, std::function<void(bool)>> obstacles[] = {
        {"turn", [&](bool on) { State().GameStateManager.CurrentPlayerId = on ? PlayerId::Two : PlayerId::One; }},
        {"undo", [](bool on) { GameManager::Instance.ExecutingUndo = on; }},
        {"end", [&](bool on) { State().GameFinished = on; }},
    };
    const HexCoords home = Hero().Coordinates;
    const HexTarget step{FreeHexBeside(Hero()), Direction::Dir2};
    for (const auto& [name, set] : obstacles) {
        SCOPED_TRACE(name);
        // The move is aimed before the obstacle appears, so what is tested is a drag already under
        // way. Dispatching its target must return false, and letting go of the button must not
        // play it.
        Player.Aim(AIMove::Move(Hero(), step));
        set(true);
        EXPECT_FALSE(Scene().Actions.Dispatch(step));
        Game.MouseUp();
        // Neither an own pawn nor a foe can start a new action while the obstacle lasts.
        for (const HexCoords hex : {home, Foe().Coordinates}) {
            Game.Click(At(hex));
            EXPECT_TRUE(Scene().Actions.InDefaultState());
        }
        EXPECT_EQ(Hero().Coordinates, home);
        set(false);
    }
}

TEST_F(PointerInput, ACardThatHasLeftTheHandIsNotDiscarded) {
    // A copy of the pointer, so the card can still be passed on after the hand has given it up.
    const CardPtr card = State().HumanPlayer().Hand()[0];
    State().HumanPlayer().RemoveCard(*card);
    EXPECT_FALSE(Scene().Actions.TryDiscardCardFromHand(card));
    // The turn's discard must not be spent on a card that was not there, and the refusal passes
    // without a message.
    EXPECT_TRUE(State().HumanPlayer().Deck.CanDiscardThisTurn);
    EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), ErrorPromptKind::None);
}

TEST_F(PointerInput, ASpellThatIsDroppedOnNothingTakesItsDetailsAway) {
    Game.MouseDown(Player.Give("sp_overgrow"));
    // A point on the canvas that is no target for the spell. Its details are up during the drag
    // and must go when it ends there.
    Game.MoveTo(glm::vec2(560, 880));
    Game.Wait(0.3);
    EXPECT_TRUE(Scene().UI.CardDetails.IsActive());
    Game.MouseUp();
    EXPECT_FALSE(Scene().UI.CardDetails.IsActive());
}

TEST_F(PointerInput, AnUnplayableCardRaisedOverTheBoardNamesTheHeroBeforeTheMana) {
    const CardPtr card = State().HumanPlayer().Hand()[0];
    // Mana is 0 in both rounds. With the hero on the board that is the only reason to refuse. With
    // her off it both reasons hold, and the missing hero has to be the one named.
    State().HumanPlayer().Mana = 0;
    const HexCoords home = Hero().Coordinates;
    for (const auto& [onBoard, refusal] :
         {std::pair{true, ErrorPromptKind::NotEnoughMana}, std::pair{false, ErrorPromptKind::HeroNotOnBoard}}) {
        Hero().Place(onBoard ? home : OffBoard);
        Game.Wait(4);
        Game.MouseDown(Scene().UI.PlayerHand.GetSlot(0));
        Game.MoveTo(At({3, 3}));
        Game.MouseUp();
        EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), refusal);
        EXPECT_TRUE(Scene().Actions.InDefaultState());
    }
    Hero().Place(home);
    EXPECT_EQ(State().HumanPlayer().Hand()[0], card);
}

TEST_F(PointerInput, AFacingKeepsItsPredictionWhileThePointerCrossesAGap) {
    const HexCoords hex = FreeHexBeside(Hero());
    const glm::vec3 center = HexPosition(hex);
    const auto aim = [&](glm::vec2 offset) {
        return Scene().Stage.WorldToCanvas(center + glm::vec3(offset.x, 0, offset.y));
    };
    Game.MouseDown(At(Hero().Coordinates));
    // Only one facing on offer, so the far side of its ring chooses nothing.
    DragAction action = *Scene().Actions.ActiveAction();
    // Removes the other facings on this hex only and leaves the remaining hexes as they were.
    std::erase_if(action.Targets,
                  [&](HexTarget target) { return target.Coords == hex && target.Direction != Direction::Dir3; });
    Scene().Actions.BeginDrag(action, Scene(), false);
    // An offset of 2 lies in the ring on the side of Dir3. The offset of -1.5 after it is also in
    // the ring, but its facing is no longer offered, so it chooses nothing and the last prediction
    // has to stand.
    Game.MoveTo(aim({2, 0}));
    ASSERT_TRUE(Scene().Actions.Prediction.IsShown());
    Game.MoveTo(aim({-1.5f, 0}));
    EXPECT_TRUE(Scene().Actions.Prediction.IsShown());
    // Back on the offered side before the release, so the move is played with Dir3 and not lost to
    // the gap.
    Game.MoveTo(aim({2, 0}));
    Game.MouseUp();
    EXPECT_EQ(Hero().Coordinates, hex);
    EXPECT_EQ(Hero().Direction, Direction::Dir3);
}

TEST_F(PointerInput, AHealIsPredictedUpToTheMaximumThatFatigueLeaves) {
    Pawn& hero = Hero();
    // Fatigue lowers the maximum that EffectiveMaxHp reports, and a heal may not go past it. With
    // 1 missing the prediction is +1 although the card heals more, and with nothing missing it is
    // +0.
    hero.ModifierStacks.Fatigue = 2;
    // Below the lowered maximum by less than the heal, and at it.
    for (const auto& [missing, total] : {std::pair{1, "+1"}, std::pair{0, "+0"}}) {
        hero.Health = hero.EffectiveMaxHp() - missing;
        Game.MouseDown(Player.Give("sp_mend"));
        Game.MoveTo(At(hero.Coordinates));
        Game.Wait(0.3);
        ASSERT_TRUE(Scene().Actions.Prediction.IsShown());
        const std::string shown = Game.VisibleText(Scene().PawnStats.Find(hero)->Prediction);
        // The first line of the text is the total. If there is no further line, find returns npos
        // and substr keeps the whole text.
        EXPECT_EQ(shown.substr(0, shown.find('\n')), total);
        Game.MouseUp();
        EXPECT_EQ(hero.Health, hero.EffectiveMaxHp());
    }
}

TEST_F(PointerInput, AClickThatMovesWordsOnTakesUpNoPawnAndTheNextPressTakesTheOnePressed) {
    const DialogueSetup::Sequence words{"words", {}, {{"unlock_aya_ha"}}};
    Scene().UI.Dialogue.ShowSequence(words, {}, false);
    Game.Step();
    // The click lands on the hero but belongs to the dialogue, so it only moves the words on. Once
    // they are gone, the same click takes her up.
    Game.Click(At(Hero().Coordinates));
    EXPECT_TRUE(Scene().Actions.InDefaultState());
    ASSERT_TRUE(Game.WaitUntil([&] { return !Scene().UI.Dialogue.Displaying(); }));
    Game.Click(At(Hero().Coordinates));
    EXPECT_FALSE(Scene().Actions.InDefaultState());
}

TEST_F(PointerInput, AClickOnAPanelEndsAClickDragAsAMissWithoutPlayingIt) {
    const HexCoords home = Hero().Coordinates;
    Game.Click(At(home));
    DragAction action = *Scene().Actions.ActiveAction();
    // Gives the action a message for a miss. Without one, an action that ended silently could not
    // be told from one that ended as a miss.
    action.ErrorOnFieldOutOfHighlight = ErrorPromptKind::SpellTargetNotInLos;
    Scene().Actions.BeginDrag(action, Scene(), false);
    Game.Step();
    Game.MoveTo(At(FreeHexBeside(Hero())));
    ASSERT_FALSE(Scene().Actions.InDefaultState());
    // The pointer has already chosen a hex beside the hero, yet the click is on the panel, so that
    // move must not be played.
    Game.Click(Scene().UI.EnemyPanel);
    EXPECT_TRUE(Scene().Actions.InDefaultState());
    EXPECT_EQ(Scene().UI.ErrorPrompt.ShownKind(), ErrorPromptKind::SpellTargetNotInLos);
    EXPECT_EQ(Hero().Coordinates, home);
}

TEST(SpawnerHover, DescribesTheUnitAsStrongAsItWillArrive) {
    GameDriver driver;
    BattlePlayer player(driver);
    BattleDescriptor battle = DescribeBattle("lv_meadow");
    // Raises the level of standard enemies, so the level in the spawner's data and the level on
    // arrival differ.
    battle.DifficultySettings.SetDifficultyMod(DifficultyMod::StrongerStandardEnemies1);
    player.Begin(battle);
    const BattleState& state = player.State();
    const auto spawn = state.GetSpawnerSpawn(SpawnerHandle{0}, 0);
    ASSERT_GT(spawn.Count, 0);
    driver.Hover(player.Scene().HexToCanvas(state.BoardManager.Spawners[0]));
    driver.Wait(0.3);
    const std::string foretold = driver.VisibleText("PawnDetails");

    const int level = state.DifficultyInfo().AdjustEnemyLevel(spawn.Pawn, spawn.Level);
    // If the two levels were equal, the comparison below would pass even for a panel that ignored
    // the difficulty.
    ASSERT_NE(level, spawn.Level);
    // Shows the same unit at the adjusted level by a direct call. The text must be the same as the
    // one the hover gave.
    player.UI().ShowPawnDetails(
        PawnDetailsData(spawn.Pawn.Get(), CardUpgrades::WithLevel(level), state.EnemyPlayer(), false),
        MatchFactions::AI(state));
    EXPECT_EQ(driver.VisibleText("PawnDetails"), foretold);
}

class TouchInput : public OpenBattleTest<InputDevice::Touch> {};

TEST_F(TouchInput, EachTapOnAPawnOpensOrClosesItsDetails) {
    // The three taps go to the same foe: the first opens the details, the second closes them and
    // the third opens them again.
    for (const bool isOpen : {true, false, true}) {
        Game.Tap(At(Foe().Coordinates));
        Game.Wait(0.3);
        EXPECT_EQ(Scene().UI.PawnDetails.IsActive(), isOpen);
    }
}

TEST_F(TouchInput, ACardIsDiscardedByDraggingTheFingerOntoTheDeck) {
    Game.TouchDown(Scene().UI.PlayerHand.GetSlot(0));
    Game.MoveTo("DeckButton");
    Game.TouchUp();
    EXPECT_FALSE(State().HumanPlayer().Hand()[0]);
    // The finger is lifted over the deck's button, which opens the piles on a tap. Here it has to
    // count as a drop and open no screen.
    EXPECT_FALSE(Scene().UI.ScreenExists());
}

TEST_F(TouchInput, ATappedCardOfEitherPileKeepsItsDetailsUp) {
    BattleDeck& deck = State().HumanPlayer().Deck;
    // Moves the last card to draw onto the discard pile, so that each pile has a card to tap and
    // no card is in both.
    deck.DiscardPile = {deck.DrawOrder.back()};
    deck.DrawOrder.pop_back();
    Game.Tap("DeckButton");
    ASSERT_TRUE(Scene().UI.ScreenExists());
    // The first card to draw and the discarded one, whose tile comes after all those to draw.
    for (const std::string& tile : {std::string("Piles/Card0"), "Piles/Card" + std::to_string(deck.DrawOrder.size())}) {
        // Takes away the details left by the previous tile, or the second round would pass without
        // its tap doing anything.
        Scene().UI.HideSpellDetails();
        Game.Tap(tile);
        Game.Wait(0.3);
        EXPECT_TRUE(Scene().UI.CardDetails.IsActive()) << tile;
    }
}

TEST_F(TouchInput, LiftingTheFingerFromTheDraggedCardEndsItsDrag) {
    Widget& slot = Scene().UI.PlayerHand.GetSlot(0);
    Game.TouchDown(slot);
    Game.MoveTo(At(Hero().Coordinates));
    ASSERT_FALSE(Scene().Actions.InDefaultState());
    // Back on the slot it came from. Releasing there puts the card back, where over the hero it
    // would have been a drop.
    Game.MoveTo(slot);
    Game.Wait(0.3);
    Game.TouchUp();
    EXPECT_TRUE(Scene().Actions.InDefaultState());
}

// Adds the pad's own input state to the open battle. A discard is a held button and not a press,
// so it has a helper that holds it for 0.6 seconds.
class PadInput : public OpenBattleTest<InputDevice::Gamepad> {
protected:
    BattleGamepadInput& Pad() { return Scene().UI.GamepadInput(); }
    void HoldDiscard() { Game.Hold(PadButton::West, 0.6); }
};

TEST_F(PadInput, CancelTakesAnActionBackStepByStep) {
    const HexCoords hex = FreeHexBeside(Hero());
    // Leaves the move one confirm short of being played: the hex is chosen and the facing is being
    // selected. The first cancel goes back to choosing the hex and the second gives up the action,
    // with the hero still where she was.
    Player.Aim(AIMove::Move(Hero(), {hex, Direction::Dir3}));
    EXPECT_EQ(Pad().SelectedDirection(), Direction::Dir3);
    Game.Press(PadButton::East);
    EXPECT_EQ(Pad().CurrentState(), PadState::ActiveAction);
    Game.Press(PadButton::East);
    EXPECT_EQ(Pad().CurrentState(), PadState::CursorDefault);
    EXPECT_TRUE(Scene().Actions.InDefaultState());
    EXPECT_NE(Hero().Coordinates, hex);
}

TEST_F(PadInput, OnlyAFacingThatIsOfferedCanBeSelected) {
    Game.Press(PadButton::South);
    // The hero's action, narrowed as a spell's facing filter would narrow it.
    DragAction action = *Scene().Actions.ActiveAction();
    // Leaves only facings from Dir4 on, so the selection cannot start from the lowest facing and
    // has to start from the lowest one offered.
    std::erase_if(action.Targets, [](HexTarget target) { return target.Direction < Direction::Dir4; });
    Scene().Actions.BeginDrag(action, Scene(), false);
    Game.Press(PadButton::South);
    EXPECT_EQ(Pad().SelectedDirection(), Direction::Dir4);
    // The step to the side must not lead to a facing that was removed, so the confirm after it
    // still turns the hero to Dir4.
    Game.Press(PadButton::DpadRight);
    Game.Press(PadButton::South);
    EXPECT_EQ(Hero().Direction, Direction::Dir4);
}

TEST_F(PadInput, NeitherConfirmNorDiscardWorksWhileActionsAreNotAllowed) {
    Scene().Actions.SetAllowActions(false);
    Game.Press(PadButton::South);
    EXPECT_EQ(Pad().CurrentState(), PadState::CursorDefault);
    // Moving the focus is not an action, so the hand can be looked through. Only the confirm and
    // the discard have to be held back.
    Player.FocusCard(*State().HumanPlayer().Hand()[0]);
    Game.Press(PadButton::South);
    EXPECT_EQ(Pad().CurrentState(), PadState::HandSelected);
    HoldDiscard();
    EXPECT_TRUE(State().HumanPlayer().Hand()[0]);
}

TEST_F(PadInput, ACardThatHasLeftTheHandIsNotPlayedAgain) {
    const CardPtr card = State().HumanPlayer().Hand()[0];
    Player.FocusCard(*card);
    // The card goes while the focus is still on its slot, and the press must not use the card
    // remembered there.
    State().HumanPlayer().RemoveCard(*card);
    Game.Press(PadButton::South);
    EXPECT_TRUE(Scene().Actions.InDefaultState());
}

TEST_F(PadInput, AHoldDiscardsUnlessALessonHasHiddenTheDeckOrAHintIsUp) {
    Player.FocusCard(*State().HumanPlayer().Hand()[0]);
    // A lesson hides the deck by switching off its button, and then there is nowhere to discard
    // to. Once the button is back, the hint is the only thing left to block the hold.
    Scene().UI.DeckPreviewButton.SetActive(false);
    HoldDiscard();
    EXPECT_TRUE(State().HumanPlayer().Hand()[0]);
    Scene().UI.DeckPreviewButton.SetActive(true);

    // Marks no prompt as seen, because a hint already completed would not come up.
    PlayerProfile::Current().CompletedTutorialMask = TutorialPrompt::None;
    Scene().UI.ShowTutorialBubble({}, TutorialPrompt::Push, false);
    Game.Wait(0.3);
    ASSERT_TRUE(Scene().UI.TutorialBubble.IsActive());
    HoldDiscard();
    EXPECT_TRUE(State().HumanPlayer().Hand()[0]) << "the hint takes the buttons first";
    // The hint takes two presses to go, after which the same hold reaches the card.
    Game.Press(PadButton::South);
    Game.Press(PadButton::South);
    ASSERT_FALSE(Scene().UI.TutorialBubble.IsActive());
    HoldDiscard();
    EXPECT_FALSE(State().HumanPlayer().Hand()[0]);
}

TEST_F(PadInput, TheFocusDoesNotStayOnASlotWhoseCardIsPlayed) {
    PlayerHandPresenter& hand = Scene().UI.PlayerHand;
    const CardPtr card = State().HumanPlayer().Hand()[1];
    Player.FocusCard(*card);
    // Tells the hand that the card in focus has been played. One frame later the focus must be on
    // a slot that has a card, so the next press has something to act on.
    hand.OnCardPlayed(card);
    Game.Step();
    EXPECT_TRUE(hand.SelectedSlot().HoldsCard());
}

TEST_F(PadInput, ADiscardHandsTheFocusBackToTheBoardCursor) {
    // Remembered before the focus goes to the hand, since after the discard the cursor has to be
    // on this hex again, and neither the slot nor the deck's button may still look selected.
    const HexCoords cursor = Pad().SelectedPosition();
    PlayerHandPresenter& hand = Scene().UI.PlayerHand;
    Player.FocusCard(*State().HumanPlayer().Hand()[0]);
    HoldDiscard();
    ASSERT_FALSE(State().HumanPlayer().Hand()[0]);
    EXPECT_EQ(Pad().CurrentState(), PadState::CursorDefault);
    EXPECT_EQ(Pad().SelectedPosition(), cursor);
    EXPECT_FALSE(hand.SelectedSlot().IsSelected());
    EXPECT_EQ(Scene().UI.DeckPreviewButton.DiscardState(), DeckPreviewButton::CardDiscardState::None);
}

TEST_F(PadInput, CancellingTheSkillWheelGivesBackTheCardBeingAimed) {
    const auto& hand = State().HumanPlayer().Hand();
    // Slots of the hand can be empty, so the pointer is tested before the card is asked for its
    // kind.
    const auto unit = std::ranges::find_if(hand, [](const CardPtr& card) { return card && card->IsUnit(); });
    ASSERT_NE(unit, hand.end());
    const CardPtr card = *unit;
    Player.FocusCard(*card);
    Game.Press(PadButton::South);
    ASSERT_EQ(Pad().CurrentState(), PadState::ActiveAction);
    // Holding the trigger opens the wheel over the action in progress. East cancels while it is
    // still held, so the release that follows must not choose a skill.
    Game.SetButton(PadButton::RightTrigger, true);
    Game.Step();
    Game.Press(PadButton::East);
    Game.SetButton(PadButton::RightTrigger, false);
    Game.Step();
    // The action is over, but the focus is on the card that was being aimed and not on the board,
    // so one press can aim it again.
    EXPECT_EQ(Pad().CurrentState(), PadState::HandSelected);
    EXPECT_EQ(&Scene().UI.PlayerHand.SelectedSlot(), Scene().UI.PlayerHand.FindSlot(*card));
    EXPECT_TRUE(Scene().Actions.InDefaultState());
}

TEST_F(PadInput, TheStickPressComesBackToTheEnhancementLastFocusedAndNeedsOne) {
    // The index of the focused icon in the row, or -1.
    const auto focused = [](const auto& icons) {
        const auto& shown = icons.ActiveDisplays;
        const auto at = std::ranges::find_if(shown, [](const auto* icon) { return icon->IsSelected(); });
        return at == shown.end() ? -1 : int(at - shown.begin());
    };
    RulesPanel& rules = Scene().UI.Rules;
    const std::vector<EnhancementId> enhancements{EnhancementId(0), EnhancementId(1), EnhancementId(2)};
    const std::vector<EnviroRuleId> shownRule{EnviroRuleId(1)};
    const MatchFactions factions = MatchFactions::Human(State());
    rules.ShowRules(shownRule, factions);
    ASSERT_EQ(rules.RuleDisplays.ActiveDisplays.size(), 1u);

    // A rule is showing but no enhancement is, and then the press has nowhere to go.
    rules.ShowPassives({}, factions);
    Game.Press(PadButton::LeftStick);
    EXPECT_EQ(focused(rules.RuleDisplays), -1) << "the press reaches the rules only by way of the enhancements";

    rules.ShowPassives(enhancements, factions);
    Game.Press(PadButton::LeftStick);
    EXPECT_EQ(focused(rules.EnhancementDisplays), 0);
    Game.Press(PadButton::DpadRight);
    Game.Press(PadButton::DpadRight);
    EXPECT_EQ(focused(rules.EnhancementDisplays), 2);
    Game.Press(PadButton::LeftStick);
    EXPECT_EQ(focused(rules.EnhancementDisplays), -1);
    EXPECT_EQ(Pad().CurrentState(), PadState::CursorDefault);
    // The press before this one left the icons from the third enhancement, so this one comes back
    // to index 2 and not to the first.
    Game.Press(PadButton::LeftStick);
    EXPECT_EQ(focused(rules.EnhancementDisplays), 2);
    Game.Press(PadButton::DpadDown);
    EXPECT_EQ(focused(rules.RuleDisplays), 0);
    Game.Press(PadButton::DpadUp);
    EXPECT_EQ(focused(rules.EnhancementDisplays), 0) << "the rules go back up to the first enhancement";
}

TEST_F(PadInput, TheIconsAreLinkedAsRowsStackingUpwardAndWalkedInTheirOrder) {
    RulesPanel& rules = Scene().UI.Rules;
    const MatchFactions factions = MatchFactions::Human(State());
    const std::vector<EnviroRuleId> oneRule{EnviroRuleId(1)}, twoRules{EnviroRuleId(1), EnviroRuleId(2)};
    std::vector<EnhancementId> eight;
    // Eight icons fill one row of six, indexes 0 to 5, and begin a second with 6 and 7. That is
    // why icon 5 has no neighbour to its right and icon 0 has icon 6 above it.
    for (int id = 0; id < 8; ++id)
        eight.push_back(EnhancementId(id));
    rules.ShowRules(oneRule, factions);
    rules.ShowPassives(eight, factions);
    // Shown later with more rules, as after an undo: the column must reach the new one.
    rules.ShowRules(twoRules, factions);
    Game.Step();
    const auto& icons = rules.EnhancementDisplays.ActiveDisplays;
    ASSERT_EQ(icons.size(), 8u);
    ASSERT_EQ(rules.RuleDisplays.ActiveDisplays.size(), 2u);
    EXPECT_LT(icons[6]->CanvasRect().Max.y, icons[0]->CanvasRect().Min.y) << "the second row stands above the first";
    EXPECT_LT(icons[0]->CanvasRect().Max.y, rules.RuleDisplays.ActiveDisplays[0]->CanvasRect().Min.y);

    // Names the icon in focus by its row and index, such as e6 for the seventh enhancement or r0
    // for the first rule, and gives none if nothing is selected.
    const auto focus = [&] {
        for (const auto& [row, shown] :
             {std::pair{'e', std::vector<MirelButton*>(icons.begin(), icons.end())},
              std::pair{'r', std::vector<MirelButton*>(rules.RuleDisplays.ActiveDisplays.begin(),
                                                       rules.RuleDisplays.ActiveDisplays.end())}})
            for (size_t i = 0; i < shown.size(); ++i)
                if (shown[i]->IsSelected()) return row + std::to_string(i);
        return std::string("none");
    };
    // The links: a grid of rows that stack upward, the rules a column, every enhancement down to the first rule.
    const auto leaf = [](const MirelButton* icon) { return &icon->Leaf(); };
    const auto& shownRules = rules.RuleDisplays.ActiveDisplays;
    // The links are read from the widgets themselves, without a press, so this part holds whatever
    // the pad handling makes of them.
    EXPECT_EQ(leaf(icons[0])->Up.Get(), leaf(icons[6]));
    EXPECT_EQ(leaf(icons[6])->Down.Get(), leaf(shownRules[0])) << "every enhancement leads down to the first rule";
    EXPECT_EQ(leaf(icons[5])->Right.Get(), nullptr);
    EXPECT_EQ(leaf(shownRules[0])->Up.Get(), leaf(icons[0]));
    EXPECT_EQ(leaf(shownRules[1])->Up.Get(), leaf(shownRules[0]));

    // The ticks walk the icons in their order, whatever the rows: each press and the icon in focus after it.
    const std::pair<PadButton, const char*> walk[] = {
        {PadButton::LeftStick, "e0"}, {PadButton::DpadLeft, "e0"},  {PadButton::DpadRight, "e1"},
        {PadButton::DpadUp, "e0"},    {PadButton::DpadRight, "e1"}, {PadButton::DpadRight, "e2"},
        {PadButton::DpadRight, "e3"}, {PadButton::DpadRight, "e4"}, {PadButton::DpadRight, "e5"},
        {PadButton::DpadRight, "e6"}, {PadButton::DpadDown, "r0"},  {PadButton::DpadDown, "r1"},
        {PadButton::DpadDown, "r1"},  {PadButton::DpadUp, "r0"},    {PadButton::DpadUp, "e0"},
        {PadButton::DpadDown, "r0"},  {PadButton::DpadUp, "e0"},    {PadButton::DpadLeft, "e0"}};
    for (const auto& [button, expected] : walk) {
        Game.Press(button);
        EXPECT_EQ(focus(), expected) << "after the press that should reach " << expected;
    }
    // The walk ended on e0, so seven steps reach e7, the last one, passing from the first row into
    // the second on the way.
    for (int step = 0; step < 7; ++step)
        Game.Press(PadButton::DpadRight);
    EXPECT_EQ(focus(), "e7");
    Game.Press(PadButton::DpadRight);
    EXPECT_EQ(focus(), "none");
    EXPECT_EQ(Pad().CurrentState(), PadState::CursorDefault) << "right from the last icon leaves them";
}

TEST_F(PadInput, TheFocusLeavesTheBoardAndComesBack) {
    Game.Press(PadButton::RightStick);
    EXPECT_TRUE(Scene().UI.EnemyPanel.IsSelected);
    Game.Press(PadButton::DpadDown);
    EXPECT_FALSE(Scene().UI.EnemyPanel.IsSelected);
    // Eight steps are enough to leave the board at its lower edge from the row the cursor stands
    // on. Those left over must stay in the hand.
    for (int row = 0; row < 8; ++row)
        Game.Press(PadButton::DpadDown);
    EXPECT_EQ(Pad().CurrentState(), PadState::HandSelected);
    Game.Press(PadButton::DpadUp);
    EXPECT_EQ(Pad().CurrentState(), PadState::CursorDefault);
    // Coming up from the hand puts the cursor on the hero and not on the bottom row it left by.
    EXPECT_EQ(Pad().SelectedPosition(), Hero().Coordinates);
}

TEST_F(PadInput, TheHandKeepsItsFocusUnderTheEnemyPanelButNotUnderTheIcons) {
    PlayerHandPresenter& hand = Scene().UI.PlayerHand;
    RulesPanel& rules = Scene().UI.Rules;
    const std::vector<EnhancementId> enhancements{EnhancementId(0)};
    rules.ShowPassives(enhancements, MatchFactions::Human(State()));
    const CardPtr card = State().HumanPlayer().Hand()[1];
    Player.FocusCard(*card);
    Game.Press(PadButton::RightStick);
    ASSERT_TRUE(Scene().UI.EnemyPanel.IsSelected);
    // The enemy panel only borrows the focus, so the hand still knows its slot and the second
    // press goes back to that card.
    EXPECT_EQ(hand.FindSlot(*card), &hand.SelectedSlot());
    EXPECT_TRUE(hand.SelectedSlot().IsSelected()) << "the slot to come back to stays marked";
    Game.Press(PadButton::RightStick);
    EXPECT_EQ(Pad().CurrentState(), PadState::HandSelected);
    EXPECT_EQ(hand.FindSlot(*card), &hand.SelectedSlot());

    // The icons take the focus over completely, and the slot may not stay marked beside them.
    Game.Press(PadButton::LeftStick);
    ASSERT_TRUE(rules.EnhancementDisplays.ActiveDisplays[0]->IsSelected());
    EXPECT_FALSE(hand.SelectedSlot().IsSelected());
}

} // namespace
} // namespace veyrun
