/*
 * Checks the rules behind the screens between battles: shop, refuge, event, world choice and deck
 * builder. Each test calls rule functions on the run that the RunTest fixture provides, then looks
 * at what they return, at the inventory or at whether the map lets the player move on. Where a
 * rule belongs to a node, StandOn first puts the run on one of that type. No test here calls
 * SaveGame, and the last one depends on that to show that deck changes get saved by themselves.
 */
#include "core/run/game_state.h"
#include "core/run/rules/deck_builder.h"
#include "core/run/rules/node_rules.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

#include <functional>

namespace veyrun {
namespace {

using ScreenRulesTest = RunTest;

TEST_F(ScreenRulesTest, AShopRepeatsItsOffersAndNeverSellsOnCredit) {
    StandOn(MapNodeType::Refuge);
    const uint32_t seed = Run().Map.CurrentNodeSeed();
    // Both lists come from one seed and one run, so items and prices must agree. IsNew may differ,
    // because the first call records its offers as seen; the two declarators are evaluated from
    // left to right.
    const auto offers = Shop::GenerateOffers(Run(), seed), again = Shop::GenerateOffers(Run(), seed);
    ASSERT_EQ(Count(offers), Shop::ItemCount);
    for (int i = 0; i < Shop::ItemCount; ++i)
        EXPECT_EQ(std::pair(offers[i].Item, offers[i].Price), std::pair(again[i].Item, again[i].Price));
    EXPECT_LE(std::ranges::count(offers, ItemId(Db.Spark), [](const auto& offer) { return offer.Item.Id; }), 1);
    EXPECT_TRUE(offers[0].IsNew && !again[0].IsNew);

    // One Lumi short is refused and the exact price is accepted. The 0 left afterwards shows that
    // the refused attempt took nothing.
    Inventory().Lumi = offers[0].Price - 1;
    EXPECT_FALSE(Shop::Buy(Run(), offers[0]));
    ++Inventory().Lumi;
    EXPECT_TRUE(Shop::Buy(Run(), offers[0]));
    EXPECT_EQ(Inventory().Lumi, 0);
    // The node is the business of whoever opened the shop.
    EXPECT_FALSE(Run().Map.CanMoveOn());
}

TEST_F(ScreenRulesTest, AnOfferIsNewOnlyWhenNeverSeenAndNotAlreadyInTheDeck) {
    // The starting deck's cards were never offered, so nothing has recorded them as seen.
    StandOn(MapNodeType::Refuge);
    const auto offers = Shop::GenerateOffers(Run(), Run().Map.CurrentNodeSeed());
    // The seed has to yield at least one card that the deck already holds. The ASSERT below stops
    // the test before a missing one is dereferenced.
    const auto held = std::ranges::find_if(offers, [&](const Shop::Option& offer) {
        return offer.Item.Id.AsCard() && Inventory().CountItems(offer.Item.Id) > 0;
    });
    ASSERT_NE(held, offers.end());
    EXPECT_FALSE(held->IsNew);
    EXPECT_TRUE(std::ranges::any_of(offers, &Shop::Option::IsNew));
}

TEST_F(ScreenRulesTest, ARefugeRestoresOnEntering) {
    StandOn(MapNodeType::Refuge);
    // The starting deck fills indices 0 to 4, so the added card sits at index 5.
    Inventory().AddCardExhausted(Db.Soldier, {.HealthMod = 2, .Fatigue = 7});
    Inventory().HeroModifiers.Fatigue = 6;
    Refuge::Enter(Run());
    EXPECT_EQ(Db.Soldier->GetHealth(Inventory().Upgrades[5].Evaluate()), 3);
    EXPECT_FALSE(Inventory().IsExhausted(5) || Run().Map.CanMoveOn());
    Refuge::Rest(Run());
    EXPECT_EQ(Inventory().HeroModifiers.Fatigue, 2);
    EXPECT_TRUE(Run().Map.CanMoveOn());
}

TEST_F(ScreenRulesTest, EventRequirementsAndChoices) {
    using enum EventChoiceRequirement::Kind;
    Inventory().Lumi = 10;
    // The amounts are minimums: with 10 Lumi a requirement of 10 is met and one of 11 is not, and
    // the rows with 4 and 5 mark the same edge for units.
    const std::pair<EventChoiceRequirement, bool> cases[] = {
        {{Lumi, {}, 10}, true},
        {{Lumi, {}, 11}, false},
        {{HasItems, Db.Units, 4}, true},
        {{HasItems, Db.Units, 5}, false},
        {{HeroHp, {}, 21}, false},
        {{NumSkills, {}, 1}, false},
        {{GuideAbilityIsNotUpgraded}, true},
        {{GuideIsNotPathfinder}, true},
    };
    for (const auto& [requirement, met] : cases)
        EXPECT_EQ(RunEvents::RequirementsMet(Run(), {{requirement}}), met) << int(requirement.Type);

    StandOn(MapNodeType::Event);
    const EventId event = Run().Map.CurrentChapter.EventAt(0);
    // Choice 0 starts an encounter, so confirming it must leave the node unfinished. Choice 1 has
    // no commands and finishes the node at once.
    Db.Edit(event).Choices = {{{}, {{RoguelikeCommand::Kind::StartEncounter}}}, {}};
    RunEvents::ConfirmChoice(Run(), event, 0);
    EXPECT_FALSE(Run().Map.CanMoveOn());
    RunEvents::ConfirmChoice(Run(), event, 1);
    EXPECT_TRUE(Run().Map.CanMoveOn());
}

TEST_F(ScreenRulesTest, AWorldPreviewShowsItsBossRewardsWithoutDrawingFromTheRun) {
    PlayerProfile::Current().HighestCompletedChapter = 2;
    Start({});
    // A copy of the generator, so that a single number drawn by the preview would show as a
    // difference.
    const Random before = Run().Rng;
    const auto options = WorldChoice::Preview(Run());
    EXPECT_EQ(Run().Rng, before);
    EXPECT_EQ(options[0].Trinket, Db.Charm);
    EXPECT_NE(options[0].Item, options[1].Item);
    WorldChoice::Choose(Run(), options, 1);
    EXPECT_EQ(Run().Map.CurrentChapterIdx, 0);
}

TEST_F(ScreenRulesTest, LevelUpsNeedAUnitALevelAndTheLumi) {
    Inventory().Lumi = 23;
    // The refused slots are tried first, on the same 23 Lumi that slot 0 needs afterwards. Slot 9
    // lies past the end of the deck.
    for (const int slot : {1, 2, 9, Inventory::HeroCardIdx, Inventory::CommanderCardIdx, Inventory::InvalidItemIdx})
        EXPECT_FALSE(DeckBuilder::LevelUp(Run(), slot)) << slot;
    EXPECT_TRUE(DeckBuilder::LevelUp(Run(), 0));
    EXPECT_FALSE(DeckBuilder::LevelUp(Run(), 3));
    EXPECT_TRUE(DeckBuilder::CanUpgradeAnyCard(Run()));
}

TEST_F(ScreenRulesTest, HealingChargesWhatItShows) {
    Inventory().AddCardExhausted(Db.Soldier, {.Fatigue = 9});
    // The price follows what the player holds. With 4 Lumi a partial heal is sold for 4 and the
    // card stays exhausted; with 8 a second one costs 8 and brings it back. Together they take
    // fatigue from 9 to 4 and count 12 Lumi as spent.
    Inventory().Lumi = 4;
    EXPECT_EQ(DeckBuilder::HealCost(Run(), 5), 4);
    EXPECT_TRUE(DeckBuilder::Heal(Run(), 5) && Inventory().IsExhausted(5));
    Inventory().Lumi = 8;
    EXPECT_EQ(DeckBuilder::HealCost(Run(), 5), 8);
    EXPECT_TRUE(DeckBuilder::Heal(Run(), 5) && !Inventory().IsExhausted(5));
    EXPECT_EQ(Inventory().Upgrades[5].Fatigue, 4);
    EXPECT_EQ(Inventory().LumiSpentOnHealing, 12);
    EXPECT_FALSE(DeckBuilder::HealCost(Run(), 0));
}

TEST_F(ScreenRulesTest, DestroyingCanBeUndoneAndGlobesUpgradeSpells) {
    const auto destroyed = DeckBuilder::Destroy(Run(), 1);
    EXPECT_EQ(Inventory().Lumi, 8);
    // Undoing needs the record that Destroy returned, and takes back the 8 Lumi paid for the card.
    DeckBuilder::UndoDestroy(Run(), *destroyed);
    EXPECT_EQ(Inventory().Lumi, 0);

    EXPECT_FALSE(DeckBuilder::UpgradeSpell(Run(), 4, Db.BetterSparks[1]));
    Inventory().AddLumiGlobe(1);
    // The order of the two additions decides the orb indices used below. Placing one orb and
    // spending the other on the spell leaves none.
    Inventory().AddOrb({Db.Wisp});
    EXPECT_FALSE(DeckBuilder::PlaceOrb(Run(), 0, 0) || DeckBuilder::PlaceOrb(Run(), 1, 4));
    EXPECT_TRUE(DeckBuilder::PlaceOrb(Run(), 1, 0));
    EXPECT_TRUE(DeckBuilder::UpgradeSpell(Run(), 4, Db.BetterSparks[1]));
    EXPECT_TRUE(Inventory().Orbs.empty());
}

TEST_F(ScreenRulesTest, EveryChangeToTheDeckOutlastsAQuit) {
    using Action = std::function<void()>;
    // Each action sets up the inventory directly and ends in a DeckBuilder call, which must ask
    // for the save itself.
    const std::pair<const char*, Action> actions[] = {
        {"level up", [] { Inventory().Lumi = 12, DeckBuilder::LevelUp(Run(), 0); }},
        {"heal", [] { Inventory().Lumi = 4, Inventory().Upgrades[0].Fatigue = 2, DeckBuilder::Heal(Run(), 0); }},
        {"destroy", [] { DeckBuilder::Destroy(Run(), 1); }},
        {"undo", [] { DeckBuilder::UndoDestroy(Run(), *DeckBuilder::Destroy(Run(), 1)); }},
        {"orb", [this] { Inventory().AddOrb({Db.Wisp}), DeckBuilder::PlaceOrb(Run(), 0, 0); }},
        {"spell", [this] { Inventory().AddLumiGlobe(1), DeckBuilder::UpgradeSpell(Run(), 1, Db.BetterSparks[0]); }},
    };
    for (const auto& [name, act] : actions) {
        Start({});
        // Writes whatever starting the run left pending, so that the later flush has only the
        // action's own request to act on.
        SaveGameSystem::Flush();
        act();
        // A copy, because the restart replaces the run. The type is qualified since plain
        // Inventory is also the accessor function here.
        const veyrun::Inventory changed = Inventory();
        SaveGameSystem::Flush();
        Progress.Restart();
        ASSERT_TRUE(GameState::NormalRun);
        EXPECT_EQ(GameState::NormalRun->Inventory.AvailableCards, changed.AvailableCards) << name;
        EXPECT_EQ(GameState::NormalRun->Inventory.Upgrades, changed.Upgrades) << name;
        EXPECT_EQ(GameState::NormalRun->Inventory.Orbs, changed.Orbs) << name;
        EXPECT_EQ(GameState::NormalRun->Inventory.Lumi, changed.Lumi) << name;
    }
}

} // namespace
} // namespace veyrun
