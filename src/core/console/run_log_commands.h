#pragma once

#include "core/console/handlers.h"

#include <functional>

namespace veyrun {

struct RoguelikeRunLog;
struct RoguelikeRunState;

namespace RunAutoplay {

using ContinueRun = std::function<void(std::shared_ptr<RoguelikeRunState>)>;

/// Replaces the normal run by one made afresh from the log's seed and choices, and has the screens go on with it.
void RunLog(const RoguelikeRunLog& log, const ContinueRun& continueRun);

} // namespace RunAutoplay

/// Run logs as files under "Logs/Runs". Both reply and refuse as commands do, but no keyword leads to them.
namespace console {

std::string SaveRunLog(Args args);
std::string ReplayRun(Args args, const RunAutoplay::ContinueRun& continueRun);

} // namespace console
} // namespace veyrun
