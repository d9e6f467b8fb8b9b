#pragma once

#include "core/battle/board/hex.h"
#include "core/battle/sides.h"
#include "core/data/ids.h"

#include "base/block_vector.h"

namespace veyrun {

class CommandContext;

struct DelayedEffectInstance {
    /// Countdowns left before it fires.
    int RoundsLeft = 0;
    /// Whose turn it was when it was placed. It fires for player `Two` all the same.
    PlayerId TriggerPlayer = PlayerId::One;
    HexCoords Coords{};
    DelayedEffectId Effect{};

    bool operator==(const DelayedEffectInstance&) const = default;
};

/// The delayed effects lying on the board, at most one to a hex.
struct DelayedEffectManager {
    /// In placement order.
    BlockVector<DelayedEffectInstance, 8> Effects;

    /// Counts down at the start of player `Two`'s turn only, and fires what runs out, last placed first.
    void OnStartTurn(PlayerId player, CommandContext& ctx);

    const DelayedEffectInstance* TryGetEffect(HexCoords coords) const;
    bool HasDelayedEffect(HexCoords coords) const { return TryGetEffect(coords) != nullptr; }
};

} // namespace veyrun
