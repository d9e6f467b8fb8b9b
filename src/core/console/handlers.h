#pragma once

#include "core/battle/board/hex.h"
#include "core/console/console_host.h"

#include <filesystem>
#include <span>
#include <stdexcept>

/// What the console's two tables of commands share.
namespace veyrun::console {

using Args = std::span<const std::string>;

/// Ends a handler, before it has changed anything, with this reply.
struct Refusal : std::runtime_error {
    using runtime_error::runtime_error;
};

struct Command {
    std::string_view Keyword;
    std::string (*Handler)(IConsoleHost& host, Args args);
    /// It is refused, and not logged, while the battle cannot take a change.
    bool ChangesBattle = false;
    /// Whether it goes into the battle's move log. What only inspects the battle, or writes the log, is not an action
    /// for a replay to carry out again.
    bool Logged = true;
};

std::span<const Command> BattleCommands();
std::span<const Command> MenuCommands();
/// Those that work everywhere.
std::span<const Command> SharedCommands();

inline void Require(bool condition, const std::string& reply) {
    if (!condition) throw Refusal(reply);
}

template <class T>
T Require(std::optional<T> value, const std::string& reply) {
    Require(value.has_value(), reply);
    return std::move(*value);
}

/// The record with this string id, or the refusal "<kind> <id> not found".
template <class Table>
auto Find(const Table& table, std::string_view kind, const std::string& id) {
    return Require(table.TryFindById(id), std::string(kind) + " " + id + " not found");
}

/// The only argument.
inline const std::string& Single(Args args, const std::string& usage) {
    Require(args.size() == 1, usage);
    return args[0];
}

/// An integer small enough that adding it to a stat cannot overflow.
std::optional<int> ParseAmount(std::string_view text);

/// "Logs/<name>.log" in the data folder; refuses a name that could lead anywhere else.
std::filesystem::path BattleLogPath(const std::string& name);

class ArgsParser {
public:
    explicit ArgsParser(Args args) : _args(args) {}

    std::optional<std::string> TryReadString();
    /// "3,4", "3, 4" or "3 4". Reads nothing when it fails.
    std::optional<HexCoords> TryReadCoords();

private:
    Args _args;
};

} // namespace veyrun::console
