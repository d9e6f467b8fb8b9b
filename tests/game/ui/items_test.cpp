/*
 * Checks how stats, inventory tiles, keyword lists, card details and upgrade orbs are displayed,
 * using cards and orbs from the game's own static data. Most tests add one presenter to the root
 * of a GameDriver, show something on it and read back what is visible. The details tests also
 * depend on elapsed time and on the input device. The last test goes through a whole run into the
 * deck builder to see that the presenters are attached there too.
 */
#include "core/data/static_data.h"
#include "core/run/inventory/upgrade_slots.h"
#include "core/save/player_profile.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/items/upgrade_orbs_presenter.h"
#include "support/game/game_driver.h"
#include "support/game/run_player.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::Pair;

const MatchFactions Factions = MatchFactions::Default(Faction::Forest);

const SpecificReferences& References() {
    return SpecificReferences::Load();
}
const PawnCardData& SomeUnit() {
    return *References().Heroes.Lady->GetUnit()->AsUnit();
}

// Returns a copy, so adding the term doesn't alter the shared card data. The term gives the card
// details something to list in their terms panel.
SpellCardData SpellWithTerms() {
    SpellCardData spell = *References().Heroes.Lady->GetSpell()->AsSpell();
    spell.RelatedTerms = {"Fatigued"};
    return spell;
}

TEST(StatDisplay, RedrawsForEveryChangeOfLook) {
    const UiDriver driver;
    StatDisplay stat(theme::Attack);
    // A negative value is shown as "0", while the trend still marks it as a debuff.
    stat.Display(-2, 0, 3, false);
    EXPECT_EQ(stat.Text.Text(), "0");
    EXPECT_EQ(stat.ShownTrend(), StatDisplay::Trend::Debuff);

    stat.Display(4, 0, 4, false);
    const Color plain = stat.Background.Style.Fill.From;
    // The text stays "4" and just the second argument changes, yet the fill must differ, so a
    // redraw can't depend on the text alone.
    stat.Display(4, 1, 4, false);
    EXPECT_NE(stat.Background.Style.Fill.From, plain);

    // Called twice to show that the plus sign isn't added again. The Display after it repeats the
    // arguments of the previous one and must still redraw, or "+4" would remain.
    stat.OrbUpgradeDisplay();
    stat.OrbUpgradeDisplay();
    EXPECT_EQ(stat.Text.Text(), "+4");
    stat.Display(4, 1, 4, false);
    EXPECT_EQ(stat.Text.Text(), "4");
}

TEST(InventoryItemButton, ShowsOnlyWhatItsItemHas) {
    GameDriver driver;
    auto& tile = driver.Root().Add<InventoryItemButton>("Tile");
    // The modifier raises the maximum and fatigue lowers the current value: a base health of 10
    // would show 13 out of 15.
    const UpgradeSlots tired{.HealthMod = 5, .Level = 1, .Fatigue = 2};
    const int health = SomeUnit().StatsAt(1).Health + 5;
    tile.ShowCard(SomeUnit(), &tired);
    EXPECT_EQ(tile.HealthDisplay.Text.Text(), std::to_string(health - 2));
    EXPECT_EQ(tile.HealthMaxDisplay.Text.Text(), std::to_string(health));
    EXPECT_THAT(tile.ShownLevel(), Pair(1, SomeUnit().MaxLevel));

    // Cost, attack, health and maximum health.
    const auto badges = [&] {
        return std::array{tile.CostDisplay.IsActive(), tile.AttackDisplay.IsActive(), tile.HealthDisplay.IsActive(),
                          tile.HealthMaxDisplay.IsActive()};
    };
    // The same tile is used again for each item, so badges left over from the previous one must be
    // switched off.
    tile.ShowCard(SpellWithTerms(), nullptr);
    EXPECT_THAT(badges(), ElementsAre(true, false, false, false));
    EXPECT_THAT(tile.ShownLevel(), Pair(0, 0));
    tile.ShowCard(References().Lady.Get(), nullptr);
    EXPECT_THAT(badges(), ElementsAre(false, true, true, false));
    tile.ShowOrb({References().TutorialOrb, 1, 0});
    EXPECT_THAT(badges(), ElementsAre(false, true, false, false));
}

TEST(CardDisplay, ListsEachKeywordOnceAndMarksWhatAnUpgradeChanges) {
    GameDriver driver;
    const KeywordId base[] = {References().ReachKeyword};
    const KeywordId removed[] = {References().ReachKeyword, References().DrainKeyword};
    const KeywordId upgraded[] = {References().ReachKeyword, References().ProvokedKeyword,
                                  References().ExhaustedKeyword};
    // Reach is in all three lists and set as a flag, yet yields one unmarked entry. Drain is
    // listed as removed, and Provoked and Exhausted as upgrades, which makes four entries.
    const auto entries = CardDisplay::EvaluateKeywords(Factions, {base, upgraded, removed}, {.Reach = true});
    std::vector<UpgradeKind> kinds;
    for (const DisplayedKeyword& entry : entries)
        kinds.push_back(entry.Upgraded);
    EXPECT_THAT(kinds, ElementsAre(UpgradeKind::None, UpgradeKind::Remove, UpgradeKind::Upgrade, UpgradeKind::Upgrade));

    auto& panel = driver.Root().Add<ItemDescriptionsPanel>("Panel");
    panel.ShowKeywordsDiff(entries);
    // The separator stands right before entry 2, where the upgrades begin. With the first two
    // entries cut off there is nothing to separate, and its position is -1.
    EXPECT_EQ(panel.Find("Separator")->SiblingIndex() + 1, panel.Find("Entry2")->SiblingIndex());
    panel.ShowKeywordsDiff(std::span(entries).subspan(2));
    EXPECT_EQ(panel.SeparatorPosition(), -1);
}

// With automatic terms the panel is still absent after 0.25 seconds and present after 0.45.
// Without them it stays away until the right mouse button asks for it, and then it is there at
// once.
TEST(CardDetails, TermsWaitForTheirDelayOrForARequest) {
    GameDriver driver;
    auto& details = driver.Root().Add<CardDetailsPresenter>("Details");
    for (const bool automatic : {true, false}) {
        PlayerProfile::Current().Settings.AutoShowTermsPanel = automatic;
        details.Hide();
        details.DisplayCard(SpellWithTerms(), nullptr, Factions);
        driver.Wait(0.25);
        EXPECT_FALSE(details.Terms.IsPlaced());
        driver.Wait(0.2);
        EXPECT_EQ(details.Terms.IsPlaced(), automatic);
    }
    driver.MouseDown(glm::vec2(900, 900), MouseButton::Right);
    EXPECT_TRUE(details.Terms.IsPlaced());
}

TEST(CardDetails, OnAPhoneOneTapExplainsAndATapElsewhereCloses) {
    GameDriver driver({.Input = InputDevice::Touch});
    auto& details = driver.Root().Add<CardDetailsPresenter>("Details");
    details.PlaceAt(At(Anchor::Top));
    int discards = 0;
    details.DisplayCard(SpellWithTerms(), CardUpgrades(), Factions, {}, [&] { ++discards; });
    driver.Wait(0.5);
    EXPECT_FALSE(details.Terms.IsPlaced());
    driver.Tap("TapForDetails");
    driver.Wait(0.1);
    EXPECT_TRUE(details.Terms.IsPlaced() && details.IsActive());

    driver.Tap(glm::vec2(100, 900));
    EXPECT_FALSE(details.IsActive());
    // The tap has already closed the details. Hiding them again must not run the discard callback
    // a second time.
    details.Hide();
    EXPECT_EQ(discards, 1);
}

TEST(UpgradeOrbsPresenter, ReportsItsOrbsIndexToEveryHandlerAndWhereTheTrailStarts) {
    GameDriver driver;
    auto& tile = driver.Root().Add<InventoryItemButton>("Tile", 120.0f, true);
    tile.PlaceAt(At(Anchor::Center));
    const OrbInstance orb{UpgradeOrbId(1)};
    std::vector<std::string> calls;
    const auto record = [&](std::string_view what) {
        // The view is captured by value and refers to string literals, which outlive the handlers.
        // The log is captured by reference, so it has to outlive any call they receive.
        return [&calls, what](int idx) { calls.push_back(fmt::format("{} {}", what, idx)); };
    };
    UpgradeOrbsPresenter& presenter = UpgradeOrbsPresenter::Of(tile);
    EXPECT_EQ(&UpgradeOrbsPresenter::Of(tile), &presenter) << "one presenter to a tile";
    presenter.Display(
        orb, 3, [&](int idx, Widget& trail) { calls.push_back(fmt::format("begin {} {}", idx, trail.Name)); },
        record("end"), record("enter"), record("exit"));
    EXPECT_EQ(tile.NameTerm().Key, fmt::format("Wisps/{}_name", orb.Get().LocalizationLine));
    EXPECT_TRUE(tile.Hex.IsGlowing());
    EXPECT_EQ(tile.Hex.GetStatus(), HexStatus::Available);

    driver.Hover("Tile");
    EXPECT_THAT(calls, ElementsAre("enter 3"));
    calls.clear();
    // The pointer is already over the tile from the hover, so no second enter comes. The trail
    // starts from the widget named "Hex", and the order of exit among the drag events is left
    // open.
    driver.Drag("Tile", glm::vec2(40, 40));
    EXPECT_THAT(calls, testing::UnorderedElementsAre("begin 3 Hex", "exit 3", "end 3"));
}

TEST(UpgradeOrbsPresenter, ShowsTheDeckBuildersOrbs) {
    GameDriver driver;
    RunPlayer player{driver};
    const UpgradeOrbId orb = SpecificReferences::Load().TutorialOrb;
    // The inventory has to be filled before Open, so that the run starts with these orbs. Both
    // entries use the same orb id, so the index is what tells their presenters apart.
    RunPlayer::Prepare().Inventory.Orbs = {{orb, 1, 0}, {orb, 0, 1}};
    player.Open();
    player.OpenDeckBuilder();
    for (int i = 0; i < 2; ++i) {
        const auto* presenter =
            driver.Get<InventoryItemButton>(fmt::format("Orbs/Orb{}", i)).Get<UpgradeOrbsPresenter>();
        ASSERT_TRUE(presenter);
        EXPECT_EQ(presenter->OrbIdx(), i);
    }
}

} // namespace
} // namespace veyrun
