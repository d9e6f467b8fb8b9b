#pragma once

#include "base/block_vector.h"

namespace veyrun {

class BattleState;
class Pawn;

/// Names a pawn by its id within a battle. A copy of the state keeps the ids, so the same handle finds the same pawn
/// in the source and in every copy, and a copy of a list of handles is a copy of its bytes. A handle owns nothing.
struct PawnHandle {
    /// Ids start at 1, so a default handle names no pawn.
    int Id = 0;

    static constexpr PawnHandle Null() { return {}; }
    bool IsNull() const { return Id == 0; }

    /// The pawn in `state`, or null once that state has removed it. Phased-out and entombed pawns still resolve.
    Pawn* Get(const BattleState& state) const;

    bool operator==(const PawnHandle&) const = default;
};

using PawnHandleList = BlockVector<PawnHandle, 20>;

} // namespace veyrun
