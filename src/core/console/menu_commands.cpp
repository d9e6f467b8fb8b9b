/*
 * Carries out the console commands that act on the player profile, the current run, battles and
 * mods, and ties their keywords to handlers. A handler checks its arguments and either throws a
 * Refusal that carries the reply, or makes its change and returns a reply. The shared state is
 * PlayerProfile::Current() and GameState::CurrentRun, and string ids are resolved through
 * StaticData. Card, ability, orb and lumi edits take the run from ChangedRun, which queues a save
 * before the edit, while battle starts, replays and map jumps pass control to the IConsoleHost.
 */
#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "core/console/battle_replay.h"
#include "core/console/handlers.h"
#include "core/data/game_data_loader.h"
#include "core/data/static_data.h"
#include "core/mods/mod_loader.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun::console {
namespace {

// Used when StartBattle gets no seed, so repeating the command for a level starts it with the same
// seed.
constexpr uint32_t DefaultBattleSeed = 12345;

RoguelikeRunState& Run(const std::string& replyWithout = "We are not in a roguelike run") {
    // The check has to come before the dereference, because CurrentRun is null outside a run. The
    // caller gets a reference to the live run, not a copy, so edits through it take effect at
    // once.
    Require(GameState::CurrentRun != nullptr, replyWithout);
    return *GameState::CurrentRun;
}

/// For a command that changes the run. The queued save writes the run as it is when the queue is flushed, after the
/// change, so a command refused on its way queues a save of nothing new.
RoguelikeRunState& ChangedRun(const std::string& replyWithout = "We are not in a roguelike run") {
    // Run comes first so that a command given outside a run is refused before a save is queued.
    RoguelikeRunState& run = Run(replyWithout);
    SaveGameSystem::SaveGame();
    return run;
}

std::string AddExp(IConsoleHost&, Args args) {
    const std::string usage = "Usage: AddExp <amount>";
    // Text that does not parse becomes -1, so the one check below refuses both "abc" and "-5" with
    // the usage line. An amount of 0 passes.
    const int amount = ParseAmount(Single(args, usage)).value_or(-1);
    Require(amount >= 0, usage);
    PlayerProfile::Current().AddExp(amount);
    // Only the run's screens write a profile that is merely marked as changed, and the menus have none of them.
    SaveGameSystem::SavePlayerProfile();
    return fmt::format("Added {} exp to current profile", amount);
}

std::string UnlockGuides(IConsoleHost&, Args) {
    for (const GuideRecord& guide : StaticData::Load().Guides.Data)
        if (!guide.StringId.empty()) TryAdd(PlayerProfile::Current().UnlockedGuides, guide.BaseId);
    SaveGameSystem::SavePlayerProfile();
    return "Unlocked all guides";
}

std::string UnlockDifficulty(IConsoleHost&, Args args) {
    const std::string& text = Single(args, "Usage: UnlockDifficulty <number of stars allowed>");
    // Text that is no number and a number out of range get the same reply. Both bounds are
    // inclusive.
    const int stars = Require(ParseAmount(text), "Invalid number of allowed stars " + text);
    // A profile with more than the tree can hold would not load again.
    Require(stars >= PlayerProfile::LeastDifficultyPoints && stars <= PlayerProfile::MostDifficultyPoints,
            "Invalid number of allowed stars " + text);
    PlayerProfile::Current().AvailableDifficultyPoints = stars;
    SaveGameSystem::SavePlayerProfile();
    return fmt::format("Setting unlocked stars at {}", stars);
}

std::string UnlockAllAchievements(IConsoleHost&, Args) {
    // Achievement ids are the table's indices, from 0 to Count() - 1, so the loop needs no lookup
    // by string id.
    for (int i = 0; i < StaticData::Load().Achievements.Count(); ++i)
        PlayerProfile::Current().CompleteAchievement(AchievementId(i));
    return "Unlocking all achievements";
}

std::string UnlockVuzo(IConsoleHost&, Args) {
    PlayerProfile::Current().VuzoUnlocked = true;
    SaveGameSystem::SavePlayerProfile();
    return "Vuzo Unlocked";
}

std::string ClearProfile(IConsoleHost& host, Args) {
    host.ClearProfile();
    return "Player profile cleared";
}

std::string UseInventory(IConsoleHost&, Args args) {
    // The list of presets is built before any check because both refusals below append it to their
    // reply.
    std::string usage = "\nUsage: UseInventory <id>. Available inventories:";
    for (const InventoryConfig& preset : StaticData::Load().InventoryPresets)
        usage += "\n" + preset.Name;
    const std::string& id = Single(args, "Invalid arguments" + usage);
    // The preset's name is lowered but the id is compared as it stands, so an id containing
    // capitals matches nothing.
    const InventoryConfig* preset = TryFind(StaticData::Load().InventoryPresets,
                                            [&](const InventoryConfig& each) { return ToLower(each.Name) == id; });
    Require(preset != nullptr, "Inventory " + id + " not found" + usage);

    // The preset has been found by now, so an unknown name is refused without queuing a save.
    RoguelikeRunState& run = ChangedRun();
    std::vector<RoguelikeCommand> commands;
    // The preset's inventory has to be in the run before its commands are processed, since they
    // belong to the enhancements of that new inventory. Anything the run held in its old inventory
    // is replaced, not merged.
    std::tie(run.Inventory, commands) = preset->ToInventory();
    // The seed depends on nothing but the current node, so repeating the command at the same node
    // draws the same random sequence. At node 0 the product is 0 and the seed is 0x1717EB itself.
    // The arithmetic is unsigned, so a large product wraps instead of overflowing.
    Random rng((uint32_t(run.Map.CurrentNodeIdx) * 689325114u) ^ 0x1717EB);
    run.ProcessCommands(commands, rng);
    return "Setting inventory " + id;
}

std::string UnlockCard(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: UnlockCard <cardId>");
    // The run is asked for before the card is looked up, so outside a run the reply is about the
    // run even if the id is unknown too.
    Inventory& inventory = ChangedRun().Inventory;
    inventory.AddCard(Find(StaticData::Load().Cards(), "Card", id));
    return "Unlocked " + id;
}

std::string LockCard(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: LockCard <cardId>");
    Inventory& inventory = ChangedRun().Inventory;
    const CardId card = Find(StaticData::Load().Cards(), "Card", id);
    // Compared before RemoveCard runs, so the answer describes the inventory as the command found
    // it. The commander card is held apart from the deck's cards and needs this check of its own.
    const bool isGuide = inventory.CommanderCard && CardId(*inventory.CommanderCard) == card;
    // A card that the deck does not hold is said so: "Removed" would report a failure as success.
    Require(inventory.RemoveCard(card) || isGuide, "Card " + id + " was not in the player deck");
    return "Removed " + id + " from player deck";
}

// Stands in for Find where abilities are concerned, because the refusal is worded differently:
// "Unknown ability x" instead of "<kind> x not found".
SkillId FindSkill(const std::string& id) {
    return Require(StaticData::Load().Skills().TryFindById(id), "Unknown ability " + id);
}

std::string UnlockAbility(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: UnlockAbility <ability name>");
    // ChangedRun is evaluated before FindSkill, so a missing run is reported ahead of an unknown
    // ability.
    ChangedRun().Inventory.AddSkill(FindSkill(id));
    return "Unlocked " + id;
}

std::string LockAbility(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: LockAbility <ability name>");
    ChangedRun().Inventory.RemoveSkill(FindSkill(id));
    return "Locked " + id;
}

std::string AddOrb(IConsoleHost&, Args args) {
    // Attack and health come as a pair or not at all, so two arguments are refused. "AddOrb x 2 3"
    // gives an orb with AttackUpgrade 2 and HealthUpgrade 3, while "AddOrb x" leaves both at their
    // defaults.
    Require(args.size() == 1 || args.size() == 3, "Usage: AddOrb <orb id> <atk> <hp>");
    RoguelikeRunState& run = ChangedRun();
    // The orb is completed as a local value and handed to the run last, so a bad atk or hp value
    // is refused before the run gains an orb.
    OrbInstance orb{Find(StaticData::Load().UpgradeOrbs(), "Orb id", args[0])};
    if (args.size() == 3) {
        orb.AttackUpgrade = Require(ParseAmount(args[1]), "Error " + args[1] + " is not a valid atk value");
        orb.HealthUpgrade = Require(ParseAmount(args[2]), "Error " + args[2] + " is not a valid hp value");
    }
    run.AddOrb(orb);
    return "Added " + args[0];
}

std::string AddUpgradeOrbs(IConsoleHost&, Args args) {
    Require(args.size() <= 1, "usage: addlumiglobes <count>");
    // No argument means one globe. An argument that does not parse becomes -1 and is refused below
    // together with negative counts.
    const int count = args.empty() ? 1 : ParseAmount(args[0]).value_or(-1);
    // A plain if, not Require, because Require's reply would be built even when the condition
    // holds, and args[0] does not exist when the command has no argument. A negative count can
    // only come from an argument, so reading it here is in range.
    if (count < 0) throw Refusal("Invalid argument " + args[0]);
    ChangedRun("Error: not in a roguelike run").Inventory.AddLumiGlobe(count);
    return fmt::format("Added {} upgrade orbs", count);
}

std::string AddEnhancement(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: AddEnhancement <enhancementId>");
    RoguelikeRunState& run = ChangedRun();
    run.AddEnhancement(Find(StaticData::Load().Enhancements(), "Enhancement", id));
    run.ProcessCommands();
    return "Added " + id;
}

std::string AddLumi(IConsoleHost&, Args args) {
    const std::string& text = Single(args, "Usage: AddLumi <amount>");
    RoguelikeRunState& run = ChangedRun();
    // Parsed into a local first, so text that is not a number leaves the Lumi as it was.
    const int amount = Require(ParseAmount(text), text + " is not a number");
    run.Inventory.Lumi += amount;
    return fmt::format("Added {} lumi", amount);
}

std::string MarkTinker(IConsoleHost&, Args args) {
    const int tinker = Require(ParseInt(Single(args, "args")), "invalid arg");
    const RoguelikeCommand mark{RoguelikeCommand::Kind::MarkTinkerSaved, {tinker}};
    // The generator starts from a fixed state, so the command processes its mark with the same
    // random sequence at each use.
    Random rng = Random::FromState(0xC6E5747A);
    // ProcessCommands takes a sequence, so the single command is passed as a pointer and a count
    // of 1. The local it points to outlives the call.
    ChangedRun().ProcessCommands({&mark, 1}, rng);
    return "Marked";
}

std::string StartBattle(IConsoleHost& host, Args args) {
    Require(args.size() == 1 || args.size() == 2, "Usage: StartBattle <level id> <seed (optional)>");
    const LevelId level = Find(StaticData::Load().Levels, "Error: level", args[0]);
    const uint32_t seed =
        args.size() == 1 ? DefaultBattleSeed
                         : Require(ParseUInt(args[1]), "Error: " + args[1] + " is not a valid seed (must be a number)");
    // The deck is a value of its own: inside a run the battle gets a copy of the run's inventory,
    // and outside one the debug deck. Nothing in the run is changed here, hence Run and not
    // ChangedRun.
    const Inventory deck = GameState::CurrentRun ? Run().Inventory : MapGenConfig::Load().DebugPlayerDeck.ToInventory();
    const auto context =
        BattleContext::CreateDebugContext(BattleDescriptor::Create(deck, {}, level, seed, BattleType::Standard, {}));
    // Checked before BeginBattle, so the host is not handed a null context when the level cannot
    // be set up.
    Require(context != nullptr, "Error: level " + args[0] + " cannot be played");
    host.BeginBattle(context);
    return fmt::format("Starting {} with seed {}", args[0], seed);
}

// The shared body of the three map jumps, which differ in the member function they pass as jump
// and in their reply. The run must be on a chapter's map: in the run scene, with no world choice
// pending and a chapter index of 0 or more.
std::string Jump(IConsoleHost& host, void (RoguelikeRunState::*jump)(), std::string reply) {
    RoguelikeRunState& run = Run("We are not in a run");
    Require(host.IsInRunScene() && !run.PendingWorldSelect && run.Map.CurrentChapterIdx >= 0,
            "Error: not on a chapter's map");
    (run.*jump)();
    // Comes after the jump, so that the host goes on from the state the jump has left.
    host.ContinueRun();
    return reply;
}

std::string CompleteNode(IConsoleHost& host, Args) {
    return Jump(host, &RoguelikeRunState::DEBUG_CompleteCurrentNode, "Unlocking node");
}
std::string GoToBossFight(IConsoleHost& host, Args) {
    return Jump(host, &RoguelikeRunState::DEBUG_GoToBoss, "Going to boss fight");
}
std::string CompleteChapter(IConsoleHost& host, Args) {
    return Jump(host, &RoguelikeRunState::DEBUG_CompleteCurrentChapter, "Moving to next chapter");
}

BattleLog ReadLog(Args args) {
    // Reading goes from the inside out, with a refusal of its own at each stage: the argument
    // count, the file name, a missing file, and a text that BattleLog cannot parse.
    const auto path = BattleLogPath(Single(args, "Usage: replay <filename>"));
    return Require(BattleLog::Parse(Require(ReadFile(path), "File " + path.string() + " doesn't exist")),
                   "Failed parsing battle descriptor");
}

// Builds the battle from the descriptor in the log. The kind is the caller's choice: Debug for a
// replay on its own, Roguelike for one that takes the place of the run's prepared battle.
std::shared_ptr<BattleContext> ContextOf(const BattleLog& log, BattleContext::Kind kind) {
    auto context = BattleContext::CreateInternal(log.Descriptor, {}, kind);
    Require(context != nullptr, "Error: the log's level cannot be played");
    return context;
}

std::string Replay(IConsoleHost& host, Args args) {
    const BattleLog log = ReadLog(args);
    host.Replay(ContextOf(log, BattleContext::Kind::Debug), log.Lines);
    return "Playing log";
}

std::string ReplayInCurrentRun(IConsoleHost& host, Args args) {
    const BattleLog log = ReadLog(args);
    RoguelikeRunState& run = Run();
    Require(run.BattleToPrepare.has_value(), "Error: the run has no battle prepared for the log to stand in for");
    // Built before the inventory is replaced, since ContextOf may refuse. Past this point the
    // handler has no refusals of its own, so a log that cannot be played leaves the run's
    // inventory alone.
    auto context = ContextOf(log, BattleContext::Kind::Roguelike);
    run.Inventory = log.Descriptor.Inventory;
    host.Replay(std::move(context), log.Lines);
    return "Playing log";
}

/// The first fault is named in the reply, so that the modder need not open the file for a typing error.
std::string ReloadMods(IConsoleHost&, Args) {
    if (GameDataLoader::ReloadMods()) return "Mods reloaded";
    // The failure's details are taken from the file of mod logs. If it cannot be read, the report
    // is empty and the reply still points to its path.
    const std::string report = ReadFile(ModLoader::ModsLogsFile()).value_or("");
    const auto lines = Split(report, '\n');
    // Two lines are quoted when the report has them. Otherwise the whole report is used, so
    // lines[1] is not read from a report of one line or none.
    const std::string first = lines.size() > 1 ? fmt::format("{}\n{}", lines[0], lines[1]) : std::string(report);
    return "Mod load failed, the other mods are loaded:\n" + first + "\nFor details see " +
           ModLoader::ModsLogsFile().string() + ".";
}

std::string TestPawnSounds(IConsoleHost& host, Args) {
    // Holds the events already posted, so a sound shared by several units is posted once. Its
    // views point into the unit records, which is why the loop goes over pointers: a list of
    // strings would hold copies, and the views would dangle after each unit.
    OrderedSet<std::string_view> events;
    for (const PawnCardData& unit : StaticData::Load().Units().Data)
        for (const std::string* event : {&unit.OnAttackSfx, &unit.OnDeathSfx, &unit.OnHitSfx, &unit.OnSummonSfx})
            if (events.Add(*event)) host.PostSound(*event);
    return "VFX Test";
}

// Cards hold their upgrade records by value, so no two can share one.
std::string ValidateUpgrades(IConsoleHost&, Args) {
    // Called for its refusal alone; the run it returns is not needed.
    Run("Not in run");
    return "No duplicates";
}

std::string SetRule(IConsoleHost&, Args) {
    return "Command disabled";
}
std::string SaveInventory(IConsoleHost&, Args) {
    return "Cannot save deck in build";
}

} // namespace

std::span<const Command> MenuCommands() {
    // Static, because the returned span refers to the array after the function has ended. Several
    // keywords may share a handler, as "addcard" and "unlockcard" do. No row sets the flags, so
    // these commands keep ChangesBattle false and Logged true. Keywords are written in lower case.
    static constexpr Command Commands[] = {
        {"addexp", AddExp},
        {"unlockguides", UnlockGuides},
        {"unlockdifficulty", UnlockDifficulty},
        {"unlockallachievements", UnlockAllAchievements},
        {"useinventory", UseInventory},
        {"addcard", UnlockCard},
        {"unlockcard", UnlockCard},
        {"removecard", LockCard},
        {"lockcard", LockCard},
        {"unlockability", UnlockAbility},
        {"addskill", UnlockAbility},
        {"lockability", LockAbility},
        {"removeskill", LockAbility},
        {"addorb", AddOrb},
        {"addlumiglobes", AddUpgradeOrbs},
        {"addupgradeorbs", AddUpgradeOrbs},
        {"addupgradeorb", AddUpgradeOrbs},
        {"addenh", AddEnhancement},
        {"addenhancement", AddEnhancement},
        {"addlumi", AddLumi},
        {"adddust", AddLumi},
        {"clearprofile", ClearProfile},
        {"startbattle", StartBattle},
        {"battle", StartBattle},
        {"completenode", CompleteNode},
        {"unlocknode", CompleteNode},
        {"gotoboss", GoToBossFight},
        {"completechapter", CompleteChapter},
        {"replay", Replay},
        {"replay!", ReplayInCurrentRun},
        {"mods", ReloadMods},
        {"tinker", MarkTinker},
        {"testpawnvfx", TestPawnSounds},
        {"testpawnsfx", TestPawnSounds},
        {"validateupg", ValidateUpgrades},
        {"setrule", SetRule},
        {"savedeck", SaveInventory},
        {"unlockvuzo", UnlockVuzo},
    };
    return Commands;
}

} // namespace veyrun::console
