/*
 * Writes small mod folders to disk, loads them over the game's data and checks the merged result
 * and the error log. AddMod writes a mod.txt, which places levels in worlds, and a levels.csv,
 * which defines them; Load then applies every folder under the mods root to a new copy of the
 * data. Sound mods must add or replace levels, and broken ones must be reported without harming
 * the game's levels or other mods. Levels that are strange but accepted are also played by bots.
 */
#include "base/files.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/game_data_loader.h"
#include "core/mods/mod_loader.h"
#include "support/base/log_capture.h"
#include "support/base/scratch_folder.h"
#include "support/core/bot_battle.h"
#include "support/core/example_mod.h"
#include "support/core/sample_content.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;

struct ModLoaderTest : testing::Test, SampleContent {
    ScratchFolder DataFolder;
    /// Broken mods are reported at error level.
    LogCapture Log;
    // Result of the latest Load. It starts again from Data each time, so nothing carries over from
    // the load before.
    StaticData Modded;

    // Calling this again with the same name overwrites both files but leaves any other file in the
    // folder. A failed ASSERT_TRUE ends only this function, not the test that called it.
    static void AddMod(const std::string& name, const std::string& levelEntry, const CellsByLabel& cells = {}) {
        const fs::path folder = ModLoader::ModsRootPath() / name;
        // The doubled braces are fmt's escape for single ones, so an empty levelEntry gives a mod
        // with an empty level list. The keys are cased differently from the Name and Levels used
        // in other tests, and both forms have to parse.
        ASSERT_TRUE(WriteFile(folder / "mod.txt", fmt::format("NAME: {}; levels: {{ {} }}", name, levelEntry)));
        ASSERT_TRUE(WriteFile(folder / "levels.csv", CSV::Write(ExampleLevelSheet(cells))));
    }

    bool Load() {
        Modded = *Data;
        return ModLoader::TryLoadMods(Modded);
    }

    // A missing log reads as empty text, so an empty result means that no error was logged.
    static std::string ErrorLog() { return ReadFile(ModLoader::ModsLogsFile()).value_or(""); }

    /// Two levels, where the last cell of the first opens a quote that the second level's name closes.
    static std::string QuoteLeftOpen() {
        CSV::Table table = ExampleLevelSheet();
        // Index 2 is the level's own row, below the two rows that precede the levels.
        table.push_back(ExampleLevelSheet({{"Level ID", "lv_two"}})[2]);
        std::string text = CSV::Write(table);
        const size_t firstLevelEnds = text.find('\n', text.find("lv_tinkers_ridge"));
        // The quote goes right after the last comma of the first level's line. From there on the
        // line break counts as cell text, so the second level's cells run on into row 3, which
        // then has more cells than labels.
        return text.insert(text.rfind(',', firstLevelEnds) + 1, "\"");
    }
};

TEST_F(ModLoaderTest, TheExampleLoadsIntoTheShippedGameAndReloadingAddsNothing) {
    const StaticData base = GameDataLoader::LoadNoMods();
    // The parent has to exist first, because fs::copy creates the target folder but not the
    // folders above it.
    fs::create_directories(ModLoader::ModsRootPath());
    fs::copy(ExampleModFolder(), ModLoader::ModsRootPath() / "example");
    ASSERT_TRUE(GameDataLoader::ReloadMods()) << ErrorLog();
    // The second reload has to start from the game's own levels again; otherwise the level would
    // be in the list twice and the count below would be off.
    ASSERT_TRUE(GameDataLoader::ReloadMods());

    const WorldData& worlds = StaticData::Load().Worlds;
    // The new level is appended, so its index equals the old count. The weights are looked up by
    // that index and not by level id.
    const int position = Count(base.Worlds.StandardLevels);
    ASSERT_EQ(Count(worlds.StandardLevels), position + 1);
    EXPECT_EQ(worlds.StandardLevels.back(), LevelId(4096));
    EXPECT_EQ(LevelId(4096)->StringId, "lv_tinkers_ridge");
    const WorldDefinition& crown = worlds.TryFindById("world_crown").value().Get();
    EXPECT_EQ(crown.Part0.StandardLevelWeights.WeightOf(position), 10);
    EXPECT_EQ(crown.Part1.StandardLevelWeights.WeightOf(position), 0);
    EXPECT_EQ(GameDataLoader::InitNoMods().Levels.Count(), base.Levels.Count());
}

TEST_F(ModLoaderTest, KnownIdsReplaceAndNewOnesFollowFolderOrder) {
    // The mods are added out of order on purpose. Folder a gets the first new id, 4096, and c gets
    // 4097; b replaces the known level lv_ford, which keeps its id and uses up none.
    AddMod("c", "lv_c: world_crown Boss 1 1;", {{"Level ID", "lv_c"}});
    AddMod("a", "lv_a: world_crown elite 1 1;", {{"Level ID", "lv_a"}});
    AddMod("b", "lv_ford: world_peaks encounter 0 0;",
           {{"Level ID", "lv_ford"},
            {"Special Hex Config 1", "spawners {[6:0]}"},
            {"Unit Positions Config 2", "1 player_hero [0:3] spawner_configs {sp_trickle:1}"},
            {"Special Hex Config 2", "spawners {[6:0]}"}});
    ASSERT_TRUE(Load()) << ErrorLog();
    EXPECT_EQ(Modded.Levels.TryFindById("lv_a"), LevelId(4096));
    EXPECT_EQ(Modded.Worlds.BossLevels.back(), LevelId(4097));
    EXPECT_EQ(Modded.Levels.Get(Ids.Levels["lv_ford"]).DescriptionLocId, "\"Take the high ground.\"");
}

TEST_F(ModLoaderTest, ABrokenLevelIsReportedAndLeavesTheGameAndOtherModsAlone) {
    const std::string units = "1 player_hero [0:3]";
    // Every case but the first defines lv_ford with one fault in it. The range up to 2000000000
    // has to be refused as an error and not expanded into hexes.
    const std::pair<CellsByLabel, std::string> cases[] = {
        {{{"Level ID", "lv_other"}}, "mod.txt references an undefined level lv_ford"},
        {{{"Board Layout", "[0-2000000000:0]"}}, "Failed to import levels from broken"},
        {{{"Board Layout", "[0-7:0-7]"}, {"Unit Positions Config 1", "1 player_hero [0:0] enemy {[7:7]:#1}"}},
         "the board hex 0:0 is outside the board's hexagon"},
        {{{"Unit Positions Config 1", "0 player_hero [0:3]"}}, "no variant has a weight"},
        {{{"Unit Positions Config 1", units + " enemy {[]:#1}"}}, "no hex to stand on"},
        {{{"Unit Positions Config 1", units + " enemy {[3:3]:fs_gust}"}}, "the spell fs_gust"},
        {{{"Main Enemy ID", "#7"}}, "no unit slot #7"},
        {{{"Shrines 1", "[3:3]"}}, "no shrine chances"},
        {{{"Lumi Count Weights", ""}}, "lumi weights"},
        {{{"Side Objective", "obj_protect(3);"}}, "must be a unit"},
        {{{"Main Reward", "add_loot(loot_units, 1, 200);"}}, "add_loot must offer"},
        {{{"Main Reward", "modify_hero_stats(0, 2000000, 0);"}}, "between -1000 and 1000"},
        {{{"Main Reward", "start_battle(lv_lesson_7);"}}, "a lesson of the tutorial"},
    };
    // This level is placed as elite, so StandardLevels stays equal to the game's list even though
    // the mod loads.
    AddMod("sound", "lv_tinkers_ridge: world_crown elite 1 1;");
    // The cells are taken by value because the loop adds to them.
    for (auto [cells, message] : cases) {
        // emplace does not replace an existing key, so the first case keeps lv_other and mod.txt
        // is left pointing at a level that the mod never defines.
        cells.emplace("Level ID", "lv_ford");
        AddMod("broken", "lv_ford: world_crown standard 1 1;", cells);
        EXPECT_FALSE(Load());
        EXPECT_THAT(ErrorLog(), HasSubstr(message));
        EXPECT_EQ(Modded.Levels.Get(Ids.Levels["lv_ford"]).NameLocId, "lv_ford_name");
        EXPECT_EQ(Modded.Worlds.StandardLevels, Data->Worlds.StandardLevels);
        EXPECT_TRUE(Modded.Levels.TryFindById("lv_tinkers_ridge"));
    }
    // With the broken folder gone the load succeeds, and the log of the earlier failures has to
    // disappear too.
    fs::remove_all(ModLoader::ModsRootPath() / "broken");
    EXPECT_TRUE(Load());
    EXPECT_FALSE(FileExists(ModLoader::ModsLogsFile()));
}

TEST_F(ModLoaderTest, AnOddLevelThatLoadsCanBePlayed) {
    const std::string units = "1 player_hero [0:3] enemy {[5:3]:#1}";
    // Repeats a piece 300 times to make very long cells. The full board layout below lists 37
    // hexes, so repeating it names 11100, nearly all of them duplicates.
    const auto many = [](const std::string& piece) { return fmt::to_string(fmt::join(std::vector(300, piece), ";")); };
    // These levels must load and be playable despite units sharing a hex, hexes off the board, a
    // spell as main enemy, a board of one hex, or a weight list whose first 300 entries are zero.
    const CellsByLabel cases[] = {
        {},
        {{"Special Hex Config 1", "special {[0:3]:hex_rock; [7:7]:hex_spring}"}},
        {{"Special Hex Config 1", "spawners {[7:7; 0:0]} enemy_shaped {[0-7:0-7]}"}},
        {{"Unit Positions Config 1", units + " neutral {[7:0]:nu_tinker@99} player {[0:3]:#1} enemy_hero {[5:3]:#1}"}},
        {{"Enemy Deck", "alternating(fc_sprig, fs_gust)"}, {"Main Enemy ID", "fs_gust"}, {"Lumi Area", "[7:7]"}},
        {{"Enemy Deck", "single(fs_gust)"}, {"Unit Positions Config 1", units + " enemy_hero {[6:3]:#1}"}},
        {{"Board Layout", "[" + many("3-6:0; 2-6:1; 1-6:2; 0-6:3; 0-5:4; 0-4:5; 0-3:6") + "]"},
         {"Lumi Area", "[" + many("3:3") + "]"}},
        {{"Board Layout", "[0:3]"}, {"Unit Positions Config 1", "1 player_hero [0:3]"}},
        {{"Unit Positions Config 1", units + " neutral {" + many("[0-7:0-7]:nu_tinker") + "}"}},
        {{"Special Hex Config 1", "special {" + many("[1-4:3]:hex_spring") + "} spawners {[0-7:4-7]}"}},
        {{"Lumi Count Weights", many("0") + ";1"}, {"Side Objective", many("obj_protect(#1)") + ";"}},
    };
    for (const CellsByLabel& cells : cases) {
        AddMod("odd", "lv_tinkers_ridge: world_crown elite 1 1;", cells);
        ASSERT_TRUE(Load()) << ErrorLog();
        // The battle looks up LevelId(4096) in the installed data, so Modded has to be in place
        // before the descriptor is made and until the battle ends.
        const ScopedStaticData installed(Modded);
        const Inventory deck = Modded.TryFindDeck("starter")->ToInventory();
        const auto battle = BattleDescriptor::Create(deck, {}, LevelId(4096), 7, BattleType::Elite, WorldId(1));
        EXPECT_TRUE(PlayBotBattle(BattleContext::CreateDebugContext(battle), 3).State);
    }
}

TEST_F(ModLoaderTest, FaultyFilesAreReported) {
    // The spawners.csv case has to stay last: AddMod does not delete that file, so it would still
    // be there in the cases after it.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"mod.txt", " \n", "mod.txt is empty"},
        {"mod.txt", "Summary: x;", "mod.txt has to start with `Name: <mod name>;`"},
        {"mod.txt", "Name: x; Levels: { a: b boss 1 1;", "are you missing a }?"},
        {"mod.txt", "Name: x; Levels: { a: b final 1 1; }", "Invalid level type final for level a in mod.txt"},
        {"mod.txt", "Name: x; Levels: { lv_tinkers_ridge: b boss 1 1; }", "to b - world doesn't exist"},
        {"mod.txt", "Name: x; ? Levels", "Wrong token"},
        {"levels.csv", "\"open", "not a valid csv file"},
        {"levels.csv", "one row", "Failed loading"},
        {"mod.txt", "Name: x; Levels: { lv_tinkers_ridge: world_crown boss 1 -5; }", "Invalid weight -5"},
        {"mod.txt", "Name: x; Levels: { lv_tinkers_ridge: world_crown boss 2147483647 1; }",
         "Invalid weight 2147483647"},
        {"levels.csv", QuoteLeftOpen(), "row 3 has more cells than labels: is a quote left open?"},
        {"spawners.csv", "a,b", "Custom spawner sequences not yet supported"},
    };
    for (const auto& [file, text, message] : cases) {
        // Restores both files first, so that only the file written next is faulty.
        AddMod("x", "");
        ASSERT_TRUE(WriteFile(ModLoader::ModsRootPath() / "x" / file, text));
        EXPECT_FALSE(Load()) << text;
        EXPECT_THAT(ErrorLog(), HasSubstr(message));
    }
}

TEST_F(ModLoaderTest, ABrokenModTxtNamesItsPlaceAndKeepsNoOtherModFromLoading) {
    AddMod("a_broken", "");
    // The stray ? is on the third line of the text, which is the line that the report has to name.
    // The folder sorts before b_sound, so the failure comes before the sound mod is reached.
    ASSERT_TRUE(WriteFile(ModLoader::ModsRootPath() / "a_broken" / "mod.txt", "Name: x;\nLevels: {\n a: b ? 1 1; }"));
    AddMod("b_sound", "lv_tinkers_ridge: world_crown elite 1 1;");
    EXPECT_FALSE(Load());
    EXPECT_TRUE(Modded.Levels.TryFindById("lv_tinkers_ridge")) << ErrorLog();
    const std::string report = ErrorLog();
    EXPECT_THAT(report, HasSubstr((ModLoader::ModsRootPath() / "a_broken" / "mod.txt").string() + ", line 3:"));
    // The importers mark the spot with color tags; in the log file a plain arrow has to take their
    // place.
    EXPECT_THAT(report, Not(HasSubstr("<color")));
    EXPECT_THAT(report, HasSubstr("<-- here"));
}

TEST_F(ModLoaderTest, ASoundLoadReportsItsProgressAsNews) {
    const LogCapture log;
    AddMod("sound", "lv_tinkers_ridge: world_crown elite 1 1;");
    ASSERT_TRUE(Load()) << ErrorLog();
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_TRUE(log.Contains("Placing level lv_tinkers_ridge"));
}

TEST_F(ModLoaderTest, LinksOutOfTheFolderAndFoldersAreNotReadButReported) {
    AddMod("x", "lv_tinkers_ridge: world_crown elite 1 1;");
    const fs::path sheet = ModLoader::ModsRootPath() / "x" / "levels.csv";
    // The link leads to a perfectly good sheet, so following it would load the level; the refusal
    // can only be due to the link.
    fs::rename(sheet, DataFolder.Path / "outside.csv");
    fs::create_symlink(DataFolder.Path / "outside.csv", sheet);
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Modded.Levels.TryFindById("lv_tinkers_ridge"));
    EXPECT_THAT(ErrorLog(), HasSubstr("levels.csv - it is a link"));

    // Removes the link and not its target, which frees the name for a folder.
    fs::remove(sheet);
    fs::create_directory(sheet);
    EXPECT_FALSE(Load());
    EXPECT_THAT(ErrorLog(), HasSubstr("levels.csv - it is not a file"));
}

TEST_F(ModLoaderTest, DamagedFilesLoadOrAreReported) {
    constexpr std::string_view Noise = "[]{}():;,#@-0189 \"\n?";
    // A fixed seed gives the same damage on each run, and the text is printed on failure.
    Random rng(2024);
    for (int attempt = 0; attempt < 45; ++attempt) {
        AddMod("x", "lv_tinkers_ridge: world_crown elite 1 1;");
        // Every third attempt damages mod.txt, 15 of the 45, and the rest damage levels.csv.
        // AddMod has rewritten both files by then, so there is never more than one changed
        // character.
        const fs::path file = ModLoader::ModsRootPath() / "x" / (attempt % 3 == 0 ? "mod.txt" : "levels.csv");
        std::string text = ReadFile(file).value();
        // In levels.csv this is the start of the last line, the level's row. mod.txt has no line
        // break, so rfind gives npos, adding 1 wraps to 0 and the whole text is open to damage. A
        // sheet ending in a line break would leave no characters to choose from.
        const int firstDataByte = static_cast<int>(text.rfind('\n') + 1);
        text[rng.NextInt(firstDataByte, Count(text))] = Noise[rng.NextInt(Count(Noise))];
        ASSERT_TRUE(WriteFile(file, text));
        const bool loaded = Load();
        // Either outcome is fine, as long as a failed load leaves a message and a successful one
        // leaves none.
        EXPECT_EQ(loaded, ErrorLog().empty()) << text;
    }
}

} // namespace
} // namespace veyrun
