#pragma once

namespace veyrun {

/// Whose colours a side, card or pawn wears.
enum class Faction { Neutral, Forest, Wilds, Sands, Environment };

} // namespace veyrun
