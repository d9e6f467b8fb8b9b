#include "base/random.h"

#include <atomic>
#include <random>

namespace veyrun {
namespace {

/// The place in the repeatable series; 0 while seeds come from the system.
std::atomic<uint32_t> seriesPosition = 0;

} // namespace

uint32_t FreshSeed() {
    constexpr uint32_t Scatter = 0x9E3779B9;
    const uint32_t seed = seriesPosition == 0 ? std::random_device()() : Random(seriesPosition++ * Scatter).NextState();
    return seed != 0 ? seed : 1;
}

void MakeFreshSeedsRepeatable() {
    seriesPosition = 1;
}

} // namespace veyrun
