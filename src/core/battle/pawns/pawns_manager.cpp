#include "core/battle/pawns/pawns_manager.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/movement/phase_commands.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>

namespace veyrun {
namespace {

/// These scans are the AI's inner loop, so they go straight to the state's table.
Pawn* Resolve(const BattleState& state, PawnHandle listed) {
    return state.FindPawn(listed.Id);
}

template <class Predicate>
Pawn* FindFirst(const BattleState& state, const PawnHandleList& handles, Predicate predicate) {
    for (const PawnHandle handle : handles)
        if (Pawn* pawn = Resolve(state, handle); predicate(*pawn)) return pawn;
    return nullptr;
}

} // namespace

PawnsManager::PawnList PawnsManager::Pawns() const {
    PawnList pawns(PawnHandles.size(), boost::container::default_init);
    std::ranges::transform(PawnHandles, pawns.begin(), [&](PawnHandle listed) { return Resolve(*_battle, listed); });
    return pawns;
}

Pawn* PawnsManager::FirstOn(HexCoords coords) const {
    const auto standsThere = [&](const Pawn& candidate) { return candidate.Coordinates == coords; };
    // A hex off the grid, as that of pawns off the board, has no cell; nor has a pawn past what a cell can count.
    if (!Board::CoordsValid(coords) || PawnHandles.size() >= UINT8_MAX)
        return FindFirst(*_battle, PawnHandles, standsThere);
    if (_occupantsStale) FindOccupants();
    const std::uint8_t place = _firstOnCell[Board::CoordsToIdx(coords)];
    Pawn* const pawn = place ? Resolve(*_battle, PawnHandles[place - 1]) : nullptr;
    assert(pawn == FindFirst(*_battle, PawnHandles, standsThere) && "a pawn changed hex without saying so");
    return pawn;
}

void PawnsManager::FindOccupants() const {
    _firstOnCell.fill(0);
    _sharedCells = {};
    // Walking backwards leaves the first pawn of each hex. A pawn that the state has just removed, and whose handle is
    // about to leave the list, stands nowhere.
    for (std::size_t i = PawnHandles.size(); i-- > 0;) {
        const Pawn* pawn = Resolve(*_battle, PawnHandles[i]);
        if (!pawn || !Board::CoordsValid(pawn->Coordinates)) continue;
        const int cell = Board::CoordsToIdx(pawn->Coordinates);
        if (_firstOnCell[cell]) _sharedCells.Set(cell);
        _firstOnCell[cell] = std::uint8_t(i + 1);
    }
    _occupantsStale = false;
}

void PawnsManager::ListPawn(PawnHandle handle) {
    PawnHandles.push_back(handle);
    const Pawn* pawn = _battle ? Resolve(*_battle, handle) : nullptr;
    if (pawn)
        UnitsChanged(pawn->Owner);
    else
        UnitsChanged();
    if (_occupantsStale || !pawn || PawnHandles.size() >= UINT8_MAX) return PawnsMoved();
    // Listed last, the pawn is the first on its hex only where nobody stood; off the grid it stands on no cell.
    if (!Board::CoordsValid(pawn->Coordinates)) return;
    const int cell = Board::CoordsToIdx(pawn->Coordinates);
    if (_firstOnCell[cell])
        _sharedCells.Set(cell);
    else
        _firstOnCell[cell] = std::uint8_t(PawnHandles.size());
}

void PawnsManager::RemovePawn(const Pawn& pawn) {
    UnitsChanged(pawn.Owner);
    const auto listed = [&] { return std::ranges::find(PawnHandles, pawn.Handle); };
    // The first pawn on its hex, as nearly every one that dies is, is where the table says: a place of its handle
    // before that one would stand on the same hex.
    if (!_occupantsStale && Board::CoordsValid(pawn.Coordinates) && PawnHandles.size() < INT8_MAX) {
        const int cell = Board::CoordsToIdx(pawn.Coordinates);
        const std::uint8_t place = _firstOnCell[cell];
        if (place && PawnHandles[place - 1] == pawn.Handle) {
            assert(listed() == PawnHandles.begin() + (place - 1) && "the table of first occupants is out of date");
            PawnHandles.erase(PawnHandles.begin() + (place - 1));
            if (_sharedCells[cell]) return PawnsMoved();
            _firstOnCell[cell] = 0;
            return MoveUpPlacesBehind(place);
        }
    }
    if (const auto at = listed(); at != PawnHandles.end()) {
        const auto place = static_cast<std::size_t>(at - PawnHandles.begin() + 1);
        PawnHandles.erase(at);
        Unlisted(pawn, place);
    }
}

void PawnsManager::Unlisted(const Pawn& pawn, std::size_t place) {
    // Every pawn dies once and most stand alone on their hex, so the table is brought up to date in place: the pawn's
    // own cell empties and the places behind it move up by one, as a walk over the list would find them.
    if (_occupantsStale || PawnHandles.size() + 1 > INT8_MAX) return PawnsMoved();
    if (Board::CoordsValid(pawn.Coordinates)) {
        const int cell = Board::CoordsToIdx(pawn.Coordinates);
        if (_sharedCells[cell]) return PawnsMoved();
        if (_firstOnCell[cell] == place) _firstOnCell[cell] = 0;
    }
    MoveUpPlacesBehind(place);
}

void PawnsManager::MoveUpPlacesBehind(std::size_t place) {
    // Every place fits a signed byte here, which a processor compares sixteen at a time.
    const auto gone = static_cast<std::int8_t>(place);
    for (std::uint8_t& first : _firstOnCell)
        first = static_cast<std::uint8_t>(first - (static_cast<std::int8_t>(first) > gone));
}

void PawnsManager::PawnMoved(const Pawn& pawn, HexCoords from) {
    const HexCoords to = pawn.Coordinates;
    if (_occupantsStale || from == to) return;
    if (!Board::CoordsValid(to)) return PawnsMoved();
    const int toCell = Board::CoordsToIdx(to);
    if (!Board::CoordsValid(from)) return Arrived(pawn, toCell);
    const int fromCell = Board::CoordsToIdx(from);
    const std::uint8_t place = _firstOnCell[fromCell];
    if (!place || _sharedCells[fromCell] || _firstOnCell[toCell] || PawnHandles[place - 1] != pawn.Handle)
        return PawnsMoved();
    _firstOnCell[toCell] = place;
    _firstOnCell[fromCell] = 0;
}

void PawnsManager::Arrived(const Pawn& pawn, int cell) {
    // A pawn that stood on no cell was in no cell's count, listed or not, as a pawn being summoned is not yet.
    const auto listed = std::ranges::find(PawnHandles, pawn.Handle);
    if (listed == PawnHandles.end()) return;
    if (PawnHandles.size() >= UINT8_MAX) return PawnsMoved();
    const auto place = static_cast<std::uint8_t>(listed - PawnHandles.begin() + 1);
    std::uint8_t& first = _firstOnCell[cell];
    if (first) _sharedCells.Set(cell);
    if (!first || place < first) first = place;
}

Pawn* PawnsManager::UnitOn(HexCoords coords) const {
    return UnitFor(FirstOn(coords));
}

Pawn* PawnsManager::ListedUnit(std::uint8_t place) const {
    return UnitFor(Resolve(*_battle, PawnHandles[place - 1]));
}

Pawn* PawnsManager::UnitFor(Pawn* pawn) const {
    if (!pawn) return nullptr;
    if (pawn->HasFlagAny(PawnFlags::BossProxy)) return TryGetBossBody();
    return pawn->Parent ? pawn->Parent->Get(*_battle) : pawn;
}

Pawn* PawnsManager::GetPawn(HexCoords coords) const {
    // The first pawn listed on the hex answers unless it is hidden, which few are. The selections of the scripts ask
    // this for many hexes, so where the table holds the hex's first pawn it is read here rather than through `FirstOn`.
    if (!ChecksTable && !_occupantsStale && Board::CoordsValid(coords) && PawnHandles.size() < UINT8_MAX) {
        const std::uint8_t place = _firstOnCell[Board::CoordsToIdx(coords)];
        if (!place) return nullptr;
        Pawn* const first = Resolve(*_battle, PawnHandles[place - 1]);
        if (!first || !first->HasFlagAny(PawnFlags::Hidden)) return first;
    }
    return FindVisible(coords);
}

Pawn* PawnsManager::FindVisible(HexCoords coords) const {
    Pawn* const first = FirstOn(coords);
    if (!first || !first->HasFlagAny(PawnFlags::Hidden)) return first;
    return FindFirst(*_battle, PawnHandles, [&](const Pawn& pawn) {
        return pawn.Coordinates == coords && !pawn.HasFlagAny(PawnFlags::Hidden);
    });
}

Pawn* PawnsManager::TryGetBossBody() const {
    return FindFirst(*_battle, PawnHandles, [](const Pawn& pawn) { return pawn.HasFlagAny(PawnFlags::BossBody); });
}

Pawn* PawnsManager::TryGetBossProxy() const {
    return FindFirst(*_battle, PawnHandles, [](const Pawn& pawn) { return pawn.HasFlagAny(PawnFlags::BossProxy); });
}

void PawnsManager::TickPhaseIn(int roundNumber, CommandContext& ctx) {
    for (int i = Count(PhaseInQueue) - 1; i >= 0; --i) {
        const PhaseIn& entry = PhaseInQueue[i];
        if (entry.RoundNumber != roundNumber) continue;
        ctx.Schedule<PhaseInCommand>(entry.Pawn.Get(*_battle), entry.Target, entry.Force, entry.FindNearest,
                                     entry.Effect,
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

} // namespace veyrun
