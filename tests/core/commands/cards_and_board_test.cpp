/*
 * Runs the commands that create pawns, play cards and change hexes, and compares the resulting
 * state with what the screen was told. Most tests either play a command directly or go through a
 * player's action, which adds payment, history and counters. Where order matters, rules and
 * keywords speak a word at each trigger, and the words joined together show the order in which the
 * triggers fired. Several tests also repeat a command that must be refused, to show that neither
 * the board nor the screen changes.
 */
#include "core/commands/board/board_commands.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "support/base/log_capture.h"
#include "support/core/shown_battle_test.h"

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using CounterKind = CounterDefinition::CounterKind;
using Spawns = ShownBattleTest;
using CardPlays = ShownBattleTest;
using BoardChanges = ShownBattleTest;

// The wolf has 1 attack and 4 health at level 0, and 3 and 8 at level 1. Our pawn stays at level 0
// and gets its upgrades, while the difficulty setting lifts the enemy's pawn to level 1.
TEST_F(Spawns, APawnTakesItsUpgradesAndTheEnemyItsHandicapLevel) {
    const KeywordId own = Db.AddKeyword("own"), replacement = Db.AddKeyword("replacement"),
                    extra = Db.AddKeyword("extra");
    const PawnCardId wolfCard = Db.AddUnit("wolf", 1, 4, {.Keywords = {own}});
    PawnCardData& wolf = FixtureDatabase::Edit(wolfCard);
    wolf.StatsForLevel.push_back({3, 8});
    wolf.MaxLevel = 1;
    wolf.Tier = UnitTier::Wild;
    Descriptor->DifficultySettings.SetDifficultyMod(DifficultyMod::StrongerStandardEnemies1);
    const CardUpgrades upgrades{
        .Health = 1, .OverrideKeywords = CardUpgrades::KeywordList{replacement}, .Keywords = {extra}, .Fatigue = 2};
    Play<SpawnPawnCommand>(SpawnRequest{.Owner = One, .Unit = &wolf, .Upgrades = upgrades, .Coords = {1, 3}});
    EXPECT_EQ(Screen.Count("Shake"), 0);
    // The enemy's card is played as it stands in the deck, and its pawn still takes the raised level.
    const CardPtr played = GiveDeck(Two, {wolfCard}).Draw().Card;
    Play<SpawnPawnCommand>(SpawnRequest{.Owner = Two, .Unit = &wolf, .Coords = {5, 3}, .CardUsed = played});
    EXPECT_EQ(Screen.Count("Shake"), 1);

    const Pawn& ours = *PawnAt({1, 3});
    // One health from the upgrade raises the maximum from 4 to 5, and 2 fatigue leaves 3 of it.
    EXPECT_THAT((std::vector{ours.Attack, ours.Health, ours.BaseMaxHp}), ElementsAre(1, 3, 5));
    // The override list replaces the wolf's own keyword, and the extra one is added after it.
    EXPECT_THAT(ours.Keywords, ElementsAre(replacement, extra));
    EXPECT_FALSE(ours.CanMove());
    EXPECT_EQ(PawnAt({5, 3})->Attack, 3);
    EXPECT_EQ(PawnAt({5, 3})->Upgrades->Level, 1);
    // The raised level belongs to the pawn alone. Were it written to the card, the card would
    // carry it on after this spawn.
    EXPECT_EQ(played->Upgrades.Level, 0);
    EXPECT_THAT(PawnAt({5, 3})->Keywords, ElementsAre(own));
}

TEST_F(Spawns, OnlyAForcedSpawnClearsItsHexAndOnlyOnce) {
    const PawnCardId weed = Db.AddUnit("weed", 0, 1);
    // The script summons the weed itself, so the unit exists before its keyword is compiled and
    // attached.
    FixtureDatabase::Edit(weed).Keywords = {Db.AddKeyword("regrow", {{When::Death, "summon(weed, self, dir1);"}})};
    Place(weed, Two, {5, 3});
    const Pawn& occupant = Place(Db.Dummy, Two, {3, 3});
    // An occupied hex, OffBoard and (8, 0) are each refused without force. The occupant lives, and
    // the list of created pawns below holds nothing from these three.
    for (const HexCoords hex : {HexCoords{3, 3}, OffBoard, HexCoords{8, 0}})
        Play<SpawnPawnCommand>(SpawnRequest{.Owner = One, .Unit = &Db.Soldier.Get(), .Coords = hex});
    EXPECT_FALSE(occupant.ReportedDead);

    for (const HexCoords hex : {HexCoords{3, 3}, HexCoords{5, 3}})
        Play<SpawnPawnCommand>(SpawnRequest{.Owner = One, .Unit = &Db.Soldier.Get(), .Coords = hex, .Force = true});
    // Force kills the dummy and the soldier takes its hex. The weed's death puts a new weed on the
    // hex at once, and since the hex is cleared only once, the soldier is not created there.
    // Clearing until the hex is free would never end.
    EXPECT_THAT(Screen.Only({"CreatePawn"}),
                ElementsAre("CreatePawnPresenter soldier (3, 3)", "CreatePawnPresenter weed (5, 3)"));
}

TEST_F(CardPlays, AUnitIsPaidForBeforeItsSummoningScriptsCanKillIt) {
    State.GameStateManager.AddRule(
        Db.AddRule("watcher", {Says(When::UnitCreated, "created"), Says(When::UnitCast, "cast"),
                               Says(When::AfterSummoned, "late")}));
    const KeywordId doomed = Db.AddKeyword(
        "doomed", {Says(When::Added, "keyword"), {When::Summoned, "start_dialogue(summoned); kill(self);"}});
    BattleDeck& deck = GiveDeck(One, {Db.Soldier, Db.AddUnit("mayfly", 1, 1, {.Cost = 3, .Keywords = {doomed}})});
    Show(Act().Spawn(deck.Draw().Card, {3, 3}));

    // The rule hears the creation and the cast before the unit's own keyword and summoning scripts
    // run. The last word still comes although the unit has killed itself by then.
    EXPECT_EQ(Said(), "created cast keyword summoned late");
    EXPECT_EQ(State.HumanPlayer().Mana, 4);
    // Draw handed out the second card of the deck, so its slot is 1.
    EXPECT_EQ(deck.CardStates[1], CardState::InDeckUnstable);
    EXPECT_THAT(Screen.Only({"OnCardPlayed", "PushHistory"}), ElementsAre("OnCardPlayed mayfly", "PushHistory mayfly"));
}

// The human plays a soldier and a smite that kills the archer, then the enemy's smite kills the
// soldier. The two sides cast the same spell so that a counter which ignores the player would show
// a wrong number.
TEST_F(CardPlays, TheHumansPlaysAndTheEnemysDeathsFeedTheCounters) {
    PlaceHero(One, {1, 3});
    PlaceHero(Two, {5, 3});
    Place(Db.Archer, Two, {4, 3});
    const SpellCardId smite = Db.AddSpell("smite", "kill(target);");
    FixtureDatabase::Edit(smite).AICastReward = 7;
    SetObjectives({}, {{Db.AddObjective({.CounterDefs = {{.Kind = CounterKind::AnyCardPlayed},
                                                         {.Kind = CounterKind::UnitCardPlayed},
                                                         {.Kind = CounterKind::SpecificCardPlayed, .Card = smite},
                                                         {.Kind = CounterKind::AnyUnitDeath, .TargetPlayer = Two},
                                                         {.Kind = CounterKind::SpecificUnitDeath,
                                                          .TargetPlayer = Two,
                                                          .Pawn = UnitReference(Db.Soldier)}}})}});
    Show(Act().Spawn(GiveCard(One, Db.Soldier), {2, 3}));
    Show(Act().AttackCard(GiveCard(One, smite), {4, 3}));
    SetTurn(Two);
    Show(Act().AttackCard(GiveCard(Two, smite), {2, 3}));

    const CountersArray& counters = State.GameStateManager.CounterValues;
    // In the order of the definitions: two human cards, one of them a unit and one a smite, then
    // one enemy death, the archer. The soldier counter stays at 0 because the soldier that died
    // was the human's.
    EXPECT_THAT(std::vector(counters.begin() + CounterDefinition::CustomCounterStart, counters.end()),
                ElementsAre(2, 1, 1, 1, 0));
    EXPECT_EQ(counters[1], 0) << "the predefined counter of deaths on the enemy's side never counts";
    // Smite is cast by both sides, yet its reward of 7 is counted once and not as 14.
    EXPECT_EQ(State.AIScoreTracker.CardPlayedScore, 7);
}

TEST_F(CardPlays, RepeatingASpellIsFreeAndIsNotItselfRepeatable) {
    PlaceHero(One, {1, 3});
    Pawn& target = Place(Db.Dummy, Two, {2, 3});
    const CardPtr shove = GiveCard(One, Db.AddSpell("shove", "push(target, direction(any));"));
    const CardPtr echo = GiveCard(
        One, Db.AddSpell("echo", "repeat_last_spell(target);", {.Cost = 2, .Targets = "last_spell_used_target"}));
    // The direction(any) in the script is what makes this a directional spell, the kind that the
    // next action needs.
    ASSERT_EQ(shove->Kind, CardKind::DirSpell);
    Show(Act().DirectionSpellCard(shove, {2, 3}, Dir3));
    // The echo is aimed at (3, 3), where the first push left the dummy. The repeated push moves it
    // on to (4, 3).
    Show(Act().AttackCard(echo, {3, 3}, Dir3));

    const Player& human = State.HumanPlayer();
    EXPECT_EQ(target.Coordinates, (HexCoords{4, 3}));
    EXPECT_EQ(human.Mana, 4);
    // The echo itself is now the last spell, and it finds no valid target, so a repeat cannot feed
    // on a repeat.
    EXPECT_EQ(human.LastSpellUsedThisTurn, echo);
    EXPECT_THAT(State.ValidFieldsFor().AttackCard(*echo), IsEmpty());
}

TEST_F(CardPlays, OnlyADirectionalSpellCastAgainCountsAsAFreshLastSpell) {
    PlaceHero(One, {1, 3});
    Place(Db.Dummy, Two, {2, 3});
    const SkillId echo = Db.AddSkill("echo", "repeat_last_spell(target);", {.Targets = "last_spell_used_target"});
    GiveSkill(One, echo);
    Player& human = State.HumanPlayer();
    for (const auto& [spell, fresh] : {std::pair{Db.AddSpell("shove", "push(target, direction(any));"), true},
                                       {Db.AddSpell("spark", "damage(target, 1);"), false}}) {
        // The last spell is set by hand, without casting it, and the flags are reset so that the
        // skill can be used again in the second pass.
        human.LastSpellUsedThisTurn = GiveCard(One, spell);
        human.LastSpellUsesLastSpell = false;
        std::ranges::fill(human.CommanderSkillsUsed, false);
        Show(Act().HeroSkill(echo, {2, 3}, Dir3));
        // After shove, which takes a direction, the flag stays false. After spark it is true.
        EXPECT_EQ(human.LastSpellUsesLastSpell, !fresh) << spell->StringId;
    }
}

TEST_F(CardPlays, ASpellFliesFromTheHeroAndItsTargetEffectFacesOnlyAChosenDirection) {
    PlaceHero(One, {1, 3});
    Place(Db.Dummy, Two, {2, 3});
    const SpellCardId shove = Db.AddSpell("shove", "push(target, direction(any));");
    SpellEffect& shoveEffect = FixtureDatabase::Edit(shove->Effect);
    shoveEffect.Projectile = "bolt";
    shoveEffect.TargetPawnFX = "burst";
    const SkillId mark = Db.AddSkill("mark", "damage(target, 1);");
    FixtureDatabase::Edit(mark->Effect).TargetPawnFX = "ring";
    GiveSkill(One, mark);

    Show(Act().DirectionSpellCard(GiveCard(One, shove), {2, 3}, Dir3));
    Show(Act().HeroSkill(mark, {3, 3}, Dir3));
    // The bolt flies from the hero's hex. The burst faces Dir3 because shove asks for a direction,
    // while the ring has none although the action passed one. The ring appears at (3, 3), where
    // the push had moved the dummy.
    EXPECT_THAT(
        Screen.Only({"SpawnProjectile", "SpawnEffect"}),
        ElementsAre("SpawnProjectile bolt (1, 3) (2, 3)", "SpawnEffect burst (2, 3) Dir3", "SpawnEffect ring (3, 3)"));
}

TEST_F(CardPlays, SkillsTellTheFirstAndTheLastOfATurn) {
    PlaceHero(One, {1, 3});
    State.GameStateManager.AddRule(
        Db.AddRule("watcher", {Says(When::FirstPlayerSkillUsed, "first"), Says(When::LastPlayerSkillUsed, "last"),
                               Says(When::PlayerSkillUsed, "any")}));
    for (const std::string name : {"a", "b", "c"})
        GiveSkill(One, Db.AddSkill(name, "start_dialogue(" + name + ");", {.Cost = 3}));
    for (const SkillId skill : State.HumanPlayer().CommanderSkills)
        Show(Act().HeroSkill(skill, {3, 3}));

    // The rule's words come before the skill's own. The third use is the last because the hero has
    // three skills.
    EXPECT_EQ(Said(), "first any a any b last any c");
    EXPECT_EQ(State.HumanPlayer().Mana, 0);
}

TEST_F(CardPlays, OnlyACardThatReachesTheHumansHandIsShown) {
    Play<CreateCardCommand>(Db.Soldier, State.EnemyPlayer());
    const LogCapture log;
    // The loop runs once more than the hand has room for, and the card that does not fit must not
    // be shown. The enemy's card was created earlier and is not shown either.
    for (int i = 0; i <= BattleDeck::MaxCardsOnHand; ++i)
        Play<CreateCardCommand>(Db.Soldier, State.HumanPlayer());

    EXPECT_EQ(State.EnemyPlayer().Deck.CardsOnHand(), 1);
    EXPECT_EQ(Screen.Count("ShowCard"), BattleDeck::MaxCardsOnHand);
}

TEST_F(BoardChanges, ShapingFiresOnlyForARealChange) {
    State.GameStateManager.AddRule(
        Db.AddRule("watcher", {Says(When::HexShaped, "shaped"), Says(When::HexConverted, "converted"),
                               Says(When::HexShapeRemoved, "removed"), Says(When::PlayerHexCleared, "cleared")}));
    const HexCoords hex{3, 3};
    // The second shaping for the same side changes nothing. The third takes the hex over from the
    // enemy, which fires converted and then shaped.
    for (const PlayerId side : {Two, Two, One})
        Play<CreateLandshapedFieldCommand>(hex, side);
    Play<RemoveLandshapedCommand>(hex, true);
    Play<RemoveLandshapedCommand>(hex, true);
    // The flag comes after the hex is bare again, so the silence of the next command is due to the
    // flag.
    State.BoardManager.SetFlag(hex, HexFlags::CantBeShaped);
    Play<CreateLandshapedFieldCommand>(hex, One);

    EXPECT_EQ(Said(), "shaped converted shaped removed cleared");
    EXPECT_EQ(State.GameStateManager.CounterValues[CounterDefinition::PlayerHexesConsumed], 1);
    // Each shape that the screen was told to draw it was also told to remove, so it ends bare like
    // the board.
    EXPECT_EQ(Screen.Count("CreateLandshaped"), Screen.Count("RemoveLandshaped"));
}

TEST_F(BoardChanges, AShrineCoversItsNeighboursAndLeavesItsHexUnwalkable) {
    const SpecialHexId shrine =
        Db.AddSpecialHex("shrine", {.Type = SpecialHexType::Totem, .BlocksLoS = true, .Unwalkable = true});
    const HexCoords hex{3, 3};
    const BoardManager& board = State.BoardManager;
    Play<CreateSpecialHexCommand>(shrine, hex);
    // The shrine already holds the hex, so the puddle is refused.
    Play<CreateSpecialHexCommand>(Db.AddSpecialHex("puddle"), hex);
    EXPECT_EQ(board.TryGetSpecialHex(hex), shrine);
    EXPECT_TRUE(board.TryGetTotem({4, 3}));
    // The shrine's cover reaches the neighbour but not its own hex, which it also closes to sight
    // and to spawning.
    EXPECT_FALSE(board.TryGetTotem(hex) || board.Visible[hex] || board.AllowSpawn[hex]);

    Play<RemoveSpecialHexCommand>(hex);
    // Removing the shrine ends its cover and opens the hex to sight again, but the hex stays
    // unwalkable.
    EXPECT_FALSE(board.TryGetTotem({4, 3}) || board.SpecialHex[hex] || board.IsWalkable(hex));
    EXPECT_TRUE(board.Visible[hex]);
}

TEST_F(BoardChanges, EmbersUnderAPawnAreCollectedAtOnce) {
    PlaceHero(One, {3, 3});
    Play<CreateEmberCommand>(HexCoords{3, 3}, 2);
    Play<CreateEmberCommand>(HexCoords{4, 3}, 1);

    EXPECT_EQ(State.HumanPlayer().GetEmbers(), 2);
    // The count on the hero's hex is shown as 2 and then as 0 once the embers are collected. The
    // empty hex keeps its one.
    EXPECT_THAT(Screen.Only({"SetEmberCount"}),
                ElementsAre("SetEmberCount (3, 3) 2", "SetEmberCount (3, 3) 0", "SetEmberCount (4, 3) 1"));
}

TEST_F(BoardChanges, EmbersThatAFallenPawnLeavesStayShown) {
    PlaceHero(One, {1, 1});
    const KeywordId farewell = Db.AddKeyword("farewell", {{When::Death, "create_embers(self, 2);"}});
    Place(Db.AddUnit("moth", 0, 1, {.Keywords = {farewell}}), One, {3, 3});
    // The moth collects the first embers and falls before the count that it left is shown.
    PlayScript("create_embers(target, 1); damage(target, 5);", {3, 3});

    // The hero owns the 1 ember that the moth collected. The 2 from its death script lie on a hex
    // with no pawn, so nobody takes them.
    EXPECT_EQ(State.HumanPlayer().GetEmbers(), 1);
    EXPECT_EQ(State.BoardManager.Embers[Board::CoordsToIdx({3, 3})], 2);
    // The last count shown must match the board. Showing the 0 left by the collection after this
    // would hide the two embers.
    EXPECT_EQ(Screen.Only({"SetEmberCount"}).back(), "SetEmberCount (3, 3) 2");
}

// Each limit is tried one past and then exactly. From 32766, adding 2 would give 32768 and is
// refused, while adding 1 gives 32767. From there, taking 65535 would give -32768 and is refused,
// while taking 65534 gives -32767. A refused change leaves the count as it was and does not clamp
// it.
TEST_F(BoardChanges, EmbersPastTheMostAHexHoldsAreRefusedEitherWay) {
    constexpr int Most = BoardManager::MostEmbers;
    const int cell = Board::CoordsToIdx({4, 3});
    Play<CreateEmberCommand>(HexCoords{4, 3}, Most - 1);
    const LogCapture log;
    Play<CreateEmberCommand>(HexCoords{4, 3}, 2);
    EXPECT_EQ(State.BoardManager.Embers[cell], Most - 1);
    Play<CreateEmberCommand>(HexCoords{4, 3}, 1);
    EXPECT_EQ(State.BoardManager.Embers[cell], Most);
    Play<CreateEmberCommand>(HexCoords{4, 3}, -2 * Most - 1);
    EXPECT_EQ(State.BoardManager.Embers[cell], Most);
    Play<CreateEmberCommand>(HexCoords{4, 3}, -2 * Most);
    EXPECT_EQ(State.BoardManager.Embers[cell], -Most);
    EXPECT_THAT(log.Errors(), ElementsAre("A hex cannot hold 32768 embers: it holds at most 32767 either way",
                                          "A hex cannot hold -32768 embers: it holds at most 32767 either way"));
    EXPECT_EQ(Screen.Only({"SetEmberCount"}).back(), "SetEmberCount (4, 3) -32767");
}

TEST_F(BoardChanges, ASecondDelayedEffectOnAHexIsRefusedAndNotShown) {
    const DelayedEffectId bomb = Db.AddDelayedEffect("bomb", "damage(target, 3);");
    const Pawn& pawn = Place(Db.Dummy, One, {3, 3});
    Play<SpawnDelayedEffectCommand>(pawn.Coordinates, bomb, 1);
    {
        const LogCapture log;
        Play<SpawnDelayedEffectCommand>(pawn.Coordinates, bomb, 5);
        EXPECT_TRUE(log.Contains("Tried to spawn delayed effect bomb on (3, 3)"));
    }
    EXPECT_THAT(Screen.Only({"CreateDelayedEffect"}), ElementsAre("CreateDelayedEffect (3, 3) 1"));

    // One end of turn sets the bomb off, so it kept its first delay of 1 and did not take the 5 of
    // the refused one.
    Scene.EndTurn();
    EXPECT_EQ(pawn.Health, 7);
}

TEST_F(BoardChanges, RemovingADelayedEffectTakesTheLatestOnItsHex) {
    // A hex can hold two only in a list written outside the spawn command, which refuses the second.
    const DelayedEffectId old = Db.AddDelayedEffect("old", "");
    const DelayedEffectId latest = Db.AddDelayedEffect("latest", "");
    const HexCoords hex{3, 3};
    auto& effects = State.DelayedEffectManager.Effects;
    // The latest is the last in the list among those on the hex. An effect on another hex lies
    // between the two, so the removal must match the hex and search from the end.
    effects = {{2, One, hex, old}, {1, One, {4, 3}, latest}, {3, One, hex, latest}};
    Play<RemoveDelayedEffectCommand>(hex);

    ASSERT_EQ(effects.size(), 2U);
    // The older effect keeps its place at the front and the one on (4, 3) still follows it.
    EXPECT_EQ(effects[0].Effect, old);
    EXPECT_EQ(effects[1].Coords, (HexCoords{4, 3}));
}

} // namespace
} // namespace veyrun
