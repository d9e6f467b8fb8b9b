#pragma once

#include <cstddef>

namespace veyrun {

/// How often this thread has called `operator new`; take the difference across what is measured.
std::size_t AllocationCount();

} // namespace veyrun
