/*
 * Defines the stored form of a run and of its log. The same functions write and read, so moving a
 * Ref call or dropping a placeholder shifts every later field of existing files. A run is its main
 * part followed by a tail that may be missing; after reading, the run is validated and the
 * commander's exhaustion worked out. The log has two file methods of its own, which report failure
 * through their results.
 */
#include "base/files.h"
#include "core/data/static_data.h"
#include "core/run/run_state.h"
#include "core/save/layouts.h"

namespace veyrun {

// These are found by argument-dependent look-up, which does not see into an unnamed namespace.

static void Serialize(ISerializer& s, Vector2& v) {
    s.Ref(v.x, v.y);
}
static void Serialize(ISerializer& s, Random& rng) {
    // Saves the generator's state, so a loaded run goes on with the sequence from where it
    // stopped.
    s.Ref(rng.State);
}
static void Serialize(ISerializer& s, OrbInstance& orb) {
    s.Ref(orb.Id, orb.AttackUpgrade, orb.HealthUpgrade);
}
static void Serialize(ISerializer& s, RoguelikeMap::Edge& edge) {
    s.Ref(edge.From, edge.To);
}

static void Serialize(ISerializer& s, UpgradeSlots& slots) {
    s.Ref(slots.OrbSlot, slots.HealthMod, slots.AttackMod, slots.CostMod, slots.Level, slots.Keywords, slots.Fatigue);
    // Spare fields hold their place in the file, and so must stay as long as the format does.
    s.Placeholders(3);
}

static void Serialize(ISerializer& s, RoguelikeMap::Chapter& chapter) {
    auto& nodes = chapter.Nodes;
    s.Ref(nodes.Position, nodes.Type, nodes.ConfigIdx, nodes.StepIdx, nodes.RngSeed);
    s.Ref(chapter.Battles.LevelType, chapter.Battles.LevelData);
    s.Ref(chapter.CompletedNodes, chapter.EventConfigs, chapter.Edges, chapter.World, chapter.TotalSteps);
}

static void Serialize(ISerializer& s, RoguelikeMap& map) {
    s.Ref(map.ChapterSeeds, map.FinalChapterSeed, map.CurrentChapterIdx);
    // The index has to be read before this test. A negative one means that there is no chapter,
    // and the five fields are then absent from the file; the spare fields follow in both cases.
    if (map.CurrentChapterIdx >= 0)
        s.Ref(map.CurrentNodeIdx, map.CurrentChapter, map.CurrentChapterAnimationShown, map.AnyNodeAvailableInStep,
              map.GuideUnlockVisited);
    s.Placeholders(4);
}

static void Serialize(ISerializer& s, Inventory& inventory) {
    s.Ref(inventory.Faction, inventory.AvailableCards, inventory.Upgrades, inventory.Orbs, inventory.Lumi);
    s.Ref(inventory.CommanderCard, inventory.CommanderModifiers, inventory.Hero, inventory.HeroCard,
          inventory.HeroModifiers);
    s.Ref(inventory.Enhancements, inventory.Skills, inventory.SkillsLocked, inventory.LumiGlobes,
          inventory.ExhaustedStart);
    s.Ref(inventory.CommanderModifiers.OverrideKeywords);
    // An absent override is followed by one spare field, a present one is not. In reading, the Ref
    // above has just decided which it is.
    if (!inventory.CommanderModifiers.OverrideKeywords) s.Placeholders(1);
    s.Ref(inventory.LumiSpentOnHealing, inventory.LumiSpentOnUpgrades);
}

static void Serialize(ISerializer& s, RewardSet& set) {
    s.Ref(set.Cards, set.CardUpgrades, set.Orbs, set.Enhancements, set.Skills, set.NumChoices, set.FlagMask);
}

static void Serialize(ISerializer& s, RoguelikeRunState::BattleToPrepareData& battle) {
    s.Ref(battle.Level, battle.Seed, battle.IsEvent, battle.IsDuel, battle.IsFinalBoss);
}

static void Serialize(ISerializer& s, SelectItemRequest& request) {
    // In writing this says whether a list follows; an Explicit request has one even when it is
    // empty. In reading the value worked out here is replaced by the one in the file.
    bool hasFilter = request.ItemFilter == ItemKind::Explicit || !request.ExplicitFilter.empty();
    s.Ref(request.ItemFilter, hasFilter);
    if (hasFilter) s.Ref(request.ExplicitFilter);
    s.Ref(request.Purpose, request.CountMin, request.CountMax, request.AtkMod, request.MaxHpMod, request.CostMod,
          request.Fatigue);
}

static void Serialize(ISerializer& s, RoguelikeCommand& command) {
    auto& args = command.IntArguments;
    s.Ref(command.Type, args.Arg0, args.Arg1, args.Arg2, args.Arg3, args.Arg4, args.Arg5, command.Loot);
}

static void Serialize(ISerializer& s, RoguelikeRunState::EventEffectBatch& batch) {
    s.Ref(batch.Commands, batch.Rng);
}

/// A field that the data ends in the middle of keeps the value that it had.
template <class T>
static void RefWhole(ISerializer& s, T& field) {
    // Reading goes into a copy, so when the data ends inside it the exception leaves the field
    // untouched rather than half filled.
    T value = field;
    s.Ref(value);
    if (s.IsDeserializing()) field = std::move(value);
}

/// Files of earlier builds end before these fields, or among them.
static void SerializeOptionalTail(ISerializer& s, RoguelikeRunState& run) try {
    // The end of the data is caught for the whole function: fields read by then stay and the later
    // ones keep their values. A file that ends after the run id still supplies that id. New fields
    // can therefore only go last.
    s.Ref(run.PendingWorldSelect);
    RefWhole(s, run.SelectRequest);
    std::vector<uint8_t> id(run.RunId.begin(), run.RunId.end());
    s.Ref(id);
    // The id has a fixed size but is stored as a list with its own length. A longer list would be
    // copied past the end of the array.
    if (id.size() != run.RunId.size()) throw DamagedData("Invalid run id");
    std::ranges::copy(id, run.RunId.begin());
    s.Ref(run.BossesSangToMask);
    RefWhole(s, run.CommandBatches);
    s.Ref(run.Inventory.Flags);
} catch (const EndOfData&) {
}

void Serialize(ISerializer& s, DifficultyInfo& difficulty) {
    s.Ref(difficulty.Talents, difficulty.DifficultyMods, difficulty.RelaxedMode);
    s.Placeholders(2);
}

void Serialize(ISerializer& s, RoguelikeRunLog& log) {
    int version = RoguelikeRunLog::Version;
    s.Ref(version, log.Seed, log.InitialHero, log.GuideId, log.Difficulty, log.Entries);
}

void Serialize(ISerializer& s, RoguelikeRunState& run) {
    s.Ref(run.Map, run.CurrentPhase, run.AllowedItems, run.AllowedEvents, run.LevelHistory, run.RewardsQueue);
    s.Ref(run.Inventory, run.DifficultySettings, run.ContinueAvailable, run.BattleToPrepare, run.UnclaimedExp);
    s.Ref(run.InitialGuide, run.Flags, run.ShowingTutorial, run.TutorialPhase, run.Rng);
    // A spare field of earlier builds, which wrote 0: no claim made.
    s.Ref(run.ClaimsMade);
    s.Ref(run.AchievementCounters, run.Log);
    // Fits the counters to the installed table: missing ones start at 0 and surplus ones are
    // dropped. PlayerProfile::VisitWorld indexes this vector by counter and would throw if it were
    // short.
    run.AchievementCounters.resize(StaticData::Load().Achievements.Counters.size());
    SerializeOptionalTail(s, run);
    // Everything below only completes and checks what was read.
    if (!s.IsDeserializing()) return;

    // Without a chapter there is no other way on, and a file may end before it says so.
    if (run.Map.CurrentChapterIdx < 0) run.PendingWorldSelect = true;
    // Must come before the commander is looked at, since that follows the card's id into its
    // table.
    ValidateRun(run);
    Inventory& inventory = run.Inventory;
    // Not stored but worked out: true when the modifiers bring the card's health to 0 or less,
    // false without a commander.
    inventory.CommanderExhausted =
        inventory.CommanderCard && (*inventory.CommanderCard)->GetHealth(inventory.CommanderModifiers.Evaluate()) <= 0;
}

bool RoguelikeRunLog::SaveToFile(const std::filesystem::path& path) const {
    Serializer writer;
    // Serialize takes a reference that it can change, because it also reads, so this const method
    // hands it a copy.
    RoguelikeRunLog log = *this;
    writer.Ref(log);
    return WriteFile(path, writer.Output);
}

std::optional<RoguelikeRunLog> RoguelikeRunLog::LoadFromFile(const std::filesystem::path& path) try {
    const auto log = Deserializer(ReadFile(path).value_or("")).Read<RoguelikeRunLog>();
    // A log that reads well but names a hero or guide absent from the database gives nothing, just
    // as a damaged one does.
    return log.InitialHero.Exists() && log.GuideId.Exists() ? std::optional(log) : std::nullopt;
} catch (const DamagedData&) {
    return std::nullopt;
}

} // namespace veyrun
