#include "core/battle/pawns/pawns_manager.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/movement/phase_commands.h"

#include <algorithm>

namespace veyrun {
namespace {

/// These scans are the AI's inner loop, so they go straight to the state's table.
Pawn* Resolve(PawnHandle listed) {
    return listed.DB->FindPawn(listed.Id);
}

template <class Predicate>
Pawn* FindFirst(const PawnHandleList& handles, Predicate predicate) {
    for (const PawnHandle handle : handles)
        if (Pawn* pawn = Resolve(handle); predicate(*pawn)) return pawn;
    return nullptr;
}

} // namespace

PawnsManager::PawnList PawnsManager::Pawns() const {
    PawnList pawns(PawnHandles.size(), boost::container::default_init);
    std::ranges::transform(PawnHandles, pawns.begin(), Resolve);
    return pawns;
}

Pawn* PawnsManager::TryGetPawn(HexCoords coords) const {
    Pawn* pawn = FindFirst(PawnHandles, [&](const Pawn& candidate) { return candidate.Coordinates == coords; });
    if (!pawn) return nullptr;
    if (pawn->HasFlagAny(PawnFlags::BossProxy)) return TryGetBossBody();
    return pawn->Parent ? pawn->Parent->Get() : pawn;
}

Pawn* PawnsManager::GetPawn(HexCoords coords) const {
    return FindFirst(PawnHandles, [&](const Pawn& pawn) {
        return pawn.Coordinates == coords && !pawn.HasFlagAny(PawnFlags::Hidden);
    });
}

Pawn* PawnsManager::TryGetBossBody() const {
    return FindFirst(PawnHandles, [](const Pawn& pawn) { return pawn.HasFlagAny(PawnFlags::BossBody); });
}

Pawn* PawnsManager::TryGetBossProxy() const {
    return FindFirst(PawnHandles, [](const Pawn& pawn) { return pawn.HasFlagAny(PawnFlags::BossProxy); });
}

void PawnsManager::TickPhaseIn(int roundNumber, CommandContext& ctx) {
    for (int i = Count(PhaseInQueue) - 1; i >= 0; --i) {
        const PhaseIn& entry = PhaseInQueue[i];
        if (entry.RoundNumber != roundNumber) continue;
        ctx.Schedule<PhaseInCommand>(entry.Pawn.Get(), entry.Target, entry.Force, entry.FindNearest, entry.Effect,
                                     /*useOptimalDirection=*/true);
        PhaseInQueue.erase(PhaseInQueue.begin() + i);
    }
}

bool PawnsManager::IsEntombed(PawnHandle pawn) const {
    return std::ranges::find(EntombedPawns, pawn, &EntombedUnit::Entombed) != EntombedPawns.end();
}

HexCoords PawnsManager::FindEntombedPawnCoords(const Pawn& entombed) const {
    const auto unit = std::ranges::find(EntombedPawns, entombed.Handle, &EntombedUnit::Entombed);
    if (unit != EntombedPawns.end()) return unit->Coords;
    LogError("Requested entombed pawn coords for {} but it is not entombed", entombed.ToString());
    return {};
}

void PawnsManager::Rebind(BattleState& state) {
    for (PawnHandle& pawn : PawnHandles)
        pawn.Rebind(state);
    for (PhaseIn& entry : PhaseInQueue)
        entry.Pawn.Rebind(state);
    for (EntombedUnit& unit : EntombedPawns) {
        unit.Replacement.Rebind(state);
        unit.Entombed.Rebind(state);
    }
}

} // namespace veyrun
