/*
 * Implements the console commands that inspect or change the displayed battle. A handler checks
 * its arguments with `Require` and `Find`, which end it with a message when something is wrong,
 * and returns the text to show. Most changes are made by handing an ordinary game command to
 * `Execute`, so the playback shows them like any other; a few handlers set the state, the profile
 * or the host directly. `BattleCommands` lists the names, several of which share a handler.
 */
#include "base/files.h"
#include "base/log.h"
#include "base/numbers.h"
#include "core/battle/battle_state.h"
#include "core/commands/board/board_commands.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/flow/battle_playback.h"
#include "core/commands/flow/end_game_command.h"
#include "core/commands/flow/game_manager.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/console/handlers.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"

#include <fmt/chrono.h>

namespace veyrun::console {
namespace {

// The hints begin with a line break so that they can be appended to any message.
const std::string PawnIdxInfo =
    "\nMouse over a pawn to display its index (press Tab to insert it into the command line)";
const std::string CoordsInfo = "\nUse the coords command to display hex coords";
const std::string ValidDirInfo = "\nValid directions are Dir1, Dir2, Dir3, Dir4, Dir5, Dir6";
// Joined from `CoordsInfo` when the program starts, so it has to stay below it: strings at this
// level are initialised in the order of their definitions.
const std::string BadCoords = "<x>,<y> must be a pair of numbers" + CoordsInfo;
const std::string ModifierInfo = "modifier id should be one of: mod_strength, mod_shield, mod_regen, mod_fatigue";

// Needs a battle on display, since the pointer is dereferenced unchecked. The state is fetched
// anew at each call and not kept between commands.
BattleState& State() {
    return *BattleState::DisplayedState();
}

/// Unlike a player's action, this leaves no undo point and does not look at the objectives.
void Execute(IConsoleHost& host, CommandPtr command) {
    State().CommandQueue.Push(std::move(command));
    // Set before the dispatch below, which runs the queue. The playback must exist by then, as it
    // is used without a check.
    State().CommandQueue.ResolveBuffsAtTheEnd = true;
    host.Playback()->Dispatcher.ExecuteAndDispatch(State());
}

Pawn& FindPawn(const std::string& idx, const std::string& hint = {}) {
    Pawn* pawn = State().FindPawn(Require(ParseInt(idx), "<pawn idx> must be a number, " + idx + " given" + hint));
    // A pawn whose coordinates lie off the grid, such as (-1, -1), counts as not found even though
    // the state still knows its index.
    Require(pawn && Board::CoordsValid(pawn->Coordinates), "Pawn with idx " + idx + " not found" + hint);
    return *pawn;
}

std::string Text(HexCoords hex) {
    return fmt::format("({}, {})", hex.x, hex.y);
}

// The caller decides what counts as the board: `SpawnUnit` and `SpawnSpecialHex` ask for a field
// of the level, `ShapeHex` only for a place on the grid.
void RequireOnBoard(bool isOnBoard, HexCoords hex) {
    Require(isOnBoard, "Position " + Text(hex) + " is not on the board" + CoordsInfo);
}

bool OnOrOff(Args args, const std::string& usage) {
    // `Single` comes first so that `args[0]` is known to exist when the second comparison reads
    // it. Anything but these two lower-case words gives the usage text.
    Require(Single(args, usage) == "on" || args[0] == "off", usage);
    return args[0] == "on";
}

std::string AddCard(IConsoleHost& host, Args args) {
    Require(args.size() == 1 || args.size() == 2, "Usage: 'addcard <card id> <amount (optional)>");
    const CardId card = Find(StaticData::Load().Cards(), "Card", args[0]);
    // Text that is not a number becomes 0 and so fails the check below with the same message as a
    // zero or negative amount.
    const int copies = args.size() == 1 ? 1 : ParseInt(args[1]).value_or(0);
    Require(copies > 0, "<amount> must be a positive number, " + args.back() + " given");
    // Limits the copies to the space left in the hand: asking for 5 with room for 2 adds 2. A full
    // hand is an error, so at least one card is created once this check is passed.
    const int room = BattleDeck::MaxCardsOnHand - State().CurrentPlayer().Deck.CardsOnHand();
    Require(room > 0, "Error: the hand is full");
    for (int i = 0; i < std::min(copies, room); ++i)
        Execute(host, MakeCommand<CreateCardCommand>(card, State().CurrentPlayer()));
    return args[0] + " added to the hand";
}

std::string AddMana(IConsoleHost&, Args args) {
    const std::string& text = Single(args, "Usage: addmana <amount>");
    const int amount = Require(ParseAmount(text), "<amount> should be a number, " + text + " given");
    // Changes the player directly instead of going through `Execute`, so no command is queued and
    // the host is not needed.
    State().CurrentPlayer().UnlockManaSlots(amount);
    State().CurrentPlayer().ChangeMana(amount);
    return fmt::format("Added {} to min and max mana", amount);
}

std::string SpawnUnit(IConsoleHost& host, Args args) {
    const std::string usage = "Usage: spawnUnit <pawn id> <x>,<y> <direction>." + CoordsInfo;
    Require(args.size() == 3 || args.size() == 4, usage);
    const PawnCardId unit = Find(StaticData::Load().Units(), "Pawn", args[0]);
    // The parser starts after the unit's id and keeps its position, so the coordinates must be
    // read before the direction.
    ArgsParser parser(args.subspan(1));
    const HexCoords hex = Require(parser.TryReadCoords(), BadCoords);
    RequireOnBoard(State().BoardManager.FieldExists(hex), hex);
    const std::string word = Require(parser.TryReadString(), usage);
    const Direction facing = Require(TryParseDirection(word),
                                     "<direction> must be a valid direction " + ValidDirInfo + "\n" + word + " given");
    // The unit belongs to the side whose turn it is, so the same line typed during the enemy's
    // turn spawns an enemy.
    Execute(host, MakeCommand<SpawnPawnCommand>(SpawnRequest{
                      .Owner = State().CurrentPlayerId(), .Unit = &unit.Get(), .Coords = hex, .Facing = facing}));
    return fmt::format("Spawned {} at {} : {}", unit->StringId, Text(hex), ToString(facing));
}

std::string ShapeHex(IConsoleHost& host, Args args) {
    Require(args.size() == 2, "Usage: Shape <x>,<y> {player/enemy/none}");
    ArgsParser parser(args);
    const HexCoords hex = Require(parser.TryReadCoords(), BadCoords);
    // A missing word becomes the empty string, which the next check turns down with the message
    // that lists the valid sides.
    const std::string side = parser.TryReadString().value_or("");
    Require(side == "player" || side == "enemy" || side == "none", "second argument has to be player, enemy or none");
    // A hex of the grid that the level leaves out may be shaped, but one beyond the grid has no place to keep it.
    RequireOnBoard(Board::CoordsValid(hex), hex);
    if (side == "none")
        Execute(host, MakeCommand<RemoveLandshapedCommand>(hex, /*incConsumeCounter=*/false));
    else
        Execute(host, MakeCommand<CreateLandshapedFieldCommand>(hex, side == "player" ? PlayerId::One : PlayerId::Two));
    return fmt::format("Shaping {} for {}", Text(hex), side);
}

std::string DamageUnit(IConsoleHost& host, Args args) {
    Require(args.size() == 2, "Usage: damageUnit <pawn idx> <damage amount>" + PawnIdxInfo);
    Pawn& pawn = FindPawn(args[0], PawnIdxInfo);
    // Text that cannot be read becomes -1, so it gets the same message as a negative amount. An
    // amount of 0 passes.
    const int amount = ParseAmount(args[1]).value_or(-1);
    Require(amount >= 0, "<damage amount> must be a non-negative number, " + args[1] + " given");
    // The damage is dealt in the name of the neutral side, so it counts for neither the human nor
    // the enemy.
    Execute(host, MakeCommand<ApplyDamageCommand>(DamageInstance(&pawn, amount, PlayerId::Neutral)));
    return fmt::format("Applied {} damage to {}", amount, pawn.ToString());
}

std::string HealUnit(IConsoleHost& host, Args args) {
    Require(args.size() == 2, "Usage: healUnit <pawn idx> <health amount>" + PawnIdxInfo);
    Pawn& pawn = FindPawn(args[0]);
    const int amount = Require(ParseAmount(args[1]), "<health amount> must be a number, " + args[1] + " given");
    Execute(host, HealPawnCommand::Create(pawn, amount));
    return fmt::format("Applied {} healing to {}", amount, pawn.ToString());
}

std::string KillUnit(IConsoleHost& host, Args args) {
    Pawn& pawn = FindPawn(Single(args, "Usage: killUnit <pawn idx>" + PawnIdxInfo));
    // The damage equals the health that the pawn has left, so one with 7 health is killed by a hit
    // of 7. The pawn is read again for the reply, which relies on the object outliving its own
    // death.
    Execute(host, MakeCommand<KillPawnCommand>(pawn, DamageInstance(&pawn, pawn.Health, PlayerId::Neutral),
                                               DeathReason::Damage));
    return "Killed " + pawn.ToString();
}

std::string AddKeyword(IConsoleHost& host, Args args) {
    Require(args.size() == 2, "Usage: AddKeyword <pawn idx> <keyword id>" + PawnIdxInfo);
    Pawn& pawn = FindPawn(args[0]);
    // The keyword is looked up while the arguments are evaluated, before `Execute` is entered, so
    // an unknown id leaves the queue untouched.
    Execute(host, MakeCommand<AddKeywordCommand>(pawn, Find(StaticData::Load().Keywords, "Keyword", args[1])));
    return fmt::format("Adding {} to {}", args[1], pawn.ToString());
}

std::string SpawnSpecialHex(IConsoleHost& host, Args args) {
    const std::string usage = "Usage: SpawnSpecial x,y hex_id";
    // The number of arguments is not checked: a missing one makes a read fail and shows the usage
    // text, and extra words are ignored.
    ArgsParser parser(args);
    const HexCoords hex = Require(parser.TryReadCoords(), usage);
    const std::string id = Require(parser.TryReadString(), usage);
    const SpecialHexId kind = Find(StaticData::Load().SpecialHexes, "Hex", id);
    RequireOnBoard(State().BoardManager.FieldExists(hex), hex);
    Execute(host, MakeCommand<CreateSpecialHexCommand>(kind, hex));
    return fmt::format("Spawning {} on {}", id, Text(hex));
}

std::string AddEnviroRule(IConsoleHost& host, Args args) {
    const std::string& id = Single(args, "Usage: AddEnv env_id");
    Execute(host, MakeCommand<AddEnviroRuleCommand>(Find(StaticData::Load().EnviroRules, "Enviro rule", id)));
    return "Added enviro rule " + id;
}

std::string AddStacks(IConsoleHost& host, Args args) {
    Require(args.size() == 3, "Usage: AddStacks <pawn idx> <modifier id> <stacks>\n" + ModifierInfo + PawnIdxInfo);
    Pawn& pawn = FindPawn(args[0]);
    const Modifier::Kind kind = Modifier::Parse(args[1]);
    // `Parse` reports a name that it does not know as a kind of its own, which has to be stopped
    // here before it reaches the command.
    Require(kind != Modifier::Kind::Unknown, "Unknown modifier " + args[1] + ". " + ModifierInfo);
    const int stacks = Require(ParseAmount(args[2]), args[2] + " is not a valid integer");
    Execute(host, MakeCommand<AddModifierCommand>(pawn, kind, stacks));
    return fmt::format("Adding {} of {} to {}", stacks, Modifier::ToString(kind), pawn.ToString());
}

std::string ListCards(IConsoleHost&, Args) {
    // The views point into the static data and are joined into a new string before the function
    // returns. Units are listed before spells.
    std::vector<std::string_view> ids;
    for (const PawnCardData& unit : StaticData::Load().Units().Data)
        ids.push_back(unit.StringId);
    for (const SpellCardData& spell : StaticData::Load().SpellCards().Data)
        ids.push_back(spell.StringId);
    return fmt::format("{}", fmt::join(ids, "\n"));
}

std::string ShowCoords(IConsoleHost& host, Args args) {
    host.ToggleCoords(!args.empty());
    return "Coords display toggled";
}

std::string LevelInfo(IConsoleHost&, Args) {
    return State().LevelData->Id;
}

std::string FreeCam(IConsoleHost& host, Args args) {
    const bool on = OnOrOff(args, "Usage: freeCam [On/Off]");
    host.SetFreeCam(on);
    return on ? "FreeCam On" : "FreeCam Off";
}

std::string SaveLog(IConsoleHost&, Args args) {
    Require(args.size() <= 1, "Usage: saveLog <filename (optional)>");
    // The default name is the local time from year down to second, so names sort by age. Two logs
    // saved within the same second get the same name.
    const auto path =
        BattleLogPath(args.empty() ? fmt::format("{:%y_%m_%d_%H_%M_%S}", fmt::localtime(std::time(nullptr))) : args[0]);
    if (WriteFile(path, State().DEBUG_LogToString() + "\n")) return "Log written to " + path.string();
    // The reason goes to the game's log as well as to the console, whose reply then points to that
    // log.
    const std::string failure = "Saving log failed with error:\nCannot write " + path.string();
    LogError("{}", failure);
    return failure + "\nSee the game's log for more details";
}

std::string SetAI(IConsoleHost& host, Args args) {
    const bool on = OnOrOff(args, "Usage: ai [On/Off]");
    // Both values are the reverse of the argument: "off" disables the AI and allows all actions,
    // so that somebody can play the enemy's turns. The flag is static and stays as it is until it
    // is set again.
    GameManager::DEBUG_AI_DISABLED = !on;
    host.AllowAllActions(!on);
    return on ? "AI On" : "AI Off";
}

std::string Restart(IConsoleHost& host, Args) {
    Require(BattleContext::Current() != nullptr, "Error: missing battle context");
    // A decided battle has given its results to the run, which has moved on.
    Require(!State().GameFinished || !BattleContext::Current()->IsRoguelike(), "The battle is over");
    host.BeginBattle(BattleContext::Current());
    return {};
}

void EndBattle(IConsoleHost& host, bool victory, int exp) {
    Execute(host, MakeCommand<EndGameCommand>(victory, 0, 0, exp));
    // `Execute` does not look at the objectives, so the outcome is written by hand once the
    // command has run. `Restart` reads `GameFinished` to tell whether the battle is decided.
    State().GameFinished = true;
    State().GameWonByPlayer1 = victory;
}

std::string Victory(IConsoleHost& host, Args) {
    // The experience depends on the type of the battle; a defeat gives none.
    EndBattle(host, true, MapGenConfig::Load().ExpRewards.GetVictoryPoints(State().Descriptor->Type));
    return "Win";
}

std::string Defeat(IConsoleHost& host, Args) {
    EndBattle(host, false, 0);
    return "Defeat";
}

std::string ClearAllAchievements(IConsoleHost&, Args) {
    PlatformLayer::DEBUG_ClearAchievements();
    // The profile keeps its own record of completed achievements, which is emptied too so that it
    // agrees with the platform.
    PlayerProfile::Current().CompletedAchievements.Clear();
    return "Clearing steam achievements";
}

std::string SetGameSpeed(IConsoleHost& host, Args) {
    constexpr int Fastest = 2;
    PlayerProfile::SettingsStruct& settings = PlayerProfile::Current().Settings;
    settings.AnimationSpeed = Fastest;
    // The setting is changed even when no battle is being played. If one is, its clock has to be
    // told as well, because it would otherwise keep its present speed.
    if (BattlePlayback* playback = host.Playback())
        playback->Presenters.Clock().SetTimeScale(settings.BattleTimeScale());
    return "weeeeeeeee";
}

} // namespace

std::span<const Command> BattleCommands() {
    // These names only make the table readable. Entries without flags, such as `ai` and `restart`,
    // take the defaults of `Command`.
    constexpr bool Changes = true;
    constexpr bool Inspects = false, NotLogged = false;
    // Must stay static: the returned span points into this array, which would be gone after the
    // call if it were an ordinary local. A new handler can be reached only once it has a row here,
    // and a second row gives it an alias.
    static constexpr Command Commands[] = {
        {"addcard", AddCard, Changes},
        {"addmana", AddMana, Changes},
        {"spawn", SpawnUnit, Changes},
        {"spawnunit", SpawnUnit, Changes},
        {"shape", ShapeHex, Changes},
        {"damage", DamageUnit, Changes},
        {"damageunit", DamageUnit, Changes},
        {"heal", HealUnit, Changes},
        {"healunit", HealUnit, Changes},
        {"kill:", KillUnit, Changes},
        {"killunit", KillUnit, Changes},
        {"addkeyword", AddKeyword, Changes},
        {"spawnspecial", SpawnSpecialHex, Changes},
        {"createspecial", SpawnSpecialHex, Changes},
        {"addenv", AddEnviroRule, Changes},
        {"addstacks", AddStacks, Changes},
        {"listcards", ListCards, Inspects, NotLogged},
        {"coords", ShowCoords, Inspects, NotLogged},
        {"level", LevelInfo, Inspects, NotLogged},
        {"levelinfo", LevelInfo, Inspects, NotLogged},
        {"freecam", FreeCam, Inspects, NotLogged},
        {"savelog", SaveLog, Inspects, NotLogged},
        {"log", SaveLog, Inspects, NotLogged},
        {"battlelog", SaveLog, Inspects, NotLogged},
        {"ai", SetAI},
        {"restart", Restart},
        {"victory", Victory, Changes},
        {"win", Victory, Changes},
        {"defeat", Defeat, Changes},
        {"steamclearachievements", ClearAllAchievements},
        {"fast", SetGameSpeed},
    };
    return Commands;
}

} // namespace veyrun::console
