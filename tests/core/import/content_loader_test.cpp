/*
 * Loads folders of TOML content and checks both the records that come out and the complaints about
 * bad input. The shipped folder must load, have its texts and have its ids locked; the smaller
 * sample folder holds known records whose fields are compared directly. The editing tests work on
 * a scratch copy of the sample: they rewrite a file, load the folder again and match the text left
 * in a shared error string. A refused load is an empty optional, with the reasons in that string.
 */
#include "base/files.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/battle/pawns/pawn_flags.h"
#include "core/import/content/content_loader.h"
#include "support/base/scratch_folder.h"
#include "support/core/sample_content.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(ShippedContent, IsSoundAndLocked) {
    std::string errors;
    const auto data = LoadContent(ContentFolder(), errors);
    // The test has to end here on failure, because the next call dereferences the optional.
    ASSERT_TRUE(data) << errors;
    ReportMissingTexts(*data, ContentFolder() / "text/en.toml", errors);
    ReportUnlockedIds(ContentFolder(), errors);
    // Both reports were given the same string, so one comparison covers missing texts and unlocked
    // ids, and a failure prints what they wrote.
    EXPECT_EQ(errors, "");
}

// The second base brings in Ids and Data, which the tests use unqualified. GoogleTest builds a new
// fixture object for each test.
struct SampleContentTest : testing::Test, SampleContent {};

TEST_F(SampleContentTest, AnUpgradeInheritsWhatItDoesNotSay) {
    const SpellCardId basic = Ids.Spells["fs_impale"], deep = Ids.Spells["fs_impale_deep"];
    EXPECT_THAT(Data->CardUpgrades.GetUpgradeOptions(basic), ElementsAre(deep));
    EXPECT_TRUE(deep->IsUpgraded);
    EXPECT_FALSE(basic->IsUpgraded);
    // The image is inherited, so it must be equal, while the effect is the upgrade's own and its
    // id must differ from the basic card's.
    EXPECT_EQ(deep->Image, basic->Image);
    EXPECT_NE(deep->Effect, basic->Effect);
    EXPECT_EQ(deep->Effect->Script.ActionBlocks.at(0).Actions.size(), 1u);
    EXPECT_THAT(deep->DescriptionLocIds, ElementsAre("fs_impale_deep"));
    // A default-constructed effect id can still be dereferenced; it leads to an effect without
    // action blocks.
    EXPECT_TRUE(SpellEffectId()->Script.ActionBlocks.empty());
}

TEST_F(SampleContentTest, RecordsKeepTheOrderAndMeaningOfTheirFiles) {
    // Slots are read by position, so these checks fail if the loader reorders the triggers of a
    // keyword. Slot 0 is recognised by its flag, slots 1 and 2 by their trigger.
    const auto& slots = Ids.Keywords["kw_tending"]->Triggers.Slots;
    EXPECT_EQ(slots.at(0).Flag, TriggerFlag::Awake);
    EXPECT_EQ(slots.at(1).Trigger.Type, ScriptTrigger::Kind::AfterCommandedMove);
    EXPECT_EQ(slots.at(2).Trigger.TargetMask, TargetMask::Friendly);
    EXPECT_EQ(Ids.SpecialHexes["hex_lumi_crystals"]->Slots.at(0).Targets, TargetMask::Friendly);
    EXPECT_TRUE(Ids.SpecialHexes["hex_rock"]->NoSpawn);
    // Equality, not a mask test: a shooter must start with both flags set and no others.
    EXPECT_EQ(PawnFlags(Ids.Units["fc_seedslinger"]->InitialFlags), PawnFlags::Shooter | PawnFlags::TempWasShooter);
    EXPECT_EQ(Ids.SpawnerSequences["sp_trickle_expert"]->Spawners.at(0).SpawnerEvents.at(2).Count, 2);
    EXPECT_EQ(Ids.SpawnerSequences["sp_trickle"]->Spawners.at(0).SpawnerEvents.size(), 14u);

    const LevelData& ford = Ids.Levels["lv_ford"].Get();
    // ElementsAre fixes length and order as well as values, so an extra or swapped weight fails.
    // Index 1 in the lines below is the second variant, counted from zero.
    EXPECT_THAT(ford.VariantWeights.Weights, ElementsAre(1, 2));
    EXPECT_EQ(ford.Variants.at(1).EnemyUnits.size(), 2u);
    EXPECT_THAT(ford.Variants.at(1).Spawners, ElementsAre(HexCoords{6, 0}));

    EXPECT_THAT(Data->Worlds.StandardLevels, ElementsAre(Ids.Levels["lv_meadow"], Ids.Levels["lv_ford"]));
    EXPECT_THAT(Ids.Worlds["world_peaks"]->Part0.StandardLevelWeights.Weights, ElementsAre(2, 1));
    EXPECT_EQ(Data->Worlds.VisitedWorldsCount, 2);
}

/// A copy of the sample content to make changes in.
struct ContentEditTest : testing::Test {
    // Must stay declared before Folder: members are initialised in declaration order, and Folder
    // is built from Scratch.Path.
    ScratchFolder Scratch;
    const std::filesystem::path Folder = Scratch.Path / "content";
    // Filled by Load and also handed to the lock and text reports, so its content belongs to
    // whichever ran since the last clearing.
    std::string Errors;

    ContentEditTest() {
        // Without the recursive option the subfolders, such as text, would not be copied. The
        // target folder does not exist yet; copy creates it.
        std::filesystem::copy(SampleContentFolder(), Folder, std::filesystem::copy_options::recursive);
    }

    // A failed assertion in here returns from this helper alone, and the calling test runs on. If
    // file is an absolute path, the / operator drops Folder and yields file unchanged.
    void Write(const std::string& file, std::string_view text) const { ASSERT_TRUE(WriteFile(Folder / file, text)); }

    // Clears Errors first, so that afterwards it speaks of this load alone; read earlier messages
    // before calling. On failure the optional is empty, and calling value() on it throws, which
    // GoogleTest reports as a failed test.
    std::optional<StaticData> Load() {
        Errors.clear();
        return LoadContent(Folder, Errors);
    }
};

TEST_F(ContentEditTest, LockedRecordsKeepTheirIndices) {
    const StaticData before = Load().value();
    // Locks the ids as they stand now; everything below tests that these indices survive changes
    // to the files.
    ASSERT_TRUE(LockIds(Folder, Errors)) << Errors;
    const std::string units = ReadFile(Folder / "units.toml").value();
    // The old records move into a subfolder and a newcomer takes over their former file, so
    // matching indices cannot come from the position in units.toml.
    Write("units/old.toml", units);
    Write("units.toml", "[fc_newcomer]\nstats = \"1/1\"\n");

    const StaticData after = Load().value();
    EXPECT_EQ(after.Units().TryFindById("fc_sprig"), before.Units().TryFindById("fc_sprig"));
    // The newcomer goes behind all earlier units: if there were 12 of them, it gets index 12 and
    // nobody is shifted.
    EXPECT_EQ(after.Units().TryFindById("fc_newcomer"), PawnCardId(before.Units().Count()));
    ReportUnlockedIds(Folder, Errors);
    EXPECT_THAT(Errors, testing::StartsWith("units.toml:1: fc_newcomer: not locked"));

    // Renaming a record leaves its old id in the lock file with no definition. That refuses the
    // load, and the message points at the line of the lock file.
    Write("units/old.toml", ReplaceAll(units, "[hu_husk]", "[hu_renamed]"));
    EXPECT_FALSE(Load());
    EXPECT_THAT(Errors, ContainsRegex("locks/Units.lock:[0-9]+: hu_husk"));
}

TEST_F(ContentEditTest, MissingTextsAreListed) {
    Write("text/en.toml", "\"Pawns/fc_sprig_name\" = \"Sprig\"");
    // Load succeeds although nearly all texts are gone, since missing texts are looked for in this
    // separate step. Load clears Errors before the report writes to it.
    ReportMissingTexts(Load().value(), Folder / "text/en.toml", Errors);
    EXPECT_THAT(Errors, HasSubstr("\"Pawns/fc_old_oak_name\" is missing"));
    EXPECT_THAT(Errors, HasSubstr("\"Events/loc_ev_cairn_b\" is missing"));
    // fc_sprig_name has an entry, so it must not be listed. kw_label has none and must not be
    // listed either.
    EXPECT_THAT(Errors, testing::Not(testing::AnyOf(HasSubstr("fc_sprig_name"), HasSubstr("kw_label"))));
}

TEST_F(ContentEditTest, EveryFaultNamesItsFileLineAndRecord) {
    // From and To are plain text, but Message is a regular expression, so brackets meant literally
    // need escaping there.
    struct Case {
        std::string File, From, To, Message;
    };
    const Case cases[] = {
        {"units.toml", "[oh_vuzo]", "[oh_vuzo", "units.toml:5: "},
        {"units.toml", "like = \"fh_lady\"", "lik = 1", "units.toml:6: oh_vuzo: lik: unknown key"},
        {"units.toml", "tier = \"hero\"", "like = \"oh_vuzo\"", "units.toml:[26]: .* leads in a circle"},
        {"units.toml", "cost = 1", "cost = \"1\"", "units.toml:10: fc_sprig: cost: must be a whole number"},
        {"units.toml", "stats = \"0/6\"", "", "units.toml:[0-9]+: nu_tinker: stats: this key is required"},
        {"units.toml", "\"kw_thorns\"", "\"kw_x\"", "fc_old_oak: keywords: kw_x is not defined"},
        {"units.toml", "[hu_husk]", "[fs_gust]", "fs_gust: this id is already defined in units"},
        {"unit.toml", "", "[a]", "unit.toml:1: no table has this name"},
        {"spells.toml", "heal(target, 3)", "heal(tarket, 3)", "spells.toml:[0-9]+: fs_mend: script: .*tarket"},
        {"spells.toml", "de_rockfall, 1", "de_rockfall, 0", "es_rockfall: script: a delay must be at least 1"},
        {"spells.toml", "heal(target, 3)", "repeat_last_spell(target)", "fs_mend: script: only a hero skill"},
        {"spells.toml", "ai = ", "cost = 1\nai = ", "levels.toml:[0-9]+: lv_warden: enemies have no mana"},
        {"spells.toml", "heal(target, 3)", "summon(hu_husk, unoccupied(sum(self, back(self))), dir1)",
         "fs_mend: script: wrap .* in on_board"},
        {"effects.toml", "script = \"", "script = \"cast(target, sk_thorn); ", "fx_prick: casts itself"},
        {"spells.toml", "heal(target, 3)", "builtin_sing(target)", "lv_warden: .* mark_boss_sing"},
        {"keywords.toml", "heal(pawns(adjacent(self), ally), 2)", "activate(self, awake)",
         "kw_tending: a trigger causes itself"},
        {"keywords.toml", "after_move = \"heal(self,", "\"gain_stacks(str)\" = \"add_stacks(self, str,",
         "kw_tending: a trigger causes itself"},
        {"units.toml", "flags = \"defender\"", "", "fc_enju: .* defend"},
        {"levels.toml", "lv_boss_amber", "lv_boss_ember", "lv_boss_amber: the game needs a level"},
        {"levels.toml", "enemy_hero =", "enemies =", "lv_boss_amber: an enemy deck needs an enemy hero"},
        {"levels.toml", "enemy_hero = \"[6:3]:#1\"\ndeck = \"single(es_rockfall)\"", "enemies = \"[6:3]:#1\"",
         "lv_warden: .* first two body parts \\(indices 0 and 1\\)"},
        {"levels.toml", "saved(3)", "saved(2)", "achiev_tinker_saved: .* 4 places, not 3"},
        {"local.toml", "", "talent_score = -99", "a talent score of 40"},
        {"keywords.toml", "on.attacked", "on.atacked", "kw_thorns: atacked: Unknown trigger slot"},
        {"levels.toml", "[4:3]:#1", "[4:3]:#2", "lv_lesson_1: there is no unit slot #2"},
        {"levels.toml", "[3:2-4]:hex_rock", "[0-1:3]:hex_rock", "lv_meadow: .*the hero's hex"},
        {"levels.toml", "obj_protect(nu_tinker)", "obj_protect()", "lv_rescue: obj_protect takes 1 arguments"},
        {"levels.toml", "obj_protect(nu_tinker)", "obj_protect(#1); obj_protect(#2)",
         "lv_rescue: two counters are called lost"},
        {"levels.toml", "weight = 2", "wieght = 2", "lv_ford: wieght: unknown key"},
        {"loot.toml", "[\"orb_lumi_globe\", \"orb_thorns\"]", "\"loot_refuge_new\"",
         "loot_minor_wisp: the table contains itself"},
        {"loot.toml", "[\"en_keepsake\", \"en_whetstone\", \"orb_lumi_globe\"]", "\"en_whetstone\"",
         "loot_trinkets: fh_lady finds nothing"},
        {"loot.toml", "price = 40", "", "loot_shop: the shop holds only tables with a price"},
        {"loot.toml", "\"fs_mend\"]", "\"fh_lady\"]", "loot_spells: holds an item that is in no hero's sets"},
        {"run.toml", "loot_keepsakes", "loot_cards", "run.toml:[0-9]+: run: boss: a choice of worlds needs"},
        {"events.toml", "1, 2);", "1, 4);", "ev_cairn: add_loot must offer 1 to 3"},
        {"guides.toml", "fc_kusta_vuzo", "fc_kusta_alt", "fc_kusta: fc_kusta_vuzo is not defined"},
        {"worlds.toml", ", lv_ford = 1", "", "world_crown: standard: each half needs 2 simple levels"},
        {"run.toml", "width = [2, 3]", "width = 2", "run.toml:[0-9]+: run: width: "},
        {"talents.toml", "unlock_order = 13", "unlock_order = 1", "tier 4 of branch 0"},
        {"dialogues.toml", "meadow3_lady_ha", "meadow3_lady_xx", "meadow: victory: meadow3_lady_xx must end in"},
        {"references.toml", "impale = \"fs_impale\"", "",
         "references.toml:[0-9]+: references: impale: this key is required"},
    };
    for (const Case& edit : cases) {
        // A file that cannot be read counts as empty, which selects writing To as a new file
        // instead of replacing text.
        const std::string original = ReadFile(Folder / edit.File).value_or("");
        Write(edit.File, original.empty() ? edit.To : ReplaceAll(original, edit.From, edit.To));
        // An expectation rather than an assertion, so that the file is still restored below and
        // the remaining rows run. The message tells which row failed.
        EXPECT_FALSE(Load()) << edit.Message;
        EXPECT_THAT(Errors, ContainsRegex(edit.Message));
        // All rows share one folder, so each must undo its edit. For an added file this leaves an
        // empty one behind, which the next line removes.
        Write(edit.File, original);
        if (original.empty()) std::filesystem::remove(Folder / edit.File);
    }
}

TEST_F(ContentEditTest, AnEmptiedFileGivesErrorsAndNeverACrash) {
    for (const std::filesystem::path& file : ListFiles(Folder, ".toml")) {
        const std::string original = ReadFile(file).value();
        Write(file, "");
        const bool loaded = Load().has_value();
        // An empty glossary.toml is accepted; emptying another listed file must refuse the load.
        EXPECT_EQ(loaded, file.filename() == "glossary.toml") << file << Errors;
        // Ties the two results together: a refusal must come with a reason, and a successful load
        // must leave no message.
        EXPECT_EQ(loaded, Errors.empty());
        Write(file, original);
    }
}

} // namespace
} // namespace veyrun
