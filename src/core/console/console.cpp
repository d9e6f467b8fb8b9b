/*
 * Takes a typed line and produces the text of a reply. RunConsoleCommand checks the length, lowers
 * the case, splits the line into words and picks the battle or the menu commands by whether a
 * battle is displayed. Dispatch then looks up the keyword, refuses changes to a busy battle, notes
 * the line in the move log and calls the handler with the remaining words. Handlers report failure
 * by throwing a Refusal, whose text Dispatch returns as the reply. The same tables answer
 * IsLoggedInBattle and ConsoleKeywords, so a replay and the console agree on what a keyword means.
 */
#include "core/console/console.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/battle/battle_state.h"
#include "core/commands/flow/battle_playback.h"
#include "core/commands/flow/game_manager.h"
#include "core/console/handlers.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun {
namespace console {
namespace {

constexpr int LargestAmount = 100'000;

std::string UnlockAchievement(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: Achievement <achievement_id>");
    const AchievementId achievement = Find(StaticData::Load().Achievements, "Achievement", id);
    Require(!PlayerProfile::Current().CompletedAchievements.Contains(achievement),
            "Achievement " + id + " already unlocked");
    PlayerProfile::Current().CompleteAchievement(achievement);
    return "Unlocked achievement " + id;
}

std::string LockAchievement(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: ClearAchiev <achievement_id>");
    const AchievementId achievement = Find(StaticData::Load().Achievements, "Achievement", id);
    // Remove tells whether the achievement was there, so one call both checks and clears. When it
    // was not, Require throws and the profile is not saved.
    Require(PlayerProfile::Current().CompletedAchievements.Remove(achievement), "Achievement " + id + " not unlocked");
    SaveGameSystem::SavePlayerProfile();
    return "Cleared achievement " + id;
}

std::string IncAchievementCounter(IConsoleHost&, Args args) {
    const std::string& id = Single(args, "Usage: IncAchievementCounter <counter_id>");
    const auto counter =
        Require(StaticData::Load().Achievements.TryFindCounterById(id), "Achievement counter " + id + " not found");
    const int value = ++PlayerProfile::Current().AchievementCounters.at(counter.Idx);
    SaveGameSystem::SavePlayerProfile();
    // The new value is compared, so with a goal of 3 the call that raises the counter from 2 to 3
    // unlocks. The counter does not stop there: later calls raise it further and come through the
    // unlocking branch again.
    if (value < counter->Goal) return fmt::format("Incremented {}. New value is {}.", id, value);
    PlayerProfile::Current().CompleteAchievement(counter->Achievement);
    return "Incremented " + id + " and unlocked " + counter->Achievement->StringId;
}

std::string ShowCounters(IConsoleHost& host, Args) {
    host.ToggleCounters();
    return "Counter Display";
}

// The commands of the battle or the menu come before the shared ones. Lookups take the first
// match, so they would win if a keyword stood in both.
std::vector<Command> Table(bool inBattle) {
    std::vector<Command> table;
    Append(table, inBattle ? BattleCommands() : MenuCommands());
    Append(table, SharedCommands());
    return table;
}

std::string Help(bool inBattle) {
    // The menu's help is built from the table and follows it by itself. The battle's is written by
    // hand and leaves out the shared commands, so a new battle command has to be added to the text
    // as well.
    if (!inBattle) return fmt::format("{}", fmt::join(ConsoleKeywords(false), ", "));
    return "AddCard, AddMana,\nSpawnUnit, DamageUnit, HealUnit, KillUnit,\nSpawnSpecial, Shape\nAddKeyword, "
           "AddStacks\nListCards\nLevelInfo, Coords, SaveLog, AI,\nVictory, Defeat, Restart,\nFreeCam";
}

/// The computer searches on a copy, so a change during its turn would leave it with moves that no longer fit.
void RequireChangeableBattle(IConsoleHost& host) {
    const BattlePlayback* playback = host.Playback();
    Require(playback && !playback->EndTurnLogic.IsRunning() && !GameManager::Instance.ExecutingUndo,
            "The battle is busy");
    // Comes after the test of the playback, which is null while no battle is displayed; that makes
    // it sound to follow the pointer here.
    Require(!BattleState::DisplayedState()->GameFinished, "The battle is over");
}

// The try spans the whole function, so a refusal from the busy check and one from a handler both
// end up as the reply. The words must hold at least the keyword, already in lower case.
std::string Dispatch(IConsoleHost& host, bool inBattle, std::string_view line, Args words) try {
    const std::vector<Command> table = Table(inBattle);
    const auto command = std::ranges::find(table, words[0], &Command::Keyword);
    // Before the line is logged: a replay waits until the battle is idle, and would carry out what is refused here.
    if (command != table.end() && command->ChangesBattle) RequireChangeableBattle(host);
    // Unknown commands are logged too, and a line stays in the log even if its handler then
    // refuses it. The log gets the line as it was typed, not the lower-case words.
    if (inBattle && (command == table.end() || command->Logged))
        BattleState::DEBUG_MoveLog.Add("Cmd " + std::string(line));
    if (command == table.end()) return "Unknown command " + words[0] + ". Available commands:\n" + Help(inBattle);
    return command->Handler(host, words.subspan(1));
} catch (const Refusal& refusal) {
    return refusal.what();
}

} // namespace

// Keywords have to be in lower case here, since the entered line is lowered before the lookup. The
// array is static because the returned span does not own it.
std::span<const Command> SharedCommands() {
    static constexpr Command Commands[] = {{"achievement", UnlockAchievement},
                                           {"clearachiev", LockAchievement},
                                           {"incachievementcounter", IncAchievementCounter},
                                           {"counters", ShowCounters, false, false}};
    return Commands;
}

// Malformed text and an amount out of range give the same empty result. The limits are included:
// "-100000" passes and "100001" does not.
std::optional<int> ParseAmount(std::string_view text) {
    const auto amount = ParseInt(text);
    return amount && *amount >= -LargestAmount && *amount <= LargestAmount ? amount : std::nullopt;
}

std::filesystem::path BattleLogPath(const std::string& name) {
    // The parameter is unsigned on purpose: where plain char is signed, the bytes of non-ASCII
    // letters are negative, would count as less than a space and would be refused.
    const auto forbidden = [](unsigned char c) { return c < ' ' || c == '/' || c == '\\'; };
    Require(std::ranges::none_of(name, forbidden), name + " is not a valid filename");
    return PersistentDataFolder() / "Logs" / (name + ".log");
}

std::optional<std::string> ArgsParser::TryReadString() {
    if (_args.empty()) return std::nullopt;
    // The exchange moves _args past its first word and returns the old span, whose front is that
    // word.
    return std::exchange(_args, _args.subspan(1)).front();
}

// Works on a copy and takes it over on success alone, so a failed read consumes nothing and the
// caller can try the words as something else.
std::optional<HexCoords> ArgsParser::TryReadCoords() {
    ArgsParser reader = *this;
    std::string text = reader.TryReadString().value_or("");
    // Accepts "3,4", "3, 4" and "3 4". The last becomes "3," here and "3,4" on the next line. From
    // here on there is at least one comma, so the split gives the two parts that are indexed
    // before their number is checked.
    if (text.find(',') == std::string::npos) text += ',';
    if (text.ends_with(',')) text += reader.TryReadString().value_or("");
    const auto parts = Split(text, ',');
    const auto x = ParseInt(parts[0]);
    const auto y = ParseInt(parts[1]);
    if (parts.size() != 2 || !x || !y) return std::nullopt;
    *this = reader;
    return HexCoords{*x, *y};
}

} // namespace console

std::optional<std::string> RunConsoleCommand(IConsoleHost& host, std::string_view line) {
    if (line.size() > MaxCommandLength)
        return fmt::format("Error: a command holds at most {} characters", MaxCommandLength);
    const std::string lowerCase = ToLower(Trim(line));
    const auto pieces = Split(lowerCase, ' ');
    const std::vector<std::string> words(pieces.begin(), pieces.end());
    // Read before the command runs, because the command may itself begin or end a battle.
    const bool inBattle = BattleState::AnyDisplayed();
    std::string reply = console::Dispatch(host, inBattle, line, words);
    return inBattle && words[0] == "restart" ? std::nullopt : std::optional(std::move(reply));
}

// Has to match the condition under which Dispatch writes to the move log, unknown keywords
// included, since a replay decides by it which "Cmd" lines to run. It consults the battle's table
// even when no battle is displayed.
bool IsLoggedInBattle(std::string_view line) {
    const std::string lowerCase = ToLower(Trim(line));
    const std::string keyword(lowerCase.substr(0, lowerCase.find(' ')));
    const std::vector<console::Command> table = console::Table(true);
    const auto command = std::ranges::find(table, keyword, &console::Command::Keyword);
    return command == table.end() || command->Logged;
}

std::string EchoOfCommand(std::string_view line) {
    // A line that is cut here is also one that RunConsoleCommand refuses, so the echo of a command
    // that can run is complete.
    return line.size() > MaxCommandLength ? std::string(line.substr(0, MaxCommandLength)) + "..." : std::string(line);
}

std::vector<std::string_view> ConsoleKeywords(bool inBattle) {
    std::vector<std::string_view> keywords;
    for (const console::Command& command : console::Table(inBattle))
        keywords.push_back(command.Keyword);
    return keywords;
}

std::string DescribeCounters() {
    std::string text = "Profile State:\n";
    // The profile's values are the fallback; a displayed battle, or else a current run, replaces
    // both them and the heading.
    std::span<const int> values = PlayerProfile::Current().AchievementCounters;
    if (const auto& battle = BattleState::DisplayedState()) {
        text = "Battle State:\n";
        const GameStateManager& manager = battle->GameStateManager;
        const auto& definitions = manager.ObjectiveSet->CounterDefs;
        // Names and values are matched by index, so both lists must keep the same order.
        for (size_t i = 0; i < definitions.size(); ++i)
            text += fmt::format("{}: {}\n", definitions[i].Name, manager.CounterValues[i]);
        values = {battle->AchievementCounters.data(), battle->AchievementCounters.size()};
    } else if (GameState::CurrentRun) {
        text = "Roguelike State:\n";
        values = GameState::CurrentRun->AchievementCounters;
    }

    text += "Achievement counters:\n";
    const auto& counters = StaticData::Load().Achievements.Counters;
    // Stops at the shorter list, so 12 definitions with 10 values give at most 10 lines. Counters
    // with a blank id are left out.
    for (size_t i = 0; i < std::min(counters.size(), values.size()); ++i) {
        const std::string& id = counters[i].StringId;
        if (!IsBlank(id))
            text += fmt::format("{}: {}\n", id,
                                id == "achiev_tinker_saved" ? std::popcount(unsigned(values[i])) : values[i]);
    }
    return text;
}

// A line entered again moves to the end instead of appearing twice. Blank and overlong lines leave
// the history and the cursor untouched.
void CommandHistory::Push(std::string_view line) {
    if (IsBlank(line) || line.size() > MaxCommandLength) return;
    std::erase(_lines, line);
    if (Count(_lines) > MaxCommandHistory) _lines.erase(_lines.begin());
    _lines.emplace_back(line);
    // The cursor rests one past the newest line, so the first step back lands on that line.
    _cursor = Count(_lines);
}

std::string CommandHistory::Step(int direction) {
    // The cursor may rest one place beyond either end, where the result is empty, and goes no
    // further. With three lines it starts at 3; four steps back reach -1, more steps back stay
    // there, and one step forward gives the oldest line.
    _cursor = std::clamp(_cursor + direction, -1, Count(_lines));
    return IsValidIndex(_lines, _cursor) ? _lines[_cursor] : "";
}

} // namespace veyrun
