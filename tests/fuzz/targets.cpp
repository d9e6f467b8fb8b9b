/*
 * Builds the targets, each a function that plays on with one input and a set of seeds made from
 * shipped content, from runs and battles played by the bot, or by hand. A run function sets up the
 * player's progress, brings the input in the way the game would meet it, and returns false if it
 * is refused. Otherwise it goes on playing, with the bot choosing the moves and screens, and
 * throws when a battle state breaks its rules or the profile is lost. The current run and the save
 * system are global, so the scoped progress object has to be made before either is used.
 */
#include "base/files.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/console/console.h"
#include "core/editor/level_data_exporter.h"
#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/import/sheets/csv_reader.h"
#include "core/import/sheets/objectives_importer.h"
#include "core/mods/mod_loader.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/save/gzip.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "core/scripts/parser/effect_script_parser.h"
#include "core/scripts/parser/script_words.h"
#include "core/scripts/run_effect_script_command.h"
#include "fuzz_target.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/bot_run.h"
#include "support/core/example_mod.h"
#include "support/core/headless_console.h"
#include "support/core/scoped_progress.h"
#include "support/core/shipped_battle.h"

namespace veyrun::fuzz {
namespace {

// Throws instead of returning false, so that a failed write is not taken for a refused input.
void Put(const std::filesystem::path& file, std::string_view bytes) {
    if (!WriteFile(file, bytes)) throw std::runtime_error("Cannot write " + file.string());
}

/// The rules let a script or a level put a pawn beside the board or bring one in without health, and play on. Hidden
/// pawns all wait on (7, 7).
void RequireSound(const BattleState& state) {
    // Matched as parts of the fault's text, so they must keep to the wording that
    // FindBrokenInvariants uses. A fault that contains none of them is thrown and so counts as a
    // find.
    constexpr std::array Allowed = {"stands on no hex", "dead but still listed", "(7, 7)"};
    for (const std::string& fault : FindBrokenInvariants(state))
        if (std::ranges::none_of(Allowed, [&](const char* text) { return fault.find(text) != fault.npos; }))
            throw std::runtime_error(fault);
}

/// The bot's moves, short of ending its turn.
void MakeMoves(HeadlessBattle& battle) {
    // The plan is made once, from the state before the first move. An earlier move may end the
    // game, hence the check before each one.
    for (const AIMove& move : BattleBot::PlanTurn(battle.State()))
        if (!battle.State().GameFinished && move.Type != MoveType::EndTurn) battle.Show(move.Execute(battle.State()));
}

void FinishTheRound(HeadlessBattle& battle) {
    // A battle that is already decided is left as it is, and its state is not checked here.
    if (battle.State().GameFinished) return;
    battle.Mulligan();
    battle.EndTurn();
    DescribeCounters();
    RequireSound(battle.State());
}

// Gathers the ids of every lookup of the installed database. As words of a target, they let the
// mutator swap one id for another of the same prefix.
std::vector<std::string> AllIds() {
    std::vector<std::string> words;
    IdAllocator ids = CreateIdAllocator(StaticData::Load());
    for (const IdLookup* lookup : ids.AllLookups())
        Append(words, lookup->AllIds);
    return words;
}

// The arguments depend on the hero and the difficulty alone, so an input meets the same start each
// time: hero 0 passes 7 as the last one, hero 1 passes 8.
void StartRun(int hero = 0, const DifficultyInfo& difficulty = {}) {
    const HeroId id(hero);
    StartNormalRun(id, StaticData::Load().Guides.GetGuideForHero(id, GuideId(0)), difficulty, 7 + hero);
}

void ContinueRun(int screens) {
    // The step itself is the condition, so the body is empty. ContinueRun(4) passes 1, 2, 3 and 4,
    // and stops early when a step returns false. A later call counts from 1 again.
    for (int i = 0; i < screens && StepBotRun(i + 1); ++i) {
    }
}

/// Nothing that happens in a run may cost the player the profile.
void RequireProfileSurvives() {
    // The run may be over by now, so there may be none to claim from. The claims come before the
    // save, so that what they add to the profile is written too, and the flush comes before the
    // load, so that the load meets the file just written.
    if (GameState::CurrentRun) ClaimExperience(*GameState::CurrentRun);
    ClaimLevelUnlocks(nullptr);
    GameState::EndRun();
    SaveGameSystem::SavePlayerProfile();
    SaveGameSystem::Flush();
    SaveGameSystem::LoadPlayerProfile();
    // An unreadable profile is set aside.
    if (!PlatformLayer::SaveFileExists(SaveGameSystem::ProfileFilename))
        throw std::runtime_error("The profile is lost");
}

// Saves. The input is what a save holds once it is unpacked, since no mutation would get past the checksum.

bool LoadAndContinue(std::string_view input) {
    ScopedProgress progress;
    // These four bytes decide which file the input becomes. A mutation that damages them sends a
    // profile through the loading of a run.
    const bool isProfile = input.starts_with("PROF");
    const std::string_view name = isProfile ? SaveGameSystem::ProfileFilename : SaveGameSystem::RunFilename;
    if (!PlatformLayer::WriteSaveFile(name, Gzip::Compress(input))) throw std::runtime_error("Cannot write the save");
    // Comes after the write, so that the restarted game finds the input among its saves.
    progress.Restart();
    if (isProfile) {
        // The file is gone if the game could not read it, which counts as a refusal. An accepted
        // profile is put to use at once, by a new run and a gain of experience.
        if (!PlatformLayer::SaveFileExists(name)) return false;
        StartRun();
        GainExperience(100);
    } else {
        // A run that names levels the database lacks is refused here, before anything plays on
        // with it.
        if (!GameState::NormalRun || !HasAllLevels(*GameState::NormalRun)) return false;
        GameState::CurrentRun = GameState::NormalRun;
    }
    ContinueRun(4);
    RequireProfileSurvives();
    return true;
}

std::string Unpacked(std::string_view saveFile) {
    // Writes both files whichever is asked for, and flushes before it reads. The result is the
    // form that LoadAndContinue compresses again, and a file that is missing or does not unpack
    // throws.
    SaveGameSystem::SavePlayerProfile();
    SaveGameSystem::SaveGame();
    SaveGameSystem::Flush();
    return Gzip::Decompress(PlatformLayer::ReadSaveFile(saveFile).value()).value();
}

// Scripts. The input is `script=...`, `target=...` or `on.<trigger>=...`, as in the content files.

/// The crowded position, with a spell effect and a keyword to which the input is lent.
class ScriptStage {
public:
    // Gives the effects names that scripts can cast. They go into the stage's own allocator, so
    // the parsers made from it know them.
    ScriptStage() { _ids.SpellEffects.Add(EffectNames); }

    bool Compiles(std::string_view input) const {
        std::string error;
        // Without an equals sign, find gives npos and adding 1 wraps to 0, so the whole input is
        // parsed.
        return EffectScriptParser(StaticData::Load().VFX, _ids)
            .TryParseScript(input.substr(input.find('=') + 1), error)
            .has_value();
    }

    // Lends the input to the effect or the keyword and plays it out. The stage serves one input
    // after another, so whatever an input sets must be replaced by the next one that uses it.
    bool Run(std::string_view input) {
        const std::string_view key = input.substr(0, input.find('='));
        // "target=self" gives the key "target" and the text "self". Without an equals sign the key
        // is the whole input, and the minimum keeps substr from throwing: the text is then empty.
        const std::string_view text = input.substr(std::min(key.size() + 1, input.size()));
        const EffectScriptParser parser(StaticData::Load().VFX, _ids);
        // Clears what the last input left in the effect, and binds the reference to the emptied
        // entry.
        SpellEffect& effect = FixtureDatabase::Edit(_effect) = {};
        std::string error;
        if (key == "target") {
            const auto selector = parser.TryParseSelector(text, error);
            // A copy, since the stage's battle has to stay at the starting position for later
            // inputs.
            BattleState state(_battle.State);
            if (selector) effect.EvaluateSelector(*selector, state, PlayerId::One);
            return selector.has_value();
        }
        const auto script = parser.TryParseScript(text, error);
        if (!script) return false;
        // Set before anything is played, because the input may cast itself by the name fx_itself.
        // This holds for triggers as well.
        effect.Script = *script;
        // Any key other than "target" or one that begins with "on." is cast as a script, even a
        // key that a mutation has spoiled.
        if (!key.starts_with("on.")) return Cast(), true;

        const auto trigger = ParseFunctions::TryParseScriptTrigger(_ids, key.substr(3), error);
        if (!trigger) return false;
        // The one slot replaces all that the keyword had, so its own triggers do not mix with
        // those of the input.
        FixtureDatabase::Edit(_keyword).Triggers.Slots = {{*trigger, *script}};
        SetOff();
        return true;
    }

    /// A database does not keep the names of its effects. The first is the input itself.
    static inline const std::vector<std::string> EffectNames = {"nothing", "fx_itself", "fx_other", "fx_third"};

private:
    /// Shows what each action does, one after the other, from the starting position.
    void Play(std::initializer_list<std::function<CommandList(BattleState&)>> actions) const {
        // Each call works on a fresh copy of the position, which the scene shares while it shows
        // the commands.
        const auto state = std::make_shared<BattleState>(_battle.State);
        HeadlessScene scene;
        scene.Adopt(state);
        for (const auto& action : actions) {
            if (state->GameFinished) break;
            scene.Show(action(*state));
            // Checked after each action rather than at the end, so a fault is caught at the action
            // that brought it about.
            RequireSound(*state);
        }
    }

    // Pushes one command and runs the queue, so the list returned also holds what the command set
    // going.
    template <class Command, class... Args>
    static CommandList Execute(BattleState& state, Args&&... args) {
        state.CommandQueue.Push(MakeCommand<Command>(std::forward<Args>(args)...));
        return state.CommandQueue.Execute(state);
    }

    static CommandList EndTurn(BattleState& state) { return state.Actions().EndTurn(); }

    void Cast() const {
        // Each hex has a play of its own, from the starting position. The second cast meets what
        // the first has left behind, and the ends of turns give lasting effects time to act.
        for (const HexCoords hex : {ShippedBattle::NearHex, ShippedBattle::HeroHex, HexCoords{0, 5}}) {
            const auto cast = [&](BattleState& state) {
                return Execute<RunEffectScriptCommand>(state, _effect, PlayerId::One, hex, Direction::Dir2,
                                                       state.HumanPlayer().TryGetHeroPosition(), 1);
            };
            Play({cast, cast, EndTurn, EndTurn, EndTurn});
        }
    }

    void SetOff() const {
        constexpr HexCoords Ally = ShippedBattle::AllyHex, Near = ShippedBattle::NearHex;
        const auto giveTo = [&](HexCoords hex) {
            // The hex is captured by value, because the returned function is called after this
            // parameter is gone.
            return [&, hex](BattleState& state) {
                Pawn* pawn = state.PawnsManager.TryGetPawn(hex);
                return pawn ? Execute<AddKeywordCommand>(state, *pawn, _keyword) : CommandList();
            };
        };
        const auto anyMove = [](BattleState& state) {
            // Takes the last legal move, so the choice is the same on each replay. With no move to
            // make, the action shows nothing.
            const GeneratedMoves legal = BattleBot::LegalMoves(state);
            return legal.Moves.empty() ? CommandList() : legal.Moves.back().Execute(state);
        };
        const auto strike = [&](BattleState& state) {
            Pawn *ours = state.PawnsManager.TryGetPawn(Ally), *theirs = state.PawnsManager.TryGetPawn(Near);
            // Either pawn may have died or moved in an earlier strike, and then the action does
            // nothing.
            return ours && theirs ? state.Actions().Attack(*ours, *theirs) : CommandList();
        };
        // Both sides get the keyword before the first strike, so its trigger can answer for the
        // one that strikes and for the one that is struck. The moves and ends of turns then reach
        // triggers that an attack does not.
        Play({giveTo(Ally), giveTo(Near), strike, strike, strike, anyMove, EndTurn, anyMove, EndTurn, EndTurn});
    }

    ScopedProgress _progress;
    ShippedBattle _battle;
    // Made before _keyword, which looks its id up in it. Members are set in the order of their
    // declaration, so this one has to stay above.
    IdAllocator _ids = CreateIdAllocator(StaticData::Load());
    // The place of "fx_itself" in EffectNames.
    SpellEffectId _effect{1};
    KeywordId _keyword = _ids.Keywords["kw_thorns"];
};

/// The one-line scripts and selectors of a folder of the content, with every effect that they cast renamed.
void AddScriptsOf(std::string_view folder, std::vector<std::string>& seeds) {
    for (const auto& file : ListFiles(ContentFolder() / folder, ".toml")) {
        const std::string text = ReadFile(file).value();
        // Finds each key that is set to a quoted string. Starting one past the last match keeps
        // the loop moving.
        for (size_t equals = 0; (equals = text.find(" = \"", equals + 1)) != text.npos;) {
            // On the first line rfind gives npos, and adding 1 makes that 0. The value begins
            // after all the opening quotes, be it one or three.
            const size_t line = text.rfind('\n', equals) + 1, start = text.find_first_not_of('"', equals + 3);
            std::string key = ReplaceAll(text.substr(line, equals - line), "\"", "");
            // A quoted key such as "on.x as y" has lost its quotes above and becomes on.x here.
            key = key.substr(0, key.find(" as "));
            std::string script = text.substr(start, text.find('"', start) - start);
            // The stage knows none of the content's effect names, so they all become one that it
            // does: "cast(target, fx_a)" turns into "cast(target, fx_other)". The search goes on
            // past the space just written, so a replaced name is not found again.
            for (size_t at = 0; (at = script.find(" fx_", at + 1)) != script.npos;)
                script.replace(at, script.find_first_of(",):]", at) - at, " fx_other");
            // Other strings of the content, such as names, are passed over. Scripts that have
            // become alike through the renaming are added once.
            if (key == "script" || key == "target" || key.starts_with("on.")) TryAdd(seeds, key + '=' + script);
        }
    }
}

/// `word(arguments)`, with something that fits in each place.
std::string SampleCall(const auto& form) {
    using enum ScriptWords::Arg;
    // clang-format off
    static const std::map<ScriptWords::Arg, std::string_view> samples = {
        {Selector, "target"}, {Direction, "away"}, {Boolean, "true"}, {LeveledUnit, "hu_husk@1"}, {Unit, "hu_husk"},
        {SoughtUnit, "hu_husk"}, {Card, "es_hunt"}, {Keyword, "kw_thorns"}, {SoughtKeyword, "kw_thorns"},
        {Modifier, "psn"}, {PawnFlag, "defender"}, {GrantedPawnFlag, "shooter"}, {HexFlag, "custom_3"},
        {TriggerFlag, "awake"}, {Player, "enemy"}, {LosSide, "ally"}, {Mask, "ally"}, {MaskList, "ally|enemy"},
        {SpellEffect, "fx_other"}, {LoggedSpellEffect, "fx_other"}, {QuietSpellEffect, "fx_other"},
        {SpellEffectOrNone, "none"}, {DelayedEffect, "de_hush_palm"},
        {SpecialHex, "hex_obstacle"}, {SoughtSpecialHex, "hex_obstacle"}, {EnviroRule, "er_tide"},
        {SoughtEnviroRule, "er_tide"}, {Enhancement, "enh_buckler"}, {Achievement, "save_tinker"},
        {AchievementCounter, "achiev_tinker_saved"}, {Counter, "quelled"}, {Vfx, "dust"}, {Name, "shama_rises"},
        {Area, "[1-3:3; 7:7]"}, {RandomEffects, "fx_other:1, fx_third:2"},
{PlayerFlag, "cannot_get_fatigue"}, {Mastery, "diff_hard_enviro"}};
    // clang-format on
    std::vector<std::string_view> arguments;
    for (const ScriptWords::Param& place : form.Parameters) {
        // The places are filled from the front, so the first None ends the list.
        if (place.Kind == None) break;
        // A second selector differs from the first, so that a form which takes two can tell them
        // apart. A selector, a keyword and a kind without a sample give word(target, kw_thorns,
        // 2).
        const bool isSecondSelector = place.Kind == Selector && Contains(arguments, "target");
        arguments.push_back(isSecondSelector               ? "adjacent(self)"
                            : samples.contains(place.Kind) ? samples.at(place.Kind)
                                                           : "2");
    }
    return fmt::format("{}({})", form.Text, fmt::join(arguments, ", "));
}

// Mods.

constexpr std::string_view ExampleLevelId = "lv_tinkers_ridge";

std::string ExampleDescription() {
    return ReadFile(ExampleModFolder() / "mod.txt").value();
}

/// The shipped database with one mod in it, and a player who has begun a run.
struct ModdedGame {
    // Declared before the progress, so the database is in place when the player's progress is set
    // up and is taken down after it.
    ScopedStaticData Data{ShippedData()};
    ScopedProgress Progress;

    std::optional<LevelId> Load(std::string_view description, std::string_view sheet) {
        // Both files have to be there before the mods are loaded, and Init has to follow the
        // loading, since the mod adds to the database. No value comes back if the example's level
        // did not make it in, which the callers take as a refusal.
        Put(ModLoader::ModsRootPath() / "mod/mod.txt", description);
        Put(ModLoader::ModsRootPath() / "mod/levels.csv", sheet);
        ModLoader::TryLoadMods(*Data);
        Data->Init();
        return Data->Levels.TryFindById(ExampleLevelId);
    }

    /// Replaces the objectives that the sheet names, if it is a sheet of objectives.
    bool ImportObjectives(std::string_view text) {
        const auto sheet = CSV::Read(text);
        if (!sheet) return false;
        IdAllocator ids = CreateIdAllocator(*Data);
        std::string error;
        // The import goes in two steps, and the second is skipped when the first fails.
        auto importer =
            ObjectivesImporter::Preimport({{{std::string(ObjectivesImporter::SheetName), *sheet}}}, ids, error);
        const auto imported = importer ? importer->Import(error) : std::nullopt;
        // Entry 0 alone is carried over, and just when it has an id. Otherwise the shipped entry
        // stays, and the sheet still counts as accepted.
        if (imported && !imported->Data[0].StringId.empty()) Data->Objectives.Data[0] = imported->Data[0];
        return imported.has_value();
    }
};

/// Lines of `Label=cell` change the example's level. Any other input is a whole sheet.
std::string ToLevelSheet(std::string_view input) {
    // Row 1 of the sheet holds the labels and row 2 the cells of the level. The labels do not
    // change, so they are read once.
    static const CSV::Row labels = ExampleLevelSheet()[1];
    CellsByLabel cells;
    for (const std::string_view line : Split(input, '\n')) {
        const std::string label(line.substr(0, line.find('=')));
        // A line without an equals sign, or with an unknown label, is skipped. The cell starts
        // after the first equals sign and may hold more of them. If a label comes twice, the later
        // line counts.
        if (label.size() < line.size() && Contains(labels, label)) cells[label] = line.substr(label.size() + 1);
    }
    return cells.empty() ? std::string(input) : CSV::Write(ExampleLevelSheet(cells));
}

// The way back from ToLevelSheet: exports a level, reads the sheet again and keeps the cells that
// differ from the example's. This makes for short seeds, in which a mutation is likely to hit
// something that matters. The level is taken by value, since it is given the example's id.
std::string ToCellLines(LevelData level) {
    const ScratchFolder folder;
    level.StringId = ExampleLevelId;
    LevelEditor::LevelDataExporter::Export({&level, 1}, "level", StaticData::Load().Spawners);
    const CSV::Table sheet = CSV::Read(ReadFile(ModLoader::ModsRootPath() / "level/levels.csv").value()).value();
    const CSV::Table example = ExampleLevelSheet();
    std::string lines;
    for (size_t column = 0; column < sheet[2].size(); ++column) {
        const std::string &label = sheet[1][column], &cell = sheet[2][column];
        const int inExample = FindFirstIndexOf(example[1], label);
        // Columns that the example lacks are left out, since ToLevelSheet would ignore them. Line
        // breaks become spaces, because there one line is one cell.
        if (inExample >= 0 && label != "Prohibits" && cell != example[2][inExample])
            lines += fmt::format("{}={}\n", label, ReplaceAll(cell, "\n", " "));
    }
    return lines;
}

bool LoadSheetAndPlay(std::string_view input) {
    ModdedGame game;
    // The result is dropped: the call is there to put the raw input through this reader as well.
    CSVReader::Read(input);
    const bool isObjectives = input.starts_with("ID,");
    if (isObjectives && !game.ImportObjectives(input)) return false;
    // A sheet of objectives is imported before this, so that the example's unchanged level is
    // loaded with the new objective in place. Any other input supplies the level itself.
    const auto level =
        game.Load(ExampleDescription(), isObjectives ? CSV::Write(ExampleLevelSheet()) : ToLevelSheet(input));
    if (!level) return false;

    // The length of the input decides between the easiest and the hardest form of the level.
    StartRun(0, {.DifficultyMods = DifficultyMod(input.size() % 2 * ((1 << DifficultyModCount) - 1))});
    RoguelikeRunState& run = *GameState::CurrentRun;
    // The battle is made straight from the level, without waiting for the run's map to lead there.
    // If no context comes of it, the rest of the run is still played.
    const auto context = BattleContext::CreateDebugContext(
        BattleDescriptor::Create(run.Inventory, run.Log.Difficulty, *level, 5, BattleType::Standard, WorldId(1)));
    if (context) {
        // Declared before the battle, which holds a plain pointer to it, and so destroyed after
        // it.
        const auto computer = MakeThreadedComputerPlayer();
        HeadlessBattle battle(context, computer.get());
        battle.Mulligan();
        MakeMoves(battle);
        FinishTheRound(battle);
    }

    Random random(5);
    run.MoveToNode(0);
    // The rewards are handed out whether or not the battle met the objectives, so the reward
    // scripts of any accepted level get run. The fixed seed makes them come out the same on a
    // replay.
    for (const auto* objectives : {&(*level)->MainObjectives, &(*level)->SideObjectives})
        for (const LevelObjectiveBinding& objective : *objectives)
            run.EnqueueCommands(objective.Rewards, random);
    ContinueRun(6);
    RequireProfileSurvives();
    return true;
}

bool LoadDescriptionAndRun(std::string_view input) {
    // Here the description is the input and the sheet stays the same, so it is built once. The
    // second level gives a description two ids to name, as the second seed of ModDescriptions
    // does.
    static const std::string sheet = [] {
        CSV::Table table = ExampleLevelSheet();
        table.push_back(ExampleLevelSheet({{"Level ID", "lv_meadow"}})[2]);
        return CSV::Write(table);
    }();
    ModdedGame game;
    if (!game.Load(input, sheet)) return false;
    StartRun();
    ContinueRun(4);
    return true;
}

// The console.

bool ReplayLog(std::string_view input) {
    const ScopedProgress progress;
    Put(progress.Folder.Path / "Logs/input.log", input);
    HeadlessConsole console;
    // The console is given the name of the file just written, without its folder and extension. A
    // log that it refuses leaves no battle behind, and that decides the result.
    console.Enter("replay input");
    if (console.Battle) FinishTheRound(*console.Battle);
    return console.Battle != nullptr;
}

// Plays part of a battle and returns its log as a seed. The run gets its enhancement and skills
// before the battle begins, and the cards, pawns and damage come after the mulligan, so the log
// shows console commands among the ordinary moves.
std::string RecordBattle(int hero, std::string_view level) {
    const ScopedProgress progress;
    StartRun(hero);
    HeadlessConsole console;
    for (const char* line : {"addenh enh_whetstone", "addskill sk_bough", "addskill sk_kindle"})
        console.Enter(line);
    console.Enter(fmt::format("battle {}", level));
    HeadlessBattle& battle = *console.Battle;
    battle.Mulligan({true});
    for (const char* line : {"addmana 6", "addcard sp_gust", "spawn wu_orbling_wild 3,3 dir1", "damage 2 1"})
        console.Enter(line);
    // The first move is made and taken back, which puts an undo into the log before the real
    // moves. The plan must hold at least one move.
    battle.Show(BattleBot::PlanTurn(battle.State()).front().Execute(battle.State()));
    battle.Undo();
    MakeMoves(battle);
    return battle.State().DEBUG_LogToString();
}

/// An empty line leaves the battle, or outside one takes the run a screen further.
bool EnterLines(std::string_view input) {
    const ScopedProgress progress;
    StartRun();
    HeadlessConsole console;
    console.InRunScene = true;
    for (const std::string_view line : Split(input, '\n')) {
        // An empty line is entered too, and then does its own work. With a battle open, two empty
        // lines in a row leave the battle and then take the run one screen on.
        console.Enter(line);
        if (!line.empty()) continue;
        console.Battle ? console.Battle.reset() : ContinueRun(1);
    }
    // What the last line left open is played a little further, so that a state it has spoiled has
    // a chance to show.
    console.Battle ? FinishTheRound(*console.Battle) : ContinueRun(2);
    RequireProfileSurvives();
    return true;
}

} // namespace

Target Saves() {
    Target target{.Run = LoadAndContinue, .IsBinary = true};
    // The first pass starts from a fresh profile and the second from one with everything unlocked,
    // so the seeds hold both a sparse and a full one. Each profile is taken before its run begins.
    for (const int hero : {0, 1}) {
        const ScopedProgress progress;
        if (hero == 1) UnlockEverything();
        target.Seeds.push_back(Unpacked(SaveGameSystem::ProfileFilename));
        StartRun(hero);
        // The first save of every screen, in each chapter.
        std::vector<std::pair<int, RunScreen>> seen;
        for (uint32_t step = 1; step < 120 && GameState::CurrentRun; ++step) {
            // Taken before the step, so the save belongs to the screen that is about to be chosen.
            const std::string saved = Unpacked(SaveGameSystem::RunFilename);
            // The screen is asked of a copy, so that the asking cannot alter the run that the bot
            // goes on with.
            RoguelikeRunState copy = *GameState::CurrentRun;
            if (TryAdd(seen, std::pair(copy.Map.CurrentChapterIdx, ChooseNextScreen(copy).Screen)))
                target.Seeds.push_back(saved);
            if (!StepBotRun(step)) break;
        }
    }
    return target;
}

Target Scripts() {
    // Shared, because std::function needs something it can copy and the stage must live as long as
    // the target. Building it once also spares each input the setting up of the battle.
    const auto stage = std::make_shared<ScriptStage>();
    Target target{[stage](std::string_view input) { return stage->Run(input); }, {}, AllIds()};
    AddScriptsOf("spells", target.Seeds);
    AddScriptsOf("keywords", target.Seeds);
    // Wraps each sample call so that it makes a whole script: a selector goes in as push(...,
    // away) and a value as damage(target, ...). Samples that do not parse in that place are left
    // out, as seeds have to be accepted.
    const auto addCalls = [&](const auto& forms, std::string_view before, std::string_view after) {
        for (const auto& form : forms)
            if (const std::string seed = fmt::format("script={}{}{};", before, SampleCall(form), after);
                stage->Compiles(seed))
                target.Seeds.push_back(seed);
    };
    addCalls(ScriptWords::Actions(), "", "");
    addCalls(ScriptWords::Selectors(), "push(", ", away)");
    addCalls(ScriptWords::Values(), "damage(target, ", ")");
    // These names belong to the stage and not to the database, so AllIds does not have them.
    Append(target.Words, ScriptStage::EffectNames);
    const auto addWords = [&](const auto& table) {
        for (const auto& row : table)
            target.Words.emplace_back(row.Text);
    };
    // The words of all forms are added, even of those whose sample did not compile, so the mutator
    // can still bring them in.
    addWords(ScriptWords::Actions());
    addWords(ScriptWords::Selectors());
    addWords(ScriptWords::Values());
    addWords(ScriptWords::Directions());
    addWords(ScriptWords::PawnFlagWords());
    addWords(ScriptWords::HexFlagWords());
    return target;
}

Target Sheets() {
    Target target{LoadSheetAndPlay, {CSV::Write(ExampleLevelSheet())}, AllIds()};
    const auto& levels = StaticData::Load().Levels.Data;
    // A spread of the shipped levels, at 3, 10, 17 and so on, which keeps the number of seeds
    // down.
    for (size_t i = 3; i < levels.size(); i += 7)
        target.Seeds.push_back(ToCellLines(levels[i]));
    // Written by hand to bring in rewards, objectives, a deck and unit positions. The last one
    // starts with "ID," and so goes to ImportObjectives, while the others are lines of cells.
    Append(
        target.Seeds,
        std::vector<std::string>{
            "Main Reward=add_loot(loot_spirits, 1, 3); modify_hero_stats(0, 1, 4); start_battle(lv_meadow);\n"
            "Side Objective=obj_swift(3);\nSide Reward=modify_lumi(5); add_enhancement(enh_buckler); add_exp(3);\n",
            "Main Reward=remove_loot(loot_spirits, 1); modify_unit(atk: 1, hp: 2, count: 1); upgrade(spell|basic, 1); "
            "copy(orb|basic, 1); modify_spell(cost: -1, count_up_to: 2); set_next_level_random();\n",
            "Main Reward=set_hero_stats(3, 9, 0); modify_guide_stats(1, 1, 0, -1); disable_hero_skill(1); "
            "inc_achievement_counter(achiev_tinker_saved, 1); unlock_guide(fc_enju); start_encounter();\n",
            "Main Reward=modify_unit_stats(1, 1, none, 1, basic); upgrade_with_stat_change(hp: 1, count: 1); "
            "add_hero_keyword(kw_thorns); add_hero_skill(sk_flare); set_next_level_chosen(); mark_tinker_saved(1);\n",
            "Enemy Deck=alternating(sp_gust, sp_impale)\nAI Goal=kill fc_sprig 200 shape 5\n"
            "Unit Positions Config 1=1 player_hero [0:3] enemy_hero {[5:3]:#1} neutral {[2:2]:nu_tinker@1}\n",
            "ID,Enabled,Arguments,Counters,In Level,On End Level,Localization ID,Default On End Of Level\n"
            "obj_defeat_all_enemies,yes,,\"lost = death(fc_sprig, player); foes = count_units(wu_orbling_wild, "
            "enemy);\","
            "foes <= 0: complete progress; turn > 3: fail;,lost >= 1: fail;,name,complete"});
    return target;
}

Target ModDescriptions() {
    // The second description names both levels of the sheet that LoadDescriptionAndRun supplies,
    // one of them twice with different settings.
    return {LoadDescriptionAndRun,
            {ExampleDescription(),
             "Name: Two;\nLevels: {\nlv_meadow: world_crown encounter 0 5;\nlv_tinkers_ridge: world_crown boss 1 1;\n"
             "lv_tinkers_ridge: world_hollows elite 3 0;\n}\n"},
            AllIds()};
}

Target BattleLogs() {
    Target target{ReplayLog, {RecordBattle(0, "lv_meadow"), RecordBattle(1, "lv_pitcher_row")}, AllIds()};
    // MakeMoves leaves out the end of the turn, so this seed adds one to the first recording,
    // together with a discard, a move and console commands.
    target.Seeds.push_back(target.Seeds[0] +
                           "\nCmd ai off\nDiscard 0\nEnd turn\nMove 2 (3, 2) Dir4\nUndo\nCmd restart\n");
    return target;
}

Target ConsoleLines() {
    // The first seeds change the profile and the run, with empty lines to move the run on. The
    // last two open battles, and one of those saves a log and replays it after leaving the battle.
    Target target{
        EnterLines,
        {"addexp 500\nunlockguides\nunlockdifficulty 3\nunlockvuzo\nunlockallachievements\ntinker 1\ncounters",
         "addcard sp_gust\nremovecard fc_sprig\naddskill sk_flare\nremoveskill sk_flare\naddorb orb_thorns 1 2\n\n"
         "addlumiglobes 2\naddenh enh_buckler\naddlumi 30",
         "\ncompletenode\n\ngotoboss\n\n\ncompletechapter\n\n\ncompletechapter",
         "battle lv_meadow 3\naddmana 3\naddcard sp_impale 2\nspawn fc_sprig 3,3 dir1\nshape 2,2 enemy\ndamage 2 1\n"
         "heal 1 2\nkillunit 3",
         "battle lv_pitcher_row\naddkeyword 1 kw_thorns\nspawnspecial 3,3 hex_spring\naddenv er_tide\n"
         "addstacks 2 mod_shield 2\nai off\nsavelog a\nwin\n\nreplay a\nrestart\ndefeat"},
        AllIds()};
    // The keywords are asked for once outside a battle and once inside one. The mutator drops
    // those that come twice.
    for (const bool inBattle : {false, true})
        for (const std::string_view keyword : ConsoleKeywords(inBattle))
            target.Words.emplace_back(keyword);
    for (const InventoryConfig& preset : StaticData::Load().InventoryPresets)
        target.Seeds.push_back("useinventory " + preset.Name);
    return target;
}

} // namespace veyrun::fuzz
