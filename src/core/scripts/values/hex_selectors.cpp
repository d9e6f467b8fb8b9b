#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/data/card_data.h"
#include "core/scripts/values/script_value_set.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>

namespace veyrun {
namespace {

using Kind = HexSelector::Kind;

/// No straight line on the grid is longer.
constexpr int Unlimited = Board::MaxSize;
constexpr int SightRange = 3;

/// Builds the selection of one selector.
class SelectorResolver {
public:
    SelectorResolver(const HexSelector& selector, const ScriptValueDefinitions& tables, const ScriptValueSet& values,
                     const ScriptContext& ctx, ResolvedSelector& result)
        : _selector(selector), _tables(tables), _values(values), _points(ctx.Values), _state(ctx.State),
          _board(ctx.State.BoardManager), _result(result) {}

    // In line, so that a selector is resolved in the one frame of `ResolveOnBoard`.
    [[gnu::always_inline]] void Resolve() {
        if (!ResolveFixed() && !ResolveShape() && !ResolveHexFilter() && !ResolvePawnFilter() &&
            !ResolveCombination()) {
            LogError("Unknown selector type {}", static_cast<int>(_selector.Type));
        }
    }

private:
    // Each of these five answers whether the kind was one of its own. In line, so that a kind that the first ones
    // pass over costs a jump where it would cost a call.
    [[gnu::always_inline]] bool ResolveFixed();
    [[gnu::always_inline]] bool ResolveShape();
    [[gnu::always_inline]] bool ResolveHexFilter();
    [[gnu::always_inline]] bool ResolvePawnFilter();
    [[gnu::always_inline]] bool ResolveCombination();

    const ResolvedSelector& Related() const { return _values.Selector(_selector.RelSelector); }
    int N() const { return _values.Int(_selector.IntValue); }

    /// The very pawn on the hex: unlike in `ResolvedSelector::Pawns`, a boss part counts as itself.
    const Pawn* PawnOn(HexCoords hex) const { return _state.PawnsManager.GetPawn(hex); }

    Direction DirectionFrom(HexCoords reference, int index) const {
        SelectorContextValues points = _points;
        points.Self = reference;
        return GetDirection(_tables.Directions[static_cast<std::size_t>(index)], points, _state);
    }

    HexLineIterator Walk(HexCoords start, Direction direction, int range) const {
        return Pattern::WalkHexes(start, direction, std::min(range, Unlimited), _board);
    }

    // In line, as `emplace_back` keeps the common case, a selection with room left (`push_back` calls out for it):
    // every selector adds several hexes.
    [[gnu::always_inline]] void Add(HexCoords hex) { _result.Hexes.emplace_back(hex); }

    /// Adds the cells in index order, making room for all of them at once.
    void AddAll(BitBoard cells) {
        SelectedHexes& hexes = _result.Hexes;
        const std::size_t start = hexes.size();
        hexes.resize(start + static_cast<std::size_t>(cells.Count()), boost::container::default_init);
        std::ranges::copy(cells, hexes.begin() + static_cast<std::ptrdiff_t>(start));
    }

    /// Adds the hex unless it is there already.
    void Merge(HexCoords hex) {
        const bool known = Board::CoordsValid(hex) ? _merged[hex] : _result.Contains(hex);
        if (!known) {
            _merged.Set(hex);
            Add(hex);
        }
    }

    template <class Range>
    void MergeAll(const Range& hexes) {
        for (const HexCoords hex : hexes)
            Merge(hex);
    }

    template <class Visit>
    void ForHexes(Visit visit) {
        for (const HexCoords hex : Related().Hexes)
            visit(hex);
    }

    /// Each hex of the related selection with the pawn that `PawnOn` finds there, or null. A selection of many hexes,
    /// as one of the whole board, takes them all from one walk over the pawns rather than a look-up for each hex.
    template <class Visit>
    void ForHexesWithPawns(Visit visit) {
        const SelectedHexes& hexes = Related().Hexes;
        if (hexes.size() < ManyHexes) {
            for (const HexCoords hex : hexes)
                visit(hex, PawnOn(hex));
            return;
        }
        // `PawnOn` finds the first listed pawn on the hex that is not hidden.
        std::array<const Pawn*, Board::MaxCells> onCell{};
        for (const Pawn* pawn : _state.Resolved(_state.PawnsManager.PawnHandles)) {
            if (!pawn || pawn->HasFlagAny(PawnFlags::Hidden) || !Board::CoordsValid(pawn->Coordinates)) continue;
            const Pawn*& first = onCell[static_cast<std::size_t>(Board::CoordsToIdx(pawn->Coordinates))];
            if (!first) first = pawn;
        }
        for (const HexCoords hex : hexes)
            visit(hex,
                  Board::CoordsValid(hex) ? onCell[static_cast<std::size_t>(Board::CoordsToIdx(hex))] : PawnOn(hex));
    }
    static constexpr std::size_t ManyHexes = 16;

    template <class Visit>
    void ForPawnsOnHexes(Visit visit) {
        ForHexesWithPawns([&](HexCoords /*hex*/, const Pawn* pawn) {
            if (pawn) visit(*pawn);
        });
    }

    /// Keeps the hexes whose pawn, or null, passes the test.
    template <class Test>
    void KeepHexesWithPawns(Test test) {
        ForHexesWithPawns([&](HexCoords hex, const Pawn* pawn) {
            if (test(pawn)) Add(hex);
        });
    }

    template <class Visit>
    void ForPawns(Visit visit) {
        Related().ForEachPawn(_state, [&](const Pawn& pawn) { visit(pawn); });
    }

    template <class Test>
    void KeepHexes(Test test) {
        ForHexes([&](HexCoords hex) {
            if (test(hex)) Add(hex);
        });
    }

    template <class Test>
    void KeepPawns(Test test) {
        ForPawns([&](const Pawn& pawn) {
            if (test(pawn)) Add(pawn.Coordinates);
        });
    }

    /// Keeps the hexes whose pawns tie for the highest score; a score below `floor` never qualifies.
    template <class Score>
    void KeepBest(long floor, Score score) {
        long best = floor;
        ForPawnsOnHexes([&](const Pawn& pawn) {
            const long value = score(pawn);
            if (value > best) {
                best = value;
                _result.Hexes.clear();
            }
            if (value == best) Add(pawn.Coordinates);
        });
    }

    void SelectHero(PlayerId player);
    void SelectBorder();
    void SelectLastSpellHexes();
    void MergeAround(std::span<const HexCoords> offsets, bool walkableOnly);
    void MergeFrontLines(const Pawn& pawn);
    void MergeLine(HexCoords start);
    void MergeSixLines(HexCoords start);
    void MergeSightLines(HexCoords start);
    void AddFirstPawnAlong(HexCoords start, Direction direction);
    void AddRings(int nearest, int farthest);
    void AddWithBossParts(HexCoords hex);
    void PickAtRandom();
    bool IsShapedAsMasked(HexCoords hex) const;
    bool IsShapedForFixedSide(HexCoords hex) const;
    /// The selector's unit, looked up once for all the hexes that it is tested on.
    const PawnCardData* Unit() const;

    const HexSelector& _selector;
    const ScriptValueDefinitions& _tables;
    const ScriptValueSet& _values;
    const SelectorContextValues& _points;
    BattleState& _state;
    const BoardManager& _board;
    ResolvedSelector& _result;
    BitBoard _merged;
};

// clang-format off
inline bool SelectorResolver::ResolveFixed() {
    switch (_selector.Type) {
    // The walkable hexes are distinct, so each of them would be merged into the empty selection.
    case Kind::Board: AddAll(_board.Walkable); break;
    case Kind::PlayerHero: SelectHero(PlayerId::One); break;
    case Kind::EnemyHero: SelectHero(PlayerId::Two); break;
    case Kind::BoardArea: Append(_result.Hexes, _selector.Area); break;
    case Kind::Coords: Add({_selector.IntValue, _selector.IntValue1}); break;
    case Kind::Border: SelectBorder(); break;
    case Kind::LastSpellUsedTarget:
    case Kind::LastSpellUsedHighlight: SelectLastSpellHexes(); break;
    default: return false;
    }
    return true;
}
// clang-format on

inline bool SelectorResolver::ResolveShape() {
    switch (_selector.Type) {
    case Kind::Nearby:
    case Kind::NearbyPattern: MergeAround(HexPatterns::NearbyOffsets, _selector.Type == Kind::Nearby); break;
    case Kind::Adjacent:
    case Kind::AdjacentPattern: MergeAround(DirectionOffsets, _selector.Type == Kind::Adjacent); break;
    case Kind::FrontalArc: ForPawnsOnHexes([&](const Pawn& pawn) { MergeAll(pawn.GetFieldsInFrontalArc()); }); break;
    case Kind::RearArc: ForPawnsOnHexes([&](const Pawn& pawn) { MergeAll(pawn.GetFieldsInRearArc()); }); break;
    case Kind::Front: ForPawns([&](const Pawn& pawn) { Merge(pawn.Coordinates + ToOffset(pawn.Direction)); }); break;
    case Kind::Back: ForPawns([&](const Pawn& pawn) { Merge(pawn.Coordinates - ToOffset(pawn.Direction)); }); break;
    case Kind::FrontLine:
        ForPawnsOnHexes([&](const Pawn& pawn) { MergeAll(Walk(pawn.Coordinates, pawn.Direction, N())); });
        break;
    case Kind::FrontLines: ForPawnsOnHexes([&](const Pawn& pawn) { MergeFrontLines(pawn); }); break;
    case Kind::Line: ForHexes([&](HexCoords hex) { MergeLine(hex); }); break;
    case Kind::SixLinesNoBlock: ForHexes([&](HexCoords hex) { MergeSixLines(hex); }); break;
    case Kind::Los: ForPawns([&](const Pawn& pawn) { MergeAll(pawn.GetVisibleTargetFieldsInLos()); }); break;
    case Kind::Los6Way: ForHexes([&](HexCoords hex) { MergeSightLines(hex); }); break;
    case Kind::HexInDirection:
        ForHexes([&](HexCoords hex) { Merge(hex + ToOffset(DirectionFrom(hex, _selector.IntValue))); });
        break;
    case Kind::RaycastUnit: {
        const Direction direction = DirectionFrom(_points.Self, _selector.IntValue);
        ForHexes([&](HexCoords hex) { AddFirstPawnAlong(hex, direction); });
        break;
    }
    case Kind::RaycastUnitsAllDirs:
        ForHexes([&](HexCoords hex) {
            for (const Direction direction : AllDirections)
                AddFirstPawnAlong(hex, direction);
        });
        break;
    case Kind::WithinDistance: AddRings(0, std::max(N(), 0)); break;
    case Kind::AtDistance: AddRings(std::clamp(N(), 1, HexPatterns::MaxRingDistance), N()); break;
    default: return false;
    }
    return true;
}

inline bool SelectorResolver::ResolveHexFilter() {
    constexpr long NoFloor = std::numeric_limits<long>::min();
    switch (_selector.Type) {
    case Kind::Pawns:
        // The side test of `TargetFilter::MatchPawn`, but on the very pawn that stands on the hex, as every filter
        // here looks: `MatchPawn` asks who answers for the hex, so a boss part or an attachment would stand for its
        // parent and a hidden pawn would still be seen.
        KeepHexesWithPawns([&](const Pawn* pawn) {
            return pawn && TargetFilter::Matches(pawn->Owner, _selector.RelTargetMask, _points.ThisPlayer);
        });
        break;
    case Kind::Hexes: KeepHexes([&](HexCoords hex) { return Board::CoordsValid(hex) && IsShapedAsMasked(hex); }); break;
    case Kind::ShapedFor:
        KeepHexes([&](HexCoords hex) { return Board::CoordsValid(hex) && IsShapedForFixedSide(hex); });
        break;
    case Kind::HexesWithFlag:
        KeepHexes([&](HexCoords hex) { return _board.HasFlag(hex, static_cast<HexFlags>(_selector.IntValue)); });
        break;
    case Kind::SpecialHexes:
        KeepHexes([&](HexCoords hex) {
            return _board.SpecialHex[hex] && _board.TryGetSpecialHex(hex) == SpecialHexId(_selector.IntValue);
        });
        break;
    case Kind::AnySpecialHexes: KeepHexes([&](HexCoords hex) { return _board.SpecialHex[hex]; }); break;
    case Kind::NoDelayedEffects:
        KeepHexes([&](HexCoords hex) { return !_state.DelayedEffectManager.HasDelayedEffect(hex); });
        break;
    case Kind::Unoccupied: KeepHexesWithPawns([](const Pawn* pawn) { return !pawn; }); break;
    case Kind::UnoccupiedBy:
        KeepHexesWithPawns([unit = Unit()](const Pawn* pawn) { return !pawn || pawn->Data != unit; });
        break;
    case Kind::OccupiedBy:
        KeepHexesWithPawns([unit = Unit()](const Pawn* pawn) { return pawn && pawn->Data == unit; });
        break;
    case Kind::OnBoard: KeepHexes([&](HexCoords hex) { return _board.IsWalkable(hex); }); break;
    case Kind::HighestHp: KeepBest(0, [](const Pawn& pawn) { return pawn.Health; }); break;
    case Kind::HighestAtk: KeepBest(0, [](const Pawn& pawn) { return pawn.EffectiveAttack(); }); break;
    case Kind::LowestHp: KeepBest(NoFloor, [](const Pawn& pawn) { return -long{pawn.Health}; }); break;
    case Kind::LowestAtk: KeepBest(NoFloor, [](const Pawn& pawn) { return -long{pawn.EffectiveAttack()}; }); break;
    default: return false;
    }
    return true;
}

inline bool SelectorResolver::ResolvePawnFilter() {
    const auto hasFlags = [&](const Pawn& pawn) {
        return pawn.HasFlagAll(PawnFlagsUtils::FromSerialized(_selector.IntValue, _selector.IntValue1));
    };
    switch (_selector.Type) {
    case Kind::PlayerPawns: KeepPawns([](const Pawn& pawn) { return pawn.Owner == PlayerId::One; }); break;
    case Kind::EnemyPawns: KeepPawns([](const Pawn& pawn) { return pawn.Owner == PlayerId::Two; }); break;
    case Kind::PawnsWithKeyword:
        KeepPawns([&](const Pawn& pawn) { return pawn.HasKeyword(KeywordId(_selector.IntValue)); });
        break;
    case Kind::Movable: KeepPawns([](const Pawn& pawn) { return pawn.PossibleToMoveAtAll(); }); break;
    case Kind::Damaged: KeepPawns([](const Pawn& pawn) { return pawn.Health < pawn.EffectiveMaxHp(); }); break;
    case Kind::UnitsWithHealthUnder: KeepPawns([&](const Pawn& pawn) { return pawn.Health < N(); }); break;
    case Kind::UnitsWithFlag: KeepPawns(hasFlags); break;
    case Kind::UnitsWithoutFlag: KeepPawns([&](const Pawn& pawn) { return !hasFlags(pawn); }); break;
    default: return false;
    }
    return true;
}

inline bool SelectorResolver::ResolveCombination() {
    switch (_selector.Type) {
    case Kind::Sum:
        MergeAll(Related().Hexes);
        MergeAll(_values.Selector(_selector.IntValue).Hexes);
        break;
    case Kind::Sub:
        ForHexes([&](HexCoords hex) {
            if (!_values.Selector(_selector.IntValue).Contains(hex)) Merge(hex);
        });
        break;
    case Kind::Select:
        if (IsValidIndex(Related().Hexes, _selector.IntValue))
            Add(Related().Hexes[static_cast<std::size_t>(_selector.IntValue)]);
        break;
    case Kind::Random: PickAtRandom(); break;
    case Kind::ExpandShama: ForHexes([&](HexCoords hex) { AddWithBossParts(hex); }); break;
    default: return false;
    }
    return true;
}

void SelectorResolver::SelectHero(PlayerId player) {
    Pawn* hero = _state.GetPlayer(player).Hero();
    if (!hero) return;
    if (hero->IsOnBoard()) {
        Add(hero->Coordinates);
    } else {
        // A hero that is phased out has no hex to be found on.
        const PawnsManager& pawns = _state.PawnsManager;
        Add(pawns.IsEntombed(hero->Handle) ? pawns.FindEntombedPawnCoords(*hero) : HexCoords{});
        _result.EntombedHero = hero;
    }
}

void SelectorResolver::SelectBorder() {
    for (const HexPatterns::Row& row :
         HexPatterns::RowsForDirection.Get(DirectionFrom(_points.Self, _selector.IntValue))) {
        if (const int* cell = TryFind(row, [&](int idx) { return _board.IsWalkable(idx); }))
            Add(Board::IdxToCoords(*cell));
    }
}

void SelectorResolver::SelectLastSpellHexes() {
    // The last spell's own targets may be written with these very selectors.
    thread_local bool resolving = false;
    const Player& player = _state.CurrentPlayer();
    if (resolving || !player.LastSpellUsedThisTurn || player.LastSpellUsesLastSpell) return;

    resolving = true;
    if (_selector.Type == Kind::LastSpellUsedHighlight) {
        Append(_result.Hexes, player.LastSpellUsedThisTurn->GetFieldsForHighlight(_state));
    } else {
        for (const HexTarget& target : _state.ValidFieldsFor().GetLastSpellFields(player))
            Merge(target.Coords);
    }
    resolving = false;
}

void SelectorResolver::MergeAround(std::span<const HexCoords> offsets, bool walkableOnly) {
    ForHexes([&](HexCoords hex) {
        for (const HexCoords offset : offsets) {
            const HexCoords near = hex + offset;
            // A hex off the grid is never walkable; any other is merged by its cell, worked out once.
            if (!Board::CoordsValid(near)) {
                if (!walkableOnly) Merge(near);
                continue;
            }
            const BitBoard cell(near);
            if ((walkableOnly && !_board.Walkable.Compare(cell)) || _merged.Compare(cell)) continue;
            _merged.Set(cell);
            Add(near);
        }
    });
}

void SelectorResolver::MergeFrontLines(const Pawn& pawn) {
    const Direction left = RotateLeft(pawn.Direction);
    const Direction right = RotateRight(pawn.Direction);
    const Direction lines[] = {pawn.Direction, left, right, RotateLeft(left), RotateRight(right)};
    for (const Direction direction : std::span(lines, pawn.HasFlagAny(PawnFlags::Vigilant) ? 5 : 3)) {
        MergeAll(Walk(pawn.Coordinates, direction, N()));
    }
}

void SelectorResolver::MergeLine(HexCoords start) {
    const Direction direction = DirectionFrom(_points.Self, _selector.IntValue1);
    Merge(start);
    if (_board.IsWalkable(start) && N() > 1) MergeAll(Walk(start, direction, N() - 1));
}

void SelectorResolver::MergeSixLines(HexCoords start) {
    if (!_board.IsWalkable(start)) return;
    Merge(start);
    for (const Direction direction : AllDirections)
        MergeAll(Walk(start, direction, Unlimited));
}

void SelectorResolver::MergeSightLines(HexCoords start) {
    for (const Direction direction : AllDirections) {
        for (const HexCoords hex : Walk(start, direction, SightRange)) {
            Merge(hex);
            if (PawnsManager::IsEnemyPawn(PawnOn(hex), static_cast<PlayerId>(_selector.IntValue))) break;
        }
    }
}

void SelectorResolver::AddFirstPawnAlong(HexCoords start, Direction direction) {
    for (const HexCoords hex : Walk(start, direction, Unlimited)) {
        if (PawnOn(hex)) return Add(hex);
    }
}

void SelectorResolver::AddRings(int nearest, int farthest) {
    if (Related().Hexes.empty()) return;
    const HexCoords center = Related().Hexes.front();
    if (nearest == 0) Add(center);
    for (int distance = std::max(nearest, 1); distance <= std::min(farthest, HexPatterns::MaxRingDistance);
         ++distance) {
        for (const HexCoords offset : HexPatterns::GetOffsets(distance)) {
            if (_board.FieldExists(center + offset)) Add(center + offset);
        }
    }
}

void SelectorResolver::AddWithBossParts(HexCoords hex) {
    if (const BossContext* boss = _state.TryGetBossContext(); boss && boss->IsBossPart(hex)) {
        Append(_result.Hexes, boss->GetBossPartPositions());
    } else {
        Add(hex);
    }
}

void SelectorResolver::PickAtRandom() {
    // All of them are shuffled, so the number of draws does not depend on how many are kept.
    SelectedHexes& hexes = _result.Hexes;
    hexes = Related().Hexes;
    Shuffle(hexes, _state.Rand);
    hexes.erase(hexes.begin(), hexes.end() - std::clamp(N(), 0, Count(hexes)));
}

bool SelectorResolver::IsShapedAsMasked(HexCoords hex) const {
    const PlayerId shape = _board.GetShape(hex);
    const TargetMask mask = _selector.RelTargetMask;
    return mask == TargetMask::Any || (mask == TargetMask::Friendly && shape == _points.ThisPlayer) ||
           (mask == TargetMask::Enemy && AreEnemies(shape, _points.ThisPlayer));
}

bool SelectorResolver::IsShapedForFixedSide(HexCoords hex) const {
    return TargetFilter::Classify(_board.GetShape(hex), PlayerId::One) == _selector.RelTargetMask;
}

const PawnCardData* SelectorResolver::Unit() const {
    return &PawnCardId(_selector.IntValue).Get();
}

/// The hex or none of a reference point of the tables. In line: the flat forms read a point or two each.
[[gnu::always_inline]] inline std::span<const HexCoords> PointOf(const ScriptValueDefinitions& tables, int selector,
                                                                 const SelectorContextValues& points) {
    return *ReferencePoint(tables.Selectors[static_cast<std::size_t>(selector)].Type, points);
}

/// The first pawn on each hex answers for it, as `ForHexesWithPawns` finds it.
int CountUnitOnBoard(const BattleState& state, const PawnCardData* unit) {
    BitBoard seen;
    int count = 0;
    for (const Pawn* pawn : state.Resolved(state.PawnsManager.PawnHandles)) {
        if (!pawn || pawn->HasFlagAny(PawnFlags::Hidden) || !Board::CoordsValid(pawn->Coordinates)) continue;
        const BitBoard cell(pawn->Coordinates);
        if (seen.Compare(cell)) continue;
        seen.Set(cell);
        count += state.BoardManager.Walkable.Compare(cell) && pawn->Data == unit;
    }
    return count;
}

} // namespace

int CountFlat(const FlatCount& flat, const ScriptValueDefinitions& tables, const ScriptContext& ctx) {
    using Shape = FlatCount::Shape;
    const BattleState& state = ctx.State;
    const BoardManager& board = state.BoardManager;
    switch (flat.Type) {
    case Shape::OutsideRearArc: {
        const std::span<const HexCoords> point = PointOf(tables, flat.A, ctx.Values);
        if (point.empty()) return 0;
        const std::span<const HexCoords> arcOf = PointOf(tables, flat.B, ctx.Values);
        const Pawn* pawn = arcOf.empty() ? nullptr : state.PawnsManager.GetPawn(arcOf.front());
        return !(pawn && pawn->IsInRearArc(point.front()));
    }
    case Shape::PawnsAround: {
        const std::span<const HexCoords> around = PointOf(tables, flat.A, ctx.Values);
        if (around.empty()) return 0;
        const std::span<const HexCoords> leftOut =
            flat.B == FlatCount::NoPoint ? std::span<const HexCoords>() : PointOf(tables, flat.B, ctx.Values);
        int count = 0;
        for (const HexCoords offset : DirectionOffsets) {
            const HexCoords near = around.front() + offset;
            if (!board.IsWalkable(near) || (!leftOut.empty() && near == leftOut.front())) continue;
            const Pawn* pawn = state.PawnsManager.GetPawn(near);
            count += pawn && TargetFilter::Matches(pawn->Owner, static_cast<TargetMask>(flat.C), ctx.Values.ThisPlayer);
        }
        return count;
    }
    case Shape::FlagAt: return board.HasFlag({flat.A, flat.B}, static_cast<HexFlags>(flat.C));
    case Shape::UnitOnBoard: return CountUnitOnBoard(state, &PawnCardId(flat.A).Get());
    case Shape::None: break;
    }
    LogError("Unknown flat count {}", static_cast<int>(flat.Type));
    return 0;
}

namespace {

/// The hex that a flat selection starts from; none for a point that the run does not have.
[[gnu::always_inline]] inline std::optional<HexCoords>
FlatStart(const FlatSelection& flat, const ScriptValueDefinitions& tables, const SelectorContextValues& points) {
    if (flat.From != FlatSelection::Start::Point) return HexCoords{flat.A, flat.B};
    const std::span<const HexCoords> point = PointOf(tables, flat.A, points);
    return point.empty() ? std::nullopt : std::optional(point.front());
}

/// Whether a flat selection keeps the hex. The filters look at the very pawn on the hex, as `ForHexesWithPawns` finds
/// it.
[[gnu::always_inline]] inline bool FlatKeeps(const FlatSelection& flat, const ScriptContext& ctx, HexCoords hex) {
    using Keep = FlatSelection::Keep;
    const BattleState& state = ctx.State;
    switch (flat.Kept) {
    case Keep::All: return true;
    case Keep::OnBoard: return state.BoardManager.IsWalkable(hex);
    case Keep::Unoccupied: return !state.PawnsManager.GetPawn(hex);
    case Keep::Pawns: {
        const Pawn* pawn = state.PawnsManager.GetPawn(hex);
        return pawn && TargetFilter::Matches(pawn->Owner, flat.Mask, ctx.Values.ThisPlayer);
    }
    }
    return false;
}

/// The hex that a step of one hex at most takes from the start, before the filter: the start itself, or the hex ahead
/// of or behind its pawn, where a selection of one hex yields the unit that answers for it, a boss for its part.
[[gnu::always_inline]] inline std::optional<HexCoords> FlatOneStep(const FlatSelection& flat, const BattleState& state,
                                                                   HexCoords start) {
    if (flat.Then == FlatSelection::Step::None) return start;
    const Pawn* pawn = state.PawnsManager.TryGetPawn(start);
    if (!pawn) return std::nullopt;
    return pawn->Coordinates + ToOffset(pawn->Direction) * (flat.Then == FlatSelection::Step::Front ? 1 : -1);
}

} // namespace

bool FlatSelection::OneHexAtMost(std::span<const IntValueDefinition> ints) const {
    if (From == Start::None) return false;
    if (Random == NoRandom) return Then == Step::None || Then == Step::Front || Then == Step::Back;
    if (!IsValidIndex(ints, Random)) return false;
    const IntValueDefinition& kept = ints[static_cast<std::size_t>(Random)];
    return kept.Type == IntValueDefinition::Kind::Constant && kept.Arg0 <= 1;
}

std::optional<HexCoords> SelectFlatHex(const FlatSelection& flat, const ScriptValueDefinitions& tables,
                                       std::span<const int> ints, const ScriptContext& ctx) {
    if (flat.Random != FlatSelection::NoRandom) {
        // One hex kept at random of several: the very choice that the whole selection makes, with its draws.
        ResolvedSelector chosen;
        SelectFlat(flat, tables, ints, ctx, chosen);
        return chosen.Hexes.empty() ? std::nullopt : std::optional(chosen.Hexes.front());
    }
    const std::optional<HexCoords> start = FlatStart(flat, tables, ctx.Values);
    const std::optional<HexCoords> hex = start ? FlatOneStep(flat, ctx.State, *start) : std::nullopt;
    return hex && FlatKeeps(flat, ctx, *hex) ? hex : std::nullopt;
}

void SelectFlat(const FlatSelection& flat, const ScriptValueDefinitions& tables, std::span<const int> ints,
                const ScriptContext& ctx, ResolvedSelector& result) {
    using Step = FlatSelection::Step;
    BattleState& state = ctx.State;
    const BoardManager& board = state.BoardManager;
    // A run without a source selects nothing from it, and a random choice among nothing draws nothing.
    const std::optional<HexCoords> from = FlatStart(flat, tables, ctx.Values);
    if (!from) return;
    const HexCoords start = *from;
    SelectedHexes& hexes = result.Hexes;
    const auto add = [&](HexCoords hex) {
        if (FlatKeeps(flat, ctx, hex)) hexes.emplace_back(hex);
    };
    switch (flat.Then) {
    case Step::None:
    case Step::Front:
    case Step::Back:
        if (const std::optional<HexCoords> hex = FlatOneStep(flat, state, start)) add(*hex);
        break;
    default: {
        // The neighbours of one hex are distinct, so merging them keeps each.
        const bool nearby = flat.Then == Step::Nearby || flat.Then == Step::NearbyPattern;
        const bool walkableOnly = flat.Then == Step::Adjacent || flat.Then == Step::Nearby;
        for (const HexCoords offset : nearby ? std::span<const HexCoords>(HexPatterns::NearbyOffsets)
                                             : std::span<const HexCoords>(DirectionOffsets)) {
            if (!walkableOnly || board.IsWalkable(start + offset)) add(start + offset);
        }
    }
    }
    if (flat.Random != FlatSelection::NoRandom) {
        Shuffle(hexes, state.Rand);
        hexes.erase(hexes.begin(),
                    hexes.end() - std::clamp(ints[static_cast<std::size_t>(flat.Random)], 0, Count(hexes)));
    }
}

void ResolveOnBoard(const HexSelector& selector, const ScriptValueDefinitions& tables, const ScriptValueSet& values,
                    const ScriptContext& ctx, ResolvedSelector& result) {
    SelectorResolver(selector, tables, values, ctx, result).Resolve();
}

} // namespace veyrun
