/*
 * Runs real battles through a test fixture and checks how the views on the board follow the battle
 * state, which changes ahead of what is shown. A test changes the state through the dispatcher or
 * directly, or calls a presenter itself, then lets frames pass with Game.Step or Game.Wait and
 * reads back outlines, opacities, texts, poses or pixels. Timing carries much of the meaning: a
 * check right after a few steps catches the display before it has caught up, and one after a
 * longer wait catches it settled. Three fixtures share this pattern and differ in the level they
 * open: a default one, one with a spawner and one with a boss.
 */
#include "core/battle/pawns/damage.h"
#include "core/data/specific_references.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/boss_presenter.h"
#include "game/battle_screen/board/field_presenter.h"
#include "game/battle_screen/board/pawn_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/board/spawner_presenter.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/aiming_aids.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/stage/battle_skin.h"
#include "game/presentation/stage/stage.h"
#include "support/base/log_capture.h"
#include "support/engine/test_graphics.h"
#include "support/game/open_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::HasSubstr;
using testing::Not;

class BoardViews : public OpenBattleTest<> {
protected:
    // Dereferences the result of Find at once, so the pawn must already have a bar. Tests that
    // expect a bar to be missing call Find themselves.
    PawnStatsPresenter& Bar(const Pawn& pawn) const { return *Scene().PawnStats.Find(pawn); }
    /// On one line.
    std::string TextOf(Widget& widget) {
        // Line breaks become spaces and trailing spaces are cut. For an empty or blank text
        // find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is an empty
        // string.
        std::string text = Game.VisibleText(widget);
        std::ranges::replace(text, '\n', ' ');
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

// The attack changes the foe's health within three frames, while the bar goes on showing the
// snapshot it had. Only when the dispatcher is idle again must the two agree.
TEST_F(BoardViews, ABarKeepsItsNumbersUntilTheBlowHasBeenShown) {
    const int health = Foe().Health;
    Scene().Dispatcher().Dispatch(State().Actions().Attack(Hero(), Foe()));
    Game.Step(3);
    ASSERT_LT(Foe().Health, health);
    EXPECT_EQ(Bar(Foe()).DisplayedSnapshot().Health, health);
    ASSERT_TRUE(Game.WaitUntil([&] { return Scene().Dispatcher().IsIdle(); }));
    Game.Wait(0.2);
    EXPECT_EQ(Bar(Foe()).DisplayedSnapshot().Health, Foe().Health);
    // The difference is negative, so to_string supplies the minus sign: a fall from 5 to 3 looks
    // for "-2".
    EXPECT_THAT(TextOf(Bar(Foe())), HasSubstr(std::to_string(Foe().Health - health)));
}

TEST_F(BoardViews, AUnitWithItsOwnBaseStillShowsWhatItFaces) {
    // The card is copied before it is changed, because Data is a pointer and an edit through it
    // would reach whatever else uses the same card.
    PawnCardData unit = *Foe().Data;
    unit.BaseOverride = Scene().Stage.Skin()->Obstacle;
    Pawn pawn = Foe();
    pawn.Data = &unit;
    const auto& view = Scene().Stage.World.Add<PawnPresenter>("OwnBase", pawn, pawn.Coordinates, false);
    EXPECT_TRUE(view.Find("BaseOverride"));
    EXPECT_TRUE(view.Find("Base")->IsActive());
    // Only the disc gives way to the override. Its parent stays active, or the frontal arc beneath
    // it would vanish too and the facing could not be read.
    EXPECT_FALSE(view.Find("Base/Disc")->IsActive());
    EXPECT_TRUE(view.Find("Base/FrontalArc")->IsActive());
}

TEST_F(BoardViews, EachObstacleTakesOneOfItsWorldsLooksByChance) {
    const std::vector<std::string>& looks = Scene().Stage.Skin()->ObstacleMeshes;
    ASSERT_GT(looks.size(), 1u) << "the battle's world has rocks of more than one look";
    std::vector<engine::AssetHandle<engine::Model>> models;
    // The looks are loaded again by path so that a rock's model handle can be matched to its index
    // here. This relies on two loads of one path giving equal handles.
    for (const std::string& look : looks)
        models.push_back(engine::LoadAsset<engine::Model>(look));
    std::set<size_t> seen;
    // Four rounds over the same eight hexes of row 7 make the 32 draws. With two equally likely
    // looks, the chance that all 32 agree is 2 in 2^32, so the test does not fail by bad luck. The
    // set gathers indices over all rounds, so counting a rock twice does no harm.
    for (int round = 0; round < 4; ++round) {
        for (int x = 0; x < 8; ++x)
            Scene().Board.CreateSpecialHex(SpecificReferences::Load().SpecialHexes.Obstacle, {x, 7});
        Game.Step(2);
        for (Node& object : Scene().Board.Children()) {
            // The board's children hold more than these rocks, so only special hexes that pick
            // their mesh at random are counted.
            if (object.Name != "SpecialHex" || !object.Get<RandomizeMesh>()) continue;
            const auto* mesh = object.GetInChildren<ModelNode>();
            ASSERT_TRUE(mesh);
            const auto look = std::ranges::find(models, mesh->Model);
            ASSERT_NE(look, models.end());
            seen.insert(size_t(look - models.begin()));
        }
    }
    EXPECT_EQ(seen.size(), looks.size()) << "32 rocks, and never a second look among them";
}

TEST_F(BoardViews, AUnitWithoutAModelGetsAFigurelessViewThatNeverOutlines) {
    const LogCapture log;
    PawnCardData unit = *Foe().Data;
    unit.PrefabRef.clear();
    Pawn pawn = Foe();
    pawn.Data = &unit;
    PawnsManagerPresenter& views = Scene().Pawns;
    views.CreatePawnPresenter(pawn, pawn.Coordinates, false);
    // The new view is taken from the back of the list, since the foe's own view is still listed
    // and a lookup by pawn could return that one.
    PawnPresenter& view = *views.Presenters.back();
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("Invalid prefab reference for pawn " + unit.StringId)));
    EXPECT_FALSE(view.Figure.Body.IsActive());
    EXPECT_TRUE(view.Find("Base")->IsActive());
    view.SetOutline(PawnOutline::Hovered);
    // Outlines are held back while a unit rises, so the wait goes well past the rise. Otherwise
    // the check would pass for a view that merely had not finished rising.
    Game.Wait(2.5);
    EXPECT_EQ(view.ShownOutline(), PawnOutline::Off);
    views.RemovePawnPresenter(pawn);
    Game.Wait(3);
}

// The figure's animation runs at a speed that grows from 0 to 1 over the rise. The first half
// checks the end points and a settled view; the second rebuilds the views as an undo does and
// looks at one in mid-rise.
TEST_F(BoardViews, AUnitRisesSlowlyOutOfStoneAndAnUndoRaisesItAgain) {
    PawnPresenter& before = *Scene().Pawns.TryGetPawnPresenter(Foe());
    EXPECT_EQ(SpeedWhileRising(0), 0);
    EXPECT_EQ(SpeedWhileRising(1), 1);
    Game.Wait(3);
    EXPECT_EQ(before.Figure.Animation.Animator().Speed, 1);

    // The rebuild gives the foe another view, so the reference taken above is not used past this
    // point.
    Scene().Pawns.RemoveAllPresentersImmediate();
    Scene().Pawns.RecreateAllPresenters();
    PawnPresenter& after = *Scene().Pawns.TryGetPawnPresenter(Foe());
    const engine::Animator& animation = after.Figure.Animation.Animator();
    Game.Wait(0.4);
    EXPECT_GT(animation.Speed, 0);
    EXPECT_LT(animation.Speed, 1);
    // The outline asked for during the rise is kept and shown once the rise is over. Nothing asks
    // for it a second time below.
    after.SetOutline(PawnOutline::Hovered);
    EXPECT_EQ(after.ShownOutline(), PawnOutline::Off);
    Game.Wait(1.5);
    EXPECT_EQ(after.ShownOutline(), PawnOutline::Hovered);
    EXPECT_EQ(animation.Speed, 1);
}

TEST_F(BoardViews, ANewPawnsBaseIsThereAtOnceAndTurnsToStoneBeforeItCrumblesWithTheFigure) {
    Scene().Pawns.RemoveAllPresentersImmediate();
    Scene().Pawns.RecreateAllPresenters();
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Hero());
    const engine::Decal& disc = view.Find<PawnBase>("Base")->Disc;
    // A copy of the colour, because disc is a reference to the live decal, whose colour changes as
    // the stone sets in.
    const Color side = disc.Color;
    Game.Step();
    EXPECT_EQ(disc.Opacity, 1) << "under a figure that has only begun to rise";
    Game.Wait(3);
    view.StonificateOut({}, false);
    // The two waits sample the death at 0.3 and 1.1 of its length: first the disc is fully opaque
    // but already another colour, then it has gone. Greying therefore comes before fading.
    Game.Wait(0.3 * PawnPresenter::DeathAnimationTime);
    EXPECT_EQ(disc.Opacity, 1);
    EXPECT_NE(disc.Color, side) << "greying";
    Game.Wait(0.8 * PawnPresenter::DeathAnimationTime);
    EXPECT_EQ(disc.Opacity, 0);
}

TEST_F(BoardViews, AfterAnUndoOnlyTheSideToMoveRisesOutlinedAsReady) {
    // A foe that left its move unused still holds it during the player's turn.
    Foe().SetFlag(PawnFlags::HasStandardMoveAvailable);
    // With these flags set both pawns can move, so whose turn it is remains as the reason for
    // their different outlines.
    Foe().ClearFlag(PawnFlags::SummoningSickness | PawnFlags::CantMoveThisTurn);
    ASSERT_TRUE(Foe().CanMove());
    ASSERT_TRUE(Hero().CanMove());
    Scene().Pawns.RemoveAllPresentersImmediate();
    Scene().Pawns.RecreateAllPresenters();
    Game.Wait(2);
    EXPECT_EQ(Scene().Pawns.TryGetPawnPresenter(Hero())->ShownOutline(), PawnOutline::CanMove);
    EXPECT_EQ(Scene().Pawns.TryGetPawnPresenter(Foe())->ShownOutline(), PawnOutline::Off);
}

TEST_F(BoardViews, AFoeThatCanActIsOutlinedForMovingOrForStrikingOnly) {
    Foe().SetFlag(PawnFlags::HasStandardMoveAvailable);
    Foe().ClearFlag(PawnFlags::SummoningSickness | PawnFlags::CantMoveThisTurn);
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Foe());
    view.OutlineActive();
    EXPECT_EQ(view.ShownOutline(), PawnOutline::EnemyCanMove);
    // Copied by value, since the striker found below may turn out to be this same foe, whose
    // outline would then have changed.
    const engine::Outline moving = view.FigureOutline();

    // The hero steps in front of a foe that can strike but not move.
    Pawn* striker = nullptr;
    // Every foe gets the flags, but the hero is moved only until a striker is found. After that
    // the first condition skips the rest, which leaves the hero standing in front of the striker.
    // A foe facing off the board or towards an occupied hex is passed over.
    for (Pawn* listed : State().Resolved(State().EnemyPlayer().Pawns)) {
        Pawn& pawn = *listed;
        pawn.SetFlag(PawnFlags::CantMoveThisTurn | PawnFlags::HasAttackAvailable);
        const HexCoords ahead = GetFieldInDirection(pawn.Coordinates, pawn.Direction);
        if (striker || !pawn.CanAttack() || !State().BoardManager.Exists[ahead] ||
            State().PawnsManager.TryGetPawn(ahead))
            continue;
        Hero().Move(ahead, Hero().Direction);
        // Being able to attack is not enough. The pawn must also have the hero in reach from where
        // it stands, or it would get no outline for striking.
        if (pawn.CanAttackAndHasTarget()) striker = &pawn;
    }
    ASSERT_TRUE(striker) << "a foe that has the hero in reach";
    PawnPresenter& strikerView = *Scene().Pawns.TryGetPawnPresenter(*striker);
    strikerView.OutlineActive();
    EXPECT_EQ(strikerView.ShownOutline(), PawnOutline::EnemyCanAttack);
    EXPECT_NE(strikerView.FigureOutline().Color, moving.Color);
}

TEST_F(BoardViews, TheBasesOfThePlayersPawnsThatCanActGlowInPulsesThroughThePlayersTurn) {
    ASSERT_TRUE(Hero().CanMove());
    const PawnPresenter& hero = *Scene().Pawns.TryGetPawnPresenter(Hero());
    const PawnPresenter& foe = *Scene().Pawns.TryGetPawnPresenter(Foe());
    // The start values lie outside the expected range, so the first sample replaces both.
    float least = 10, most = 0;
    // Two seconds are sampled in steps of 0.02 s to catch both a trough and a crest of the pulse.
    for (int frame = 0; frame < 100; ++frame) {
        Game.Wait(0.02);
        least = std::min(least, hero.BaseEmission());
        most = std::max(most, hero.BaseEmission());
        EXPECT_EQ(foe.BaseEmission(), 0);
    }
    // Comparing the extremes as a ratio keeps the test free of the amplitude itself: 1.5 times it
    // over 0.5 times it is 3.
    EXPECT_NEAR(most / least, 3, 0.1f) << "from half the amplitude to one and a half times it";
    State().GameStateManager.CurrentPlayerId = PlayerId::Two;
    Game.Step();
    EXPECT_EQ(hero.BaseEmission(), 0) << "in another side's turn, though the pawn could still act";
    State().GameStateManager.CurrentPlayerId = PlayerId::One;
    Hero().SetFlag(PawnFlags::CantMoveThisTurn);
    Hero().ClearFlag(PawnFlags::HasStandardMoveAvailable);
    // Without a move the hero may still have a target from its hex, and its base then has a reason
    // to glow. The check is made only when neither action is left.
    if (!Hero().CanAttackAndHasTarget()) {
        Game.Step();
        EXPECT_EQ(hero.BaseEmission(), 0);
    }
}

TEST_F(BoardViews, TheFrontalArcIsThereAThirdOfTheWayIntoARiseAndGoneAQuarterIntoAFall) {
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Foe());
    ASSERT_EQ(view.FrontalArcAlpha(), 1);
    // The view leaves its post here but its node lives on while it falls, which is why the
    // reference can still be read a quarter of a second later.
    Scene().Pawns.RemovePawnPresenter(Foe());
    Game.Step();
    // One frame into the fall the arc is already down to between 0.4 and 0.5, so it does not fade
    // gradually from 1 but begins at about half.
    EXPECT_LE(view.FrontalArcAlpha(), 0.5f);
    EXPECT_GT(view.FrontalArcAlpha(), 0.4f);
    Game.Wait(0.26);
    EXPECT_EQ(view.FrontalArcAlpha(), 0);

    Scene().Pawns.CreatePawnPresenter(Foe(), Foe().Coordinates, false);
    const PawnPresenter& risen = *Scene().Pawns.Presenters.back();
    EXPECT_EQ(risen.FrontalArcAlpha(), 0);
    // The rise is sampled at 0.1 s, when the arc is partly there, and at 0.3 s, when it must be
    // complete.
    Game.Wait(0.1);
    EXPECT_GT(risen.FrontalArcAlpha(), 0);
    EXPECT_LT(risen.FrontalArcAlpha(), 1);
    Game.Wait(0.2);
    EXPECT_EQ(risen.FrontalArcAlpha(), 1);
}

TEST_F(BoardViews, ThePawnsOutlinesAreTheBattleCamerasSecondGroupAndTheirSubscribersHearOfEachGroup) {
    auto& renderer = *Scene().Stage.Camera.Get<HighlightsRenderer>();
    engine::SceneRenderer drawing;
    engine::Camera& camera = Scene().Stage.Camera;
    // Repeats what the camera does for one group as it draws: the groups are listed, which brings
    // the renderer's lists up to date, and then the given group is announced to the subscribers.
    const auto pass = [&](int group) {
        camera.ListedOutlineGroups();
        camera.BeforeOutlineGroup(group, drawing);
    };
    pass(0);
    ASSERT_EQ(renderer.Effects.size(), 2u);
    EXPECT_TRUE(renderer.Effects[0].empty());
    EXPECT_EQ(renderer.Effects[1].size(), Scene().Pawns.Presenters.size());
    int heard = 0;
    const int subscriber = renderer.SubscribeOnWillRenderHighlight([&](engine::SceneRenderer&) { ++heard; });
    // Group 0 is empty and still counts, so the two passes are heard twice.
    pass(0);
    pass(1);
    EXPECT_EQ(heard, 2);
    // A painted frame announces the empty first group as well as the pawns'.
    heard = 0;
    Game.Step();
    engine::TestGraphics().ReadPixels(*camera.Picture());
    EXPECT_EQ(heard, 2);
    renderer.UnsubscribeOnWillRenderHighlight(subscriber);
    pass(1);
    EXPECT_EQ(heard, 2);

    auto& hero = *Scene().Pawns.TryGetPawnPresenter(Hero())->Figure.Body.Get<HighlightEffect>();
    // The mask serves as an index into Effects, so 3 means the fourth list. Changing it does not
    // move the effect, which stays in group 1 until the lists are rebuilt.
    hero.EffectGroupLayerMask = 3;
    // Unregistering looks in the list the mask names now. Index 3 lies beyond a list of two, so
    // nothing is removed and nothing may be read out of range.
    renderer.UnregisterHighlight(hero);
    EXPECT_EQ(renderer.Effects[1].size(), Scene().Pawns.Presenters.size()) << "its group is beyond the list";
    // The flag makes the next pass rebuild the lists and is cleared by it. The list grows to four
    // entries so that index 3 exists, with an empty one at 2.
    HighlightsRenderer::LayersDirty = true;
    pass(0);
    ASSERT_EQ(renderer.Effects.size(), 4u);
    EXPECT_TRUE(renderer.Effects[2].empty());
    EXPECT_THAT(renderer.Effects[3], testing::ElementsAre(&hero));
    EXPECT_FALSE(HighlightsRenderer::LayersDirty);

    // Counted only now, as the hero has left this group for the fourth. The foe's removal must
    // then take away exactly one.
    const size_t before = renderer.Effects[1].size();
    Scene().Pawns.RemovePawnPresenter(Foe());
    Game.Wait(1.5);
    EXPECT_EQ(renderer.Effects[1].size(), before - 1);
}

TEST_F(BoardViews, OutlinesKeepOffTheFiguresAndOffTheFacingsOnOffer) {
    // A rock nearer the camera than the hero and beside it, whose wide outline reaches over the hero's figure and
    // over the free hex beside it.
    engine::Camera& camera = Scene().Stage.Camera;
    const PawnPresenter& hero = *Scene().Pawns.TryGetPawnPresenter(Hero());
    const glm::vec3 body = hero.WorldPosition() + glm::vec3(0, hero.Figure.Height() / 2, 0);
    auto& rock = Scene().Stage.World.Add<engine::ModelNode>("Rock", Scene().Stage.Skin()->Obstacle);
    // Half way from the camera to the middle of the hero's body, then 3 units along the camera's
    // own x axis, so that the rock stands in front of the hero but beside it on screen.
    rock.Transform.Position =
        glm::mix(camera.WorldPosition(), body, 0.5f) + camera.WorldRotation() * glm::vec3(3, 0, 0);
    rock.Look.Outline = {Color::Hex(0x00ff00), 600};
    // Index 1 is the group that the pawns' outlines use, so the rock's outline is drawn under the
    // same rules as theirs.
    rock.Look.OutlineGroup = 1;
    const HexCoords free = FreeHexBeside(Hero());
    MovementIndicator& indicator = Scene().Actions.Indicator;
    // Draws a frame, reads the picture back and tests one pixel for the rock's outline. Viewport
    // coordinates run from 0 to 1 and are scaled by the picture's size. The limits accept a nearly
    // pure green, so slight blending does not matter.
    const auto outlinedAt = [&](glm::vec2 viewportPoint) {
        Game.Step();
        const engine::Bitmap picture = engine::TestGraphics().ReadPixels(*camera.Picture());
        const glm::ivec2 at = viewportPoint * glm::vec2(picture.Size);
        const uint8_t* pixel = picture.At(at.x, at.y);
        return pixel[1] > 230 && pixel[0] < 60 && pixel[2] < 60;
    };
    const glm::vec2 dot = Scene().Stage.CanvasToViewport(At(free));

    // This has to hold first: only if the outline reaches the free hex does its absence there,
    // once the picker is open, mean anything.
    EXPECT_TRUE(outlinedAt(dot)) << "the outline reaches the free hex";
    EXPECT_FALSE(outlinedAt(camera.WorldToViewport(body)));
    const Direction all[] = {Direction::None, Direction::Dir1, Direction::Dir2, Direction::Dir3,
                             Direction::Dir4, Direction::Dir5, Direction::Dir6};
    indicator.Show(free, all, Direction::None, Direction::Dir3);
    Game.Wait(0.6);
    EXPECT_FALSE(outlinedAt(dot));
    EXPECT_FALSE(outlinedAt(Scene().Stage.CanvasToViewport(indicator.MarkRect(Direction::Dir3).Center())));
    indicator.Hide();
    EXPECT_TRUE(outlinedAt(dot)) << "a hidden picker keeps nothing off";
}

// The kill is raised as the action runs, ahead of the display: the skull waits for the death to be shown, and a
// bar that took the look of a death on hearing of the kill would put it up before the blow has landed.
TEST_F(BoardViews, ADeadPawnsSkullWaitsUntilItsDeathIsShown) {
    Pawn& foe = Foe();
    // With one point of health left, any damage at all kills the foe.
    foe.Health = 1;
    const auto skull = [&] {
        // The bar may already be gone when WaitUntil polls this, so a missing bar counts as no
        // skull instead of being dereferenced.
        const PawnStatsPresenter* bar = Scene().PawnStats.Find(foe);
        return bar && bar->Find("HealthAnimation")->IsActive();
    };
    Scene().Dispatcher().Dispatch(State().Actions().Attack(Hero(), foe));
    Game.Step(3);
    ASSERT_FALSE(foe.IsAlive());
    EXPECT_FALSE(skull()) << "the blow has not been shown yet";
    EXPECT_TRUE(Game.WaitUntil(skull, 5));
}

TEST_F(BoardViews, ABarTakesTheLookOfADeathWhenItsOwnPawnsKillIsShown) {
    const Node& foeSkull = *Bar(Foe()).Find("HealthAnimation");
    const Node& heroSkull = *Bar(Hero()).Find("HealthAnimation");
    // Only the event is raised, and no attack runs. The foe's bar must remember the kill and act
    // on it when the foe's view is removed, whereas the hero's bar, with no kill recorded, keeps
    // its look.
    State().EventBus.TriggerEvent(OnPawnKilled{Foe(), DamageInstance{}});
    Game.Step(2);
    EXPECT_FALSE(foeSkull.IsActive()) << "heard of, not yet shown";
    Scene().Pawns.RemovePawnPresenter(Foe());
    Scene().Pawns.RemovePawnPresenter(Hero());
    Game.Step(2);
    EXPECT_TRUE(foeSkull.IsActive());
    EXPECT_FALSE(heroSkull.IsActive()) << "a view that goes without a kill takes its bar along as it was";
}

TEST_F(BoardViews, ADeadPawnsBarShowsASkullForItsHealthWhileItsAttackFadesWithTheStone) {
    PawnStatsPresenter& bar = Bar(Hero());
    bar.FadeOut();
    EXPECT_FALSE(bar.HealthDisplay.IsActive());
    EXPECT_FALSE(bar.Find("HeroFrame")->IsActive());
    EXPECT_TRUE(bar.Find("HealthAnimation")->IsActive());
    EXPECT_FALSE(bar.StatusIndicatorRoot.IsActive());
    // Opacity multiplies down the tree, so the product is what a player sees, whichever of the two
    // nodes does the fading.
    const auto attackAlpha = [&] { return bar.Stats.Opacity * bar.AttackDisplay.Opacity; };
    // The waits add up to 0.3, 0.7 and 1.1 of the death: still nearly opaque, part way through the
    // fade, and gone.
    Game.Wait(0.3 * PawnPresenter::DeathAnimationTime);
    EXPECT_GT(attackAlpha(), 0.95f);
    Game.Wait(0.4 * PawnPresenter::DeathAnimationTime);
    EXPECT_GT(attackAlpha(), 0.1f);
    EXPECT_LT(attackAlpha(), 0.9f);
    Game.Wait(0.4 * PawnPresenter::DeathAnimationTime);
    EXPECT_EQ(attackAlpha(), 0);
}

// The death owns the bar: what the rest of the action draws on it brings no health back over the skull and gives
// the fading attack no other look.
TEST_F(BoardViews, WhatIsDrawnOnADeadPawnsBarAfterItsDeathChangesNothingThatShows) {
    PawnStatsPresenter& bar = Bar(Hero());
    const StatDisplay::Trend trend = bar.AttackDisplay.ShownTrend();
    const Color number = bar.AttackDisplay.Text.Style.Color;
    bar.FadeOut();
    PawnStatusSnapshot later = Hero().Snapshot();
    ASSERT_GT(later.Health, 0);
    // A raised attack would normally change the number's trend and colour, and health above zero
    // would bring the health display back. Both changes must have no effect after FadeOut.
    later.EffectiveAttack += 3;
    bar.UpdateStats(later);
    bar.SetSnapshot(later);
    bar.ResolveBuffs();
    Game.Wait(0.5 * PawnPresenter::DeathAnimationTime);
    EXPECT_FALSE(bar.HealthDisplay.IsActive());
    EXPECT_TRUE(bar.Find("HealthAnimation")->IsActive());
    EXPECT_EQ(bar.AttackDisplay.ShownTrend(), trend);
    EXPECT_EQ(bar.AttackDisplay.Text.Style.Color, number);
}

// An undo takes every view away to build the board again; no pawn has died, and no bar shows a skull meanwhile.
TEST_F(BoardViews, AnUndoTakesTheBarsAwayWithTheirViewsWithoutTheLookOfADeath) {
    PawnStatsPresenter& old = Bar(Hero());
    Scene().Pawns.RemoveAllPresentersImmediate();
    EXPECT_TRUE(old.HealthDisplay.IsActive());
    EXPECT_FALSE(old.Find("HealthAnimation")->IsActive());
    // The bar outlasts its view by the undo's stone time and is then dropped by the manager, so
    // old must not be read after this wait.
    Game.Wait(PawnPresenter::UndoStonificationTime + 0.1);
    EXPECT_FALSE(Scene().PawnStats.Find(Hero()));
}

TEST_F(BoardViews, AStatBarPhasesOutAndInEvenWhenItsViewIsLost) {
    const LogCapture log;
    PawnsManagerPresenter& views = Scene().Pawns;
    // Takes the view out of the list while the pawn and its bar remain, so that both calls below
    // fail to find it. Each must log its one error and still switch the bar.
    std::erase(views.Presenters, views.TryGetPawnPresenter(Foe()));
    views.HidePresenter(Foe());
    EXPECT_FALSE(Bar(Foe()).IsActive());
    views.PhaseIn(Foe(), Foe().Coordinates, Foe().Direction);
    EXPECT_TRUE(Bar(Foe()).IsActive());
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Failed to get pawn presenter for phase_out",
                                                   "Failed to get pawn presenter for phase_in"));
}

TEST_F(BoardViews, APawnThatChangesSidesStandsOnANewBaseAndStrikesInItsNewColour) {
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Foe());
    // If the foe's side were already neutral, the change of sides below would prove nothing.
    ASSERT_NE(State().GetPlayer(Foe().Owner).Faction, Faction::Neutral);
    view.PlayAttackParticle(Hero().Coordinates, false);
    EXPECT_FALSE(Scene().Pawns.Find("effect:swipe"));

    // Kept only to compare addresses. The base it points to is replaced below, so it must not be
    // dereferenced afterwards.
    const Node* before = view.Find("Base");
    Scene().Pawns.ReplaceFactionObjects(Foe(), Faction::Neutral);
    Game.Step();
    const auto* base = view.Find<PawnBase>("Base");
    ASSERT_TRUE(base && base != before);
    EXPECT_EQ(base->Disc.Color, SideColor(Faction::Neutral));
    EXPECT_EQ(base->Disc.Opacity, 1);
    // The flag selects the heavy swipe. The same kind of call before the change of sides left no
    // plain neutral swipe behind.
    view.PlayAttackParticle(Hero().Coordinates, true);
    EXPECT_TRUE(Scene().Pawns.Find("effect:swipe_heavy"));
}

TEST_F(BoardViews, AShovedPawnRaisesDustAndCollidesInItsSidesColour) {
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Hero());
    const HexCoords away = FreeHexBeside(Hero());
    struct Case {
        Faction Side;
        const char* Push;
        const char* Collide;
    };
    // A side with a look of its own gets effects that carry its name, while the neutral side falls
    // back on the plain ones.
    for (const Case& side : {Case{Faction::Forest, "effect:push_forest", "effect:collide_forest"},
                             Case{Faction::Neutral, "effect:dust_puff", "effect:collide"}}) {
        SCOPED_TRACE(side.Push);
        Scene().Pawns.ReplaceFactionObjects(Hero(), side.Side);
        view.AnimatePush(away, {});
        view.AnimateCollision(away, {});
        EXPECT_TRUE(Scene().Pawns.Find(side.Push));
        EXPECT_TRUE(Scene().Pawns.Find(side.Collide));
        Game.Wait(1.5f);
    }
}

// Changes are summed by the fourth argument. Those of 7 are -2 and +2, which cancel and are not
// announced; 8 leaves +1/-3, shown in brackets; 9 is permanent, shown without brackets and, though
// queued last, announced first.
TEST_F(BoardViews, ChangesAreAnnouncedInTurnUnlessOneEffectTookThemBack) {
    PawnStatsManagerPresenter& bars = Scene().PawnStats;
    const PawnStatusSnapshot now = Hero().Snapshot();
    bars.ShowStatChange(Hero(), -2, 0, 7, now);
    bars.ShowStatChange(Hero(), 1, -3, 8, now);
    bars.ShowStatChange(Hero(), 2, 0, 7, now);
    bars.ShowPermanentBuff(Hero(), 0, 4, 9, now);
    bars.ResolveBuffs();
    Game.Wait(0.3);
    // At 0.3 s only the permanent change may be seen, so any bracket would mean that two
    // announcements overlap.
    EXPECT_THAT(TextOf(Bar(Hero())), AllOf(HasSubstr("+0/+4"), Not(HasSubstr("("))));
    Game.Wait(0.7);
    // The text "2/+0" would appear in either half of the cancelled pair, so its absence rules out
    // both.
    EXPECT_THAT(TextOf(Bar(Hero())), AllOf(HasSubstr("(+1/-3)"), Not(HasSubstr("2/+0"))));
}

TEST_F(BoardViews, APredictionSumsDamageAndHealing) {
    // Damage and healing together give the total followed by both parts: 3 damage and 1 healing
    // read "-2 -3 +1". Healing alone reads as just its amount. Forced healing of nothing reads
    // "+0", unless a broken shield suppresses it.
    const std::pair<PawnPrediction, const char*> cases[] = {
        {{.Damage = 3, .Heal = 1}, "-2 -3 +1"},
        {{.Heal = 2}, "+2"},
        {{.Damage = 2, .Heal = 2}, "0 -2 +2"},
        {{.ForceShowHeal = true}, "+0"},
        {{.ForceShowHeal = true, .BrokenShield = true}, ""},
        {{.AttackChange = 1, .ModifierChanges = {0, 2}}, "(+1/+0) 2"},
    };
    // All cases go through the same presenter, so each call to Show must also clear what the case
    // before it left behind.
    for (const auto& [prediction, text] : cases) {
        Bar(Hero()).Prediction.Show(prediction);
        EXPECT_EQ(TextOf(Bar(Hero()).Prediction), text);
    }
}

TEST_F(BoardViews, EachPredictionReplacesTheLastAndSparesPawnsThatAreNotShownYet) {
    // The second arrival waits for the first to be shown.
    Player.Summon(PlayerId::Two, "wu_tusker", FreeHexBeside(Hero()));
    const Pawn& unshown = Player.Summon(PlayerId::Two, "wu_tusker", FreeHexBeside(Hero()));
    ASSERT_FALSE(Scene().PawnStats.Find(unshown));
    auto copy = State().CopyForPrediction();
    // The unshown pawn is pushed, listed as dying and then removed from the copy, so each of these
    // paths meets a pawn without a bar. The foe's push must still be drawn.
    copy->PredictionLog->Pushes = {{Foe().Handle, {3, 3}, {4, 3}}, {unshown.Handle, {3, 3}, {4, 3}}};
    copy->PredictionLog->DeathsToDamage = {unshown.Handle};
    copy->RemovePawn(unshown.Handle);
    Scene().Actions.ShowPrediction(*copy, false);
    EXPECT_TRUE(Bar(Foe()).Find("Push")->IsActive());

    // A fresh copy has no pushes logged, so the foe's marker must go away even though nothing in
    // the new prediction mentions the foe.
    copy = State().CopyForPrediction();
    // This pawn exists only in the prediction and has no bar, so its +2 attack must appear on the
    // manager's own prediction presenter.
    Pawn arrival(PlayerId::One);
    arrival.Data = unshown.Data;
    arrival.Coordinates = {3, 3};
    arrival.Attack = 2;
    copy->AddPawn(arrival);
    Scene().Actions.ShowPrediction(*copy, false);
    EXPECT_FALSE(Bar(Foe()).Find("Push")->IsActive());
    EXPECT_EQ(TextOf(Scene().PawnStats.PredictionPresenter), "(+2/+0)");
}

TEST_F(BoardViews, ADelayedEffectPlacedOverALeftoverMarkerReplacesIt) {
    BoardManagerPresenter& board = Scene().Board;
    const HexCoords hex = FreeHexBeside(Hero());
    const LogCapture log;
    board.CreateDelayedEffect(hex, DelayedEffectId(0), 2);
    // Same hex and same effect as the call before, with no removal in between. The second must log
    // the leftover and take its place, not stand beside it.
    board.CreateDelayedEffect(hex, DelayedEffectId(0), 3);
    Game.Step();

    EXPECT_TRUE(log.Contains("but the previous presenter was not yet removed"));
    EXPECT_EQ(std::ranges::count_if(board.Children(), [](const Node& child) { return child.Name == "DelayedEffect"; }),
              1);
}

TEST_F(BoardViews, AnEmberGathersSpeedOutOfItsHexAndSettlesOnItsOrbitWithoutOvershooting) {
    FieldPresenter& field = *Scene().Board.TryGetFieldPresenter(FreeHexBeside(Hero()));
    field.SetEmberCount(1);
    // A reference to the live position, so each later read sees the current frame without another
    // lookup.
    const glm::vec3& ember = field.Find("Embers/Ember")->Transform.Position;
    Game.Step();
    // From rest, the first frame covers little of the way up to where a single ember rests.
    EXPECT_LT(ember.y, 0.03f);
    float highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Game.Step();
        highest = std::max(highest, ember.y);
    }
    EXPECT_NEAR(ember.y, 1.0f, 0.01f);
    // The highest point over all frames is checked as well as the last one, since an ember that
    // overshot and came back would pass the check above. The small margin is for rounding.
    EXPECT_LE(highest, 1.0f + 1e-4f);
}

TEST_F(BoardViews, AHexsGlowUnderItsEmbersIsMadeOnceAndOnlyStoppedAndStartedAfterwards) {
    FieldPresenter& bare = *Scene().Board.TryGetFieldPresenter({3, 3});
    FieldPresenter& field = *Scene().Board.TryGetFieldPresenter({4, 4});
    bare.SetEmberCount(0);
    EXPECT_FALSE(bare.Find("EmberGround"));
    // Counts the models directly under the field. The glow must not add one, because such a child
    // could be mistaken for the ember hex's own model.
    const auto models = [&] {
        return std::ranges::count_if(field.Children(), [](Node& child) { return dynamic_cast<ModelNode*>(&child); });
    };
    const auto modelsBefore = models();
    field.SetEmberCount(2);
    // A handle, not a raw pointer, because it turns false when the node is destroyed. That lets
    // the test tell a stopped glow from one that was removed.
    const Handle<EffectNode> glow = field.Find<EffectNode>("EmberGround");
    ASSERT_TRUE(glow);
    EXPECT_EQ(models(), modelsBefore) << "nothing that would pass for the ember hex";
    field.SetEmberCount(0);
    Game.Wait(2);
    ASSERT_TRUE(glow) << "stopped, not gone";
    EXPECT_FALSE(glow->IsPlaying());
    field.SetEmberCount(1);
    Game.Wait(0.5);
    EXPECT_EQ(field.Find<EffectNode>("EmberGround"), glow.Get());
    EXPECT_TRUE(glow->IsPlaying());
}

TEST_F(BoardViews, AMoveToWhereTheViewStandsTurnedAsThePawnFacesNowShowsNothing) {
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Hero());
    Game.Wait(2);
    const Direction facing = Hero().Direction;
    // Two steps round the six values, so the result differs from the pawn's facing whatever that
    // is.
    const Direction other = Direction((int(facing) + 2) % 6);
    bool done = false;
    // The pawn still faces the old way and the view already matches it, so this turn is out of
    // date. The callback must run within the call itself, before a frame passes.
    view.OnPawnAnimateMove(Hero().Coordinates, facing, Hero().Coordinates, other, [&] { done = true; });
    EXPECT_TRUE(done) << "a turn that the pawn's facing has already taken back";

    // Now the state agrees with the turn and the view does not, so the same call has something to
    // show and must finish later.
    Hero().Direction = other;
    done = false;
    view.OnPawnAnimateMove(Hero().Coordinates, facing, Hero().Coordinates, other, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(Game.WaitUntil([&] { return done; }, 2)) << "the view turns to it";
}

// The state runs ahead of the display: whatever the view last showed, a shove or a toss turns it as the pawn faces now.
TEST_F(BoardViews, AShoveABumpAndATossTurnTheViewAsThePawnFacesNow) {
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Hero());
    const HexCoords away = FreeHexBeside(Hero());
    const std::function<void()> motions[] = {[&] { view.AnimatePush(away, {}); },
                                             [&] { view.AnimateCollision(away, {}); },
                                             [&] { view.AnimatePushUp({}, {}); }};
    for (size_t motion = 0; motion < std::size(motions); ++motion) {
        SCOPED_TRACE(motion);
        // The view is first aligned with the pawn and only then is the pawn turned. The motion
        // therefore starts from an outdated facing and has to correct it by itself.
        view.PlaceAt(Hero().Coordinates, Hero().Direction);
        Hero().Direction = Direction((int(Hero().Direction) + 2) % 6);
        motions[motion]();
        const glm::vec3 wanted = Yaw(ToAngle(Hero().Direction)) * glm::vec3(1, 0, 0);
        Game.Step();
        // A dot product above 0.999 means the two headings are within about 2.6 degrees of each
        // other.
        EXPECT_GT(glm::dot(view.Transform.Rotation * glm::vec3(1, 0, 0), wanted), 0.999f) << "from the start";
        Game.Wait(1);
        EXPECT_GT(glm::dot(view.Transform.Rotation * glm::vec3(1, 0, 0), wanted), 0.999f) << "and at the end";
    }
}

TEST_F(BoardViews, EveryMotionCallsBackEvenWhenTheNextCutsItShort) {
    PawnPresenter& view = *Scene().Pawns.TryGetPawnPresenter(Hero());
    const HexCoords home = Hero().Coordinates;
    const HexCoords away = FreeHexBeside(Hero());
    std::string calls;
    const auto note = [&](char letter) { return [&calls, letter] { calls += letter; }; };
    // A move from home to home with the same facing has nothing to show, so its callback runs
    // before the call returns.
    view.OnPawnAnimateMove(home, Hero().Direction, home, Hero().Direction, note('a'));
    EXPECT_EQ(calls, "a");
    // From here each motion starts while the previous one is still running. One cut short must
    // still deliver its callbacks, in order, as whatever waits on them would otherwise hang.
    view.AnimatePushUp(note('b'), note('c'));
    view.AnimateCollision(away, note('d'));
    view.AnimatePush(away, note('e'));
    // Ends at the pawn's real hex and facing, so that the view agrees with the state again when
    // the mismatch check runs.
    view.OnPawnAnimateMove(away, Direction::Dir1, home, Hero().Direction, note('f'));
    view.StonificateOutIn(note('g'), note('h'));
    Game.Wait(2);
    EXPECT_EQ(calls, "abcdefgh");
    EXPECT_EQ(Player.FindViewMismatch(), "");
}

TEST_F(BoardViews, ATraceTakesItsStatesLookFromTheFirstDrawAndEasesIntoEachNewOne) {
    using enum CardTrace::TraceState;
    auto& trace = Scene().Add<CardTrace>("Trace", Scene().Stage);
    trace.TraceStateDefinitions = {{.State = Move, .TraceEndColor = theme::Good, .TraceWidth = 10},
                                   {.State = Attack, .TraceEndColor = theme::Bad, .Opacity = 0.5f, .TraceWidth = 20}};
    trace.DefaultState = {.TraceEndColor = theme::Ivory, .TraceWidth = 4, .TraceEndSize = 2};
    // The first draw has no earlier look to ease from, so the state's own values are expected, and
    // they still hold after a second.
    trace.DrawTrace({0, 0}, {300, 0}, Move);
    Game.Wait(1.05);
    EXPECT_EQ(trace.CurrentLook().TraceEndColor, theme::Good);
    EXPECT_EQ(trace.CurrentLook().TraceWidth, 10);

    trace.DrawTrace({0, 0}, {300, 0}, Attack);
    EXPECT_EQ(trace.CurrentLook().TraceWidth, 10);
    Game.Wait(0.3);
    // Only the end point differs, not the state. If this began the ease again, the 0.75 s below
    // would be too short for the width to reach 20.
    trace.DrawTrace({0, 0}, {320, 0}, Attack);
    const float width = trace.CurrentLook().TraceWidth;
    // Taking the ease as one second long, a circular ease-out at 0.3 s has covered sqrt(1 - 0.7 *
    // 0.7), about 0.71, so the width is near 17.
    EXPECT_GT(width, 15) << "a circular ease is most of the way there by a third";
    EXPECT_LT(width, 20);
    Game.Wait(0.75);
    EXPECT_EQ(trace.CurrentLook().TraceWidth, 20) << "drawing again in the same state did not start it afresh";
    EXPECT_EQ(trace.CurrentLook().Opacity, 0.5f);

    trace.DrawTrace({0, 0}, {300, 0}, Spawn);
    Game.Wait(1.05);
    EXPECT_EQ(trace.CurrentLook().TraceEndSize, 2) << "a state with no look of its own takes the default";

    Widget& card = Scene().Add("Card", engine::At(Anchor::TopLeft, {400, 500}).Sized(100, 140));
    Game.Step();
    trace.DrawTrace(card, {0, 0}, Move);
    // From a card the trace starts half way across and a tenth of the height in; from a pawn it
    // starts at the projected centre of its hex.
    EXPECT_EQ(trace.Start(), card.CanvasRect().At({0.5f, 0.1f}));
    trace.DrawTrace(*Scene().Pawns.TryGetPawnPresenter(Hero()), {0, 0}, Move);
    EXPECT_EQ(trace.Start(), Scene().Stage.WorldToCanvas(HexPosition(Hero().Coordinates)));
}

class SpawnerViews : public OpenBattleTest<> {
protected:
    SpawnerViews() : OpenBattleTest("lv_meadow") {}

    // Takes the first spawner, so the level opened by this fixture must have at least one.
    SpawnerPresenter& Spawner() const { return *Scene().Board.SpawnerPresenters().front(); }
    // Returns addresses in slot order, for comparing which nodes were kept. After another
    // UpdateDisplay a replaced marker's address may only be compared, not dereferenced.
    std::vector<const Node*> Markers() const {
        std::vector<const Node*> markers;
        for (int i = 0; i < Spawner().MarkerCount(); ++i)
            markers.push_back(Spawner().MarkerAt(size_t(i)));
        return markers;
    }
};

TEST_F(SpawnerViews, MarkersAreKeptSlotBySlotWhileTheirHexesStayInOrder) {
    ASSERT_GT(State().GetSpawnerSpawn(Spawner().Spawner, 0).Count, 0);
    const HexCoords a{3, 3}, b{4, 3};
    Spawner().UpdateDisplay({a, b});
    const auto first = Markers();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->WorldPosition(), HexPosition(a));
    Spawner().UpdateDisplay({a, b});
    EXPECT_EQ(Markers(), first);
    // The same two hexes in another order count as two changed slots. Markers are matched by slot
    // and not searched for by hex, so both are made anew.
    Spawner().UpdateDisplay({b, a});
    const auto swapped = Markers();
    EXPECT_NE(swapped[0], first[0]);
    EXPECT_NE(swapped[1], first[1]);
    EXPECT_EQ(swapped[0]->WorldPosition(), HexPosition(b));
    // Slot 0 still holds b and keeps its node, while the slot left over at the end is dropped.
    Spawner().UpdateDisplay({b});
    EXPECT_EQ(Markers(), std::vector{swapped[0]});
}

TEST_F(SpawnerViews, TheEndTurnsTheSpawnerToStoneOnceAndItsHeartShrinksAwayWhileTheMarkersStay) {
    Scene().Board.UpdateSpawners();
    const auto markers = Markers();
    ASSERT_FALSE(markers.empty());
    const Node& heart = *Spawner().Find("Model")->GetInChildren<EffectNode>();
    Scene().Board.StonificateSpawners();
    Game.Wait(0.4);
    EXPECT_NEAR(heart.Transform.Scale.x, 0.5f, 0.15f) << "half way through its shrink";
    Game.Wait(1);
    EXPECT_EQ(heart.Transform.Scale.x, 0);
    // The spawner settles at half the stone phase, not at 1.
    EXPECT_FLOAT_EQ(Spawner().Find<ModelNode>("Model")->Look.StoneficationPhase, 0.5f);
    EXPECT_EQ(Markers(), markers);
    EXPECT_FALSE(Spawner().Prediction.IsActive());
    // Counted before the second call, which must add no effect because the spawner has already
    // turned to stone.
    const int effects = Scene().VFX.ChildCount();
    Scene().Board.StonificateSpawners();
    EXPECT_EQ(Scene().VFX.ChildCount(), effects);
}

class BossView : public OpenBattleTest<> {
protected:
    BossView() : OpenBattleTest("lv_boss_shama") {}

    // The cast is unchecked, so this may be used only while the battle has a boss view.
    BossContext::IdleState Pose() const { return static_cast<BossPresenter*>(Scene().Pawns.BossPresenter())->Pose(); }

    /// Has the hero, from wherever it stands, kill the boss's pawn on the hex of one of its parts.
    void Slay(int part) {
        Pawn& victim = *State().PawnsManager.TryGetPawn(State().TryGetBossContext()->GetBossPartPositions()[part]);
        // The attack is high enough to kill in one blow, and the health lets the hero outlast
        // anything it takes in return.
        Hero().Attack = Hero().Health = 999;
        Scene().Dispatcher().Dispatch(State().Actions().Attack(Hero(), victim));
        Player.Settle();
    }
};

TEST_F(BoardViews, TheBossViewIsMadeOnceWhereItIsAskedForAndFacesTheViewer) {
    ASSERT_FALSE(Scene().Pawns.BossPresenter()) << "a battle without a boss";
    Scene().Pawns.SpawnBossPresenter({1, 0, 3});
    // The second request must be ignored, position included: the view stays at (1, 0, 3) and no
    // second node named Boss appears.
    Scene().Pawns.SpawnBossPresenter({5, 0, 5});
    const auto* boss = dynamic_cast<const Node*>(Scene().Pawns.BossPresenter());
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->WorldPosition(), glm::vec3(1, 0, 3));
    EXPECT_EQ(std::ranges::count(Scene().Pawns.Children() | std::views::transform(&Node::Name), "Boss"), 1);
    glm::vec3 toViewer = Scene().Stage.Camera.WorldPosition() - boss->WorldPosition();
    // Height is dropped so that only the heading counts, as the camera stands above the board. A
    // dot product above 0.9 allows about 26 degrees either way.
    toViewer.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toViewer), boss->WorldRotation() * engine::WorldForward), 0.9f);
}

TEST_F(BossView, StandsMidwayBetweenItsPartsFacingTheViewer) {
    const Node& boss = *static_cast<BossPresenter*>(Scene().Pawns.BossPresenter());
    const BossContext& context = *State().TryGetBossContext();
    const glm::vec3 centre = ToVec3(context.GetBossCenter());
    EXPECT_NEAR(glm::distance(boss.WorldPosition(), centre), 0, 1e-3f);
    glm::vec3 toViewer = Scene().Stage.Camera.WorldPosition() - centre;
    toViewer.y = 0;
    const glm::vec3 facing = boss.WorldRotation() * engine::WorldForward;
    EXPECT_GT(glm::dot(glm::normalize(toViewer), facing), 0.95f);
}

TEST_F(BossView, AttacksAskedForAtOnceStartOneAFrameAndAPartDeathMattersOnlyBeforeAHandIsBroken) {
    auto& boss = *static_cast<BossPresenter*>(Scene().Pawns.BossPresenter());
    Game.Wait(2.5);
    // Part 0 plays the right hand's attack and part 1 the left's. Both are asked for in one frame,
    // but the view releases one trigger per frame, and the second stays set until the first
    // animation lets it through.
    boss.TriggerPartAttack(0);
    boss.TriggerPartAttack(1);
    Game.Step();
    EXPECT_EQ(boss.Animation().CurrentState(), "attack_right");
    EXPECT_EQ(boss.Animation().GetFloat("AttackLeft"), 0);
    Game.Step();
    EXPECT_EQ(boss.Animation().GetFloat("AttackLeft"), 1) << "fired, and waiting for the rest";
    ASSERT_TRUE(Game.WaitUntil([&] { return boss.Animation().CurrentState() == "attack_left"; }, 5));

    // A copy, so the battle's own boss is untouched. Only the view is told about the altered
    // state.
    BossContext context = *State().TryGetBossContext();
    context.State = BossContext::IdleState::P1RightBroken;
    boss.RestoreBasedOn(context);
    EXPECT_EQ(boss.BrokenHand(), 1.0f) << "at once, without waiting for the cross-fade";
    // With a hand already broken in the restored pose, this death must change nothing.
    boss.TriggerPartDeath(1);
    Game.Wait(1);
    EXPECT_EQ(boss.BrokenHand(), 1.0f);
    EXPECT_EQ(boss.Animation().CurrentState(), "idle_right_broken");

    context.State = BossContext::IdleState::Stunned;
    boss.RestoreBasedOn(context);
    boss.TriggerPartDeath(1);
    Game.Step();
    EXPECT_EQ(boss.Animation().CurrentState(), "hit") << "no hand is broken in the restored pose";
    Game.Wait(2);
    // BrokenHand reads 1 for the broken right hand and 0.5 while neither hand is broken. The hit
    // plays out and the view returns to the stunned pose.
    EXPECT_EQ(boss.BrokenHand(), 0.5f);
    EXPECT_EQ(boss.Pose(), BossContext::IdleState::Stunned);
}

TEST_F(BossView, FollowsTheBossThroughBothPhasesAndAnUndo) {
    using enum BossContext::IdleState;
    // Killing part 1 breaks the left hand and part 0 the right. The undo in between shows that the
    // pose is restored from the state, so the next kill starts from an unbroken boss.
    Slay(1);
    EXPECT_EQ(Pose(), P1LeftBroken);
    Player.Undo();
    EXPECT_EQ(Pose(), P1Base);
    Slay(0);
    EXPECT_EQ(Pose(), P1RightBroken);
    Slay(1);
    EXPECT_EQ(Pose(), Stunned);
    Player.EndTurn();
    EXPECT_EQ(Pose(), P2);
    // In the second phase a single kill is enough to win.
    Slay(0);
    EXPECT_TRUE(State().GameWonByPlayer1);
}

} // namespace
} // namespace veyrun
