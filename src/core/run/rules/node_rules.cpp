/*
 * Applies what the player decides at a refuge, a shop, an event or the choice between two worlds
 * to the run, and works out beforehand what the screens show of it. Functions that take a const
 * run leave it as it is, though making shop offers also records items in the profile. Resting,
 * searching and the event and world choices save within the call, while entering a refuge and
 * buying make no save of their own. An event's effects are only queued here as commands, and take
 * hold when the run next processes its queue.
 */
#include "core/run/rules/node_rules.h"

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/platform/telemetry.h"
#include "core/run/fatigue.h"
#include "core/run/loot.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun {
namespace {

using Command = RoguelikeCommand::Kind;

// Completes before it saves, so the file never shows the node as still open. Whatever the visit
// changes in the run has to be changed before this call to be part of the same save.
void FinishNode(RoguelikeRunState& run) {
    run.CompleteCurrentNode();
    SaveGameSystem::SaveGame();
}

// Number requirements are lower bounds that equality meets: a Value of 50 holds with exactly 50
// Lumi. A type without a case is logged and counts as not met, so the choice stays closed.
bool Holds(const RoguelikeRunState& run, const EventChoiceRequirement& requirement) {
    using enum EventChoiceRequirement::Kind;
    const Inventory& inventory = run.Inventory;
    switch (requirement.Type) {
    case Lumi: return inventory.Lumi >= requirement.Value;
    case HasItems: return inventory.CountItems(requirement.LootTable) >= requirement.Value;
    case HeroHp: return inventory.HeroCard->GetHealth(inventory.HeroModifiers.Evaluate()) >= requirement.Value;
    case NumSkills: return Count(inventory.Skills) >= requirement.Value;
    case HasGuide: return inventory.HasCommander();
    case GuideAbilityIsNotUpgraded:
        // Compared by contents: the guide's list is the run's own copy, also after a save is loaded, so it is never
        // the very list of the guide's data.
        return inventory.HasCommander() &&
               inventory.CommanderModifiers.OverrideKeywords == run.InitialGuide->BasicKeywords;
    // Without a guide this is false as well: it asks for a guide of another kind, not for the
    // absence of one.
    case GuideIsNotPathfinder: return inventory.HasCommander() && !IsPathfinder(*inventory.CommanderCard);
    }
    LogError("Invalid event requirement type {}", static_cast<int>(requirement.Type));
    return false;
}

/// One option of a boss's reward set; the one after it if that is `avoided`.
ItemInstance DrawPreview(const std::vector<RewardSet>& rewards, int set, Random& rng,
                         std::optional<ItemInstance> avoided = {}) {
    const auto options = IsValidIndex(rewards, set) ? rewards[set].GetOptionsAsItems() : std::vector<ItemInstance>{};
    const int drawn = rng.NextInt(Count(options));
    // A missing or empty set still yields something to show, a Lumi globe.
    if (options.empty()) return {OrbInstance{SpecificReferences::Load().LumiGlobe}, Inventory::TemporaryCardIdx};
    // With three options, drawing the last (2) when it is the avoided one gives (2 + 1) % 3 = 0,
    // the first. A set of one option wraps round to itself, so both worlds can then show the same
    // item.
    return options[options[drawn] == avoided ? (drawn + 1) % Count(options) : drawn];
}

EnhancementId AsTrinket(const ItemInstance& item) {
    if (!item.AsEnhancement()) LogError("Boss trinket reward set did not produce a trinket");
    return item.AsEnhancement().value_or(EnhancementId{});
}

std::pair<std::string, int> IdAndKindForTelemetry(ItemId item) {
    // A card is reported as AnyCard whatever its own type, while the other items report the type
    // they have.
    if (const auto card = item.AsCard()) return {(*card)->StringId, ToBits(ItemKind::AnyCard)};
    if (const auto orb = item.AsOrb()) return {(*orb)->StringId, ToBits(item.Type())};
    if (const auto enhancement = item.AsEnhancement()) return {(*enhancement)->StringId, ToBits(item.Type())};
    if (const auto skill = item.AsHeroSkill()) return {(*skill)->StringId, ToBits(item.Type())};
    LogError("Invalid inventory item {}", item.ToString());
    return {"", -1};
}

} // namespace

void Refuge::Enter(RoguelikeRunState& run) {
    ClearAllExhausted(run.Inventory, true);
}

void Refuge::Rest(RoguelikeRunState& run) {
    int& fatigue = run.Inventory.HeroModifiers.Fatigue;
    // The amount taken off is capped at the fatigue there is, so it stops at zero: if a rest
    // restored 5, a fatigue of 3 would become 0 and one of 8 would become 3.
    fatigue -= std::min(fatigue, Config::GameRules::Rewards::FatigueRestoredAtRefuge);
    FinishNode(run);
}

void Refuge::Search(RoguelikeRunState& run, uint32_t seed) {
    Random rng(seed);
    SampleVerifier log = SampleVerifier::Create("Refuge search");
    // The rewards are handed to the run before FinishNode saves, so the save already includes
    // them.
    run.BeginShowingRewards(
        {SampleLoot(SpecificReferences::Load().RefugeSearchLootTable, 3, 1, run.AllowedItems, rng, log)});
    FinishNode(run);
}

std::vector<Shop::Option> Shop::GenerateOffers(const RoguelikeRunState& run, uint32_t seed) {
    const StaticData& data = StaticData::Load();
    PlayerProfile& profile = PlayerProfile::Current();
    Random rng(seed);
    // A copy, because each offer is struck from it below and the run's own list must stay whole.
    OrderedSet<ItemId> allowed = run.AllowedItems;
    std::vector<Option> offers;
    for (const LootId shelf : SampleShallow(data.References.ShopLootTable, ItemCount, rng)) {
        SampleVerifier log = SampleVerifier::Create("Shop offers");
        // EnsureUnlocked stands first in the test so that it runs for every item; behind the deck
        // check it would be skipped for items already held, and they would go unrecorded.
        for (const ItemInstance& item :
             SampleLoot(shelf, 1, 1, allowed, rng, log, run.DifficultySettings).GetOptionsAsItems()) {
            // Seen for the first time, and not a card that the deck already holds from before it was recorded.
            const bool isNew = profile.EnsureUnlocked(item.Id) && run.Inventory.CountItems(item.Id) == 0;
            // The price comes from the same generator as the items, so adding or moving a draw
            // changes all later offers of the same seed.
            offers.push_back({item, data.Shop.GetItemPrice(shelf, rng), isNew});
            allowed.Remove(item.Id);
        }
    }
    profile.SaveIfDirty();
    return offers;
}

bool Shop::CanAfford(const RoguelikeRunState& run, const Option& option) {
    return option.Price <= run.Inventory.Lumi;
}

bool Shop::Buy(RoguelikeRunState& run, const Option& option) {
    if (!CanAfford(run, option)) return false;
    // What is neither an enhancement nor an orb must be a card: value() fails on anything else,
    // before the price is taken.
    if (const auto enhancement = option.Item.AsEnhancement())
        run.AddEnhancement(*enhancement);
    else if (const auto orb = option.Item.AsOrb())
        run.AddOrb(*orb);
    else
        run.Inventory.AddCard(option.Item.AsCard().value());
    run.Inventory.Lumi -= option.Price;
    return true;
}

bool RunEvents::RequirementsMet(const RoguelikeRunState& run, const EventChoice& choice) {
    // A choice without requirements is always open.
    return std::ranges::all_of(choice.Requirements, [&](const auto& requirement) { return Holds(run, requirement); });
}

RunEvents::FatiguePreview RunEvents::PreviewFatigue(const EventChoice& choice, const DifficultyInfo& difficulty) {
    constexpr std::array ChangesUnits{Command::ModifyUnitsUpTo, Command::ModifyUnits, Command::UpgradeWithStatChange,
                                      Command::UpgradeWithStatChangeUpTo};
    const int extra = difficulty.HasDifficultyMod(DifficultyMod::EventsApplyMoreFatigue)
                          ? Config::Masteries::FatigueIncreaseFromMoreFatigueInEvents
                          : 0;
    // Both numbers start from the handicap's extra, and the effects add to them. With an extra of
    // 1 and a hero effect of 2, Hero becomes 3 and Unit stays 1.
    FatiguePreview preview{extra, extra};
    for (const RoguelikeCommand& effect : choice.Effects) {
        // The fatigue sits in Arg2 for the hero but in Arg3 for units, as the command runner reads
        // them.
        if (effect.Type == Command::ModifyHeroStats) preview.Hero += effect.IntArguments.Arg2;
        if (Contains(ChangesUnits, effect.Type)) preview.Unit += effect.IntArguments.Arg3;
    }
    return preview;
}

void RunEvents::ConfirmChoice(RoguelikeRunState& run, EventId event, int choice) {
    constexpr std::array StartsBattle{Command::StartEncounter, Command::StartBattle, Command::StartDuel};
    Telemetry::Send("EventChoice", Telemetry::EventChoice{event->StringId, std::to_string(choice)});
    const auto& effects = event->Choices.at(choice).Effects;
    // Seeded from the node, so confirming the same choice again after a reload gives its commands
    // the same random numbers.
    Random rng(run.Map.CurrentNodeSeed());
    run.EnqueueCommands(effects, rng);
    // The effects have not run yet, so BattleToPrepare says nothing about them; the command types
    // have to be looked at instead.
    if (std::ranges::none_of(effects, [&](const auto& effect) { return Contains(StartsBattle, effect.Type); }))
        run.CompleteCurrentNode();
    SaveGameSystem::SaveGame();
}

std::array<WorldChoice::Option, 2> WorldChoice::Preview(const RoguelikeRunState& run) {
    constexpr int ItemSet = 0;
    constexpr int TrinketSet = 1;
    const int chapterIdx = run.Map.CurrentChapterIdx + 1;
    const WorldsForChapter& worlds = StaticData::Load().Worlds.WorldsForChapters.at(chapterIdx);
    const auto defaultRewards = run.GenerateChapterRewards(chapterIdx, worlds.Default);
    const auto alternativeRewards = run.GenerateChapterRewards(chapterIdx, worlds.Alternative);

    // A copy, so looking at the preview does not move the run's generator on.
    Random rng = run.Rng;
    const ItemInstance defaultTrinket = DrawPreview(defaultRewards, TrinketSet, rng);
    // The default world is drawn first because its result is the one to avoid here. All four draws
    // share one generator, so their order decides what is shown.
    const ItemInstance alternativeTrinket = DrawPreview(alternativeRewards, TrinketSet, rng, defaultTrinket);
    const ItemInstance defaultItem = DrawPreview(defaultRewards, ItemSet, rng);
    const ItemInstance alternativeItem = DrawPreview(alternativeRewards, ItemSet, rng, defaultItem);
    // An orb is previewed without its bonus.
    return {{{worlds.Default, AsTrinket(defaultTrinket), {defaultItem.Id, Inventory::TemporaryCardIdx}},
             {worlds.Alternative, AsTrinket(alternativeTrinket), {alternativeItem.Id, Inventory::TemporaryCardIdx}}}};
}

void WorldChoice::Choose(RoguelikeRunState& run, const std::array<Option, 2>& options, int chosen) {
    // Only the world is taken over into the run; the previewed trinket and item merely go into the
    // telemetry.
    run.SelectWorld(options.at(chosen).World);
    SaveGameSystem::SaveGame();

    const auto& [first, second] = options;
    const auto [firstItem, firstKind] = IdAndKindForTelemetry(first.Item.Id);
    const auto [secondItem, secondKind] = IdAndKindForTelemetry(second.Item.Id);
    Telemetry::Send("WorldSelected", Telemetry::WorldSelected{
                                         chosen, firstKind, secondKind, first.World->StringId, second.World->StringId,
                                         firstItem, first.Trinket->StringId, secondItem, second.Trinket->StringId});
}

} // namespace veyrun
