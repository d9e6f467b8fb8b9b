#include "core/battle/pawns/pawn.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/data/game_constants.h"
#include "core/util/arrays.h"

#include <boost/container/static_vector.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

namespace veyrun {
namespace {

using Directions = boost::container::static_vector<Direction, AllDirections.size()>;

Directions RearSides(const Pawn& pawn) {
    return {RotateLeft(Opposite(pawn.Direction)), RotateRight(Opposite(pawn.Direction))};
}

/// The ways from a pawn to the hexes of its rear arc: straight behind it, and unless it is vigilant the two sides
/// beside that, listed first.
Directions RearWays(const Pawn& pawn) {
    Directions directions = pawn.HasFlagAny(PawnFlags::Vigilant) ? Directions{} : RearSides(pawn);
    directions.push_back(Opposite(pawn.Direction));
    return directions;
}

/// The ways that a pawn watches, in the order in which their hexes are listed: a vigilant pawn's rear sides first,
/// then its arc from the left side, or its lines of sight from straight ahead. Worked out once for every facing, and
/// for none, as the rotations read a stray facing.
struct Ways {
    std::array<Direction, 5> Order{};
    std::size_t Count = 0;

    constexpr std::span<const Direction> All() const { return {Order.data(), Count}; }
};
constexpr auto WaysOf = [] {
    std::array<std::array<std::array<Ways, AllDirections.size() + 1>, 2>, 2> table{};
    for (const bool sight : {false, true})
        for (const bool vigilant : {false, true})
            for (std::size_t index = 0; index <= AllDirections.size(); ++index) {
                const auto facing = static_cast<Direction>(index);
                Ways& ways = table[sight][vigilant][index];
                const auto add = [&](Direction direction) { ways.Order[ways.Count++] = direction; };
                if (vigilant) {
                    add(RotateLeft(Opposite(facing)));
                    add(RotateRight(Opposite(facing)));
                }
                for (const Direction direction : sight ? std::array{facing, RotateLeft(facing), RotateRight(facing)}
                                                       : std::array{RotateLeft(facing), facing, RotateRight(facing)})
                    add(direction);
            }
    return table;
}();

/// The ways of its arc, or with `sight` those of its lines of sight.
std::span<const Direction> Watched(const Pawn& pawn, bool sight) {
    const std::size_t facing = std::min(static_cast<std::size_t>(pawn.Direction), AllDirections.size());
    return WaysOf[sight][pawn.HasFlagAny(PawnFlags::Vigilant)][facing].All();
}

HexList WalkableNeighbours(const Pawn& pawn, std::span<const Direction> directions) {
    HexList hexes;
    for (const Direction direction : directions)
        if (const HexCoords hex = GetFieldInDirection(pawn.Coordinates, direction);
            pawn.Battle().BoardManager.IsWalkable(hex))
            hexes.push_back(hex);
    return hexes;
}

/// Calls `visit` with each hex that the pawn sees along its lines of sight, and the pawn that answers for it.
template <class Visit>
void WalkSight(const Pawn& pawn, Visit visit) {
    const BattleState& state = pawn.Battle();
    const bool seeThrough = state.GetPlayer(pawn.Owner).HasFlagAll(PlayerFlags::LosSeeThrough);
    for (const Direction direction : Watched(pawn, true)) {
        for (const HexCoords hex : Pattern::WalkExistingHexes(
                 pawn.Coordinates, direction, Config::GameRules::LineOfSightRange, state.BoardManager)) {
            if (!seeThrough && !state.BoardManager.Visible[hex]) break;
            const Pawn* other = state.PawnsManager.TryGetPawn(hex);
            visit(hex, other);
            // A pawn of another side is a target itself, but hides what is behind it.
            if (!seeThrough && other && (other->Owner != pawn.Owner || other->HasFlagAny(PawnFlags::BlocksAllLoS)))
                break;
        }
    }
}

} // namespace

void Pawn::Move(HexCoords coords, veyrun::Direction direction) {
    Place(coords);
    Direction = direction;
}

void Pawn::Place(HexCoords coords) {
    const HexCoords from = std::exchange(Coordinates, coords);
    if (_battle) _battle->PawnsManager.PawnMoved(*this, from);
}

Pawn* PawnHandle::Get(const BattleState& state) const {
    return state.FindPawn(Id);
}

PawnStatusSnapshot::Change PawnStatusSnapshot::Diff(const PawnStatusSnapshot& before, const PawnStatusSnapshot& after) {
    Change change{after.Health - before.Health, after.MaxHealth - before.MaxHealth, after.Attack - before.Attack};
    for (int index = 1; index < static_cast<int>(Modifier::Kind::DisplayedCount); ++index) {
        const auto kind = static_cast<Modifier::Kind>(index);
        change.Modifiers.Set(kind, after.Modifiers[kind] - before.Modifiers[kind]);
    }
    return change;
}

std::string Pawn::ToString() const {
    return fmt::format("{}/{} : ({}, {}), {}", Data->StringId, Handle.Id, Coordinates.x, Coordinates.y,
                       veyrun::ToString(Direction));
}

PawnStatusSnapshot Pawn::Snapshot() const {
    return {Health, EffectiveMaxHp(), Attack, EffectiveAttack(), ModifierStacks};
}

int Pawn::CardIdxInDeck() const {
    if (IsPlayerHero()) return DeckPosition::Hero;
    return CorrespondingCard ? CorrespondingCard->IdxInDeck : DeckPosition::Temporary;
}

const CardUpgrades& Pawn::NoUpgrades() {
    static const CardUpgrades none;
    return none;
}

bool Pawn::HasPermanentUpgrades() const {
    const int position = CardIdxInDeck();
    return Owner == PlayerId::One && position != DeckPosition::Temporary && position != DeckPosition::NoItem;
}

bool Pawn::HasKeyword(KeywordId keyword) const {
    return Contains(Keywords, keyword);
}

bool Pawn::CanMove() const {
    return PossibleToMoveByOwner() &&
           HasFlagAny(PawnFlags::HasStandardMoveAvailable | PawnFlags::HasBonusMoveAvailable) &&
           !HasFlagAny(PawnFlags::CantMoveThisTurn | PawnFlags::SummoningSickness);
}

bool Pawn::CanAttack() const {
    return AttackAvailable() && EffectiveAttack() > 0 && !HasFlagAny(PawnFlags::UnrulyAttack);
}

bool Pawn::CanAttackAndHasTarget() const {
    return CanAttack() && !GetAvailableTargets().empty();
}

bool Pawn::CanBePushed() const {
    return !Parent && !HasFlagAny(PawnFlags::ImmovableMask) && !ReportedDead;
}

HexList Pawn::GetFieldsInFrontalArc() const {
    return WalkableNeighbours(*this, Watched(*this, false));
}

HexList Pawn::GetFieldsInRearArc() const {
    const Directions directions = RearWays(*this);
    return WalkableNeighbours(*this, {directions.data(), directions.size()});
}

// The step to a neighbour names its way, so the ways behind are compared rather than walked; straight behind is one
// of the six whatever the facing, so its sides are its two rotations.
bool Pawn::IsInRearArc(HexCoords hex) const {
    const veyrun::Direction way = GetDirectionFromOffset(hex - Coordinates);
    const veyrun::Direction behind = Opposite(Direction);
    const bool rear = way == behind ||
                      (!HasFlagAny(PawnFlags::Vigilant) && (way == RotateLeft(behind) || way == RotateRight(behind)));
    return rear && Battle().BoardManager.IsWalkable(hex);
}

HexList Pawn::GetVisibleTargetFieldsInLos() const {
    HexList hexes;
    WalkSight(*this, [&](HexCoords hex, const Pawn*) { hexes.push_back(hex); });
    return hexes;
}

HexList Pawn::GetVisibleTargetFieldsInAttackRange() const {
    if (HasFlagAny(PawnFlags::BossMask)) return {};
    return IsShooter() ? GetVisibleTargetFieldsInLos() : GetFieldsInFrontalArc();
}

HexList Pawn::GetAvailableTargets() const {
    HexList targets;
    // Each hex is looked up once: the sight walk has already found who stands there.
    const auto keep = [&](HexCoords hex, const Pawn* other) {
        if (other && other->Owner != Owner) targets.push_back(hex);
    };
    if (HasFlagAny(PawnFlags::BossMask)) return targets;
    if (IsShooter()) {
        WalkSight(*this, keep);
        return targets;
    }
    // The frontal arc, read from the board as it is walked rather than listed first.
    const BattleState& state = Battle();
    for (const veyrun::Direction direction : Watched(*this, false))
        if (const HexCoords hex = GetFieldInDirection(Coordinates, direction); state.BoardManager.IsWalkable(hex))
            keep(hex, state.PawnsManager.TryGetPawn(hex));
    return targets;
}

boost::container::small_vector<Pawn*, 8> Pawn::GetAvailableTargetsIncludingFriendly() const {
    boost::container::small_vector<Pawn*, 8> targets;
    for (const HexCoords hex : GetVisibleTargetFieldsInAttackRange())
        if (Pawn* target = Battle().PawnsManager.TryGetPawn(hex)) targets.push_back(target);
    return targets;
}

bool Pawn::BossProxyAnswers(HexCoords attackerCoords) const {
    const Pawn* proxy = Battle().PawnsManager.TryGetBossProxy();
    return proxy && proxy != this && proxy->InCounterAttackRange(attackerCoords);
}

void Pawn::OnMyTurnStart() {
    ClearFlag(PawnFlags::SummoningSickness | PawnFlags::CantMoveThisTurn | PawnFlags::WasJustEntombed);
    SetFlag(PawnFlags::HasAttackAvailable | PawnFlags::HasStandardMoveAvailable);
    Battle().EventBus.TriggerEvent(OnPawnRenewed{});
}

void Pawn::OnTurnStart() {
    HasAttackedFor = 0;
    HasBackstabed = false;
}

} // namespace veyrun
