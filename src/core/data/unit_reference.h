#pragma once

#include "core/data/ids.h"

namespace veyrun {

/// How a level names a unit: directly, or through one of the level's unit slots, whose unit depends on the difficulty.
struct UnitReference {
    int SlotIdx = 0;
    veyrun::LeveledCardId LeveledCardId;
    bool IsSlot = false;

    constexpr UnitReference() = default;
    constexpr explicit UnitReference(veyrun::LeveledCardId card) : LeveledCardId(card) {}
    constexpr explicit UnitReference(PawnCardId unit, int level = 0) : LeveledCardId{unit, level} {}

    static constexpr UnitReference Slot(int slotIdx) {
        UnitReference reference;
        reference.SlotIdx = slotIdx;
        reference.IsSlot = true;
        return reference;
    }

    constexpr bool IsEmpty() const { return !IsSlot && !LeveledCardId.Card.IsValid(); }

    friend constexpr bool operator==(const UnitReference&, const UnitReference&) = default;
};

} // namespace veyrun
