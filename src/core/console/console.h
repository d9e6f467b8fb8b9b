#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The developer console without its window: a line goes in and a reply comes out. See docs/console.md.
namespace veyrun {

class IConsoleHost;

/// Far longer than any command needs. A longer line is refused, since it would be echoed, logged and kept.
inline constexpr size_t MaxCommandLength = 1000;

/// Runs the line as a battle command while a battle is displayed, where it also goes into the move log, and as a menu
/// command otherwise. Nothing for a command whose reply is not shown.
std::optional<std::string> RunConsoleCommand(IConsoleHost& host, std::string_view line);

/// Whether the line, entered in a battle, goes into its move log.
bool IsLoggedInBattle(std::string_view line);

/// The line as the console's history shows it: cut short, with a mark, where it passes the longest command.
std::string EchoOfCommand(std::string_view line);

/// Every keyword that is understood in a battle, or outside one.
std::vector<std::string_view> ConsoleKeywords(bool inBattle);

/// The counters of the displayed battle, else of the current run, else of the profile, one to a line.
std::string DescribeCounters();

/// The lines entered so far, each once, for the arrow keys to recall.
class CommandHistory {
public:
    static constexpr int MaxCommandHistory = 150;

    void Push(std::string_view line);
    /// Both yield the empty line when they step past the end.
    std::string Older() { return Step(-1); }
    std::string Newer() { return Step(1); }

private:
    std::string Step(int direction);

    std::vector<std::string> _lines;
    int _cursor = 0;
};

} // namespace veyrun
