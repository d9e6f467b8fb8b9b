/*
 * Checks which hexes, targets and facings a player is offered, and which refusal comes back when a
 * pawn, card or skill may not be used. Each test arranges pawns, shaped hexes, flags or cards in
 * State and then asks ValidFieldsForAction or PlayerChecks. Several tests change one thing at a
 * time and ask again, so their steps build on each other and cannot be reordered. The order of
 * refusals matters as well: when several reasons apply, the expected one shows which check goes
 * first.
 */
#include "core/battle/player_checks.h"
#include "core/battle/valid_fields.h"
#include "core/scripts/script_context.h"
#include "core/util/arrays.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::IsEmpty;
using enum ErrorPromptKind;

class LegalActions : public BattleTest {
protected:
    // Created once, before the test body runs, yet its answers follow later changes to State, so
    // tests need not fetch it again.
    const ValidFieldsForAction Valid = State.ValidFieldsFor();
};

TEST_F(LegalActions, ADefenderPinsThosePawnsInFrontOfIt) {
    Pawn& pawn = Place(Db.AddUnit("strider", 1, 5, {.Flags = PawnFlags::CanMoveToAllied}), One, {3, 3}, Dir3);
    Shape(One, {{0, 6}});
    Place(Db.Dummy, Two, {3, 4});
    Pawn& defender = Place(Db.AddUnit("wall", 1, 9, {.Flags = PawnFlags::Defender}), Two, {4, 3}, Dir3);
    // The defender faces away here, so both enemies can be attacked. The strider's flag adds the
    // distant {0, 6}, a hex shaped for its own side.
    EXPECT_EQ(Valid.Attack(pawn), (HexList{{4, 3}, {3, 4}}));
    EXPECT_EQ(Valid.MoveHexes(pawn), (HexList{{3, 3}, {3, 2}, {4, 2}, {2, 4}, {2, 3}, {0, 6}}));

    defender.Direction = Dir6;
    EXPECT_TRUE(Defender::IsInAnyDefenderInfluence(pawn, State));
    EXPECT_EQ(Valid.Attack(pawn), (HexList{{4, 3}}));
    // Once pinned, the pawn can stay or move to {4, 2}, which also touches the defender; the far
    // allied hex is no longer offered.
    EXPECT_EQ(Valid.MoveHexes(pawn), (HexList{{3, 3}, {4, 2}}));
    // Turned away from the defender, the pinned pawn has no target left, as the enemy on {3, 4}
    // stays barred.
    pawn.Direction = Dir5;
    EXPECT_THAT(Valid.Attack(pawn), IsEmpty());
}

TEST_F(LegalActions, UnitsAreSummonedNearTheHeroOrWithReachOnAnyOwnHex) {
    const CardPtr card = GiveCard(One, Db.Soldier);
    EXPECT_THAT(Valid.Spawn(*card), IsEmpty());
    PlaceHero(One, {0, 3});
    Place(Db.Dummy, Two, {1, 3});
    Shape(Two, {{1, 2}});
    Shape(One, {{6, 0}});
    // Even with no hex allowing spawns, those within two steps of the hero are offered, apart from
    // the occupied {1, 3}.
    State.BoardManager.AllowSpawn = {};
    EXPECT_EQ(Valid.Spawn(*card), (HexList{{1, 2}, {0, 4}, {0, 5}, {1, 4}, {2, 3}, {2, 2}, {2, 1}}));

    Descriptor->DifficultySettings.SetDifficultyMod(DifficultyMod::AlliesCantBeSummonedOnEnemyHex);
    State.HumanPlayer().SetFlag(PlayerFlags::UnitsHaveReach);
    // Two changes show at once: reach adds the own hex {6, 0}, and the difficulty setting removes
    // {1, 2}, which is shaped for the enemy.
    EXPECT_EQ(Valid.Spawn(*card), (HexList{{6, 0}, {0, 4}, {0, 5}, {1, 4}, {2, 3}, {2, 2}, {2, 1}}));
    State.HumanPlayer().SetFlag(PlayerFlags::IgnoresNoSummoningOnEnemyHexesMastery);
    EXPECT_TRUE(Contains(Valid.Spawn(*card), HexCoords{1, 2}));
}

TEST_F(LegalActions, AFilterSeesShapesAndPawnsFromItsReferenceSide) {
    Shape(One, {{1, 1}});
    Shape(Two, {{2, 2}});
    Place(Db.Soldier, One, {1, 1});
    // This has to come before the using declaration below, after which Neutral names the target
    // mask. That is also why one case spells out PlayerId::Neutral.
    Place(Db.Dummy, Neutral, {3, 3});
    using enum TargetMask;
    struct Case {
        TargetFilter Filter;
        HexCoords Hex;
        PlayerId Reference;
        bool Fields, Pawn;
    };
    for (const auto& [filter, hex, reference, fields, pawn] : {
             Case{{.Targets = Friendly}, {1, 1}, One, true, true},
             Case{{.Targets = Friendly}, {1, 1}, Two, false, false},
             Case{{.Targets = Enemy}, {1, 1}, Two, true, true},
             Case{{.Targets = Enemy}, {2, 2}, One, true, false},
             Case{{.Targets = Neutral}, {3, 3}, Two, true, true},
             Case{{.Targets = Friendly}, {3, 3}, PlayerId::Neutral, false, true},
             Case{{.OnlyEmpty = true, .Targets = Friendly}, {1, 1}, One, false, true},
             Case{{.OnlyOccupied = true, .Targets = Any}, {2, 2}, One, false, false},
             Case{{.OnlyOccupied = true, .Targets = Any}, {3, 3}, One, true, true},
         }) {
        // Fields goes by the side the hex is shaped for, Pawn by the side of the pawn on it. The
        // enemy hex {2, 2} is empty, so it matches as a field but not as a pawn.
        EXPECT_EQ(filter.MatchFields(hex, State.BoardManager, State.PawnsManager, reference), fields)
            << hex.x << "," << hex.y;
        // OnlyEmpty does not affect the pawn match: the occupied {1, 1} fails as a field and still
        // passes here.
        EXPECT_EQ(filter.MatchPawn(hex, reference, State.PawnsManager), pawn) << hex.x << "," << hex.y;
    }
}

TEST_F(LegalActions, SpellsAimFromTheHeroOrFromTheCornerWhileItIsAway) {
    EXPECT_EQ(Valid.CreateScriptContext(State.HumanPlayer()).Values.Self, (HexCoords{0, 0}));
    PlaceHero(One, {2, 5});
    const ScriptContext context = Valid.CreateScriptContext(State.HumanPlayer());
    EXPECT_EQ(&context.State, &State);
    EXPECT_EQ(context.Values.Self, (HexCoords{2, 5}));
    EXPECT_EQ(context.Values.ThisPlayer, One);
    EXPECT_EQ(context.Values.Direction, Dir1);
}

TEST_F(LegalActions, ADirectionalSpellOffersTheFacingsThatItsFilterAllows) {
    Pawn& hero = PlaceHero(One, {0, 3});
    Place(Db.Dummy, Two, {1, 3});
    const SpellCardId spell = Db.AddSpell("gust", "damage(target, 1);", {.Targets = "self"});
    // The reference reaches into the spell's stored script, so the lambda below can change the
    // filter between calls on the same card.
    Script& script = Db.Edit(spell->Effect).Script;
    script.RequiresDirection = true;
    const CardPtr card = GiveCard(One, spell);
    const auto targets = [&](DirectionFilter filter) {
        script.DirFilter = filter;
        return PlayerChecks::CardTargets(State, *card);
    };

    // Required offers all six facings, even those that point off the board.
    EXPECT_EQ(targets(DirectionFilter::Required).size(), 6u);
    EXPECT_EQ(targets(DirectionFilter::Occupied), (HexTargetList{{{0, 3}, Dir3}}));
    // With both flags set, the free neighbours {1, 2} and {0, 4} are offered and the occupied one
    // in Dir3 is not.
    EXPECT_EQ(targets(DirectionFilter::Free | DirectionFilter::Occupied),
              (HexTargetList{{{0, 3}, Dir2}, {{0, 3}, Dir4}}));
    hero.SetFlag(PawnFlags::CantCastSpells);
    EXPECT_THAT(targets(DirectionFilter::Required), IsEmpty());
}

TEST_F(LegalActions, AnEchoTakesTheTargetsOfTheLastSpellButNeverOfAnotherEcho) {
    PlaceHero(One, {0, 3});
    const SpellCardId echoSpell = Db.AddSpell("echo", "damage(target, 1);");
    Db.Edit(echoSpell->Effect).Script.DirFilter = DirectionFilter::BasedOnLastSpell;
    const CardPtr echo = GiveCard(One, echoSpell);
    // Bound by reference, so assigning to it changes the player's record of the last spell.
    CardPtr& last = State.HumanPlayer().LastSpellUsedThisTurn;
    EXPECT_THAT(Valid.AttackCard(*echo), IsEmpty());

    last = GiveCard(One, Db.AddSpell("mend", "heal(target, 1);", {.Targets = "self"}));
    EXPECT_EQ(Valid.AttackCard(*echo), (HexTargetList{{{0, 3}}}));
    last = echo;
    EXPECT_THAT(Valid.AttackCard(*echo), IsEmpty());
}

TEST_F(LegalActions, AskingForRandomTargetsDrawsNothing) {
    const CardPtr card = GiveCard(One, Db.AddSpell("wild", "damage(target, 1);", {.Targets = "random(board, 3)"}));
    // This copy of the random state reveals any draw. If looking at targets drew numbers, it would
    // change later results of the battle.
    const Random before = State.Rand;
    EXPECT_EQ(Valid.AttackCard(*card), WithoutFacing(card->GetFieldsForHighlight(State)));
    EXPECT_EQ(State.Rand, before);
}

TEST_F(LegalActions, NothingIsAimedOffTheGrid) {
    PlaceHero(One, {0, 3});
    const CardPtr card =
        GiveCard(One, Db.AddSpell("ring", "damage(target, 1);", {.Targets = "adjacent_pattern(self)"}));
    // {0, 2} is on the grid but not playable, and it is still offered; {-1, 3} and {-1, 4} are off
    // the grid and dropped.
    EXPECT_EQ(Valid.AttackCard(*card), WithoutFacing({{0, 2}, {1, 2}, {1, 3}, {0, 4}}));
}

TEST_F(LegalActions, APawnThatCannotActSaysWhy) {
    using enum PawnFlags;
    Pawn& pawn = Place(Db.Soldier, One, {3, 3});
    // An empty optional means the pawn may act, while ErrorPromptKind::None is a refusal without a
    // specific reason. Being entombed is reported ahead of summoning sickness, and the sickness
    // outweighs a bonus move.
    const std::pair<PawnFlags, Refusal> cases[] = {
        {HasBonusMoveAvailable, std::nullopt},
        {WasJustEntombed | SummoningSickness, UnitWasJustEntombed},
        {SummoningSickness | HasBonusMoveAvailable, UnitHasSummoningSickness},
        {HasAttackAvailable | HasStandardMoveAvailable | Ensnared, ErrorPromptKind::None},
        {HasAttackAvailable, MovedThisTurn},
        {HasStandardMoveAvailable | CantMoveThisTurn, AttackedThisTurn}};
    for (const auto& [flags, refusal] : cases) {
        pawn.Flags = flags;
        EXPECT_EQ(PlayerChecks::CheckPawn(State, pawn), refusal);
    }
    EXPECT_EQ(PlayerChecks::CheckPawn(State, Place(Db.Soldier, Two, {0, 3})), ThisIsEnemy);
    EXPECT_EQ(PlayerChecks::CheckPawn(State, Place(Db.Soldier, Neutral, {6, 3})), ThisIsNeutral);
}

TEST_F(LegalActions, CardsAndSkillsNeedManaAHeroAndTheirRequirement) {
    const CardPtr card = GiveCard(One, Db.AddSpell("leap", "heal(target, 1);", {.Cost = 3}));
    const SkillId skill = Db.AddSkill("dash", "heal(target, 1);", {.Cost = 3});
    GiveSkill(One, skill);
    const auto refusals = [&] {
        return std::pair{PlayerChecks::CheckCard(State, *card), PlayerChecks::CheckSkill(State, skill)};
    };
    using Both = std::pair<Refusal, Refusal>;

    EXPECT_EQ(refusals(), Both(HeroNotOnBoard, None));
    PlaceHero(One, {0, 3}).SetFlag(PawnFlags::Ensnared);
    // Both refusals are empty here: an ensnared hero can still use a card or skill that does not
    // require it to move.
    EXPECT_EQ(refusals(), Both());
    State.HumanPlayer().CommanderSkillsUsed[0] = true;
    EXPECT_EQ(refusals(), Both(std::nullopt, None));
    for (const SpellEffectId effect : {card->SpellData()->Effect, skill->Effect})
        Db.Edit(effect).Requirements = SpellEffect::RequirementKind::HeroMovable;
    // The skill is already used up, but the unmet requirement is reported first.
    EXPECT_EQ(refusals(), Both(HeroCantMove, HeroCantMove));
    State.HumanPlayer().Mana = 2;
    // Two mana against a cost of three is reported ahead of the hero being unable to move.
    EXPECT_EQ(refusals(), Both(NotEnoughMana, NotEnoughMana));
}

TEST_F(LegalActions, DiscardAndMulliganHaveTheirLimits) {
    BattleDeck& deck = GiveDeck(One, {Db.Soldier, Db.Soldier});
    const CardPtr card = deck.Draw().Card;
    deck.CommanderCard = Card::Create(State.Cards(), Db.Archer, {}, DeckPosition::Commander, One);
    EXPECT_EQ(PlayerChecks::CheckDiscard(State, *card), CanOnlyDiscardOnce);
    deck.CanDiscardThisTurn = true;
    // Permission to discard covers the drawn card; the commander card is still refused.
    EXPECT_EQ(PlayerChecks::CheckDiscard(State, *card), std::nullopt);
    EXPECT_EQ(PlayerChecks::CheckDiscard(State, *deck.CommanderCard), None);
    // After one draw from a deck of two there is one card in hand and one left to draw, so
    // swapping one works and swapping two does not.
    EXPECT_EQ(PlayerChecks::CheckMulligan(State, 1), std::nullopt);
    EXPECT_EQ(PlayerChecks::CheckMulligan(State, 2), NotEnoughCardsForMulligan);
}

} // namespace
} // namespace veyrun
