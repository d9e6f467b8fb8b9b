/*
 * Checks the game's static data from the bottom up: how ids pack into integers, how lookups treat
 * ids that name no record, and how unlocks, rewards, level slots, guides, decks and texts are
 * derived from the records. Tests on StaticDataTest use a small sample database, while the others
 * build their input by hand. The installed database and the localization are shared by the whole
 * process, so fixtures have to put back what they replace.
 */
#include "base/files.h"
#include "base/paths.h"
#include "core/data/localization.h"
#include "core/run/inventory/inventory.h"
#include "support/base/log_capture.h"
#include "support/base/scratch_folder.h"
#include "support/core/sample_content.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;

// Data and Ids, used throughout the tests below, come from SampleContent.
struct StaticDataTest : testing::Test, SampleContent {};

TEST(Ids, PackAsSavesExpect) {
    // The position sits in the low 16 bits and the kind above it: 131077 is 0x20005, kind 2 and
    // position 5.
    EXPECT_EQ(SpellCardId(5).AsCard().GetId(), 131077);
    // The top byte marks the sort of loot, the next one holds the item kind and the rest the
    // position: 01, 01, 0007. A random table has 02 on top and no kind.
    EXPECT_EQ(LootId::Create(PawnCardId(7)).GetId(), 0x01010007);
    EXPECT_EQ(LootId::RandomTable(5).GetId(), 0x02000005);
    // The flags are the top byte read as a signed number, so 0x80 gives -128 and not 128.
    EXPECT_EQ(ObjectId::GetFlags(INT_MIN), -128);
    EXPECT_NE(PawnCardId(5), CardId(5, ItemKind::SpellCard));

    const CardId plain(5, ItemKind::UnitCard);
    const CardId flagged(ObjectId::Combine(5, ItemKind::UnitCard, 1));
    EXPECT_NE(plain, flagged);
    // CardId compares the flags too, but ItemId ignores them. The hash has to ignore them as well,
    // or equal ids could land in different buckets of a hash map.
    EXPECT_EQ(ItemId(plain), ItemId(flagged));
    EXPECT_EQ(std::hash<ItemId>()(plain), std::hash<ItemId>()(flagged));
}

TEST(Ids, APositionPastWhatANarrowIdHoldsNamesNoRecord) {
    // A keyword's id is 16 bits wide: a save's 65,540 must not come back as keyword 4.
    KeywordId fromSave(3);
    // 65,540 is 65,536 + 4, so plain narrowing would give 4. Starting from 3 also shows that the
    // old value is not kept.
    fromSave.SetId(65'540);
    EXPECT_EQ(fromSave, KeywordId::Invalid());
    EXPECT_EQ(KeywordId(KeywordId::MostRecords).GetId(), 32'767);
    // Wrapped to 16 bits, -32,769 would turn into 32,767, the last valid position, so both ends of
    // the range need a check before narrowing.
    EXPECT_EQ(KeywordId(KeywordId::MostRecords + 1), KeywordId::Invalid());
    EXPECT_EQ(KeywordId(-32'769), KeywordId::Invalid());
    EXPECT_EQ(PawnCardId(65'540).GetId(), 65'540);
}

TEST_F(StaticDataTest, IdsFromOutsideCanBeTested) {
    EXPECT_TRUE(Ids.Units["fc_sprig"].AsCard().Exists());
    // Positions start at 0, so the count is the first one past the end.
    EXPECT_FALSE(CardId(Data->Units().Count(), ItemKind::UnitCard).Exists());
    // Position 0 is in range, but an orb is not a kind of card.
    EXPECT_FALSE(CardId(0, ItemKind::Orb).Exists());
    EXPECT_FALSE(LootId().Exists());
    EXPECT_EQ(ToString(KeywordId::Invalid()), "Missing Keyword -1");

    // The capture starts after the Exists checks, so the single expected error belongs to Get,
    // which reports a bad type and returns null.
    const LogCapture log;
    EXPECT_EQ(CardId().Get(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("Invalid card type 0"));
}

TEST_F(StaticDataTest, AReplacedDatabaseStaysReadable) {
    const StaticData& first = StaticData::Install(*Data);
    const PawnCardData& sprig = Ids.Units["fc_sprig"].Get();
    StaticData::Install(*Data);
    EXPECT_NE(&StaticData::Load(), &first);
    // The reference was taken before the second Install, so a replaced database must stay in
    // memory for those who still hold its records.
    EXPECT_EQ(sprig.StringId, "fc_sprig");
}

TEST_F(StaticDataTest, UnlocksUseGlobalItemOrder) {
    const ItemId oak = Ids.Units["fc_old_oak"], whetstone = Ids.Enhancements["en_whetstone"];
    const ItemsStaticData& items = Data->Items;
    // The global index runs through the item kinds one after another: units, spell cards, then
    // skills, with enhancements at the end. The vector of unlocked flags below is indexed the same
    // way, so a change of order shifts what each flag means.
    EXPECT_EQ(items.GetGlobalIndex(whetstone), items.TotalItemCount() - 1);
    EXPECT_EQ(items.GetGlobalIndex(SkillId(0)), Data->Units().Count() + Data->SpellCards().Count());
    EXPECT_TRUE(items.IsUnlockable(oak));
    EXPECT_FALSE(items.IsUnlockable(Ids.Units["fc_sprig"]));

    const std::vector<bool> atLevelOne = Data->Unlocks.EvaluateUnlocked(1);
    EXPECT_TRUE(atLevelOne[items.GetGlobalIndex(oak)]);
    // Items that are not unlockable, such as fc_sprig, stay false here, so false does not mean
    // that an item is still locked.
    EXPECT_EQ(std::ranges::count(atLevelOne, true), 1);
    EXPECT_THAT(Data->Unlocks.GetUnlockDelta(1, 9), ElementsAre(whetstone));
}

TEST(UnlockData, ExperienceCarriesOverUntilTheLastLevel) {
    const UnlockData unlocks{{{{}, 100}, {{}, 200}, {{}, 300}}};
    // The levels cost 100, 200 and 300. 50 + 300 is 350; paying 100 and then 200 leaves 50 at
    // level 2, too little for the next step.
    EXPECT_EQ(unlocks.IncreaseLevel(0, 50, 300), (UnlockData::Progress{2, 50}));
    // 650 pays for all three levels, and the 50 left over is dropped because there is no further
    // level.
    EXPECT_EQ(unlocks.IncreaseLevel(0, 0, 650), (UnlockData::Progress{3, 0}));
    EXPECT_EQ(unlocks.IncreaseLevel(3, 0, 10), (UnlockData::Progress{3, 0}));
    EXPECT_EQ(unlocks.GetLevelProgress(0, 50), 0.5f);
    // Past the last level there is no cost to divide by, so the progress is full whatever the
    // experience.
    EXPECT_EQ(unlocks.GetLevelProgress(3, 7), 1.0f);
}

TEST_F(StaticDataTest, DestroyingACardPaysByTierAndLevel) {
    const DifficultyInfo talented{Talent::MoreLumiDustGained, DifficultyMod::None, true};
    EXPECT_EQ(CardData::GetDestroyReward(Ids.Units["fc_old_oak"].Get(), 2, talented), (DestroyReward{25, 0}));
    EXPECT_EQ(CardData::GetDestroyReward(Ids.Spells["fs_impale_deep"].Get(), 0, {}), (DestroyReward{8, 1}));

    const LogCapture log;
    // A tier without a price gives an empty reward and an error in the log.
    EXPECT_EQ(CardData::GetDestroyReward(Ids.Units["fc_aya"].Get(), 0, {}), DestroyReward());
    EXPECT_TRUE(log.Contains("not-supported card tier"));
}

TEST(LevelData, TheHardestActiveSlotWins) {
    using enum DifficultyMod;
    // The unit's number tells which list it came from: 1 basic, 2 hollow, 3 hollow plus, 4 elite.
    const auto slot = [](int unit, bool active) { return LevelData::CardSlot{{PawnCardId(unit)}, active}; };
    LevelData level;
    level.UnitSlotsBasic = {slot(1, true), slot(1, true)};
    level.UnitSlotsHollow = {slot(2, true), slot(2, false)};
    level.UnitSlotsHollowPlus = {slot(3, true), slot(3, true)};
    level.UnitSlotsElite = {slot(4, true), slot(4, false)};
    const auto resolve = [&](DifficultyMod mods, bool relaxed = false) {
        const auto units = level.ResolveSlots({Talent::None, mods, relaxed});
        return std::pair(units.at(0).Card.Idx(), units.at(1).Card.Idx());
    };
    // The second hollow slot is inactive, so that position falls back on the basic unit.
    EXPECT_EQ(resolve(MoreEnemiesAreHollow1), std::pair(2, 1));
    // Each position is resolved by itself: the first takes the elite, the second has an inactive
    // elite and takes hollow plus.
    EXPECT_EQ(resolve(ElitesAndBossesAreStronger | MoreEnemiesAreHollow2 | MoreEnemiesAreHollow1), std::pair(4, 3));
    // Relaxed difficulty ignores the modifiers altogether.
    EXPECT_EQ(resolve(ElitesAndBossesAreStronger, true), std::pair(1, 1));
}

TEST_F(StaticDataTest, AGuidesOwnDialogueBeatsTheHerosLastOne) {
    const HeroId lady = Ids.Heroes["fh_lady"];
    LevelData level;
    level.PrepareScreenDialogues = {
        {lady, {}, "first"}, {lady, Ids.Guides["fc_enju"], "enju", true}, {lady, {}, "last"}};
    EXPECT_EQ(level.GetPrepareScreenDialogue(Ids.Units["fc_enju"], lady->HeroCard), "enju");
    // Without a guide the entries that name none compete, and the later one wins over "first".
    EXPECT_EQ(level.GetPrepareScreenDialogue(PawnCardId::Invalid(), lady->HeroCard), "last");
    EXPECT_EQ(level.GetPrepareScreenDialogue(Ids.Units["fc_enju"], Ids.Units["oh_vuzo"]), "");
}

TEST_F(StaticDataTest, EitherVersionOfAGuideLeadsToTheHeros) {
    EXPECT_EQ(Data->Guides.GetGuideForHero(Ids.Heroes["oh_vuzo"], Ids.Guides["fc_enju"]), Ids.Guides["fc_enju_vuzo"]);
    EXPECT_EQ(Data->Guides.GetGuideForHero(Ids.Heroes["fh_lady"], Ids.Guides["fc_enju_vuzo"]), Ids.Guides["fc_enju"]);
}

TEST_F(StaticDataTest, APresetBecomesAnInventoryAndSkipsWhatIsUnknown) {
    // This is a copy, so the edits below do not reach the shared database.
    InventoryConfig preset = *Data->TryFindInventoryPreset("Inventory_C1_boss_Aya");
    preset.UseUpgradedCommanderStats = true;
    preset.Units.push_back({"no_unit"});
    preset.Spells.push_back({"no_spell"});
    preset.Orbs = {"orb_thorns", "orb_lumi_globe"};

    const LogCapture log;
    const auto [inventory, commands] = preset.ToInventory();
    EXPECT_THAT(log.Errors(), ElementsAre("Inventory Inventory_C1_boss_Aya references an undefined card no_unit"));
    EXPECT_EQ(inventory.ExhaustedStart, 3);
    EXPECT_EQ(inventory.Upgrades.at(1), (UpgradeSlots{.AttackMod = 1, .CostMod = -1}));
    EXPECT_EQ(inventory.CommanderModifiers.OverrideKeywords, Ids.Guides["fc_aya"]->ImprovedKeywords);
    // The globe is counted here.
    EXPECT_EQ(inventory.LumiGlobes, 1);
    // The enhancement's commands are handed back beside the inventory for the caller to run.
    EXPECT_EQ(commands, Ids.Enhancements["en_keepsake"]->OnAdded);
}

TEST_F(StaticDataTest, ADeckSurvivesTheRoundTrip) {
    const Inventory inventory = Data->TryFindDeck("starter")->ToInventory();
    // Makes sure that the deck carries an orb in a slot, so that the comparison below has one to
    // lose.
    EXPECT_EQ(inventory.Upgrades.at(1).OrbSlot, (OrbInstance{Ids.Orbs["orb_thorns"], 1, 0}));
    EXPECT_EQ(DeckData::FromInventory(inventory).ToInventory(), inventory);
}

class LocalizationTest : public testing::Test {
protected:
    LocalizationTest() {
        EXPECT_TRUE(WriteFile(_folder.Path / "en.toml", R"("Events/loc_well_1" = "Drink"
            "Events/loc_well_c" = "Nothing happens"
            "Terms/push" = "Moves one hex"
            "Keywords/title" = "Thorns"
            "Keywords/body" = "Hurts back")"));
        EXPECT_TRUE(WriteFile(_folder.Path / "de.toml", R"("Events/loc_well_1" = "Trinken")"));
        Localization::Reset(_folder.Path);
    }
    ~LocalizationTest() override {
        // The language and the texts are global, so they must go back to the shipped ones before
        // the next test. The scratch folder still exists while this body runs.
        Localization::SetLanguage(0);
        Localization::Reset(ContentFolder() / "text");
    }

private:
    ScratchFolder _folder;
};

TEST_F(LocalizationTest, FallsBackOnEnglishAndThenOnNothing) {
    using namespace LocalizationHelper;
    Localization::SetLanguage(FindLanguageByTag("de"));
    // The choice index counts from 0 but the text ids from 1, so choice 0 reads loc_well_1.
    EXPECT_EQ(GetEventChoiceText("well", 0), "Trinken");
    // Outcomes are lettered, so index 2 reads loc_well_c. The German file lacks it and the English
    // text steps in.
    EXPECT_EQ(GetEventOutcomeText("well", 2), "Nothing happens");
    EXPECT_EQ(GetEventName("well"), "");
    Localization::RegisterTerm("Events/loc_well_name", "A Well");
    EXPECT_EQ(GetEventName("well"), "A Well");
    // An index that fits no language also ends in English.
    Localization::SetLanguage(99);
    EXPECT_EQ(GetEventChoiceText("well", 0), "Drink");
}

TEST_F(LocalizationTest, ReadsLiteralsAndTermReferences) {
    using namespace LocalizationHelper;
    // A name that starts with quotes is taken as the text itself and not looked up.
    EXPECT_EQ(GetLevelName("\"\"My level\""), "My level");
    EXPECT_EQ(GetTermDescription("push"), "Moves one hex");
    // The part before the colon replaces the default Terms group, and the dot separates the
    // title's id from the body's.
    EXPECT_EQ(GetTermDescription("Keywords:title.body"), "<b>Thorns</b>\nHurts back");

    const LogCapture log;
    EXPECT_EQ(GetTermDescription("a:b:c"), "Invalid term reference a:b:c");
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
} // namespace veyrun
