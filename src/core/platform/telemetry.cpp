/*
 * Times battles on the steady clock, which changes to the system time do not affect; `Send`
 * discards its records.
 */
#include "core/platform/telemetry.h"

#include <fmt/format.h>

#include <chrono>

namespace veyrun::Telemetry {
namespace {
// Until the first `MarkBattleStart`, time counts from program start.
auto battleStart = std::chrono::steady_clock::now();
}

void Send(std::string_view, const Record&) {}

void MarkBattleStart() {
    battleStart = std::chrono::steady_clock::now();
}

std::string BattleSeconds() {
    return fmt::format("{}", std::chrono::duration<float>(std::chrono::steady_clock::now() - battleStart).count());
}

} // namespace veyrun::Telemetry
