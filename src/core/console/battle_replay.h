#pragma once

#include "core/battle/battle_descriptor.h"
#include "core/commands/display/presenters.h"
#include "core/commands/game_command.h"
#include "core/util/frame_task.h"

#include <functional>
#include <string>
#include <vector>

namespace veyrun {

struct BattlePlayback;

/// A saved battle: how it was set up, and what the player did.
struct BattleLog {
    BattleDescriptor Descriptor;
    /// From "MoveLog:" on, without comments, blank lines and error blocks.
    std::vector<std::string> Lines;

    /// Logs an error and yields nothing when the set-up cannot be read.
    static std::optional<BattleLog> Parse(std::string_view text);
};

/// Plays a log's lines on the displayed battle. The computer's moves are not in a log: it makes them again. A line
/// that is not a legal action is logged, not run, and ends the replay.
class BattleAutoplay {
public:
    /// Runs the text of a "Cmd" line.
    std::function<void(std::string_view command)> RunCommand;
    /// Confirms the open mulligan as the hand would; false when none is open.
    std::function<bool(MulliganSelection)> ConfirmMulligan;

    explicit BattleAutoplay(std::vector<std::string> lines);

    bool IsFinished() const { return _next >= _lines.size(); }

    /// To be called whenever the playback is idle. The task ends once the dispatcher has played what the line executed;
    /// a line that ran no action, a console command that may have restarted the battle among them, has none to wait
    /// for.
    FrameTask PlayNextLine(BattlePlayback& playback);

private:
    CommandList ExecuteLine(const std::string& line, BattlePlayback& playback) const;

    std::vector<std::string> _lines;
    size_t _next = 1;
};

} // namespace veyrun
