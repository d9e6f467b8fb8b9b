#include "base/random.h"

#include <random>

namespace veyrun {

uint32_t FreshSeed() {
    const uint32_t seed = std::random_device()();
    return seed != 0 ? seed : 1;
}

} // namespace veyrun
