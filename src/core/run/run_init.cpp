/*
 * Builds the state of a new run. All three kinds of run start from CreateBaseRun, which takes over
 * a log, a map and an inventory; a normal run then gets its pools, start commands, talent rewards
 * and first world, in that order. One generator made from the seed feeds the map, the run's own
 * generator, the command batch and the talent rewards, so adding, dropping or moving a draw
 * changes what a seed produces.
 */
#include "core/run/run_init.h"

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/run/loot.h"
#include "core/run/map/map_generator.h"
#include "core/run/map/tutorial_run.h"
#include "core/save/player_profile.h"
#include "core/util/guid.h"

#include <tuple>

namespace veyrun {
namespace {

std::shared_ptr<RoguelikeRunState> CreateBaseRun(RoguelikeRunLog log, RoguelikeMap map, Inventory inventory,
                                                 Random& rng) {
    auto run = std::make_shared<RoguelikeRunState>();
    // The guide and difficulty are copied out before the log is moved from below.
    run->InitialGuide = log.GuideId;
    run->DifficultySettings = log.Difficulty;
    run->AtStartOfChapter = true;
    run->ContinueAvailable = true;
    run->Inventory = std::move(inventory);
    run->Map = std::move(map);
    run->Log = std::move(log);
    // Seeding from a single draw gives the run a stream of its own: later draws from it do not
    // shift those the caller still makes.
    run->Rng = Random(rng.NextUInt() ^ 0x7FCA0);
    run->RunId = NewGuid();
    // The profile, loaded or new, always exists and holds a count for every counter.
    run->AchievementCounters = PlayerProfile::Current().AchievementCounters;
    return run;
}

/// The members of the named sets; none at all if a name is unknown.
template <class Id>
OrderedSet<Id> GetValidItems(const NamedSets<Id>& data, const std::vector<std::string>& sets) {
    OrderedSet<Id> ids;
    for (const std::string& name : sets) {
        const auto set = data.find(name);
        if (set == data.end()) {
            LogError("Invalid set name {}", name);
            return {};
        }
        for (const Id id : set->second)
            ids.Add(id);
    }
    return ids;
}

// Needs the inventory in place, since what it holds is taken out of the pool. A bad set name
// empties just its own kind: an unknown spell set still leaves units, enhancements and orbs.
void GatherPools(RoguelikeRunState& run, const HeroData& hero) {
    const StaticData& data = StaticData::Load();
    run.AllowedEvents = GetValidItems(data.EventSets, hero.EventSets);
    const auto allow = [&](const auto& ids) {
        for (const ItemId item : ids)
            run.AllowedItems.Add(item);
    };
    allow(GetValidItems(data.UnitSets, hero.UnitSets));
    allow(GetValidItems(data.SpellSets, hero.SpellSets));
    allow(GetValidItems(data.EnhancementSets, hero.EnhancementSets));
    allow(GetValidItems(data.UpgradeOrbSets, hero.OrbSets));
    // Has to follow the additions above, or an owned enhancement would be put back and could be
    // drawn again.
    for (const EnhancementId owned : run.Inventory.Enhancements)
        run.AllowedItems.Remove(owned);
}

void QueueTalentRewards(RoguelikeRunState& run, Random& rng) {
    const SpecificReferences& references = SpecificReferences::Load();
    const std::tuple<Talent, LootId, std::string_view> grants[] = {
        {Talent::GainCommonWispAtStart, references.TalentInitialOrbTable, "Gain wisp talent"},
        {Talent::GainSpellAtStart, references.TalentInitialSpell, "Gain spell talent"},
        {Talent::GainSpiritAtStart, references.TalentInitialSpirit, "Gain spirit talent"},
        {Talent::GainTrinketAtStart, references.TalentInitialTrinket, "Gain trinket talent"},
    };
    for (const auto& [talent, table, label] : grants) {
        // A talent that is not taken uses no draws, so the talents chosen affect the rolls of
        // those after them.
        if (!run.DifficultySettings.HasTalent(talent)) continue;
        SampleVerifier log = SampleVerifier::Create(label);
        // Three options, one to pick: GenerateRewards passes NumOptions and ToSelect in the same
        // places.
        run.RewardsQueue.push_back(SampleLoot(table, 3, 1, run.AllowedItems, rng, log));
    }
}

} // namespace

std::shared_ptr<RoguelikeRunState> RoguelikeRunInit::CreateNormalRun(HeroId hero, GuideId guide,
                                                                     const DifficultyInfo& difficulty, uint32_t seed) {
    LogInfo("Using Seed {}", seed);
    const StaticData& data = StaticData::Load();
    Random rng(seed);
    RoguelikeMap map = MapGenerator::Generate(data.MapGeneration, rng);
    const auto& preset = data.LocalSettings.InventoryOverride;
    // An inventory override in the local settings replaces the generated deck whole, so the talent
    // and relaxed-mode bonuses from Generate are not applied then.
    auto [inventory, startCommands] =
        preset ? preset->ToInventory() : InitialDeckGenerator::Generate(hero, guide, difficulty);

    auto run = CreateBaseRun({seed, hero, guide, difficulty}, std::move(map), std::move(inventory), rng);
    // Comes before the talent rewards, which would otherwise sample from an empty pool.
    GatherPools(*run, hero.Get());
    run->EnqueueCommands(startCommands, rng);
    QueueTalentRewards(*run, rng);
    // SelectWorld generates the chapter at once; when the player may choose, that waits until a
    // world is picked.
    if (PlayerProfile::Current().WasChapterCompleted(0))
        run->PendingWorldSelect = true;
    else
        run->SelectWorld(data.Worlds.WorldsForChapters.at(0).Default);
    return run;
}

// The fixed state starts the run's own generator alike every time. GatherPools is not called, so
// the globe added below is the whole item pool and no events are allowed.
std::shared_ptr<RoguelikeRunState> RoguelikeRunInit::CreateTutorialRun() {
    Random rng = Random::FromState(0x13D2D77F);
    auto run = CreateBaseRun({}, TutorialRun::GenerateMap(), MapGenConfig::Load().TutorialDeck.ToInventory(), rng);
    // All is 63, the sum of the flags 1, 2, 4, 8, 16 and 32, so TutorialRun is set too, which
    // keeps CompleteNode from closing the chapter.
    run->SetFlag(RoguelikeRunFlag::All);
    run->AllowedItems.Add(SpecificReferences::Load().LumiGlobe);
    return run;
}

std::shared_ptr<RoguelikeRunState> RoguelikeRunInit::CreateTestRun(std::optional<GuideId> guide,
                                                                   const DifficultyInfo& difficulty, RoguelikeMap map,
                                                                   Inventory inventory, Random& rng) {
    return CreateBaseRun({.GuideId = guide.value_or(GuideId{}), .Difficulty = difficulty}, std::move(map),
                         std::move(inventory), rng);
}

std::pair<Inventory, std::vector<RoguelikeCommand>> InitialDeckGenerator::Generate(HeroId hero, GuideId guide,
                                                                                   const DifficultyInfo& difficulty) {
    Inventory inventory;
    std::vector<RoguelikeCommand> commands;
    inventory.Hero = hero;
    inventory.Faction = hero->Faction;
    inventory.HeroCard = hero->HeroCard;
    inventory.AddCards(hero->Cards);
    inventory.AddSkills(hero->Skills);

    inventory.CommanderCard = guide->GuideCard;
    inventory.CommanderModifiers = difficulty.EvaluateGuideUpgrades(guide.Get());
    inventory.AddCards(guide->Cards);
    inventory.AddSkills(guide->Skills);
    // AddEnhancement returns commands, but there is no run yet to queue them in. They are
    // collected, the guide's first, for CreateNormalRun to enqueue.
    Append(commands, inventory.AddEnhancement(guide->Enhancement));
    for (const EnhancementId enhancement : hero->StartingEnhancements)
        Append(commands, inventory.AddEnhancement(enhancement));

    if (difficulty.HasTalent(Talent::StartingLumiGlobe)) inventory.AddLumiGlobe(1);
    if (difficulty.HasTalent(Talent::HeroHas3Hp))
        inventory.HeroModifiers.HealthMod += Config::GameRules::Talents::HeroHpFromBonusHp;
    if (difficulty.RelaxedMode) {
        // Adds to the talent's bonus instead of replacing it: if that gave 3 and the relaxed bonus
        // is 5, HealthMod rises by 8.
        inventory.HeroModifiers.HealthMod += hero->RelaxedHpBonus;
        inventory.HeroModifiers.AttackMod += hero->RelaxedAtkBonus;
    }
    return {std::move(inventory), std::move(commands)};
}

} // namespace veyrun
