/*
 * Turns logged failures that no tolerated pattern matches into counted faults, through the same
 * Add that callers use for their own.
 */
#include "faults.h"

#include <algorithm>

namespace veyrun {

// The subscription keeps the span, not the text, so the patterns must outlive the watch.
FaultWatch::FaultWatch(std::string job, std::span<const std::string_view> tolerated)
    : _job(std::move(job)), _subscription([this, tolerated](LogKind kind, std::string_view message) {
          const auto matches = [message](std::string_view pattern) {
              const size_t gap = pattern.find("{}");
              if (gap == std::string_view::npos) return message.starts_with(pattern);
              const std::string_view head = pattern.substr(0, gap), tail = pattern.substr(gap + 2);
              // The length check keeps head and tail from sharing text: "ab{}ba" does not match
              // "aba".
              return message.size() >= head.size() + tail.size() && message.starts_with(head) &&
                     message.ends_with(tail);
          };
          if (IsFailure(kind) && std::ranges::none_of(tolerated, matches)) Add(message);
      }) {
    SetStderrLogLevel(LogKind::Exception);
}

void FaultWatch::Add(std::string_view fault) {
    if (_count++ == 0) PrintFault(_job, fault);
}

} // namespace veyrun
