#include "core/ai/board_evaluation.h"

#include "core/ai/board_tables.h"
#include "core/ai/kept_terms.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/pathfinding.h"
#include "core/commands/combat/attack_command.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/game_constants.h"
#include "core/data/rule_data.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace veyrun {
namespace scoring {
namespace {

using PawnList = PawnsManager::PawnList;

/// Indexes the `PerSide` weights.
enum Stance : std::size_t { Friends, Foes };

/// Which pawn answers for each hex when a rule asks who stands there: an attachment's parent, a boss's body.
class Occupants {
public:
    /// `everyone` in the order of the pawn list, so that the first pawn met on a hex is the first listed there;
    /// `passing` is the side whose walks pass its own pawns and those that their owners cannot move.
    Occupants(const BattleState& state, const PawnList& everyone, PlayerId passing) {
        // Gathered in locals, which the stores of the pawns found would otherwise make to be read again.
        BitBoard asked, shownSet;
        for (const Pawn* pawn : everyone) {
            const BitBoard hex(pawn->Coordinates);
            if (hex.IsEmpty()) continue;
            if (passing == PlayerId::Invalid || (pawn->Owner != passing && pawn->PossibleToMoveByOwner()))
                _blockers.Set(hex);
            const std::uint8_t cell = Board::CoordsToIdx(pawn->Coordinates);
            if (!shownSet.Compare(hex) && !pawn->HasFlagAny(PawnFlags::Hidden)) {
                shownSet.Set(hex);
                _shown[cell] = pawn;
            }
            if (asked.Compare(hex)) continue;
            asked.Set(hex);
            // The first pawn listed on a hex is the one that the hex's lookup starts from.
            const Pawn* answer = pawn->HasFlagAny(PawnFlags::BossProxy) ? state.PawnsManager.TryGetBossBody()
                                 : pawn->Parent                         ? pawn->Parent->Get(state)
                                                                        : pawn;
            assert(answer == state.PawnsManager.TryGetPawn(pawn->Coordinates) && "a hex answers for another pawn");
            _pawns[cell] = answer;
            if (!answer) continue;
            _answeredBy[static_cast<std::size_t>(answer->Owner)].Set(hex);
            if (answer->HasFlagAny(PawnFlags::BlocksAllLoS)) _blocking.Set(hex);
        }
        _asked = asked;
        _shownSet = shownSet;
        _anyone = _answeredBy[0] | _answeredBy[1] | _answeredBy[2];
        for (std::size_t side = 0; side < PlayerCount; ++side)
            _others[side] = _anyone & ~_answeredBy[side];
    }

    /// As `PawnsManager::TryGetPawn`; only the hexes that some pawn stands on can answer.
    const Pawn* At(HexCoords hex) const { return _asked[hex] ? _pawns[Board::CoordsToIdx(hex)] : nullptr; }
    /// As `PawnsManager::GetPawn`: the first pawn on the hex that is not hidden.
    const Pawn* ShownAt(HexCoords hex) const { return _shownSet[hex] ? _shown[Board::CoordsToIdx(hex)] : nullptr; }
    BitBoard AnsweredBy(PlayerId side) const { return _answeredBy[static_cast<std::size_t>(side)]; }
    /// The hexes on which some pawn answers.
    BitBoard Anyone() const { return _anyone; }
    /// The hexes on which a pawn of another side answers.
    BitBoard AnsweredByOthersThan(PlayerId side) const { return _others[static_cast<std::size_t>(side)]; }
    BitBoard Blocking() const { return _blocking; }
    /// The hexes of the pawns that block a walk past the side given.
    BitBoard Blockers() const { return _blockers; }

private:
    // Only the cells in `_asked` and `_shownSet` are written, and only they are read.
    BitBoard _asked;
    BitBoard _shownSet;
    std::array<const Pawn*, Board::MaxCells> _pawns;
    std::array<const Pawn*, Board::MaxCells> _shown;
    std::array<BitBoard, PlayerCount> _answeredBy;
    std::array<BitBoard, PlayerCount> _others;
    BitBoard _anyone;
    BitBoard _blocking;
    BitBoard _blockers;
};

/// Who stands where, gathered once for all the terms of an evaluation.
class Positions {
public:
    /// `hunting` is the side whose pawns the kill goals are walked to.
    Positions(const BattleState& state, PawnTermMemo* memo, PlayerId hunting)
        : _state(state), _memo(memo), _everyone(state.PawnsManager.Pawns()), _occupants(state, _everyone, hunting) {
        Standing* standing = _memo ? &_memo->Next() : nullptr;
        for (const PlayerId side : {PlayerId::One, PlayerId::Two, PlayerId::Neutral}) {
            const auto idx = static_cast<std::size_t>(side);
            Side& entry = _sides[idx];
            // Each list is sized once and written in place, which a walk over many boards repays.
            const PawnHandleList& handles = state.GetPlayer(side).Pawns;
            entry.Pawns.resize(handles.size(), boost::container::default_init);
            Pawn** listed = entry.Pawns.data();
            // The board's own list, where one is kept for the next board to compare with.
            entry.Onlookers = standing ? &standing->Onlookers[idx] : &entry.OwnOnlookers;
            entry.Onlookers->resize(handles.size(), boost::container::default_init);
            Onlooker* onlooker = entry.Onlookers->data();
            // Each is compared with the one in its place on the board before as it is written, which most boards
            // leave as they were.
            const OnlookerList* last = standing ? &_memo->Last().Onlookers[idx] : nullptr;
            const bool compared = last && last->size() == handles.size();
            const Onlooker* was = compared ? last->data() : nullptr;
            BitBoard changed = compared ? BitBoard() : Grid;
            // Gathered in locals, which the stores of the lists would otherwise make to be read again.
            BitBoard hexes, hunters;
            bool offGrid = false;
            for (const PawnHandle handle : handles) {
                Pawn* pawn = state.FindPawn(handle.Id);
                *listed++ = pawn;
                const bool onGrid = Board::CoordsValid(pawn->Coordinates);
                const std::uint8_t cell = onGrid ? Board::CoordsToIdx(pawn->Coordinates) : Onlooker::OffGrid;
                const BitBoard hex(onGrid ? std::uint64_t{1} << cell : 0);
                hexes.Set(hex);
                offGrid |= !onGrid;
                if (side == hunting && !pawn->TempWasShooter()) hunters.Set(hex);
                *onlooker = {handle.Id, pawn->Coordinates, pawn->Attack, pawn->IsHero, cell};
                if (compared) changed.Set(OnlookerChange(*was++, *onlooker));
                ++onlooker;
            }
            entry.Hexes = hexes;
            entry.OffGrid = offGrid;
            _hunters.Set(hunters);
            _occupied.Set(hexes);
            if (!standing) continue;
            standing->OnlookersChanged[idx] = changed;
            standing->SideHexes[idx] = entry.Hexes;
            standing->AnsweredBy[idx] = _occupants.AnsweredBy(side);
            standing->SeeThrough[idx] = state.GetPlayer(side).HasFlagAll(PlayerFlags::LosSeeThrough);
        }
        _open = state.BoardManager.Walkable & ~_occupied;
        _passing = state.BoardManager.Walkable & ~_occupants.Blockers();
        assert(_passing == Pathfinding::Passable(state.BoardManager, state.PawnsManager, hunting));
        if (!standing) return;
        _memo->Reserve(state.NextPawnId());
        standing->Open = _open;
        standing->Passing = _passing;
        standing->Hunters = _hunters;
        standing->Exists = state.BoardManager.Exists;
        standing->Walkable = state.BoardManager.Walkable;
        standing->Visible = state.BoardManager.Visible;
        standing->Occupied = _occupied;
        standing->Blocking = _occupants.Blocking();
        _memo->Begin();
    }

    /// A side's onlookers may point into the gathering itself.
    Positions(const Positions&) = delete;
    Positions& operator=(const Positions&) = delete;

    /// Every pawn in play, in the order of every scan.
    const PawnList& Everyone() const { return _everyone; }
    const PawnList& PawnsOf(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].Pawns; }
    BitBoard HexesOf(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].Hexes; }
    bool OffGrid(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].OffGrid; }
    BitBoard Occupied() const { return _occupied; }
    const Occupants& Answers() const { return _occupants; }
    /// The walkable hexes that nobody stands on.
    BitBoard Open() const { return _open; }
    /// What `Pathfinding::Passable` gives for a walk that passes the hunting side's pawns.
    BitBoard Passing() const { return _passing; }
    /// The hexes from which the hunting side's pawns close in on a kill goal; shooters hunt from afar.
    BitBoard Hunters() const { return _hunters; }

    /// How well a pawn faces: below zero for open flanks, a little above for the enemies ahead of it.
    float RotationPenalty(const Pawn& rotated) const {
        if (!_memo) return Exposure(rotated) + EnemiesAhead(rotated) / 100;
        return RecallFacing(rotated);
    }

    /// Appends `Pawn::GetAvailableTargets` to `out`, read from who answers for each hex, which is looked at once.
    void AvailableTargets(const Pawn& pawn, TargetBuffer& out) const {
        if (!_memo || !Board::CoordsValid(pawn.Coordinates) || !IsValid(pawn.Direction)) {
            const HexList own = pawn.GetAvailableTargets();
            out.insert(out.end(), own.begin(), own.end());
            return;
        }
        if (pawn.HasFlagAny(PawnFlags::BossMask)) return;
        const bool shooter = pawn.IsShooter(), vigilant = pawn.HasFlagAny(PawnFlags::Vigilant);
        const auto facing = static_cast<std::size_t>(pawn.Direction);
        const BitBoard others = _occupants.AnsweredByOthersThan(pawn.Owner);
        const BitBoard watched = Watched[shooter][vigilant][facing][Board::CoordsToIdx(pawn.Coordinates)];
        // Most pawns have nobody of another side within reach at all.
        if (!watched.Compare(others)) return;
        [[maybe_unused]] const std::size_t first = out.size();
        const std::span<const Direction> ways = WaysOf[shooter][vigilant][facing].All();
        if (shooter) {
            SightTargets(pawn, ways, others, out);
        } else {
            const BitBoard struck = watched & others & _state.BoardManager.Walkable;
            for (const Direction way : ways)
                if (const HexCoords hex = pawn.Coordinates + ToOffset(way); struck[hex]) out.push_back(hex);
        }
        assert(std::ranges::equal(std::span(out.data(), out.size()).subspan(first), pawn.GetAvailableTargets()) &&
               "the targets read otherwise than the pawn's own");
    }

    /// `AvailableTargets`, kept across the boards that change nothing of who stands where or of the ground, which are
    /// all that the targets read besides the pawn's own place, facing and kind.
    void KeptTargets(const Pawn& pawn, TargetBuffer& out) const {
        if (!_memo) return AvailableTargets(pawn, out);
        PawnTermMemo::Entry<KeptTargetList>& entry = _memo->Targets[static_cast<std::size_t>(pawn.Handle.Id)];
        const PawnPlace place(pawn, TargetReads);
        if (_memo->Quiet() && _memo->CheckedLast(entry.Board) && entry.Place == place) {
            [[maybe_unused]] const std::size_t first = out.size();
            out.insert(out.end(), entry.Value.begin(), entry.Value.end());
            _memo->Checked(entry.Board);
            assert(std::ranges::equal(std::span(out.data(), out.size()).subspan(first), pawn.GetAvailableTargets()) &&
                   "the kept targets read something that a board's changes leave out");
            return;
        }
        const std::size_t first = out.size();
        AvailableTargets(pawn, out);
        entry.Value.assign(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        entry.Place = place;
        _memo->Checked(entry.Board);
    }

    /// Whether the pawn's kept facing, checked on the board before, still holds on this one, for a pawn that stands
    /// as it did then; if so, it is checked.
    bool FacingHolds(const Pawn& pawn) const {
        PawnTermMemo::Entry<Facing>& entry = _memo->Facings[static_cast<std::size_t>(pawn.Handle.Id)];
        if (!_memo->CheckedLast(entry.Board) || pawn.HasFlagAny(PawnFlags::BossBody)) return false;
        assert(entry.Place == PawnPlace(pawn, FacingReads));
        const BoardChanges& changes = _memo->Latest();
        const auto enemy = static_cast<std::size_t>(GetEnemy(pawn.Owner));
        if (changes.Ground || changes.Standing.Compare(entry.Value.Near) ||
            changes.SideHexes[enemy].Compare(entry.Value.Round) || changes.Onlookers[enemy].Compare(entry.Value.Wedge))
            return false;
        _memo->Checked(entry.Board);
        return true;
    }

private:
    struct Side {
        PawnList Pawns;
        BitBoard Hexes;
        /// Whether one of them stands off the grid, where no hex set holds it.
        bool OffGrid = false;
        /// The same pawns as the enemies ahead of another read them.
        OnlookerList* Onlookers = nullptr;
        OnlookerList OwnOnlookers;
    };

    /// A shooter's targets along its lines of sight, as `Pawn::GetAvailableTargets` finds them. A line ends short of
    /// the first hex that does not exist or hides what stands on it, and just past the first that holds a pawn of
    /// another side or one that blocks all sight; every pawn of another side on what it passes is a target.
    void SightTargets(const Pawn& shooter, std::span<const Direction> ways, BitBoard others, TargetBuffer& out) const {
        const BoardManager& board = _state.BoardManager;
        const bool seeThrough = _state.GetPlayer(shooter.Owner).HasFlagAll(PlayerFlags::LosSeeThrough);
        const std::uint64_t shown = (seeThrough ? board.Exists : board.Exists & board.Visible).Bits();
        const std::uint64_t halts = seeThrough ? 0 : (others | _occupants.Blocking()).Bits();
        const std::size_t cell = Board::CoordsToIdx(shooter.Coordinates);
        for (const Direction way : ways) {
            const bool up = CountsUp(way);
            const std::uint64_t line = Rays[static_cast<std::size_t>(way)][cell].Bits();
            const std::uint64_t hidden = line & ~shown, ends = hidden | (line & halts);
            std::uint64_t passed = line;
            if (ends != 0) {
                const std::uint64_t first = up ? ends & (~ends + 1) : std::bit_floor(ends);
                const std::uint64_t nearer = up ? first - 1 : ~(first - 1) & ~first;
                passed &= nearer | (hidden & first ? 0 : first);
            }
            for (std::uint64_t hits = passed & others.Bits(); hits != 0;) {
                const int target = up ? std::countr_zero(hits) : 63 - std::countl_zero(hits);
                out.push_back(Board::IdxToCoords(target));
                hits &= ~(std::uint64_t{1} << target);
            }
        }
    }

    // Both terms are kept in one entry, so that a pawn that nothing came near is checked once.
    float RecallFacing(const Pawn& pawn) const {
        PawnTermMemo::Entry<Facing>& entry = _memo->Facings[static_cast<std::size_t>(pawn.Handle.Id)];
        Facing& kept = entry.Value;
        const PawnPlace place(pawn, FacingReads);
        const auto enemy = static_cast<std::size_t>(GetEnemy(pawn.Owner));
        const bool placed = entry.Place == place;
        // A boss's body answers for its parts, wherever they stand.
        bool exposureHeld = placed && !pawn.HasFlagAny(PawnFlags::BossBody), aheadHeld = placed;
        if (placed && !_memo->Since(entry.Board, [&](const BoardChanges& changes) {
                exposureHeld = exposureHeld && !changes.Ground && !changes.Standing.Compare(kept.Near) &&
                               !changes.SideHexes[enemy].Compare(kept.Round);
                aheadHeld = aheadHeld && !changes.Onlookers[enemy].Compare(kept.Wedge);
            }))
            exposureHeld = aheadHeld = false;
        if (!placed || entry.Board == 0) {
            kept.Near = WithinOne(pawn.Coordinates);
            kept.Round = WithinTwo(pawn.Coordinates);
            kept.Wedge = SeenAhead(pawn.Coordinates, pawn.Direction);
            kept.Answered = AnsweredFrom(pawn);
            entry.Place = place;
        }
        if (!exposureHeld) kept.Exposure = RecallExposure(pawn, kept);
        if (!aheadHeld) kept.Ahead = EnemiesAhead(pawn);
        _memo->Checked(entry.Board);
        assert(kept.Exposure == Exposure(pawn) && "the exposure reads something that its changes leave out");
        assert(kept.Ahead == EnemiesAhead(pawn) && "the enemies ahead read something that their changes leave out");
        return kept.Exposure + kept.Ahead / 100;
    }

    /// The exposure as it came out where the pawn's neighbourhood last read the same, as it usually did a board or
    /// two before.
    float RecallExposure(const Pawn& pawn, const Facing& kept) const {
        if (!kept.Answered) return Exposure(pawn);
        const BitBoard near = kept.Near, standing = _occupied & near;
        const ExposureKey key{.Walkable = (_state.BoardManager.Walkable & near).Bits(),
                              .Standing = (standing & _occupants.Anyone()).Bits(),
                              .Foes = (standing & _occupants.AnsweredBy(GetEnemy(pawn.Owner))).Bits(),
                              .Enemies = (HexesOf(GetEnemy(pawn.Owner)) & kept.Round).Bits(),
                              .Answered = kept.Answered->Bits(),
                              .Cell = Board::CoordsToIdx(pawn.Coordinates)};
        return _memo->Exposures.Recall(key, [&] { return Exposure(pawn); });
    }

    /// What each neighbouring hex could do to the pawn; those at its back weigh more. Read from the board's sets, a
    /// bit for each neighbour, where the tables tell the pawn's back.
    float Exposure(const Pawn& pawn) const {
        const std::optional<BitBoard> answered = AnsweredFrom(pawn);
        if (!answered) return ExposureByHex(pawn, answered);
        const PlayerId enemy = GetEnemy(pawn.Owner);
        const std::uint64_t walkable = _state.BoardManager.Walkable.Bits();
        // A neighbour is a pawn where one that answers for the hex stands on it.
        const std::uint64_t standing = (_occupied & _occupants.Anyone()).Bits();
        const std::uint64_t foes = (_occupied & _occupants.AnsweredBy(enemy)).Bits();
        const BitBoard enemyHexes = HexesOf(enemy);
        float exposure = 0;
        for (const std::int8_t cell : NeighbourCells[Board::CoordsToIdx(pawn.Coordinates)]) {
            if (cell < 0 || (walkable >> cell & 1) == 0) continue;
            const bool back = !(*answered)[cell];
            const int enemiesNear = standing >> cell & 1 ? 0 : (OneStepOnGrid[cell] & enemyHexes).Count();
            if (foes >> cell & 1)
                exposure -= back ? 3 : 0.5f;
            else if (enemiesNear > 0)
                exposure -= back ? 1 + 0.1f * static_cast<float>(enemiesNear) : 0.5f;
            else
                exposure -= back ? 0.2f : 0.1f;
        }
        assert(std::bit_cast<std::uint32_t>(exposure) == std::bit_cast<std::uint32_t>(ExposureByHex(pawn, answered)) &&
               "the board's sets tell the neighbours otherwise");
        return exposure;
    }

    /// The exposure asked hex by hex, wherever the pawn stands and whatever it is.
    float ExposureByHex(const Pawn& pawn, std::optional<BitBoard> answered) const {
        const PlayerId enemy = GetEnemy(pawn.Owner);
        float exposure = 0;
        for (const HexCoords offset : DirectionOffsets) {
            const HexCoords hex = pawn.Coordinates + offset;
            if (!_state.BoardManager.IsWalkable(hex)) continue;
            const bool back = IsBackstab(pawn, hex, answered);
            const Pawn* neighbour = _occupied[hex] ? _occupants.At(hex) : nullptr;
            const int enemiesNear = neighbour ? 0 : (OneStepOnGrid[Board::CoordsToIdx(hex)] & HexesOf(enemy)).Count();
            if (neighbour && neighbour->Owner == enemy)
                exposure -= back ? 3 : 0.5f;
            else if (enemiesNear > 0)
                exposure -= back ? 1 + 0.1f * static_cast<float>(enemiesNear) : 0.5f;
            else
                exposure -= back ? 0.2f : 0.1f;
        }
        return exposure;
    }

    /// The enemies in the wedge ahead of the pawn, the stronger and the nearer the more, and the hero that it faces.
    float EnemiesAhead(const Pawn& pawn) const {
        if (!Board::CoordsValid(pawn.Coordinates) || !IsValid(pawn.Direction)) return EnemiesAheadByHex(pawn);
        const auto facing = static_cast<std::size_t>(pawn.Direction);
        const std::size_t cell = Board::CoordsToIdx(pawn.Coordinates);
        const PlayerId enemy = GetEnemy(pawn.Owner);
        const BitBoard seen = Facings.Ahead[facing][cell];
        // An enemy off the grid is asked for as it stands; one on it counts only where the tables say it may.
        if (!seen.Compare(HexesOf(enemy)) && !OffGrid(enemy)) return 0;
        const std::uint64_t wedge = Facings.Wedge[facing][cell].Bits(), pointed = Facings.Pointed[facing][cell].Bits();
        const std::array<std::uint8_t, Board::MaxCells>& distances = CellDistances[cell];
        float ahead = 0;
        for (const Onlooker& foe : *_sides[static_cast<std::size_t>(enemy)].Onlookers) {
            const bool onGrid = foe.Cell != Onlooker::OffGrid;
            if (onGrid && !seen[foe.Cell]) continue;
            if (onGrid ? (wedge >> foe.Cell & 1) != 0 : MatchDirection(pawn.Coordinates, foe.Hex, pawn.Direction).first)
                ahead += static_cast<float>(foe.Attack) /
                         static_cast<float>(onGrid ? distances[foe.Cell] : Distance(pawn.Coordinates, foe.Hex));
            if (foe.IsHero && (onGrid ? (pointed >> foe.Cell & 1) != 0
                                      : GetEDirectionBetweenCoordinates(pawn.Coordinates, foe.Hex) == pawn.Direction))
                ahead += FacingHero;
        }
        assert(std::bit_cast<std::uint32_t>(ahead) == std::bit_cast<std::uint32_t>(EnemiesAheadByHex(pawn)) &&
               "the facing tables tell the enemies ahead otherwise");
        return ahead;
    }

    static constexpr float FacingHero = 10;

    float EnemiesAheadByHex(const Pawn& pawn) const {
        // The wedge of `MatchDirection`, from a table while both hexes lie on the grid.
        const bool onGrid = Board::CoordsValid(pawn.Coordinates) && IsValid(pawn.Direction);
        const BitBoard wedge =
            onGrid ? Facings.Wedge[static_cast<std::size_t>(pawn.Direction)][Board::CoordsToIdx(pawn.Coordinates)]
                   : BitBoard();
        float ahead = 0;
        for (const Pawn* enemy : PawnsOf(GetEnemy(pawn.Owner))) {
            const bool inSector = onGrid && Board::CoordsValid(enemy->Coordinates)
                                      ? wedge[enemy->Coordinates]
                                      : MatchDirection(pawn.Coordinates, enemy->Coordinates, pawn.Direction).first;
            if (inSector)
                ahead += static_cast<float>(enemy->Attack) /
                         static_cast<float>(Distance(pawn.Coordinates, enemy->Coordinates));
            if (enemy->IsHero &&
                GetEDirectionBetweenCoordinates(pawn.Coordinates, enemy->Coordinates) == pawn.Direction)
                ahead += FacingHero;
        }
        return ahead;
    }

    const BattleState& _state;
    PawnTermMemo* _memo;
    PawnList _everyone;
    Occupants _occupants;
    std::array<Side, PlayerCount> _sides;
    BitBoard _occupied, _open, _passing, _hunters;
};

/// What each pawn can do to others, and they to it, without moving.
class Threats {
public:
    using Entry = ThreatShare;

    /// Each attacker adds its damage to the one target on which it is most useful; those with the fewest targets, then
    /// the strongest, choose first.
    Threats(const BattleState& state, const Positions& positions, PlayerId side) : _entries(state.NextPawnId()) {
        boost::container::small_vector<Attacker, 12> attackers;
        TargetBuffer targets;
        // A pawn that does not shoot strikes only beside it, so one on the grid that no pawn of another side stands
        // beside has no target; most pawns of a board are such.
        std::array<BitBoard, PlayerCount> beside;
        for (std::size_t owner = 0; owner < PlayerCount; ++owner) {
            beside[owner] = positions.Answers().AnsweredByOthersThan(static_cast<PlayerId>(owner));
            beside[owner].Expand(Grid);
        }
        for (const Pawn* pawn : positions.Everyone()) {
            if (!pawn->IsShooter() && Board::CoordsValid(pawn->Coordinates) &&
                !beside[static_cast<std::size_t>(pawn->Owner)][pawn->Coordinates]) {
                assert(pawn->GetAvailableTargets().empty() && "a pawn strikes past its neighbours");
                continue;
            }
            if (pawn->Owner == side && !pawn->CanAttack()) continue;
            const std::size_t first = targets.size();
            positions.KeptTargets(*pawn, targets);
            if (targets.size() == first) continue;
            // Placed after every one that does not choose after it, as a stable sort would; the few attackers of a
            // board are moved along in place.
            attackers.push_back({pawn, first, targets.size() - first, pawn->EffectiveAttack()});
            for (std::size_t at = attackers.size() - 1; at > 0 && ChoosesBefore(attackers[at], attackers[at - 1]); --at)
                std::swap(attackers[at], attackers[at - 1]);
        }
        for (const Attacker& attacker : attackers)
            Assign(positions.Answers(), attacker, std::span(targets.data() + attacker.First, attacker.Count));
    }

    const Entry& Of(const Pawn& pawn) const { return _entries[pawn.Handle.Id]; }

private:
    struct Attacker {
        const veyrun::Pawn* Pawn;
        /// Where its targets lie among those of the board.
        std::size_t First = 0, Count = 0;
        int Attack = 0;
    };

    static bool ChoosesBefore(const Attacker& a, const Attacker& b) {
        if (a.Count != b.Count) return a.Count < b.Count;
        return a.Attack > b.Attack;
    }

    void Assign(const Occupants& occupants, const Attacker& attacker, std::span<const HexCoords> targets) {
        const int attack = attacker.Attack;
        Entry& own = _entries[attacker.Pawn->Handle.Id];
        Entry* chosen = nullptr;
        int bestDamage = 0;
        for (const HexCoords hex : targets) {
            const Pawn* defender = occupants.ShownAt(hex);
            if (!defender) continue;
            Entry& target = _entries[defender->Handle.Id];
            own.Opportunity = std::max(own.Opportunity, std::min(defender->Health, attack));
            own.BackstabOpportunity |= IsBackstab(*defender, attacker.Pawn->Coordinates);

            const int remaining = defender->Health - target.Threat;
            const int damage = std::min(attack, remaining);
            target.KillThreat |= damage == remaining;
            if (damage > bestDamage) {
                bestDamage = damage;
                chosen = &target;
            }
        }
        if (!chosen) return;
        chosen->Threat += bestDamage;
        ++chosen->ThreatCount;
    }

    /// Indexed by pawn id.
    boost::container::small_vector<Entry, 256> _entries;
};

/// The walking distance from one hex to every other, found in a single flood.
class DistanceField {
public:
    DistanceField(BitBoard passable, HexCoords start) {
        for (BitBoard reached(start); _steps <= Pathfinding::MaxSteps;) {
            _touched[_steps++] = reached;
            const BitBoard next = Grow(reached, passable, start);
            if (next == reached) break;
            reached = next;
        }
    }

    /// A walk may end on any hex, but passes through passable ones only.
    static BitBoard Grow(BitBoard reached, BitBoard passable, HexCoords start) {
        return WithNeighbours(reached & (passable | BitBoard(start))) | reached;
    }

    /// The steps to the nearest of `targets`: what the field would give, without keeping the rings. Each ring grows
    /// from the open hexes of the one before, and the walk ends on the first that meets a target, so what it reads
    /// lies within the last ring reached.
    static Walk Nearest(BitBoard passable, HexCoords start, BitBoard targets) {
        BitBoard reached(start);
        for (int steps = 0; steps <= Pathfinding::MaxSteps; ++steps) {
            if (reached.Compare(targets)) return {steps, reached};
            const BitBoard next = Grow(reached, passable, start);
            if (next == reached) break;
            reached = next;
        }
        return {Pathfinding::Unreachable, reached};
    }

    int To(HexCoords hex) const {
        for (int steps = 0; steps < _steps; ++steps)
            if (_touched[steps][hex]) return steps;
        return Pathfinding::Unreachable;
    }

private:
    std::array<BitBoard, Pathfinding::MaxSteps + 1> _touched;
    int _steps = 0;
};

/// `Pathfinding::WalkDistance` from one hex. Its rings grow over the hexes that are open or targets, so what it reads
/// lies within a step of the last ring reached.
Walk Hunt(BitBoard passable, HexCoords start, BitBoard targets) {
    const BitBoard allowed = passable | BitBoard(start) | targets;
    BitBoard reached(start);
    int steps = 0;
    for (; steps <= Pathfinding::MaxSteps; ++steps) {
        if (reached.Compare(targets)) break;
        const BitBoard before = reached;
        reached.Expand(allowed);
        if (reached == before) {
            steps = Pathfinding::MaxSteps + 1;
            break;
        }
    }
    BitBoard reads = reached;
    reads.Expand(Grid);
    return {steps > Pathfinding::MaxSteps ? Pathfinding::Unreachable : steps, reads};
}

class ScoreContext {
public:
    ScoreContext(const BattleState& state, const AIWeights& weights, const TurnGoals& goals, PawnTermMemo* memo)
        : _state(state), _weights(weights), _goals(goals), _memo(memo), _positions(state, memo, goals.Side),
          _threats(state, _positions, goals.Side) {}

    float Evaluate() const {
        const Player& player = _state.CurrentPlayer();
        return ScorePawns(player, Friends) - ScorePawns(_state.GetPlayer(GetEnemy(player.PlayerId)), Foes) +
               ScoreLandshapedFields(player.PlayerId) + ScoreHand(player) + ScoreAIGoals() +
               static_cast<float>(_state.AIScoreTracker.CardPlayedScore);
    }

private:
    float ScorePawns(const Player& player, Stance stance) const {
        float score = player.CombatValueScoreSink * _weights.CombatValueLayer +
                      player.PositioningScoreSink * _weights.PositioningLayer;
        for (const Pawn* pawn : _positions.PawnsOf(player.PlayerId))
            score += _memo ? RecallWorth(*pawn, stance) : WorthOf(*pawn, stance, SurroundingsOf(*pawn, stance));
        return score;
    }

    /// A pawn's worth, kept while the pawn stands and reads as it did on the board before and nothing that its facing
    /// and its walk read changed since, as for most pawns of a board; or while what did change near it leaves both
    /// coming out as they were, as a pawn that walks past another's flank leaves about half of those that it comes
    /// near.
    float RecallWorth(const Pawn& pawn, Stance stance) const {
        Worth& kept = _memo->Worths[static_cast<std::size_t>(pawn.Handle.Id)];
        const Threats::Entry& threat = _threats.Of(pawn);
        if (!_memo->CheckedLast(kept.Board) || !kept.Holds(pawn, stance, threat))
            return Rescore(pawn, stance, threat, SurroundingsOf(pawn, stance), kept);
        // Where nothing changed, both hold as they did, but a boss's body answers for parts that its facing does not
        // tell.
        if ((!_memo->Quiet() || pawn.HasFlagAny(PawnFlags::BossBody)) &&
            (!_positions.FacingHolds(pawn) || !DistanceHolds(pawn, stance))) {
            const Surroundings around = SurroundingsOf(pawn, stance);
            if (around != kept.Around()) return Rescore(pawn, stance, threat, around, kept);
        }
        _memo->Checked(kept.Board);
        assert(kept.Value() == WorthOf(pawn, stance, SurroundingsOf(pawn, stance)) &&
               "a pawn's worth reads something that its changes leave out");
        return kept.Value();
    }

    /// Works the worth out and keeps it; apart from the check, so that the check alone stays short.
    float Rescore(const Pawn& pawn, Stance stance, const ThreatShare& threat, const Surroundings& around,
                  Worth& kept) const {
        const float value = WorthOf(pawn, stance, around);
        kept = Worth(_memo->Board(), pawn, stance, threat, around, value);
        return value;
    }

    /// Whether the term for how near the pawn is to the enemy holds as it was on the board before, for a pawn that
    /// stands as it did then; if so, it is checked.
    bool DistanceHolds(const Pawn& pawn, Stance stance) const {
        if (stance != Friends || !pawn.PossibleToMoveByOwner()) return true;
        const BoardChanges& changes = _memo->Latest();
        const auto enemy = static_cast<std::size_t>(GetEnemy(pawn.Owner));
        // A shooter's range reads where the enemies stand, on the board or off it.
        if (pawn.TempWasShooter()) return changes.Onlookers[enemy].IsEmpty();
        // Only a walk around everyone that was kept, and is kept again, is known to hold.
        if (!(_positions.Open() & ~_positions.Passing()).IsEmpty()) return false;
        PawnTermMemo::Entry<Walk>& walk = _memo->Approaches[static_cast<std::size_t>(pawn.Handle.Id)];
        if (!_memo->CheckedLast(walk.Board) || changes.Open.Compare(walk.Value.Reads) ||
            changes.SideHexes[enemy].Compare(walk.Value.Reads))
            return false;
        assert(walk.Place == PawnPlace(pawn, WalkReads));
        _memo->Checked(walk.Board);
        return true;
    }

    /// How well the pawn faces, and how near it is to the enemy where its side may walk it.
    Surroundings SurroundingsOf(const Pawn& pawn, Stance stance) const {
        Surroundings around{.Facing = _positions.RotationPenalty(pawn)};
        if (stance == Friends && pawn.PossibleToMoveByOwner())
            around.Reach = pawn.TempWasShooter() ? ScoreRange(pawn) : ScoreApproach(pawn);
        return around;
    }

    float WorthOf(const Pawn& pawn, Stance stance, const Surroundings& around) const {
        return WithKeywords(pawn, ScorePawnValue(pawn, stance, around));
    }

    float ScorePawnValue(const Pawn& pawn, Stance stance, const Surroundings& around) const {
        constexpr int BackstabBonus = SerializedAIParams::BackstabBonus;
        const float combat = _weights.CombatValueLayer;
        const float positioning = _weights.PositioningLayer;
        const Threats::Entry& threat = _threats.Of(pawn);
        const ModifierValues& stacks = pawn.ModifierStacks;
        const int attack = pawn.EffectiveAttack();
        const float strength = std::max(static_cast<float>(attack),
                                        static_cast<float>(attack * pawn.Health) / _weights.OneHitKillTreshold);

        float score = strength * combat;
        if (stance == Foes || threat.Opportunity > 0 || pawn.HasAttackedFor > 0) score += strength * positioning;
        score += (Root(stacks.Shield) - Root(stacks.Exposed) + Root(stacks.Strength) - Root(stacks.Weakness) +
                  Root(stacks.Regen) - Root(stacks.Poison)) *
                 combat;
        score += around.Facing * _weights.RotationGradient[stance] * _weights.MicroDecisionLayer;
        score += static_cast<float>(threat.Opportunity) * _weights.OpportunityGradient[stance] * positioning;
        if (threat.KillThreat) {
            // A kill threat with no attacker counted would divide by zero.
            const int attacksNeeded = std::max(1, threat.ThreatCount + (threat.Threat < pawn.Health ? 1 : 0));
            score -= _weights.KillThreatGradient[stance] * positioning / static_cast<float>(attacksNeeded);
        }
        if (threat.BackstabOpportunity)
            score += _weights.BackstabOpportunityGradient[stance] * BackstabBonus * positioning;
        score += positioning * static_cast<float>(pawn.HasAttackedFor + (pawn.HasBackstabed ? BackstabBonus : 0));
        score += _weights.PawnBaseValue[stance] * combat;
        if (stance == Friends && pawn.PossibleToMoveByOwner())
            score += around.Reach * _weights.DistanceGradient * positioning;
        return score;
    }

    float WithKeywords(const Pawn& pawn, float value) const {
        float bonus = 0;
        float multiplier = 1;
        for (const KeywordId id : pawn.Keywords) {
            const KeywordData& keyword = id.Get();
            bonus += keyword.AIBonus;
            multiplier *= keyword.AIMultiplier;
        }
        return multiplier * (value + bonus * _weights.CombatValueLayer);
    }

    /// A shooter is content as long as one step brings an enemy into range.
    float ScoreRange(const Pawn& shooter) const {
        constexpr int Far = 5;
        // Only whether the nearest enemy is within range and a step decides, so the first one that is settles it.
        constexpr int Content = Config::GameRules::LineOfSightRange + 1;
        static_assert(Content < Far);
        int distance = Far;
        for (const Pawn* enemy : _positions.PawnsOf(GetEnemy(shooter.Owner))) {
            distance = std::min(distance, Distance(shooter.Coordinates, enemy->Coordinates));
            if (distance <= Content) break;
        }
        return distance - 1 <= Config::GameRules::LineOfSightRange ? 1 : static_cast<float>(distance - 1) / Far;
    }

    float ScoreApproach(const Pawn& attacker) const {
        const BitBoard aroundAll = _positions.Open();
        const PlayerId enemy = GetEnemy(attacker.Owner);
        float distance = 20;
        if ((aroundAll & ~_positions.Passing()).IsEmpty()) {
            // Every hex open to a walk around everyone is open to one past allies too, so no enemy is nearer around
            // everyone; with a weight below 1 the walk past allies never decides, and the nearest enemy is the answer.
            static_assert(Config::AIDirectDistanceWeight <= 1);
            const auto walk = [&] {
                return DistanceField::Nearest(aroundAll, attacker.Coordinates, _positions.HexesOf(enemy));
            };
            const int steps = _memo ? RecallWalk(_memo->Approaches, attacker, enemy, walk).Steps : walk().Steps;
            assert(steps == walk().Steps && "the approach reads something that its changes leave out");
            distance = std::min(distance, static_cast<float>(steps));
        } else {
            const DistanceField around(aroundAll, attacker.Coordinates);
            const DistanceField pastAllies(_positions.Passing(), attacker.Coordinates);
            for (const Pawn* foe : _positions.PawnsOf(enemy))
                distance = std::min(distance, std::max(static_cast<float>(around.To(foe->Coordinates)),
                                                       Config::AIDirectDistanceWeight *
                                                           static_cast<float>(pastAllies.To(foe->Coordinates))));
        }
        distance -= 1;
        if (!attacker.CanMove() && !attacker.CanAttack()) distance /= 3;
        return 1 / (distance + 1);
    }

    float ScoreLandshapedFields(PlayerId player) const {
        if (!_memo) return ScoreShapedHexes(player);
        const auto& shaped = _state.BoardManager.Shaped;
        // Compared as bytes: a cell at a time, the comparison cost more than the sum that it spares.
        static_assert(std::has_unique_object_representations_v<std::remove_cvref_t<decltype(shaped)>>);
        if (!_memo->ShapedKey || _memo->ShapedKey->second != player ||
            std::memcmp(_memo->ShapedKey->first.data(), shaped.data(), sizeof shaped) != 0) {
            _memo->ShapedKey = {shaped, player};
            _memo->Shaped = ScoreShapedHexes(player);
        }
        assert(_memo->Shaped == ScoreShapedHexes(player));
        return _memo->Shaped;
    }

    float ScoreShapedHexes(PlayerId player) const {
        float score = 0;
        for (const PlayerId owner : _state.BoardManager.Shaped) {
            if (owner == PlayerId::Neutral) continue;
            score +=
                owner == player ? _weights.LandshapedFieldScore + _goals.OwnHexBonus : -_weights.LandshapedFieldScore;
        }
        return score;
    }

    float ScoreHand(const Player& player) const {
        // With no worth for a card's cost, as the shipped weights have it, each share is a zero and so is their sum.
        if (_weights.CardCostToCombatValueMultiplier == 0 && std::isfinite(_weights.CombatValueLayer)) return 0;
        float score = 0;
        for (const CardPtr& card : player.Hand())
            if (card)
                score += _weights.CardCostToCombatValueMultiplier * static_cast<float>(card->Cost()) *
                         _weights.CombatValueLayer;
        return score;
    }

    /// A goal is worth its weight once dead; until then, a share for its wounds and a share for being hunted down.
    // The distance is to the searching side's pawns, which is the enemy's for the computer and the human's for a
    // search made on the human's behalf; a goal that is itself one of them is at distance 1, not 0.
    float ScoreAIGoals() const {
        constexpr float GoalHealthValue = 0.7f, GoalDistanceValue = 0.3f;
        float score = 0;
        for (const KillGoal& goal : _goals.Kills) {
            const Pawn* pawn = _state.FindPawn(goal.PawnIdx);
            if (!pawn) {
                score += goal.Weight;
                continue;
            }
            // This is the walk of `Distance().FromPawn(*pawn, _goals.Side).ToClosestNonShooter(_goals.Side)`, whose
            // blockers are those that the hunters' side ignores, read from the two sets this board already holds:
            // made afresh for each goal of each board scored, they cost an enemy turn a ninth more work.
            const auto walk = [&] { return Hunt(_positions.Passing(), pawn->Coordinates, _positions.Hunters()); };
            const int steps = _memo ? RecallHunt(*pawn, walk).Steps : walk().Steps;
            assert(steps == Pathfinding::WalkDistance(_positions.Passing(), BitBoard(pawn->Coordinates),
                                                      _positions.Hunters()) &&
                   "the hunt reads something that its changes leave out");
            const int distance = std::max(1, steps);
            assert(distance ==
                       std::max(1, _state.Distance().FromPawn(*pawn, _goals.Side).ToClosestNonShooter(_goals.Side)) &&
                   "the kept sets walk otherwise than the battle's own distances");
            score +=
                (goal.InitialHp - static_cast<float>(pawn->Health)) / goal.InitialMaxHp * GoalHealthValue * goal.Weight;
            score += 1 / static_cast<float>(distance) * GoalDistanceValue * goal.Weight;
        }
        return score;
    }

    // A walk around everyone to the nearest enemy reads where nobody stands and where the enemies stand.
    template <class Compute>
    Walk RecallWalk(std::vector<PawnTermMemo::Entry<Walk>>& entries, const Pawn& walker, PlayerId enemy,
                    Compute compute) const {
        const auto side = static_cast<std::size_t>(enemy);
        return _memo->Recall(
            entries, walker, PawnPlace(walker, WalkReads),
            [&](const BoardChanges& changes, const Walk& kept) {
                return changes.Open.Compare(kept.Reads) || changes.SideHexes[side].Compare(kept.Reads);
            },
            compute);
    }

    // The hunt of a goal reads the hexes open to the hunting side, and where its hunters stand.
    template <class Compute>
    Walk RecallHunt(const Pawn& goal, Compute compute) const {
        return _memo->Recall(
            _memo->Hunts, goal, PawnPlace(goal, WalkReads),
            [&](const BoardChanges& changes, const Walk& kept) {
                return changes.Passing.Compare(kept.Reads) || changes.Hunters.Compare(kept.Reads);
            },
            compute);
    }

    const BattleState& _state;
    const AIWeights& _weights;
    const TurnGoals& _goals;
    PawnTermMemo* _memo;
    Positions _positions;
    Threats _threats;
};

} // namespace
} // namespace scoring

TurnGoals TurnGoals::Create(const BattleState& state, const SerializedAIParams& params) {
    TurnGoals goals{.Side = state.CurrentPlayerId()};
    std::map<const PawnCardData*, float> unitWeights;
    for (const AIGoal& goal : state.LevelData->AIGoals) {
        if (goal.Type == AIGoal::Kind::KillUnit)
            unitWeights[&goal.Unit.Get()] = goal.Weight;
        else
            goals.OwnHexBonus = goal.Weight;
    }

    const auto addGoal = [&](const Pawn& pawn, float weight) {
        goals.Kills.push_back({weight, pawn.Handle.Id, static_cast<float>(std::max(1, pawn.EffectiveMaxHp())),
                               static_cast<float>(pawn.Health)});
    };
    for (const Pawn* pawn : state.Resolved(state.GetPlayer(GetEnemy(goals.Side)).Pawns)) {
        const float unitWeight = unitWeights.contains(pawn->Data) ? unitWeights[pawn->Data] : 0;
        addGoal(*pawn, params.BaseKillEnemyGoal + unitWeight + (pawn->IsHero ? params.BaseKillHeroGoal : 0));
    }
    for (const Pawn* pawn : state.Resolved(state.NeutralPlayer().Pawns))
        if (unitWeights.contains(pawn->Data)) addGoal(*pawn, unitWeights[pawn->Data]);
    return goals;
}

float EvaluateBoard(const BattleState& state, const AIWeights& weights, const TurnGoals& goals) {
    if (state.GameFinished)
        return state.GameWonByPlayer1 == (state.CurrentPlayerId() == PlayerId::One) ? WinningScore : -WinningScore;
    return scoring::ScoreContext(state, weights, goals, nullptr).Evaluate();
}

struct BoardEvaluator::Memo : scoring::PawnTermMemo {};

BoardEvaluator::BoardEvaluator(const AIWeights& weights, TurnGoals goals)
    : _weights(weights), _goals(std::move(goals)), _memo(std::make_unique<Memo>()) {}

BoardEvaluator::~BoardEvaluator() = default;

float BoardEvaluator::operator()(const BattleState& state) const {
    if (state.GameFinished) return EvaluateBoard(state, _weights, _goals);
    return scoring::ScoreContext(state, _weights, _goals, _memo.get()).Evaluate();
}

float EvaluateRunAway(const BattleState& state, const NeutralAiRunAway& params) {
    const scoring::Positions positions(state, nullptr, PlayerId::Neutral);
    const scoring::PawnList& everyone = positions.Everyone();
    float score = 0;
    for (const Pawn* runner : positions.PawnsOf(PlayerId::Neutral)) {
        std::optional<float> closestEnemy;
        for (const Pawn* other : everyone) {
            const auto distance = static_cast<float>(Distance(runner->Coordinates, other->Coordinates));
            if (other->Owner == PlayerId::Neutral) score += params.SpreadDistanceScore * distance;
            if (other->Owner != PlayerId::Two) continue;
            score += params.EnemyDistanceScore * distance;
            closestEnemy = std::min(distance, closestEnemy.value_or(distance));
        }
        score += closestEnemy.value_or(0) * params.ClosestEnemyDistanceScore;
        score += positions.RotationPenalty(*runner) * params.Params.RotationGradient[scoring::Friends];
    }
    return score;
}

} // namespace veyrun
