#pragma once

#include "base/flags.h"

namespace veyrun {

/// What kind of unit a card or pawn is, as flags so that rules can name several kinds at once.
enum class UnitTier {
    None = 0,
    Basic = 1,
    Elder = 2,
    Any = 3,
    Guide = 8,
    Hero = 16,
    Object = 32,
    Hollow = 64,
    Wild = 256,
    Outcast = 512,
    Elite = 1024,
    Boss = 2048,
};
VEYRUN_FLAGS(UnitTier)

} // namespace veyrun
