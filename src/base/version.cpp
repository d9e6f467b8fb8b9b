/*
 * Turns the build's VEYRUN_VERSION into a string view for callers.
 */
#include "base/version.h"

namespace veyrun {

std::string_view ApplicationVersion() {
    return VEYRUN_VERSION;
}

} // namespace veyrun
