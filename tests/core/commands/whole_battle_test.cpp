/*
 * Runs battles from a BattleDescriptor through set-up, turns and outcome on a headless screen that
 * records the calls it receives, then checks those calls or the core state. A test first edits the
 * fixture's database, level or descriptor and only then begins the battle, because the context is
 * created from the descriptor at that moment. Begin starts a plain battle, while BeginAndCast also
 * plays a one-spell deck whose script forces the situation under test, such as a victory or a
 * defeat. After each test the views are compared with the state if a battle is still displayed.
 */
#include "core/commands/flow/game_manager.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/commands/setup/battle_init.h"
#include "core/run/battle_results.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"
#include "support/base/log_capture.h"
#include "support/core/headless_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/test_battle.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

#include <set>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum PlayerId;
using Outcome = RecordingPresenters::Outcome;

/// Battles begun as the game begins them, on the fixture's skirmish: the hero on (1, 5), soldiers on (5, 1) and (4, 1).
class WholeBattle : public testing::Test {
protected:
    // The call to emplace evaluates its argument before it destroys the old value, so without the
    // reset the new context would be created while the previous battle still exists. The returned
    // reference is valid until the next battle begins.
    HeadlessBattle& Begin(IComputerPlayer* computer = nullptr) {
        Battle.reset();
        return Battle.emplace(BattleContext::CreateDebugContext(Descriptor), computer);
    }

    void TearDown() override {
        if (BattleState::AnyDisplayed()) {
            EXPECT_EQ(Battle->Screen.FindViewMismatch(), "");
        }
    }

    void GiveDeck(CardId card, std::size_t count) { Descriptor.Inventory = Db.MakeInventory(std::vector(count, card)); }
    /// Makes the deck one spell, and plays it in the first turn.
    HeadlessBattle& BeginAndCast(
        std::string_view script,
        std::shared_ptr<BattleContext> (*create)(const BattleDescriptor&) = BattleContext::CreateDebugContext) {
        GiveDeck(Db.AddSpell("spell", script), 1);
        HeadlessBattle& battle = Battle.emplace(create(Descriptor));
        battle.Show(battle.State().Actions().AttackCard(battle.State().HumanPlayer().Hand()[0], {3, 3}));
        return battle;
    }
    void AddVictoryDialogue() {
        const DialogueSetup dialogue{.Sequences = {{"greeting", DialogueSetup::TriggerKind::StartLevel},
                                                   {"farewell", DialogueSetup::TriggerKind::Victory}}};
        Level.Dialogues.push_back({.Dialogue = std::make_shared<DialogueSetup>(dialogue)});
    }
    // The blank entry has weight 0 and the given hex weight 1, so the draw can only end on the
    // hex.
    SpecialHexChances Always(SpecialHexId hex) { return {{SpecialHexId(), hex}, {0.0f, 1.0f}}; }

    // The order of these members matters: Level, Variant and Descriptor are initialised from Db,
    // and Battle comes last so that it is destroyed before the data it was built from.
    RunDatabase Db;
    ScopedProgress Progress;
    LevelData& Level = FixtureDatabase::Edit(Db.Skirmish);
    LevelData::Variant& Variant = Level.Variants[0];
    BattleDescriptor Descriptor{.Seed = 7, .LevelData = Db.Skirmish, .Inventory = Db.MakeInventory()};
    std::optional<HeadlessBattle> Battle;
};

constexpr std::string_view KillEnemies = "kill(pawns(board, enemy));";

TEST_F(WholeBattle, OpensWithItsBoardInPlaceAndAMulligan) {
    GiveDeck(Db.Soldier, 6);
    HeadlessBattle& battle = Begin();
    const Player& human = battle.State().HumanPlayer();
    EXPECT_THAT(battle.Screen.Only({"CreatePawn", "StartAnimation", "ShowHand", "StartMulligan", "EndSceneTransition"}),
                ElementsAre("CreatePawnPresenter hero (1, 5)", "CreatePawnPresenter soldier (5, 1)",
                            "CreatePawnPresenter soldier (4, 1)", "StartAnimation", "ShowHand", "StartMulligan 2",
                            "EndSceneTransition"));
    EXPECT_EQ(human.Hero()->Direction, Direction::Dir2);
    EXPECT_EQ(battle.State().PawnsManager.TryGetPawn({5, 1})->Direction, Direction::Dir5);

    // A copy of the opening hand, taken before the mulligan changes it. The six cards are all
    // soldiers, so only IdxInDeck tells them apart: slots 0 and 2 must hold another card, slots 1
    // and 3 the same one.
    const BattleDeck::HandSlots dealt = human.Hand();
    battle.Mulligan({true, false, true, false});
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(human.Hand()[slot]->IdxInDeck == dealt[slot]->IdxInDeck, slot % 2 == 1);
    EXPECT_FALSE(battle.Playback.Presenters.Actions().InMulligan());
}

TEST_F(WholeBattle, AUnitThatDiesWhileTheBoardIsSetUpLeavesNoView) {
    // The 1 damage on being summoned kills the mayfly during the set-up, and its view must then be
    // removed exactly once.
    const KeywordId doomed = Db.AddKeyword("doomed", {{ScriptTrigger::Kind::Summoned, "damage(self, 1);"}});
    Variant.NeutralUnits = {{UnitReference(Db.AddUnit("mayfly", 0, 1, {.Keywords = {doomed}})), {{{3, 3}}}}};

    EXPECT_EQ(Begin().Screen.Count("RemovePawnPresenter mayfly"), 1);
}

TEST_F(WholeBattle, GameStartScriptsFindTheBoardSetAndComeBeforeTheFirstTurn) {
    // The StartTurn script is listed first, so the order expected below cannot come from the order
    // of the triggers. The condition lets the start dialogue through only if the hero is already
    // in play.
    Level.EnvRuleOverride = {
        Db.AddRule("herald", {{ScriptTrigger::Kind::StartTurn, "start_dialogue(turn);"},
                              {ScriptTrigger::Kind::GameStart, "if (count(player_hero)) { start_dialogue(start); }"}})};

    EXPECT_THAT(Begin().Screen.Only({"StartById"}), ElementsAre("StartById start", "StartById turn"));
}

TEST_F(WholeBattle, AUnitThatJumpsWhileTheBoardIsSetUpIsShownWhereItLands) {
    const KeywordId leap = Db.AddKeyword(
        "leap",
        {{ScriptTrigger::Kind::Summoned, "try_move_or_cast_if_occupied(self, coords(6,3), self, blank_spell);"}});
    const PawnCardId frog = Db.AddUnit("frog", 0, 1, {.Keywords = {leap}});
    FixtureDatabase::Edit(frog).HasLongJumpAnimation = true;
    Variant.NeutralUnits = {{UnitReference(frog), {{{3, 3}}}}};

    // Nothing is waited for then, so a phase-out would never be followed by its phase-in.
    EXPECT_THAT(Begin().Screen.Only({"PlayPhaseOut", "PlaceAt"}), ElementsAre("PlaceAt frog (6, 3)"));
}

TEST_F(WholeBattle, ASmallDeckOrALessonOpensNoMulligan) {
    GiveDeck(Db.Soldier, 3);
    EXPECT_EQ(Begin().Screen.Count("StartMulligan"), 0);
    EXPECT_EQ(Battle->State().HumanPlayer().Deck.CardsOnHand(), 3);

    // Six cards do open a mulligan in an ordinary battle, as the first test shows, so here the
    // lesson itself is what prevents it. Its deck replaces the one from the descriptor: the hand
    // holds an archer, not a soldier.
    const TutorialSetup lesson{
        .PlayerBattleDeck = DeckData{.HeroCard = "hero", .CardSlots = std::vector<DeckData::CardSlot>(6, {"archer"})}};
    Descriptor.Tutorial = &lesson;
    EXPECT_THAT(Begin().Screen.Only({"StartMulligan", "Tutorial", "InitTutorial"}),
                ElementsAre("TutorialBeforeStart", "TutorialPrepareScene", "InitTutorial"));
    EXPECT_EQ(Battle->State().HumanPlayer().Hand()[0]->Id, Db.Archer.AsCard());
}

TEST_F(WholeBattle, EachRoundRefillsTheHandAndBringsOneMoreMana) {
    GiveDeck(Db.Soldier, 8);
    HeadlessBattle& battle = Begin();
    battle.Mulligan();
    const Player& human = battle.State().HumanPlayer();
    // Playing the card from slot 2 leaves the only gap in the hand, so the later refills show a
    // single ShowCard, for that slot.
    battle.Show(battle.State().Actions().Spawn(human.Hand()[2], {1, 4}));

    // The first reading comes after the soldier was paid for, hence the jump from 2 to 4. From
    // then on each round adds 1 until the value stops at 7.
    std::vector<int> mana{human.Mana};
    for (int round = 2; round <= 6; ++round) {
        battle.EndTurn();
        mana.push_back(human.Mana);
    }
    EXPECT_THAT(mana, ElementsAre(2, 4, 5, 6, 7, 7));
    EXPECT_THAT(battle.Screen.Only({"ShowCard"}), ElementsAre("ShowCard 2 soldier"));
}

TEST_F(WholeBattle, SpawnersNeverShareAHexAndStopWhenTheFogComes) {
    // The first entry is empty and the other two each bring an archer. Two spawners run the same
    // sequence, which makes 2 * 2 = 4 archers in total.
    const SpawnerSequences::Sequence waves{{{}, {UnitReference(Db.Archer), 2}, {UnitReference(Db.Archer), 2}}};
    Variant.Spawners = {{3, 2}, {3, 4}};
    Variant.SpawnerSequences = {Db.Data().Spawners.Add("waves", {.FogSpawn = 2, .Spawners = {waves, waves}})};
    Variant.SpawnerSequenceWeights = {1.0f};
    const EnviroRuleId fog = Db.Data().References.SpawnerFogRule = Db.AddRule("fog");
    HeadlessBattle& battle = Begin();

    // The enemy starts with two soldiers and still has two pawns after the turn ends in the copy,
    // so nothing was spawned there.
    const auto prediction = battle.State().CopyForPrediction();
    prediction->Actions().EndTurn();
    EXPECT_EQ(prediction->EnemyPlayer().Pawns.size(), 2u);

    battle.EndTurn();
    battle.EndTurn();
    EXPECT_EQ(battle.Screen.Count("CreatePawnPresenter archer"), 4);
    EXPECT_TRUE(Contains(battle.State().GameStateManager.EnvironmentalRules, fog));
    EXPECT_EQ(battle.Screen.Count("StonificateSpawners"), 1);
}

TEST_F(WholeBattle, VictoryShowsItsDialogueAndThenItsScreen) {
    AddVictoryDialogue();
    Db.Data().MapGeneration.ExpRewards.VictoryStandard = 11;
    HeadlessBattle& battle = BeginAndCast(KillEnemies);

    EXPECT_THAT(
        battle.Screen.Only({"StonificateOut ", "ShowSequence", "ShowVictory", "SetState End"}),
        ElementsAre("StonificateOut 1", "ShowSequence farewell", "ShowVictoryScreen", "SetState EndState Victory"));
    EXPECT_EQ(battle.Screen.Rewards.ExpGained, 11);
    EXPECT_EQ(battle.Screen.TimeScale, 1);

    battle.Context->FinishWin();
    EXPECT_EQ(battle.Screen.Calls.back(), "ReturnToMainMenu");
    EXPECT_FALSE(BattleState::AnyDisplayed() || BattleContext::Current());
}

TEST_F(WholeBattle, TheFinalBossEndsTheRunEvenWithADialogue) {
    AddVictoryDialogue();
    Descriptor.IsFinalBoss = true;
    const auto run = GameState::CurrentRun = GameState::NormalRun = std::make_shared<RoguelikeRunState>();
    run->BossesSangToMask = 0b111;
    // The song is marked first because the kill already wins the battle.
    HeadlessBattle& battle = BeginAndCast("mark_boss_sing();" + std::string(KillEnemies));

    // The level has a victory dialogue, yet neither it nor the victory screen may be recorded; the
    // ending takes the place of both.
    EXPECT_THAT(battle.Screen.Only({"ShowSequence", "ShowVictory", "ShowEnding"}),
                ElementsAre("ShowEndingCinematic true"));
    EXPECT_EQ(run->CurrentPhase, RoguelikeRunState::RunPhase::FinishedWin);
}

TEST_F(WholeBattle, OnlyABattleOfTheRunReportsItsDefeat) {
    using RunPhase = RoguelikeRunState::RunPhase;
    const auto run = GameState::CurrentRun = GameState::NormalRun = std::make_shared<RoguelikeRunState>();
    BeginAndCast("kill(player_hero);").Context->Defeat();
    EXPECT_EQ(Battle->Screen.EndScreen, Outcome::Defeat);
    EXPECT_EQ(run->CurrentPhase, RunPhase::WorldMap);

    // CreateRoguelikeContext takes a second argument, so a lambda fits it to the function pointer
    // that BeginAndCast expects. It must capture nothing, or it would not convert to one.
    BeginAndCast("kill(player_hero);",
                 [](const BattleDescriptor& battle) { return BattleContext::CreateRoguelikeContext(battle, {}); });
    EXPECT_EQ(run->CurrentPhase, RunPhase::Battle);
    Battle->Context->Defeat();
    Battle->Context->FinishDefeat();
    EXPECT_EQ(run->CurrentPhase, RunPhase::LostBattleResult);
    EXPECT_EQ(Battle->Screen.Calls.back(), "ReturnToRoguelikeMap");
}

TEST_F(WholeBattle, AHumanSideWithNoPawnInPlayLosesAtItsTurnStart) {
    // Entombing takes the hero out of play without ending the battle at once. The defeat comes
    // during EndTurn, which plays on until the human's next turn starts.
    HeadlessBattle& battle = BeginAndCast("entomb(player_hero, dummy, enemy);");
    EXPECT_FALSE(battle.IsOver());
    battle.EndTurn();
    EXPECT_EQ(battle.Screen.Count("ShowDefeatScreen"), 1);
}

TEST_F(WholeBattle, NothingIsPlayedOnceTheEndOfTheHumansTurnHasWon) {
    // Soldiers are the only enemies in the skirmish, so the rule wins the battle while the human's
    // turn is ending.
    Level.EnvRuleOverride = {
        Db.AddRule("doom", {{ScriptTrigger::Kind::EndTurn, "kill(occupied_by(board, soldier));"}})};
    Begin().EndTurn();

    EXPECT_EQ(Battle->Screen.EndScreen, Outcome::Victory);
    EXPECT_THAT(Battle->Computer.Turns, ElementsAre(Two)) << "The enemy's turn is started, but nothing is played";
    EXPECT_EQ(Battle->State().CurrentPlayerId(), Two);
}

TEST_F(WholeBattle, TheSeedFixesTheOpening) {
    // With the whole layout open to the enemy unit and several lumi counts possible, the opening
    // depends on the seed.
    Variant.EnemyUnits[0].Position.Fields = Level.Layout;
    Level.LumiObjectType = {.Object = Db.AddSpecialHex("lumi"), .Exists = true};
    Level.LumiObjectCount = {0.0f, 1.0f, 1.0f, 1.0f};
    // Begin discards the previous battle each time, so two equal seeds compare two separate
    // set-ups.
    const auto opening = [&](std::uint32_t seed) {
        Descriptor.Seed = seed;
        return Begin().Screen.Only({"CreatePawn", "CreateSpecialHex"});
    };

    EXPECT_EQ(opening(1234567), opening(1234567));
    EXPECT_NE(opening(1234567), opening(7654321));
}

TEST_F(WholeBattle, HandicapsChooseTheHardRulesAndObjectivesUnlessRelaxed) {
    const EnviroRuleId mild = Db.AddRule("mild"), deadly = Db.AddRule("deadly");
    const EnviroRuleId always = Db.Data().References.AchievementsEnviroRules;
    Level.EnvRuleOverride = {mild};
    Level.EnvRuleOverrideHard = {deadly};
    Level.SideObjectivesHard = {{Db.KillAll}};
    Level.SideEnemyPreview = {UnitReference(Db.Soldier), UnitReference(Db.Archer)};
    // The handicaps stay set for both contexts; RelaxedMode alone switches the second one back to
    // the ordinary rules and objectives. The achievement rule comes last in both cases.
    Descriptor.DifficultySettings.DifficultyMods =
        DifficultyMod::DeadlyEnvironment | DifficultyMod::MoreStandardEnemiesAppear;
    const auto hard = BattleContext::CreateDebugContext(Descriptor)->InitLevelData;
    Descriptor.DifficultySettings.RelaxedMode = true;
    const auto relaxed = BattleContext::CreateDebugContext(Descriptor)->InitLevelData;

    EXPECT_THAT(hard->EnvironmentalRules, ElementsAre(deadly, always));
    EXPECT_EQ(hard->Objectives.SideObjectives.size(), 1u);
    EXPECT_THAT(relaxed->EnvironmentalRules, ElementsAre(mild, always));
    EXPECT_THAT(relaxed->Objectives.SideObjectives, IsEmpty());
    EXPECT_THAT(relaxed->SideEnemyPreview, ElementsAre(LeveledCardId{Db.Archer})) << "The main enemy is shown once";
}

TEST_F(WholeBattle, TheAIOnItsThreadBeatsAHumanWhoOnlyWaits) {
    // The test owns the player, and Begin gets only a raw pointer. Battle belongs to the fixture
    // and outlives this local, so the player is stopped before the test ends.
    const std::unique_ptr<IComputerPlayer> computer = MakeThreadedComputerPlayer();
    HeadlessBattle& battle = Begin(computer.get());
    // The limit keeps a battle that nobody wins from looping forever; the check of EndScreen then
    // fails instead.
    for (int round = 0; round < 40 && !battle.IsOver(); ++round)
        battle.EndTurn();
    computer->Stop();

    EXPECT_EQ(battle.Screen.EndScreen, Outcome::Defeat);
}

TEST_F(WholeBattle, UnitsAndLumiKeepOffHexesThatAreTaken) {
    // The rock takes (3, 3), so the moss is left with (4, 3). The dummy cannot stand on the rock,
    // which has NoSpawn, nor on (5, 1), where a soldier is, but the moss does not bar it, so it
    // goes to (4, 3). For the crystal, (3, 3) is rock, (4, 3) is the dummy's and (1, 5) the
    // hero's, which leaves (2, 2).
    Variant.SpecialHexes = {{Always(Db.AddSpecialHex("rock", {.NoSpawn = true})), {{{3, 3}}}},
                            {Always(Db.AddSpecialHex("moss")), {{{3, 3}, {4, 3}}}}};
    Variant.NeutralUnits = {{UnitReference(Db.Dummy), {{{3, 3}, {4, 3}, {5, 1}}}}};
    Level.LumiObjectType = {.Unit = Db.AddUnit("crystal", 0, 1), .IsUnit = true, .Exists = true};
    Level.LumiObjectCount = {0.0f, 0.0f, 1.0f};
    Level.LumiArea = {{{3, 3}, {4, 3}, {1, 5}, {2, 2}}};

    EXPECT_THAT(Begin().Screen.Only({"CreateSpecialHex", "CreatePawnPresenter d", "CreatePawnPresenter c"}),
                ElementsAre("CreateSpecialHex (3, 3)", "CreateSpecialHex (4, 3)", "CreatePawnPresenter dummy (4, 3)",
                            "CreatePawnPresenter crystal (2, 2)"));
}

TEST_F(WholeBattle, AFailedPlacementCostsFiftyOneDrawsAndAnEmptyAreaNone) {
    // The generator of an ordinary opening is the base line, so it is copied before the variant is
    // edited. The dummy's only hex is held by a soldier and costs 51 draws; the archer has no
    // hexes and costs none, so the two generators are exactly 51 steps apart. Another number of
    // draws would shift the random choices that follow in the battle.
    Random expected = Begin().State().Rand;
    for (int i = 0; i < 51; ++i)
        expected.NextState();
    Variant.NeutralUnits = {{UnitReference(Db.Dummy), {{{5, 1}}}}, {UnitReference(Db.Archer), {}}};

    const LogCapture log;
    EXPECT_EQ(Begin().State().Rand, expected);
    EXPECT_THAT(log.Errors(), ElementsAre("Could not fit dummy in its area on level skirmish",
                                          "Could not fit archer in its area on level skirmish"));
}

TEST_F(WholeBattle, AUnitWithNoRoomIsStillSpawnedOffTheBoardAndGoesMissing) {
    Variant.NeutralUnits = {{UnitReference(Db.Dummy), {{{5, 1}}}}};
    const std::shared_ptr<BattleContext> context = BattleContext::CreateDebugContext(Descriptor);
    const std::shared_ptr<BattleState> state = BattleInit::CreateBattle(Descriptor, context->InitLevelData);
    CommandContext ctx;
    const LogCapture log;
    BattleInit::SpawnInitialObjects(*state, ctx);

    std::vector<const SpawnPawnCommand*> spawns;
    for (CommandPtr& command : ctx.AddedCommands) {
        // A pointer to each spawn is noted before its owner moves into the queue. Moving the owner
        // does not move the command, so the pointers stay valid.
        if (TransactionCommand* transaction = command->AsTransaction())
            spawns.push_back(dynamic_cast<const SpawnPawnCommand*>(transaction->Commands.front().get()));
        state->CommandQueue.Push(std::move(command));
    }
    // The spawns are read after the run, so the list that owns them is kept.
    const CommandList executed = state->CommandQueue.Execute(*state);

    // The hero, two soldiers and the dummy make four spawns; the dummy's is the last and creates
    // no pawn, which leaves three on the board.
    ASSERT_EQ(spawns.size(), 4u);
    EXPECT_EQ(spawns.back()->CreatedPawn(), nullptr);
    EXPECT_EQ(state->PawnsManager.Pawns().size(), 3u);
    EXPECT_THAT(log.Errors(), ElementsAre("Could not fit dummy in its area on level skirmish"));
}

TEST_F(WholeBattle, ShrinesAppearOnceTheGameIsWonAndTheTalentMayDoubleThem) {
    Level.ShrineType = Always(Db.AddSpecialHex("shrine", {.Type = SpecialHexType::Totem}));
    Variant.ShrinePositions = {{{0, 3}, {3, 3}, {6, 3}}};
    Descriptor.DifficultySettings.SetTalent(Talent::MoreShrines);
    EXPECT_EQ(Begin().Screen.Count("CreateSpecialHex"), 0);

    PlayerProfile::Current().HighestCompletedChapter = PlayerProfile::LastChapter;
    std::set<int> counts;
    // Twenty seeds come from a fixed generator, so the outcome is repeatable. The talent doubles
    // the shrines only in some battles, and both counts have to turn up.
    Random seeds(1);
    for (int battle = 0; battle < 20; ++battle) {
        Descriptor.Seed = seeds.NextUInt();
        const int shrines = Begin().Screen.Count("CreateSpecialHex");
        EXPECT_EQ(shrines, Battle->Context->InitLevelData->DoubleShrines ? 2 : 1);
        counts.insert(shrines);
    }
    EXPECT_THAT(counts, ElementsAre(1, 2));
}

TEST_F(WholeBattle, ALevelWithoutWeightsLosesWhatTheyWouldChoose) {
    const LogCapture log;
    Variant.SpawnerSequences = {Db.Data().Spawners.Add("waves", {.FogSpawn = 1})};
    // The first entry has an area but no weights to choose a hex by; the second has a certain hex
    // but no area to put it in, which is the case that gets logged.
    Variant.SpecialHexes = {{{{SpecialHexId()}, {}}, {{{3, 3}}}}, {Always(Db.AddSpecialHex("moss")), {}}};
    Level.ShrineType = {{SpecialHexId()}, {}};
    Variant.ShrinePositions = {{{0, 3}}};
    PlayerProfile::Current().HighestCompletedChapter = PlayerProfile::LastChapter;
    EXPECT_EQ(Begin().Screen.Count("CreateSpecialHex"), 0);
    EXPECT_EQ(Battle->Context->InitLevelData->SpawnerSequences.FogSpawn, NoSpawnerFog);
    EXPECT_TRUE(log.Contains("Failed to place special hex moss"));

    // Without variant weights no variant can be chosen, so no context is created at all.
    Level.VariantWeights = {};
    EXPECT_EQ(BattleContext::CreateDebugContext(Descriptor), nullptr);
    EXPECT_TRUE(log.Contains("Level skirmish"));
}

TEST_F(WholeBattle, AnEditorBattleNeedsItsWorldAndReturnsToItsLevel) {
    {
        const LogCapture log;
        EXPECT_EQ(BattleContext::CreateEditorContext(Descriptor), nullptr);
    }
    const WorldId crown = Db.Data().Worlds.Add({.StringId = "world_crown"});
    HeadlessBattle& battle = Battle.emplace(BattleContext::CreateEditorContext(Descriptor));
    EXPECT_EQ(battle.State().Descriptor->World, crown);

    battle.Context->FinishDefeat();
    EXPECT_EQ(battle.Screen.Calls.back(), "ReturnToLevelEditor skirmish");
}

} // namespace
} // namespace veyrun
