#pragma once

#include "allocations.h"
#include "support/engine/driver.h"

#include <benchmark/benchmark.h>

namespace veyrun {

/// Times one frame an iteration, and counts its allocations and draw calls.
inline void MeasureFrames(benchmark::State& bench, engine::Driver& driver) {
    const std::size_t allocationsBefore = AllocationCount();
    const long drawsBefore = driver.Device.DrawCalls;
    for (auto _ : bench)
        driver.Step();
    const auto allocations = double(AllocationCount() - allocationsBefore);
    bench.counters["allocations"] = {allocations, benchmark::Counter::kAvgIterations};
    bench.counters["draws"] = {double(driver.Device.DrawCalls - drawsBefore), benchmark::Counter::kAvgIterations};
}

} // namespace veyrun
