#pragma once

/// Where the moves of the enemy and of the neutral side come from.

#include "core/commands/game_command.h"

#include <memory>
#include <optional>
#include <string>

namespace veyrun {

/// Thinks about one turn at a time and hands its moves over as it finds them, the end of the turn last.
class IComputerPlayer {
public:
    virtual ~IComputerPlayer() = default;

    /// Starts thinking for the state's current player and returns at once.
    virtual void BeginTurn(const BattleState& state) = 0;
    /// Whether the thinking is over and every move has been taken.
    virtual bool IsTurnComplete() const = 0;
    /// Executes the oldest waiting move on the state; nothing when no move is waiting.
    virtual std::optional<CommandList> TryExecuteNextMove(BattleState& state) = 0;
    /// What made the thinking fail, if it did; reported once.
    virtual std::optional<std::string> TakeError() = 0;
    /// Abandons the turn.
    virtual void Stop() = 0;
};

/// The game's AI, which thinks on its worker thread.
std::unique_ptr<IComputerPlayer> MakeThreadedComputerPlayer();

} // namespace veyrun
