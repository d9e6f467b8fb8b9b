/*
 * Checks the battle effects by placing pawns in a test battle, giving them bare view nodes and
 * stepping a small engine driver. The manager asks the fixture for a pawn's view, so an effect
 * tied to a pawn hangs under that view, while other effects are children of the manager; the tests
 * count children or look effects up by name. A second fixture adds tiny text-defined effects whose
 * timings are known.
 */
#include "game/presentation/effects/vfx_manager.h"

#include <gtest/gtest.h>

#include "core/commands/display/visual_steps.h"
#include "game/presentation/stage/battle_skin.h"
#include "support/core/test_battle.h"
#include "support/engine/driver.h"

namespace veyrun {
namespace {

using namespace engine;

class BattleEffects : public BattleTest {
protected:
    BattleEffects() {
        Db.Data().Sprites.DefenderConnectionVFX = "effect:defender_link";
        Display();
    }

    // Views is keyed by the pawn's address, so a pawn from a copied state needs a view of its own
    // even though its id is the same. A pawn that was not shown looks up as null.
    Node& Show(const Pawn& pawn) {
        Node& view = Game.Root().Add("View");
        view.Transform.Position = HexPosition(pawn.Coordinates);
        return *(Views[&pawn] = &view);
    }

    Driver Game;
    std::map<const Pawn*, Node*> Views;
    VFXManager& Effects = Game.Root().Add<VFXManager>("Effects", [this](const Pawn& pawn) { return Views[&pawn]; });
};

TEST_F(BattleEffects, ADefendersBeamWaitsForBothViewsStaysAndEndsWhenItTurns) {
    Pawn& defender = Place(Db.Soldier, One, {3, 3}, Dir3);
    defender.Flags |= PawnFlags::Defender;
    const Pawn& held = Place(Db.Soldier, Two, {4, 3});
    Node& view = Show(defender);
    Effects.RecalculateDefenderConnections();
    EXPECT_EQ(view.ChildCount(), 0);

    Show(held);
    Effects.RecalculateDefenderConnections();
    const Handle<LineNode> beam = view.GetInChildren<LineNode>();
    // Recalculating again has to keep the beam it finds: the handle would go empty if the node
    // were replaced, even with the child count still at 1.
    Effects.RecalculateDefenderConnections();
    Game.Step();
    ASSERT_TRUE(beam);
    EXPECT_EQ(view.ChildCount(), 1);
    EXPECT_NEAR(beam->Points.back().x, HexPosition({4, 3}).x * 11 / 12, 0.01f);

    defender.Direction = Dir6;
    Effects.RecalculateDefenderConnections();
    // No frame passes after the turn, so the beam has to end within the call itself.
    EXPECT_FALSE(beam);
}

TEST_F(BattleEffects, AurasExistOnceFadeOutAndComeBackAfterAnUndo) {
    const KeywordId keyword = Db.AddKeyword("warded");
    // The rebuild after an undo is handed no list of auras, so the keyword carries the name that
    // it brings back from the restored pawn.
    const_cast<KeywordData&>(keyword.Get()).AuraPersistent = "effect:aura_shield";
    Pawn& pawn = Place(Db.Soldier, One, {3, 3});
    GiveKeyword(pawn, keyword);
    Node& view = Show(pawn);
    Effects.BeginAura("effect:aura_shield", pawn);
    Effects.BeginAura("effect:aura_shield", pawn);
    Effects.BeginAura("effect:move_marker", HexCoords{2, 3});
    EXPECT_EQ(view.ChildCount(), 1);

    Effects.ClearAllVFX();
    EXPECT_EQ(view.ChildCount(), 0);
    // The marker on a hex hangs under the manager and outlasts the clearing, which takes the auras
    // on pawns.
    EXPECT_EQ(Effects.ChildCount(), 1);
    const auto restored = State.Copy();
    BattleState::SetDisplayedState(restored);
    const Pawn& twin = *restored->FindPawn(pawn.Handle.Id);
    Node& newView = Show(twin);
    Effects.RecreateVFXAfterUndo();
    // This pawn belongs to the state before the undo, so ending its aura must leave the twin's
    // alone. The wait of 1 outlasts the fade measured below, which is over within 0.8.
    Effects.EndAura("effect:aura_shield", pawn);
    Game.Wait(1);
    EXPECT_EQ(newView.ChildCount(), 1);

    Effects.EndAura("effect:aura_shield", twin);
    Game.Wait(0.2);
    EXPECT_EQ(newView.ChildCount(), 1);
    Game.Wait(0.6);
    EXPECT_EQ(newView.ChildCount(), 0);
}

TEST_F(BattleEffects, AProjectileLandsOnTimeAndEveryOneShotEndsItself) {
    const auto shot = Effects.SpawnProjectile("effect:boulder", {1, 3}, {5, 3});
    Game.Wait(0.6);
    EXPECT_FALSE(shot->ReachedTarget());
    Game.Wait(0.1);
    EXPECT_TRUE(shot->ReachedTarget());
    ASSERT_TRUE(Effects.Find("hit_heavy"));
    EXPECT_EQ(Effects.Find("hit_heavy")->WorldPosition(), HexPosition({5, 3}));

    const int before = Effects.ChildCount();
    Effects.SpawnPawnDeathPrefab({3, 3}, Dir3, Faction::Environment);
    EXPECT_EQ(Effects.ChildCount(), before);
    Game.Wait(3);
    EXPECT_EQ(Effects.ChildCount(), 0);
}

class PlainEffects : public BattleEffects {
protected:
    // Runs once, before the first test of the suite. The dart flies for .5 and the late effect
    // waits a further .2, so the late one is due at 0.7: absent at 0.65 and present at 0.75.
    static void SetUpTestSuite() {
        AssetCatalog::Add("plain_effects.txt", R"(
effect plain_shot
  stream dot #fff! n=20 size=.3
  flight
effect plain_dart
  burst dot #fff! n=1 size=.3
  flight .5
effect plain_late
  burst dot #fff! n=1 size=.3
  wait .2 after=plain_dart
)");
    }
};

TEST_F(PlainEffects, AnUnshapedShotComesDownFromTwoAboveInALineFacingWhereItLands) {
    const glm::vec3 from = HexPosition({1, 3});
    const glm::vec3 to = HexPosition({5, 3});
    const auto shot = Effects.SpawnProjectile("effect:plain_shot", {1, 3}, {5, 3});
    const Handle<Node> body = Effects.Find("effect:plain_shot");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->WorldPosition(), from + glm::vec3(0, 2, 0));
    const glm::quat facing = body->WorldRotation();
    EXPECT_LT(glm::distance(facing * glm::vec3(0, 0, 1), glm::normalize(to - (from + glm::vec3(0, 2, 0)))), 1e-4f);
    Game.Wait(1);
    // The path is a straight line from 2 above the start down to the target, so half way along it
    // the shot is 1 above the middle. A flight given no length takes about 2.
    EXPECT_LT(glm::distance(body->WorldPosition(), glm::mix(from, to, 0.5f) + glm::vec3(0, 1, 0)), 0.05f);
    EXPECT_EQ(body->WorldRotation(), facing) << "it is turned once, when it leaves";
    EXPECT_FALSE(shot->ReachedTarget());
    ASSERT_TRUE(Game.WaitUntil([&] { return shot->ReachedTarget(); }, 1.1));
    EXPECT_LT(glm::distance(body->WorldPosition(), to), 1e-4f);
    Game.Step(2);
    EXPECT_FALSE(body) << "with no time to linger it is gone in the first frame after landing";
}

TEST_F(PlainEffects, ADeathShowsOneEffectOfItsSideThatWaitsForTheShotItNames) {
    Effects.SpawnPawnDeathPrefab({3, 3}, Dir3, Faction::Forest);
    Effects.SpawnPawnDeathPrefab({2, 3}, Direction::None, Faction::Sands);
    ASSERT_EQ(Effects.ChildCount(), 2);
    const Node& directed = *Effects.Find("effect:death_forest_directed");
    EXPECT_NEAR((directed.WorldRotation() * glm::vec3(0, 0, 1)).x, 1, 0.001f) << "turned to the facing";
    // With no direction the effect stays unrotated. The same rotation can be written with w as 1
    // or -1, hence the absolute value.
    EXPECT_NEAR(std::abs(Effects.Find("effect:death_outcasts")->WorldRotation().w), 1, 1e-4f);

    Effects.DestroyChildren();
    Game.Step();
    const auto late = LoadAsset<Effect>("effect:plain_late");
    Effects.Get<DelayedVFXSpawner>()->Spawn("late", late, HexPosition({3, 3}), 0);
    Game.Wait(0.65);
    EXPECT_FALSE(Effects.Find("late"));
    Game.Wait(0.1);
    EXPECT_TRUE(Effects.Find("late")) << "its own wait, then the dart's flight";
}

} // namespace
} // namespace veyrun
