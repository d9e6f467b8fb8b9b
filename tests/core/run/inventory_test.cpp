/*
 * Exercises the deck container and the value types around it: removing and repairing cards, the
 * globe stack, filtered selection, upgrade evaluation, the text log form, difficulty adjustments
 * and weighted draws. The inventory tests share one fixture whose Bag starts out empty, and many
 * of them compare positions, so the order in which a test adds its cards is part of what it
 * checks. The draw tests need no content; they work with generators set to chosen states. Where a
 * call is expected to complain, a LogCapture is created before it.
 */
#include "base/strings.h"
#include "core/run/fatigue.h"
#include "core/run/inventory/inventory.h"
#include "support/base/log_capture.h"
#include "support/core/sample_content.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// SampleContent has to be a base class: bases are constructed before members, so Ids is filled by
// the time the constants below look up their entries.
struct InventoryTest : testing::Test, SampleContent {
    const CardId Sprig = Ids.Units["fc_sprig"], Oak = Ids.Units["fc_old_oak"];
    const CardId Impale = Ids.Spells["fs_impale"], Gust = Ids.Spells["fs_gust"];
    const UpgradeOrbId Globe = Ids.Orbs["orb_lumi_globe"], Thorns = Ids.Orbs["orb_thorns"];
    Inventory Bag;

    // Reduces the offer to deck positions and keeps its order, so a test sees both what was
    // filtered out and how the rest was sorted. Positions also tell two copies of one card apart,
    // which ids would not.
    std::vector<int> Offered(const SelectItemRequest& request) const {
        std::vector<int> positions;
        for (const ItemInstance& item : Bag.GetFilteredItems(request))
            positions.push_back(item.DeckIdx);
        return positions;
    }

    // Copies the pieces into owned strings for the parser and starts it at the first line. Where
    // the cursor ends up is not looked at.
    static std::optional<Inventory> Parse(std::string_view log) {
        const auto pieces = Split(log, '\n');
        int cursor = 0;
        return Inventory::ParseFromLog(std::vector<std::string>(pieces.begin(), pieces.end()), cursor);
    }
};

TEST_F(InventoryTest, ExhaustedCardsStayAtTheEnd) {
    Bag.AddCard(Sprig);
    Bag.AddCardExhausted(Oak, UpgradeSlots::WithLevel(1));
    Bag.AddCard(Impale);
    // Usable cards come first and ExhaustedStart is the index of the first exhausted one. Impale,
    // though added last, goes in at 1 and pushes Oak, together with its level, from 1 to 2.
    EXPECT_THAT(Bag.AvailableCards, ElementsAre(Sprig, Impale, Oak));
    EXPECT_TRUE(Bag.IsExhausted(2));
    EXPECT_EQ(Bag.GetLevel(2), 1);

    // Removing a card from behind the boundary leaves ExhaustedStart at 2; removing one in front
    // of it must lower it to 1, or a usable card would count as exhausted.
    EXPECT_TRUE(Bag.RemoveCard(Oak));
    EXPECT_EQ(Bag.ExhaustedStart, 2);
    EXPECT_TRUE(Bag.RemoveCard(Sprig));
    EXPECT_EQ(Bag.ExhaustedStart, 1);
}

TEST_F(InventoryTest, RemovingTheGuidesCardLeavesItsCopiesInTheDeck) {
    Bag.CommanderCard = Sprig.AsUnit();
    Bag.AddCard(Sprig);
    // The guide is matched before the deck. The call clears CommanderCard and still returns false,
    // so false does not mean that nothing was removed.
    EXPECT_FALSE(Bag.RemoveCard(Sprig));
    EXPECT_FALSE(Bag.HasCommander());
    EXPECT_EQ(Bag.CardCount(), 1);
}

TEST_F(InventoryTest, ARepairedCardComesBackLastOfTheUsableWithOneHealth) {
    // Reads the health after upgrades and fatigue have been evaluated, so the expectations hold
    // without knowing how much fatigue a repair leaves. It takes CommanderCardIdx as well as deck
    // positions.
    const auto healthAt = [&](int idx) {
        return Bag.TryGetCardAtIdx(idx)->AsUnit()->Get().GetHealth(Bag.GetUpgrades(idx)->Evaluate());
    };
    Bag.AddCard(Sprig, {.Fatigue = 1});
    Bag.AddCardExhausted(Oak, {.Fatigue = 9});
    Bag.AddCardExhausted(Sprig, {.HealthMod = 2, .Fatigue = 9});
    Bag.CommanderCard = Oak.AsUnit();
    Bag.CommanderModifiers = {.HealthMod = 1, .Fatigue = 7};
    Bag.CommanderExhausted = true;

    // The deck is Sprig, then the exhausted Oak and Sprig. Repairing index 2 moves that Sprig in
    // front of Oak to index 1, and the boundary goes from 1 to 2.
    RepairCard(Bag, 2);
    EXPECT_THAT(Bag.AvailableCards, ElementsAre(Sprig, Sprig, Oak));
    EXPECT_EQ(Bag.ExhaustedStart, 2);
    EXPECT_EQ(healthAt(1), 1);
    RepairCard(Bag, Inventory::CommanderCardIdx);
    EXPECT_FALSE(Bag.CommanderExhausted);
    EXPECT_EQ(healthAt(Inventory::CommanderCardIdx), 1);

    const LogCapture log;
    const Inventory before = Bag;
    // Card 0 is usable already, so the call must log and leave the whole inventory as it was.
    RepairCard(Bag, 0);
    EXPECT_EQ(Bag, before);
    EXPECT_TRUE(log.Contains("Tried to repair an invalid card at idx 0"));
}

TEST_F(InventoryTest, LumiGlobesAreOneStackThatNeverTakesAnotherOrb) {
    Bag.AddOrb({Thorns, 1, 0});
    Bag.AddOrb({Globe, 1, 1});
    Bag.AddLumiGlobe(2);
    // Globes are counted in LumiGlobes and appear as a single plain entry at the front of Orbs;
    // the 1, 1 bonus handed in with the first is dropped. OrbCount sees 1 + 2 globes and one other
    // orb, 4 in all, while CountItems counts the stack as one item.
    EXPECT_THAT(Bag.Orbs, ElementsAre(OrbInstance{Globe}, OrbInstance{Thorns, 1, 0}));
    EXPECT_EQ(Bag.OrbCount(), 4);
    EXPECT_EQ(Bag.CountItems(ItemId(Globe)), 1);

    // Removing the stack's entry as an item takes one globe off it, from 3 to 2, not the whole
    // stack.
    Bag.RemoveItems({ItemInstance(Globe, 0)});
    EXPECT_EQ(Bag.LumiGlobes, 2);
    // The result tells whether the stack is used up: taking 1 of 2 gives false, and asking for 5
    // takes the last one, stops at 0 and gives true. The entry in Orbs goes with the last globe,
    // so RemoveOrb then finds none.
    EXPECT_FALSE(Bag.RemoveLumiGlobe(1));
    EXPECT_TRUE(Bag.RemoveLumiGlobe(5));
    EXPECT_FALSE(Bag.RemoveOrb(Globe));
    EXPECT_EQ(Bag.LumiGlobes, 0);
    EXPECT_THAT(Bag.Orbs, ElementsAre(OrbInstance{Thorns, 1, 0}));
}

TEST_F(InventoryTest, RemovesExactlyTheChosenOccurrences) {
    const EnhancementId keepsake = Ids.Enhancements["en_keepsake"];
    for (const CardId card : {Sprig, Oak, Sprig, Impale})
        Bag.AddCard(card);
    Bag.AddEnhancement(keepsake);
    // The indices mean the deck as it was before the call. If taking out index 0 shifted the rest
    // first, index 2 would hit Impale instead of the second Sprig. The result is what the keepsake
    // asks for on its removal; the cards add nothing.
    EXPECT_EQ(Bag.RemoveItems({{Sprig, 0}, {keepsake, 0}, {Sprig, 2}}), keepsake->OnRemoved);
    EXPECT_THAT(Bag.AvailableCards, ElementsAre(Oak, Impale));
    EXPECT_THAT(Bag.Enhancements, IsEmpty());

    // Without a valid index the card is found by its id.
    Bag.RemoveItems({{Impale, Inventory::InvalidItemIdx}});
    EXPECT_THAT(Bag.AvailableCards, ElementsAre(Oak));
}

TEST_F(InventoryTest, OffersOnlyWhatTheRequestCanBeAppliedTo) {
    Bag.AddCard(Impale);
    Bag.AddCard(Sprig, {.Fatigue = 1});
    Bag.AddCard(Oak);
    Bag.AddCard(Gust);
    Bag.AddCardExhausted(Oak, {});
    const auto upgrade = SelectItemRequest::Kind::Upgrade;
    // The deck is Impale 0, Sprig 1, Oak 2, Gust 3 and the exhausted Oak 4. Units are offered
    // before spells, and the exhausted card is not offered.
    EXPECT_THAT(Offered({.ItemFilter = ItemKind::AnyCard}), ElementsAre(1, 2, 0, 3));
    // Sprig carries 1 fatigue already and is left out for a request that adds 2 more; the fresh
    // Oak can take it.
    EXPECT_THAT(Offered({.ItemFilter = ItemKind::UnitCard, .Fatigue = 2}), ElementsAre(2));
    // With the upgrade purpose Gust drops out, and Impale is the one spell left to offer.
    EXPECT_THAT(Offered({.ItemFilter = ItemKind::SpellCard, .Purpose = upgrade}), ElementsAre(0));
    // An explicit list only says which cards qualify. The offer follows the deck order, not the
    // order of the list.
    EXPECT_THAT(Offered({ItemKind::Explicit, {Gust, Oak, Impale}}), ElementsAre(0, 2, 3));
    EXPECT_THAT(Offered({ItemKind::Explicit, {Gust, Oak, Impale}, upgrade}), ElementsAre(0));
    // Counting, unlike offering, includes the exhausted card.
    EXPECT_EQ(Bag.CountItems(Ids.Loot["loot_cards"]), 5);
}

TEST_F(InventoryTest, AnOrbAddsItsBonusAndKeywordsAfterTheCardsOwn) {
    const KeywordId tending = Ids.Keywords["kw_tending"];
    const CardUpgrades upgrades =
        UpgradeSlots{.OrbSlot = {{Thorns, 1, 0}}, .AttackMod = 2, .Keywords = {tending}}.Evaluate();
    // The card's own 2 and the orb's 1 add up to 3. The keyword of the orb follows the card's own,
    // so the order of the list matters here.
    EXPECT_EQ(upgrades.Attack, 3);
    EXPECT_TRUE(upgrades.HasOrb);
    EXPECT_THAT(upgrades.Keywords, ElementsAre(tending, Ids.Keywords["kw_thorns"]));

    Random rng(7);
    EXPECT_EQ(Instantiate(Globe, rng), OrbInstance{Globe});
    // A globe gets no random bonus and must not touch the generator, otherwise gaining one would
    // shift the later draws of a seeded run. Another orb gets one point, and the sum is 1
    // whichever stat receives it.
    EXPECT_EQ(rng, Random(7));
    const OrbInstance found = Instantiate(Thorns, rng);
    EXPECT_EQ(found.AttackUpgrade + found.HealthUpgrade, 1);
}

TEST_F(InventoryTest, TheLogBlockRoundTripsAndRefusesDamage) {
    Bag.Lumi = 12;
    Bag.HeroCard = Ids.Units["oh_vuzo"];
    Bag.AddSkill(Ids.HeroSkills["sk_thorn"]);
    Bag.AddCard(Sprig, {.OrbSlot = {{Thorns}},
                        .AttackMod = 1,
                        .HealthMod = 2,
                        .CostMod = -1,
                        .Level = 3,
                        .Keywords = {Ids.Keywords["kw_tending"]},
                        .Fatigue = 4});
    // The text carries no card version, so it is set to 0 here to let the parsed inventory compare
    // equal.
    Bag.CardsVersion = 0;
    std::string text;
    Bag.WriteToLog(text);
    // After the orb come health, attack, cost, level and fatigue, then the keywords. The card's
    // values all differ, so two swapped columns would show. Hero and guide have such a line even
    // when there is no guide, and the space after the last number stays when no keyword follows.
    EXPECT_EQ(text,
              "Player Deck\nLumi 12\nSkills\nsk_thorn\nEnd Skills\nHero oh_vuzo\nno_orb 0 0 0 0 0 \nCommander none\n"
              "no_orb 0 0 0 0 0 \nfc_sprig\norb_thorns 2 1 -1 3 4 kw_tending\nEnd Player Deck\n");
    EXPECT_EQ(Parse(text), Bag);

    const LogCapture log;
    // Damage to one of these words must refuse the whole block instead of giving half a deck.
    for (const std::string_view word : {"Player Deck", "12", "sk_thorn", "oh_vuzo", "fc_sprig", "orb_thorns", "-1"}) {
        EXPECT_EQ(Parse(ReplaceAll(text, word, "x")), std::nullopt) << word;
    }
    // Cuts the text at each length. The bound leaves out the one prefix that lacks nothing but the
    // final line break.
    for (std::size_t length = 0; length + 1 < text.size(); ++length)
        EXPECT_EQ(Parse(text.substr(0, length)), std::nullopt);
    // Some gaps are tolerated: an unknown keyword is dropped, a missing skill section means no
    // skills, and a card line without its fatigue number still gives its keywords.
    EXPECT_THAT(Parse(ReplaceAll(text, "kw_tending", "x")).value().Upgrades[0].Keywords, IsEmpty());
    EXPECT_THAT(Parse(ReplaceAll(text, "Skills\nsk_thorn\nEnd Skills\n", "")).value().Skills, IsEmpty());
    EXPECT_EQ(Parse(ReplaceAll(text, "3 4 kw", "3 kw")).value().Upgrades[0].Keywords, Bag.Upgrades[0].Keywords);

    // A guide that the game no longer has leaves the deck without one, and the rest of the block still counts.
    Bag.CommanderCard = Sprig.AsUnit();
    Bag.CommanderModifiers.AttackMod = 2;
    std::string withGuide;
    Bag.WriteToLog(withGuide);
    const auto unknownGuide = Parse(ReplaceAll(withGuide, "Commander fc_sprig", "Commander x"));
    ASSERT_TRUE(unknownGuide.has_value());
    EXPECT_FALSE(unknownGuide->HasCommander());
    EXPECT_EQ(unknownGuide->CommanderModifiers.AttackMod, 2);
    EXPECT_EQ(unknownGuide->AvailableCards, Bag.AvailableCards);
    EXPECT_TRUE(log.Contains("Failed to find commander card x"));
}

TEST_F(InventoryTest, HandicapsRaiseEnemyLevelsByTier) {
    using enum DifficultyMod;
    DifficultyInfo difficulty{Talent::CheaperGuide, StrongerStandardEnemies1 | StrongerStandardEnemies2};
    EXPECT_EQ(difficulty.GetLevel(), 3);
    // The two handicaps together raise this enemy by one level, from 1 to 2, and leave the warden
    // at 0 until the handicap for elites and bosses is set as well.
    EXPECT_EQ(difficulty.AdjustEnemyLevel(Ids.Units["wu_orbling_wild"], 1), 2);
    EXPECT_EQ(difficulty.AdjustEnemyLevel(Ids.Units["bo_warden"], 0), 0);
    difficulty.SetDifficultyMod(ElitesAndBossesHigherLevel);
    EXPECT_EQ(difficulty.AdjustEnemyLevel(Ids.Units["bo_warden"], 0), 1);
    EXPECT_EQ(difficulty.AdjustEnemyLevel(Ids.Units["fc_sprig"], 0), 0);

    // Relaxed mode puts the level back to 1 and switches off the raise for enemies, but the talent
    // still lowers the guide's cost. The handicaps stay stored, as the round trip below compares
    // the whole value.
    difficulty.RelaxedMode = true;
    EXPECT_EQ(difficulty.GetLevel(), 1);
    EXPECT_EQ(difficulty.AdjustEnemyLevel(Ids.Units["wu_orbling_wild"], 0), 0);
    EXPECT_EQ(difficulty.EvaluateGuideUpgrades(Ids.Guides["fc_aya"].Get()).CostMod, -1);

    EXPECT_EQ(difficulty.ToString(), "True 2 704");
    EXPECT_EQ(DifficultyInfo::TryParseFromLog("True 2 704"), difficulty);
    const LogCapture log;
    // A doubled space gives an empty field, which is refused like a word in place of a number.
    EXPECT_EQ(DifficultyInfo::TryParseFromLog("True  2 704"), std::nullopt);
    EXPECT_EQ(DifficultyInfo::TryParseFromLog("True x 704"), std::nullopt);
}

/// Generators whose next float is the lowest, and the highest, there is.
constexpr Random Lowest = Random::FromState(1);
constexpr Random Highest = Random::FromState(0xFFFFFFFF);

TEST(WeightedDraws, ValuesArePositionsOfThePositiveWeights) {
    // Weights of zero or less cannot be drawn but keep their places, so results index the list as
    // written: only 1 and 3 are possible.
    const RandomIntWithWeights weights{0, 2, -1, 1};
    Random low = Lowest, high = Highest;
    EXPECT_EQ(weights.Sample(low), 1);
    EXPECT_EQ(weights.Sample(high), 3);
    EXPECT_EQ(weights.WeightOf(1), 2);

    Random rng(12345);
    int drawn[3];
    weights.SampleN(rng, drawn);
    // The first two draws do not repeat, so they are 1 and 3 in either order and add up to 4. The
    // third comes when both have been used.
    EXPECT_EQ(drawn[0] + drawn[1], 4);
    EXPECT_EQ(drawn[2], 1);
}

TEST(WeightedDraws, AFailedDrawStillAdvancesTheGenerator) {
    Random rng(5), expected(5);
    // One float is what a draw costs. If a failed draw cost nothing, an empty table would change
    // all later results of the same seed.
    expected.NextFloat();
    const LogCapture log;
    EXPECT_EQ(RandomIntWithWeights().Sample(rng), -1);
    EXPECT_EQ(rng, expected);
    EXPECT_EQ(RandomWeightSelector::Pick({}, rng), -1);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(WeightedDraws, ExclusionsNeverLeadOutsideTheLookup) {
    const std::vector<char> names{'a', 'b', 'c', 'd'};
    const RandomIntWithWeights even{1, 1, 0, 1};
    Random rng(99991);
    // The list takes out a and c, the predicate takes out d, and z is not in the lookup and must
    // be ignored. That leaves b.
    EXPECT_EQ(even.SampleExcept(
                  rng, std::vector{'a', 'c', 'z'}, [](char name) { return name == 'd'; }, names),
              'b');
    // Of the two permitted names c weighs 0, so d is drawn. In the next call nothing matches, and
    // the first name is the fallback.
    EXPECT_EQ(even.SampleFiltered(rng, std::vector{'c', 'd'}, names), 'd');
    EXPECT_EQ(even.SampleFiltered(rng, std::vector{'z'}, names), 'a');

    // The sum rounds up, so taking the large weight out leaves more than the rest weighs.
    const RandomIntWithWeights uneven{0.3f, 0.4f, 8388608.0f};
    Random high = Highest;
    // Floats of this size are 1 apart, so the sum of 8388608.7 is stored as 8388609, and taking
    // the large weight out leaves 1 instead of 0.7. The highest draw passes both small weights and
    // must still end on the last permitted name.
    EXPECT_EQ(uneven.SampleExcept(high, std::vector{'c'}, names), 'b');
    // The draw above advanced the generator, so it is set back to give the highest float again.
    high = Highest;
    EXPECT_EQ(uneven.SampleExcept(high, std::vector{'c', 'b', 'a'}, names), 'a');
}

} // namespace
} // namespace veyrun
