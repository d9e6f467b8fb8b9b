#include "faults.h"

#include <algorithm>

namespace veyrun {

FaultWatch::FaultWatch(std::string job, std::span<const std::string_view> tolerated)
    : _job(std::move(job)), _subscription([this, tolerated](LogKind kind, std::string_view message) {
          const auto opens = [message](std::string_view start) { return message.starts_with(start); };
          if (IsFailure(kind) && std::ranges::none_of(tolerated, opens)) Add(message);
      }) {
    SetStderrLogLevel(LogKind::Exception);
}

void FaultWatch::Add(std::string_view fault) {
    if (_count++ == 0) PrintFault(_job, fault);
}

} // namespace veyrun
