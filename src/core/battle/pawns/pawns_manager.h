#pragma once

#include "base/block_vector.h"
#include "core/battle/board/bit_board.h"
#include "core/battle/pawns/pawn.h"
#include "core/data/ids.h"
#include "core/util/arrays.h"

#include <boost/container/small_vector.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace veyrun {

class CommandContext;

/// A pawn waiting off the board to reappear.
struct PhaseIn {
    PawnHandle Pawn;
    HexCoords Target;
    int RoundNumber = 0;
    bool Force = false;
    std::optional<SpellEffectId> Effect;
    bool FindNearest = false;
};

/// A pawn held under another one, which took its hex.
struct EntombedUnit {
    PawnHandle Replacement;
    PawnHandle Entombed;
    HexCoords Coords;
};

/// Which pawns are in play and where they stand.
class PawnsManager {
public:
    /// In order of arrival, which is the order of every scan. Every handle resolves. Phased-out and entombed pawns
    /// leave the list and join its end when they return.
    PawnHandleList PawnHandles;
    /// Both short, and empty in nearly every copy: each has room inside for the two that the soak's battles hold at
    /// most, so that a copy carries few bytes for them and allocates nothing.
    BlockVector<PhaseIn, 2> PhaseInQueue;
    BlockVector<EntombedUnit, 2> EntombedPawns;

    using PawnList = boost::container::small_vector<Pawn*, 20>;
    /// The pawns of `PawnHandles` as they are now; safe to walk while that list changes.
    PawnList Pawns() const;

    /// The unit on a hex, or null. An attachment answers its parent and a boss proxy the boss body.
    Pawn* TryGetPawn(HexCoords coords) const {
        // Most hexes asked about are empty, which the table tells without a call. A dev build asks the long way, which
        // checks the table against the pawns.
        if (ChecksTable || _occupantsStale || !Board::CoordsValid(coords) || PawnHandles.size() >= UINT8_MAX)
            return UnitOn(coords);
        const std::uint8_t place = _firstOnCell[Board::CoordsToIdx(coords)];
        return place ? ListedUnit(place) : nullptr;
    }
    /// The very pawn that stands on a hex unless it is hidden, or null.
    Pawn* GetPawn(HexCoords coords) const;
    Pawn* TryGetBossBody() const;
    Pawn* TryGetBossProxy() const;

    static bool IsFriendlyPawn(const Pawn* pawn, PlayerId reference) { return pawn && pawn->Owner == reference; }
    /// Unlike `AreEnemies`, this counts a neutral pawn as an enemy of both sides.
    static bool IsEnemyPawn(const Pawn* pawn, PlayerId reference) { return pawn && pawn->Owner != reference; }

    /// Puts the handle at the end of `PawnHandles`, for a pawn that comes onto the board.
    void ListPawn(PawnHandle handle);
    /// Takes the pawn's handle off `PawnHandles` only.
    void RemovePawn(const Pawn& pawn);
    /// Whenever the state stops resolving the pawn's handle. A dead pawn has left `PawnHandles` by then and nothing of
    /// who stands where changes; one still listed and found on its hex is no longer found there.
    void Unresolved(const Pawn& pawn) {
        if (_occupantsStale || !Board::CoordsValid(pawn.Coordinates)) return;
        const int cell = Board::CoordsToIdx(pawn.Coordinates);
        const std::uint8_t place = _firstOnCell[cell];
        if (_sharedCells[cell] || (place && PawnHandles[place - 1] == pawn.Handle)) PawnsMoved();
    }
    /// Whenever a pawn may have joined or left the units that a side has in play: it is listed or taken off the list
    /// here, it changes side, becomes an attachment, is entombed, or is made hidden or an object. A count of a side's
    /// units holds for as long as its `UnitChanges` stays as it was.
    void UnitsChanged() {
        for (std::uint32_t& changes : _unitChanges)
            ++changes;
    }
    /// Where the change can only have been to the units of `side`, as when one of its pawns is listed or taken off the
    /// list: a kill on one side leaves the count of the other as it was.
    void UnitsChanged(PlayerId side) {
        if (static_cast<std::size_t>(side) < PlayerCount)
            ++_unitChanges[static_cast<std::size_t>(side)];
        else
            UnitsChanged();
    }
    std::uint32_t UnitChanges(PlayerId side) const { return _unitChanges[static_cast<std::size_t>(side)]; }
    /// Whenever listed pawns change hex, or the list changes, in a way that the occupants must be found again for.
    void PawnsMoved() { _occupantsStale = true; }
    /// Finds the occupants now where the next look would, so that managers of the same pawns hold the same table.
    void FindOccupantsIfStale() const {
        if (_occupantsStale) FindOccupants();
    }
    /// Whenever a pawn has gone from `from` to where it stands now. `Pawn::Move` and `Pawn::Place` say so themselves.
    void PawnMoved(const Pawn& pawn, HexCoords from);

    /// Schedules the return of the pawns due this round, the last one queued first.
    void TickPhaseIn(int roundNumber, CommandContext& ctx);

    /// A pawn of `side` has been given a keyword that takes attacks meant for others. Kept for the battle, so that an
    /// attack on a side that never had a guard looks for none.
    void GuardJoined(PlayerId side) { _guardingSides |= std::uint8_t(1u << static_cast<unsigned>(side)); }
    bool MayHaveGuards(PlayerId side) const { return _guardingSides >> static_cast<unsigned>(side) & 1u; }

    /// A pawn has been attached to another. Kept for the battle, so that a death in a battle that never had an
    /// attachment looks for none to take with it.
    void AttachmentJoined() { _hasHadAttachments = true; }
    bool MayHaveAttachments() const { return _hasHadAttachments; }

    bool IsEntombed(PawnHandle pawn) const;
    HexCoords FindEntombedPawnCoords(const Pawn& entombed) const;

    /// The state that holds this manager, which its handles are resolved in.
    void SetBattle(const BattleState& state) { _battle = &state; }

    /// Calls `visit` with each of this manager's lists and the same list of `other`.
    template <class Visit>
    void EachListWith(const PawnsManager& other, Visit& visit) {
        visit(PawnHandles, other.PawnHandles);
        visit(PhaseInQueue, other.PhaseInQueue);
        visit(EntombedPawns, other.EntombedPawns);
    }

private:
#ifdef NDEBUG
    static constexpr bool ChecksTable = false;
#else
    static constexpr bool ChecksTable = true;
#endif

    Pawn* UnitOn(HexCoords coords) const;
    /// The unit that answers for the pawn at a place in `PawnHandles`, plus one.
    Pawn* ListedUnit(std::uint8_t place) const;
    Pawn* UnitFor(Pawn* pawn) const;
    /// The first listed pawn on a hex, as it would be found by walking `PawnHandles`.
    Pawn* FirstOn(HexCoords coords) const;
    /// As `GetPawn`, by way of `FirstOn`: for a hex off the grid, a stale table or a hidden first pawn.
    [[gnu::noinline]] Pawn* FindVisible(HexCoords coords) const;
    void FindOccupants() const;
    /// A pawn that stood on no cell of the grid has come onto `cell`.
    void Arrived(const Pawn& pawn, int cell);
    /// The pawn at `place`, plus one, has just left `PawnHandles`.
    void Unlisted(const Pawn& pawn, std::size_t place);
    /// The places in the table behind `place`, plus one, which has just left a list of at most `INT8_MAX` pawns, move
    /// up by one.
    void MoveUpPlacesBehind(std::size_t place);

    /// The rules and the AI ask which pawn stands on a hex far more often than pawns move. So each cell of the grid
    /// keeps the place in `PawnHandles`, plus one, of the first pawn on it, worked out again after any change.
    mutable std::array<std::uint8_t, Board::MaxCells> _firstOnCell{};
    /// The cells that more than one listed pawn stood on when the occupants were last found. A pawn that walks from a
    /// hex of its own to an empty one is settled in the table; any other change has it worked out again.
    mutable BitBoard _sharedCells;
    mutable bool _occupantsStale = true;
    std::uint8_t _guardingSides = 0;
    bool _hasHadAttachments = false;
    std::array<std::uint32_t, PlayerCount> _unitChanges{};
    const BattleState* _battle = nullptr;
};

} // namespace veyrun
