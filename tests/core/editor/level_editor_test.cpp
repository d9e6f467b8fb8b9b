/*
 * Drives the level editor the way a user does, by strokes of tools over hexes, and checks what
 * comes out as a level. The editor keeps its own LevelStruct, in which units and spawner plans
 * point to tools by id; ToLevelData turns that into the game's LevelData, and LoadLevel goes the
 * other way. Saving writes the level as a mod, so the strictest tests load the game again with
 * mods and compare, or let a bot play the result. Spawner plans live outside the level in
 * SpawnersData, which has to be installed along with the level before it is loaded back.
 */
#include "base/files.h"
#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/game_data_loader.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/editor/level_data_exporter.h"
#include "core/editor/level_editor_manager.h"
#include "core/mods/mod_loader.h"
#include "core/save/player_profile.h"
#include "support/base/log_capture.h"
#include "support/core/bot_battle.h"
#include "support/core/scoped_progress.h"

#include <gmock/gmock.h>

namespace veyrun::LevelEditor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct EditorTest : testing::Test {
    // Has to come before Editor: members are built in this order and torn down in reverse, so the
    // database is in place for the editor's whole life.
    ScopedStaticData Data{GameDataLoader::LoadNoMods()};
    ScopedProgress Progress;
    LevelEditorManager Editor;
    ToolsManager& Tools = Editor.Tools;

    // Tests start with all valid hexes on the board, 38 of them.
    EditorTest() { Stroke(ToolKind::Hex, BitBoard::Valid.ToCoordsList()); }
    ~EditorTest() override { PlayerProfile::SetStandIn(std::nullopt); }

    // Takes a tool kind or a pointer to one tool. The first hex goes both to StartUsing, which
    // settles whether the stroke adds or erases, and to Use, so it is treated like the rest. The
    // list must not be empty.
    template <class Which>
    void Stroke(Which tool, const std::vector<HexCoords>& hexes) {
        Tools.SelectTool(tool);
        ASSERT_TRUE(Tools.StartUsing(hexes.front()));
        for (const HexCoords hex : hexes)
            Tools.Use(hex);
        Tools.StopUsing();
    }

    // The unit must exist in the installed database, as the lookup is dereferenced unchecked.
    static LevelData::CardSlot Slot(std::string_view unit, int level = 0) {
        return {{*StaticData::Load().Cards().TryFindById(unit), level}, true};
    }
    UnitTool* Unit(std::string_view unit, PlayerId owner = PlayerId::Two) {
        return &Tools.AddUnitTool({Slot(unit)}, owner);
    }

    LevelData Converted() {
        // The spawner plans are thrown away with this local, so a level from here is good for
        // looking at, but its plans cannot be resolved later.
        SpawnersData spawners;
        return Editor.ToLevelData("ed_x", spawners);
    }

    /// The game with the mods that were saved.
    static StaticData Modded() {
        StaticData data = GameDataLoader::LoadNoMods();
        // The mod loader's own log is printed on failure, since the return value does not say
        // which mod went wrong.
        EXPECT_TRUE(ModLoader::TryLoadMods(data)) << ReadFile(ModLoader::ModsLogsFile()).value_or("");
        return data;
    }
};

/// Every unit of a variant as the battle would see it, in an order that does not depend on the tools.
std::multiset<std::string> UnitsOf(const LevelData& level, size_t v) {
    // A multiset, so two equal placements count twice and a lost duplicate shows up.
    std::multiset<std::string> units;
    const auto add = [&](std::string_view side, std::span<const InitialUnitPosition> placed) {
        for (const InitialUnitPosition& unit : placed) {
            // Slot references are resolved to the card itself, because slot numbers may differ
            // between two levels that play the same.
            const LeveledCardId card = level.GetUnitFromReference(unit.Pawn, {});
            units.insert(fmt::format("{} {}@{} {:x}", side, card.Card->StringId, card.Level,
                                     BitBoard(unit.Position.Fields).Bits()));
        }
    };
    const LevelData::Variant& variant = level.Variants.at(v);
    add("player", variant.PlayerUnits);
    add("enemy", variant.EnemyUnits);
    add("neutral", variant.NeutralUnits);
    // The leader is a single position and not a list, so it is passed as a span of length one.
    if (variant.HasEnemyHero) add("leader", {&variant.EnemyHero, 1});
    return units;
}

TEST_F(EditorTest, TheFirstHexOfAStrokeDecidesWhetherItAddsOrErases) {
    Stroke(ToolKind::PlayerShaped, {{3, 3}, {3, 4}});
    // (3, 4) already belongs to the player's shape and changes sides, as a hex can be in one shape
    // only.
    Stroke(ToolKind::EnemyShaped, {{3, 4}, {4, 4}, {0, 0}});
    Stroke(Unit("wu_tusker"), {{4, 4}, {4, 3}});
    // (4, 4) is on the board, so the whole stroke erases: 38 - 2 leaves 36 hexes. Both shapes lose
    // what stood on them, while the unit's own hexes are kept.
    Stroke(ToolKind::Hex, {{4, 4}, {0, 0}});

    const LevelStruct::Variant& variant = Editor.CurrentVariant();
    EXPECT_EQ(Editor.Level.Board.Count(), 36);
    EXPECT_EQ(Editor.Level.LumiArea, Editor.Level.Board);
    EXPECT_EQ(variant.PlayerShapedHexes, BitBoard::Of({{3, 3}}));
    EXPECT_EQ(variant.EnemyShapedHexes, BitBoard::Of({{3, 4}}));
    EXPECT_EQ(variant.EnemyUnits.begin()->second.Count(), 2);
    // The unit still has two hexes in the editor, but the converted level drops (4, 4), which is
    // off the board.
    EXPECT_THAT(Converted().Variants[0].EnemyUnits.at(0).Position.Fields, ElementsAre(HexCoords{4, 3}));

    // (3, 3) is in the area, so this erases it, 36 - 1 = 35. The next stroke brings a hex back to
    // the board, and the area no longer follows.
    Stroke(ToolKind::Lumi, {{3, 3}});
    Stroke(ToolKind::Hex, {{4, 4}});
    EXPECT_EQ(Editor.Level.LumiArea.Count(), 35) << "painting by hand ends the automatic area";
    // The stroke offers every hex, yet six spawners are the result.
    Stroke(ToolKind::Spawner, BitBoard::Valid.ToCoordsList());
    EXPECT_EQ(variant.Spawners.size(), 6u);
}

TEST_F(EditorTest, EachStrokeOfAUnitToolMakesOnePlacement) {
    UnitTool* tusker = Unit("wu_tusker");
    Stroke(tusker, {{3, 1}});
    // A second stroke with the same unit tool starts a new placement and leaves it selected, which
    // is why the copy made next is of the one on (4, 1).
    Stroke(tusker, {{4, 1}});
    ASSERT_EQ(Tools.CurrentToolKind(), ToolKind::PlacedUnit);
    Tools.DuplicateCurrent();
    EXPECT_EQ(Converted().Variants[0].EnemyUnits.size(), 3u);

    // The copy already holds (4, 1), so its stroke erases and leaves it empty. Three placements
    // become two in the level.
    Stroke(Tools.CurrentTool(), {{4, 1}});
    // The owner belongs to the unit tool, so all its placements change sides together.
    Tools.ApplyEditedUnitTool(tusker->Id, tusker->Slots, PlayerId::Neutral);
    EXPECT_EQ(Converted().Variants[0].NeutralUnits.size(), 2u) << "the erased placement is left out";
    EXPECT_THAT(Converted().Variants[0].EnemyUnits, IsEmpty());

    const LogCapture log;
    Tools.SelectTool(tusker);
    Tools.DuplicateCurrent();
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("is not duplicated"))) << "a whole kind is never copied";
    EXPECT_EQ(Converted().Variants[0].NeutralUnits.size(), 2u);
    EXPECT_EQ(Tools.CurrentTool(), tusker);
}

TEST_F(EditorTest, RemovingAToolLeavesNothingThatNamesIt) {
    UnitTool* tusker = Unit("wu_tusker");
    for (int v = 0; v < 2; ++v) {
        if (v > 0) Editor.AddVariant();
        Stroke(tusker, {{3, 1}});
        Stroke(ToolKind::Spawner, {{3, 0}, {4, 0}});
        // The plan names the unit tool by id, and these are the entries that must vanish along
        // with the tool.
        Editor.CurrentVariant().SpawnerSequence[0][0] = Editor.CurrentVariant().SpawnerSequence[1][2] = {tusker->Id, 2};
    }
    // ToLevelData adds the spawner plans to this copy, which is then installed, so that LoadLevel
    // can find them.
    StaticData withLevel = StaticData::Load();
    const LevelData level = Editor.ToLevelData("ed_x", withLevel.Spawners);
    const ScopedStaticData installed(withLevel);
    Editor.LoadLevel(level);
    // Loading keeps the shown variant, which was the second.
    Editor.SetVariant(0);

    Tools.SelectTool(ToolKind::PlacedUnit);
    // Removing a placed tool clears it from the shown variant only.
    Tools.RemoveCurrent();
    EXPECT_THAT(UnitsOf(Converted(), 0), IsEmpty());
    EXPECT_EQ(UnitsOf(Converted(), 1).size(), 1u) << "the other variant shared the placed tool";

    Tools.SelectTool(ToolKind::Unit);
    // Removing the unit's kind takes its placements out of all variants and resets the plan
    // entries that held its id.
    Tools.RemoveCurrent();
    for (const LevelStruct::Variant& variant : Editor.Level.Variants) {
        EXPECT_THAT(variant.EnemyUnits, IsEmpty());
        EXPECT_EQ(variant.SpawnerSequence, LevelStruct::Variant().SpawnerSequence);
    }
}

TEST_F(EditorTest, VariantsAndTurnsCloseUpWhenOneIsRemoved) {
    // Six additions are tried, but the level stops at five variants. The refused ones leave the
    // index at 4, so the last variant ends with its hero on (3, 4).
    for (int v = 1; v < 7; ++v) {
        Editor.AddVariant();
        Editor.PlaceHero({3, Editor.CurrentVariantIndex()}, Editor.Level.HeroId, Editor.Level.HeroToolId);
    }
    Editor.RemoveVariant(1);
    EXPECT_EQ(Editor.Level.Variants.size(), 4u);
    // The shown variant is still the last one, now at index 3.
    EXPECT_EQ(Editor.CurrentVariant().PlayerHeroPosition, (HexCoords{3, 4}));

    auto& turns = Editor.CurrentVariant().SpawnerSequence[0];
    // 14 additions stop at 13 turns, so removing one leaves 12.
    for (int turn = 0; turn < 14; ++turn)
        Editor.AddTurn();
    turns[0] = {1, 1}, turns[1] = {1, 2}, turns[12] = {1, 3};
    // The later turns move down by one: the count 2 goes from index 1 to 0 and the 3 from 12 to
    // 11, and the freed last entry is cleared.
    Editor.RemoveTurn(0);
    EXPECT_EQ(Editor.CurrentVariant().Turns, 12);
    EXPECT_THAT((std::array{turns[0].Count, turns[1].Count, turns[11].Count, turns[12].Count}),
                ElementsAre(2, 0, 3, 0));
}

TEST_F(EditorTest, LoadingKeepsUnitsOfOneKindApartAndOnTheirSides) {
    LevelData level = Converted();
    level.UnitSlotsBasic = {Slot("wu_tusker")};
    level.EnvRuleOverride = {EnviroRuleId(1)};
    const auto at = [](int x) { return InitialUnitPosition{UnitReference::Slot(0), {{{x, 2}}}}; };
    // Converted threw away the plans that these names point to, so the level must not carry them
    // into the load.
    level.Variants[0].SpawnerSequences.clear();
    // Three positions share slot 0. The two enemies must stay two placements, and the player's
    // unit must not join them because it has the same card.
    level.Variants[0].EnemyUnits = {at(2), at(3)};
    level.Variants[0].PlayerUnits = {at(4)};
    Editor.LoadLevel(level);
    EXPECT_EQ(UnitsOf(Converted(), 0), UnitsOf(level, 0));
    EXPECT_EQ(Converted().EnvRuleOverride, level.EnvRuleOverride);
}

TEST_F(EditorTest, WhatIsSavedIsWhatTheGameLoads) {
    // The three slots are the basic, hollow and hollow plus versions of one unit. The last is
    // inactive and must come back so.
    Stroke(&Tools.AddUnitTool({Slot("fc_sprig", 1), Slot("hu_husk"), {Slot("hu_hulk").Card, false}}, PlayerId::One),
           {{2, 5}});
    Stroke(Unit("wu_tusker"), {{3, 1}, {4, 1}});
    const SpecialHexId mire = *Data->SpecialHexes.TryFindById("hex_mire");
    Stroke(&Tools.AddSpecialHexTool({{SpecialHexId(), mire}, {1, 3}}), {{2, 2}});
    Stroke(ToolKind::Spawner, {{3, 0}});
    Editor.Level.LumiWeights = {0, 0, 3, 5, 0};
    Editor.Level.CenterOffset = {0.5f, -2};
    Editor.AddVariant();
    Stroke(ToolKind::Spawner, {{4, 0}});
    // Switching the automatic shrines off and on again must leave them in a state that survives
    // the save.
    Editor.SetShrinesAuto(false);
    Editor.SetShrinesAuto(true);
    ASSERT_TRUE(Editor.SaveLevelByName("Ridge_2"));

    const LevelData edited = Converted();
    // The reloaded data is installed because a LevelId is resolved against the current database.
    const ScopedStaticData modded(Modded());
    // The save put "ed_" in front of the name and made it lower case.
    const LevelId id = modded->Levels.TryFindById("ed_ridge_2").value();
    EXPECT_EQ(UnitsOf(id.Get(), 0), UnitsOf(edited, 0));
    EXPECT_TRUE(id->UnitSlotsHollow[0].IsActive && !id->UnitSlotsHollowPlus[0].IsActive && !id->IsInSimpleMode);
    EXPECT_EQ(id->Variants.at(0).SpecialHexes.at(0).Chances.Weights, (RandomIntWithWeights{1, 3}));
    EXPECT_EQ(id->LumiObjectCount, edited.LumiObjectCount);
    EXPECT_EQ(id->ShrineType.Weights, edited.ShrineType.Weights);
    EXPECT_EQ(id->CenterOffset.x, 0.5f);
    const auto battle = BattleDescriptor::Create(MapGenConfig::Load().DebugPlayerDeck.ToInventory(), {}, id, 1,
                                                 BattleType::Standard, {});
    // A battle played to its end also catches levels that load but cannot be played.
    EXPECT_THAT(PlayBotBattle(BattleContext::CreateDebugContext(battle)).Faults, IsEmpty());
}

TEST_F(EditorTest, EveryShippedLevelSurvivesTheRoundTrip) {
    const LogCapture log;
    for (const LevelData& level : Data->Levels.Data) {
        Editor.LoadLevel(level);
        ASSERT_TRUE(Editor.SaveLevelByName(level.StringId));
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
    const StaticData modded = Modded();
    for (const LevelData& level : Data->Levels.Data) {
        const auto saved = modded.Levels.TryFindById("ed_" + level.StringId);
        ASSERT_TRUE(saved) << level.StringId;
        // All variants are compared, but UnitsOf does not look at spawners.
        for (size_t v = 0; v < level.Variants.size(); ++v)
            EXPECT_EQ(UnitsOf(modded.Levels.Get(*saved), v), UnitsOf(level, v)) << level.StringId;
        // Weights are looked up by object and not by index, as the order may change on the way.
        // Entry 0 is skipped.
        for (int i = 1; i < Count(level.ShrineType.Object); ++i)
            EXPECT_EQ(WeightOf(modded.Levels.Get(*saved).ShrineType, level.ShrineType.Object[i]),
                      level.ShrineType.Weights.WeightOf(i));
    }
    EXPECT_TRUE(log.Contains("cannot hold a spawner plan"));
}

TEST_F(EditorTest, AnUnsafeNameOrAFailedWriteIsRefused) {
    const LogCapture log;
    for (const char* name : {"", "x/../../y", "two words", "a;b"})
        EXPECT_FALSE(Editor.SaveLevelByName(name)) << name;
    // The names are checked before anything is written, so not even the mods folder has been made.
    EXPECT_FALSE(std::filesystem::exists(ModLoader::ModsRootPath()));
    // A plain file where the folder should be makes the write fail.
    ASSERT_TRUE(WriteFile(ModLoader::ModsRootPath(), "in the way"));
    EXPECT_FALSE(Editor.SaveLevelByName("fine"));
    // Four refused names and one failed write, each logged once.
    EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(EditorTest, TestPlayUsesTheShownVariantAndItsSpawnerPlan) {
    Editor.AddVariant();
    // The hero stays on the first hex of the stroke, (2, 5).
    Stroke(ToolKind::Hero, {{2, 5}, {2, 4}});
    UnitTool* tusker = Unit("wu_tusker");
    Stroke(tusker, {{3, 1}});
    Stroke(ToolKind::Spawner, {{3, 0}});
    Editor.CurrentVariant().SpawnerSequence[0][0] = {tusker->Id, 2};
    const int levels = Data->Levels.Count();
    Editor.PrepareTestBattle();
    // Prepared twice on purpose: the second test level has to replace the first, so the count
    // grows by one and not by two.
    const auto context = Editor.PrepareTestBattle();
    ASSERT_TRUE(context);

    EXPECT_EQ(StaticData::Load().Levels.Count(), levels + 1);
    const LevelData& tested = context->BattleDescriptor.LevelData.Get();
    // The level keeps both variants, but only the shown one, index 1, can be drawn.
    EXPECT_THAT(tested.VariantWeights.Values, ElementsAre(1));
    EXPECT_EQ(tested.Variants[1].PlayerHeroPosition, (HexCoords{2, 5}));
    EXPECT_NE(&PlayerProfile::Current(), &PlayerProfile::Real());
    EXPECT_THAT(PlayBotBattle(context).Faults, IsEmpty());

    const auto sheet = Progress.Folder.Path / "spawners.csv";
    ASSERT_TRUE(SpawnersConfigExporter::Export("lvl", tested.Variants, StaticData::Load().Spawners, sheet));
    // Each row has 87 commas, that is 88 cells with the name first. In the second row 9 commas
    // stand before the entry and 78 after it, which makes 87 again; the number in brackets is the
    // planned count of 2.
    EXPECT_EQ(ReadFile(sheet), "lvl_sp_config_v0_seq0" + std::string(87, ',') +
                                   "\nlvl_sp_config_v1_seq0,,,,,,,,,1:#1(2)" + std::string(78, ',') + "\n");
}

TEST_F(EditorTest, ALevelWhoseHeroWasNeverPlacedIsStillTestedAndLost) {
    Stroke(ToolKind::Hex, {{3, 3}});
    Stroke(Unit("wu_tusker"), {{3, 1}});
    const LogCapture log;
    const auto context = Editor.PrepareTestBattle();
    ASSERT_TRUE(context);
    EXPECT_NE(&PlayerProfile::Current(), &PlayerProfile::Real());
    const BotBattleReport played = PlayBotBattle(context);
    EXPECT_THAT(played.Faults, IsEmpty());
    ASSERT_TRUE(played.State);
    EXPECT_TRUE(played.State->GameFinished && !played.State->GameWonByPlayer1) << "lost at once, with no hero";
    // Other errors may stand beside this one, so the list is searched and not compared whole.
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("Could not fit fh_lady")));
}

TEST_F(EditorTest, WhatWasTypedIsSavedUnderALowerCaseIdAndComesBack) {
    Stroke(Unit("wu_tusker"), {{3, 1}});
    Editor.Level.DisplayName = "Moss \"Ridge\"";
    // The semicolon ends a field in mod.txt, so it is written there as a comma. The description
    // that is loaded back still has the semicolon.
    Editor.Level.Description = "Climb; then hold.";
    Editor.Level.SideObjective = 0;
    EXPECT_TRUE(Editor.HasUnsavedWork());
    ASSERT_TRUE(Editor.SaveLevelByName("MyRidge"));
    EXPECT_FALSE(Editor.HasUnsavedWork());
    EXPECT_EQ(Editor.Level.Name, "myridge");
    EXPECT_TRUE(LevelEditorManager::IsSaved("MYRIDGE"));

    const auto folder = ModLoader::ModsRootPath() / "ed_myridge";
    EXPECT_THAT(ReadFile(folder / "mod.txt").value_or(""), HasSubstr("Description: Climb, then hold.;"));
    const StaticData modded = Modded();
    const LevelData& saved = modded.Levels.Get(modded.Levels.TryFindById("ed_myridge").value());
    EXPECT_EQ(LocalizationHelper::GetLevelName(saved.NameLocId), "Moss 'Ridge'");
    EXPECT_EQ(saved.SideObjectives.size(), 1u);

    // Clears the editor, so that the texts checked below can only come from the saved level.
    Editor.CreateNewLevel();
    Editor.LoadLevel(saved);
    EXPECT_EQ(Editor.Level.DisplayName, "Moss 'Ridge'");
    EXPECT_EQ(Editor.Level.Description, "Climb; then hold.");
    EXPECT_EQ(Editor.Level.SideObjective, 0);
    // Loading sets a new baseline: work counts as unsaved only once something differs from it.
    EXPECT_FALSE(Editor.HasUnsavedWork());
    Editor.Level.DisplayName = "Other";
    EXPECT_TRUE(Editor.HasUnsavedWork());
}

TEST_F(EditorTest, ALoadKeepsTheFixedToolsTheShownVariantAndOneToolForEachKindOfHex) {
    const SpecialHexId mire = *Data->SpecialHexes.TryFindById("hex_mire");
    SpecialHexTool& hex = Tools.AddSpecialHexTool({{SpecialHexId(), mire}, {0, 1}});
    Stroke(&hex, {{2, 2}});
    Editor.AddVariant();
    Stroke(&hex, {{4, 4}});
    StaticData withLevel = StaticData::Load();
    const LevelData level = Editor.ToLevelData("ed_x", withLevel.Spawners);
    const ScopedStaticData installed(withLevel);
    // Counted before the load, since a load that built the fixed tools again would double them.
    const size_t fixed = std::ranges::count_if(Tools.All(), &Tool::Indestructible);

    Editor.LoadLevel(level);
    EXPECT_EQ(Editor.CurrentVariantIndex(), 1);
    EXPECT_EQ(std::ranges::count_if(Tools.All(), &Tool::Indestructible), fixed);
    EXPECT_EQ(std::ranges::count(Tools.All(), ToolKind::Camera, &Tool::Kind), 1);
    EXPECT_EQ(std::ranges::count(Tools.All(), ToolKind::SpecialHex, &Tool::Kind), 1);
    // The two variants each had a placement of the same hex, and after loading one placed tool
    // serves both.
    EXPECT_EQ(std::ranges::count(Tools.All(), ToolKind::PlacedSpecialHex, &Tool::Kind), 1);
}

TEST_F(EditorTest, TheHeroIsTheHeroToolsAndOneThatIsNoUnitIsOnlyReported) {
    EXPECT_EQ(Editor.Level.HeroToolId, Tools.Hero().Id);
    EXPECT_EQ(Editor.Level.HeroId, *Data->Cards().TryFindById("fh_lady"));
    Stroke(ToolKind::Hero, {{2, 5}});
    EXPECT_EQ(Editor.CurrentVariant().PlayerHeroPosition, (HexCoords{2, 5}));
    Stroke(Unit("wu_tusker"), {{3, 1}});

    // A spell's id is a valid card but not a unit. The test battle is still prepared, with this
    // single error.
    Editor.Level.HeroId = *Data->Cards().TryFindById("sp_impale");
    const LogCapture log;
    const auto context = Editor.PrepareTestBattle();
    EXPECT_TRUE(context);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Invalid hero id")));
}

TEST_F(EditorTest, WhatStandsOffTheBoardOrWithoutAChanceIsLeftOutOfTheLevel) {
    Stroke(Unit("wu_tusker"), {{3, 1}, {4, 1}});
    Stroke(ToolKind::Shrines, {{0, 4}});
    Stroke(ToolKind::Hex, {{4, 1}});
    EXPECT_EQ(Editor.CurrentVariant().EnemyUnits.begin()->second, BitBoard::Of({{3, 1}, {4, 1}}))
        << "the editor keeps it, in case the hex comes back";
    // The bits are printed as UnitsOf prints them, so this matches exactly the one hex left.
    EXPECT_THAT(UnitsOf(Converted(), 0), ElementsAre(HasSubstr(fmt::format("{:x}", BitBoard::Of({{3, 1}}).Bits()))));
    EXPECT_THAT(Converted().Variants[0].ShrinePositions.Fields, testing::Contains(HexCoords{0, 4}));
    Editor.Level.ShrineObjectType.Weights = {};
    // With no weights no shrine can be drawn, so the position is dropped although its hex is on
    // the board.
    EXPECT_THAT(Converted().Variants[0].ShrinePositions.Fields, IsEmpty());
}

TEST_F(EditorTest, LoadedShrinesAndCrystalsKeepWhatTheEditorCannotList) {
    const SpecialHexChances standard = LevelStruct::TotemHexChances("world_crown", BattleType::Standard);
    // Index 0 is the entry for nothing, so the first real object is at 1 and the list needs two
    // entries.
    ASSERT_GE(standard.Object.size(), 2u);
    const SpecialHexId listed = standard.Object[1];
    const SpecialHexId unlisted = *Data->SpecialHexes.TryFindById("hex_mire");
    // The loaded weights are merged into the editor's list: 2 for nothing, 3 for a listed hex, and
    // 4 for one the list lacks, which must be added.
    const SpecialHexChances filled = LevelStruct::Fill({{SpecialHexId(), listed, unlisted}, {2, 3, 4}});
    EXPECT_EQ(filled.ChanceNone(), 2);
    EXPECT_EQ(WeightOf(filled, listed), 3);
    EXPECT_EQ(WeightOf(filled, unlisted), 4);

    LevelData level = Converted();
    level.LumiObjectType = {.Object = unlisted};
    EXPECT_NE(LevelStruct::ExtractFrom(level).LumiObjectType.Object, unlisted) << "a level without crystals names none";

    Editor.Level.LumiWeights = {0, 2};
    SpawnersData spawners;
    EXPECT_TRUE(Editor.ToLevelData("x", spawners).LumiObjectType.Exists);
    // ToLevelData also writes back to the editor's own level. Crystals exist when they have a
    // weight and an area to stand in, so emptying the area below switches them off.
    EXPECT_TRUE(Editor.Level.LumiObjectType.Exists);
    Editor.Level.LumiArea = {};
    Editor.ToLevelData("x", spawners);
    EXPECT_FALSE(Editor.Level.LumiObjectType.Exists);
}

TEST_F(EditorTest, AnObjectiveThatNamesAUnitKeepsItWhenTheLevelIsSaved) {
    const auto shipped = Data->Levels.TryFindById("lv_tidecaller");
    ASSERT_TRUE(shipped);
    LevelData level = Data->Levels.Get(*shipped);
    ASSERT_TRUE(level.MainObjectives.at(0).Units.at(0).IsSlot);
    // The level is a copy, and it needs an id of its own or it could not be told from the shipped
    // one. It goes straight to the exporter, without passing through the editor.
    level.StringId = "ed_tide";
    ASSERT_TRUE(LevelDataExporter::Export({&level, 1}, "ed_tide", Data->Spawners));

    const StaticData modded = Modded();
    const auto loaded = modded.Levels.TryFindById("ed_tide");
    ASSERT_TRUE(loaded);
    const UnitReference& leader = modded.Levels.Get(*loaded).MainObjectives.at(0).Units.at(0);
    EXPECT_TRUE(leader.IsSlot);
    // Objectives name a unit by its slot, so the slot number has to survive as it is.
    EXPECT_EQ(leader.SlotIdx, level.MainObjectives[0].Units[0].SlotIdx);
}

} // namespace
} // namespace veyrun::LevelEditor
