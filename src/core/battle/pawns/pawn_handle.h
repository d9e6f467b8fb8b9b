#pragma once

#include "base/block_vector.h"

#include <string>

namespace veyrun {

class BattleState;
class Pawn;

/// Names a pawn by its id within one battle state. A copy of the state keeps the ids, so `With` finds the same pawn
/// there. A handle owns nothing and must not outlive its state.
struct PawnHandle {
    /// Ids start at 1, so a default handle names no pawn.
    int Id = 0;
    BattleState* DB = nullptr;

    static constexpr PawnHandle Null() { return {}; }

    /// Null once the state has removed the pawn. Phased-out and entombed pawns still resolve.
    Pawn* Get() const;
    bool Exists() const { return Get() != nullptr; }
    /// For handles known to resolve, such as those in the pawn lists.
    Pawn* operator->() const { return Get(); }
    Pawn& operator*() const { return *Get(); }

    PawnHandle With(BattleState& state) const { return {Id, &state}; }
    /// Like `With`, in place, except that a null handle stays null.
    void Rebind(BattleState& state) { DB = DB ? &state : nullptr; }
    std::string ToString() const;

    bool operator==(const PawnHandle&) const = default;
};

using PawnHandleList = BlockVector<PawnHandle, 20>;

} // namespace veyrun
