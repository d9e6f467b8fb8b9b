/*
 * Adds to the fixture database what a whole run needs, and gives tests steps to start a run, stand
 * on a node, queue script commands and win a battle. The items are added first because the hero's
 * deck uses Spark and the chapters name the loot tables. Init follows once the tables are filled.
 * The RunTest helpers work on GameState::CurrentRun, so Start has to come before them.
 */
#include "support/core/test_run.h"

#include "core/import/id_allocator.h"
#include "core/import/roguelike_script_parser.h"
#include "core/run/battle_results.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/util/token_stream.h"

namespace veyrun {

RunDatabase::RunDatabase() {
    AddItems();
    AddHeroAndGuide();
    AddChapters();
    AddAchievements();
    Data().Unlocks.Data = {{{Dummy}, 10}, {{}, 10}};
    Data().Init();
}

// Equal weights of 1.0 give the entries of a table the same chance.
LootId RunDatabase::AddLoot(std::string name, const std::vector<LootId>& entries) const {
    return Data().Loot.Add({std::move(name), std::vector(entries.size(), 1.0f), entries});
}

void RunDatabase::AddItems() {
    using Kind = RoguelikeCommand::Kind;
    StaticData& data = Data();
    Spark = AddSpell("spark", "");
    BetterSparks = {AddSpell("spark_hot", ""), AddSpell("spark_wide", "")};
    data.CardUpgrades.Cards.push_back({Spark, {BetterSparks[0], BetterSparks[1]}});
    // One id is stored twice, for the tests and as the reference in the data, so both mean the
    // same orb.
    LumiGlobe = data.References.LumiGlobe =
        data.Items.UpgradeOrbs.Add({.StringId = "globe", .Tier = UpgradeOrb::Kind::LumiGlobe});
    Wisp = data.Items.UpgradeOrbs.Add({.StringId = "wisp", .Tier = UpgradeOrb::Kind::Unique, .Sets = {"all"}});
    AddEnhancement("guide_token");
    Charm = AddEnhancement("charm");
    // "all" is also the set that AddHeroAndGuide lists for the hero; that shared name ties these
    // cards and the charm to the hero's pools.
    Edit(Charm).Sets = Edit(Spark).Sets = Edit(Soldier).Sets = Edit(Archer).Sets = Edit(Dummy).Sets = {"all"};
    Edit(Charm).OnAdded = {{Kind::ModifyLumi, {5}}};
    Edit(Charm).OnRemoved = {{Kind::ModifyUnits, {.Arg0 = 1, .Arg4 = 1}}};
    // The added row holds the stats for level 1, so it belongs together with the MaxLevel of 1
    // below.
    Edit(Soldier).StatsForLevel.push_back({3, 6});
    Edit(Soldier).MaxLevel = 1;

    // AddChapters refers to "units" and "trinkets" by name, so a renamed table must be renamed
    // there as well.
    Units = AddLoot("units", {LootId::Create(Soldier), LootId::Create(Archer), LootId::Create(Dummy)});
    // A table can be an entry of another one: the shelf is both a shop option and the content of
    // the "shop" table.
    const LootId shelf = AddLoot("shelf", {LootId::Create(LumiGlobe), LootId::Create(Spark), LootId::Create(Wisp)});
    AddLoot("trinkets", {LootId::Create(Charm)});
    data.Shop = {.Prices = {{10, 20}}, .Options = {shelf}};
    data.References.ShopLootTable = AddLoot("shop", {shelf});
    data.References.RefugeSearchLootTable = data.References.TalentInitialSpirit = Units;
    data.References.TalentInitialOrbTable = LootId::Create(Wisp);
}

void RunDatabase::AddHeroAndGuide() {
    HeroData& hero = Edit(HeroId{});
    hero.Cards = {{Soldier}, {Spark}, {Archer}, {Soldier}, {Dummy}};
    hero.EventSets = hero.EnhancementSets = hero.SpellSets = hero.UnitSets = hero.OrbSets = {"all"};
    GuideKeyword = AddKeyword("guiding");
    Data().Guides.Add({.StringId = "guide", .GuideCard = Archer, .BasicKeywords = {GuideKeyword}});
    Data().Guides.VuzoAltGuides.emplace_back();
    Data().References.Lady = Hero;
    Data().References.Heroes.Vuzo = HeroId(1);
}

void RunDatabase::AddChapters() {
    MapGenConfig& config = Data().MapGeneration;
    const MapGenConfig::BattleLootDefinition loot{{{"units", 1, 2}}, 5, 5};
    const MapGenConfig::BattleLootDefinition bossLoot{{{"units", 1, 2}, {"trinkets", 1, 1}}};
    config.FinalChapter = {"", 8, {{0, 1.6f}, {1, 4.4f}}, 0.4f, loot, loot, loot, bossLoot};
    // The three chapters are copies, so the final one must be complete before this line; later
    // edits to it would not reach them.
    config.Chapters.assign(3, config.FinalChapter);
    config.NodeChances = {1, 2, {{0, 5}}, {{0, 3}}, {{0, 3}}};
    config.NodePerPathLimits = {.Encounter = 3, .Event = 3, .Refuge = 2, .Elite = 2};
    config.Layout = {{0.15f, 0.1f}, 0.2f, 0.3f, 4, 0.05f, 0.01f, 0.1f};
    config.ExpRewards.Event = 2;

    WorldData& worlds = Data().Worlds;
    WorldDefinition& world = Edit(WorldId{});
    // One level serves all four battle types, so whichever is drawn leads to Skirmish.
    for (const BattleType type : {BattleType::Encounter, BattleType::Standard, BattleType::Elite, BattleType::Boss})
        worlds.PlaceLevel(Skirmish, type, &world, 1, 1);
    for (const char* name : {"well", "bridge"}) {
        // The count is read before the event is appended, which makes it the index the event is
        // about to get: from an empty list, 0 for the well and 1 for the bridge. Swapping the two
        // lines would shift the weights by one.
        world.Part0.EventWeights.Add(Count(worlds.Events), 1);
        worlds.Events.push_back(Data().Events.Add({.StringId = name, .Sets = {"all"}, .IsInSimpleMode = true}));
    }
    // Copied after the loop, so that the second part has both events too.
    world.Part1.EventWeights = world.Part0.EventWeights;
    // Four entries here and in the selectors below: three chapters and the final one.
    worlds.WorldsForChapters = {{.HasAlternativeWorld = true}, {.HasAlternativeWorld = true}, {}, {}};
    worlds.ChapterWorldSelectors.assign(4, {1.0f});
    // The mask 3 is binary 11, two worlds, and the count below has to agree with it.
    worlds.VisitedWorldsMask = 3;
    worlds.VisitedWorldsCount = 2;
}

void RunDatabase::AddAchievements() {
    using enum AchievementCounter::ResetType;
    AchievementsData& table = Data().Achievements;
    auto& named = Data().References.Achievement;
    // The table's size at that moment goes into the name, so the five names differ.
    for (AchievementId* id :
         {&named.FinishC1, &named.FinishLadyStandard, &named.SaveTinker, &named.HeroAttack, &named.UnlockAll})
        *id = table.Add({.StringId = "achievement" + std::to_string(table.Count())});
    const auto add = [&](std::string name, AchievementCounter::ResetType reset) {
        table.Counters.push_back({std::move(name), reset, 3, table.Add({.StringId = "counted"})});
        // The counter was just appended, so its index is the new count minus one: the first gets
        // 0.
        return AchievementCounterId(Count(table.Counters) - 1);
    };
    Lasting = add("lasting", None);
    PerRun = add("per_run", EndOfRun);
    PerBattle = add("per_battle", EndBattle);
    Data().References.AchievementCounter.TinkerSavedCounter = add("tinkers", None);
}

void RunTest::Start(const DifficultyInfo& difficulty, uint32_t seed) {
    StartNormalRun({}, {}, difficulty, seed);
}

RoguelikeRunState& RunTest::Run() {
    return *GameState::CurrentRun;
}

void RunTest::StandOn(MapNodeType type, int node) {
    // The type is replaced before the move, so that the node already has it when the run arrives.
    Run().Map.CurrentChapter.Nodes.Type[node] = type;
    Run().MoveToNode(node);
}

void RunTest::Queue(std::string_view commands) const {
    std::string error;
    TokenStream tokens(commands, error);
    const IdAllocator ids = CreateIdAllocator(Db.Data());
    const auto parsed = RoguelikeScriptParser(ids, error).TryParseAll(tokens);
    // The token stream and the parser share `error`, so the message covers both. A failed ASSERT
    // leaves just this function: nothing is queued, and the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(parsed) << error;
    Run().EnqueueCommands(*parsed, Run().Rng);
}

BattleResults RunTest::Unscathed() {
    // Both lists need one entry per card before the exhausted ones; with ExhaustedStart at 5 that
    // is five cards in the deck and five fatigues of zero.
    const size_t cards = Inventory().ExhaustedStart;
    return {.CardStates = std::vector(cards, CardState::InDeck), .CardFatigues = std::vector<int>(cards)};
}

void RunTest::Win(const BattleResults& results) {
    // The descriptor is an argument, so it is made from the run as it stands before the win is
    // applied.
    Run().FinishBattleWin(DescribePreparedBattle(Run()), results);
}

void RunTest::Win() {
    Win(Unscathed());
}

} // namespace veyrun
