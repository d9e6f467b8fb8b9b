#include "core/ai/board_evaluation.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/pathfinding.h"
#include "core/commands/combat/attack_command.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/game_constants.h"
#include "core/data/rule_data.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace veyrun {
namespace {

using PawnList = PawnsManager::PawnList;

/// Indexes the `PerSide` weights.
enum Stance : std::size_t { Friends, Foes };

constexpr BitBoard WithNeighbours(BitBoard hexes) {
    hexes.Expand(BitBoard::Valid);
    return hexes;
}

/// Every cell of the grid. A level's hexes keep to the playable hexagon, but its spawners, its neutral units and the
/// special hexes that scripts make may stand outside it, and a pawn there reads them, so what a kept term is keyed by
/// reaches over the whole grid.
constexpr BitBoard Grid(~uint64_t{0});

/// Each cell of the grid with its neighbours, and with those within two steps.
constexpr auto Around = [] {
    std::array<std::array<BitBoard, Board::MaxCells>, 2> rings{};
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        BitBoard ring(uint64_t{1} << cell);
        for (auto& within : rings) {
            ring.Expand(Grid);
            within[cell] = ring;
        }
    }
    return rings;
}();

/// What a shooter on each cell may look at, whatever way it faces: a straight walk of its sight's range each way.
constexpr auto Sightlines = [] {
    std::array<BitBoard, Board::MaxCells> cells{};
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        const HexCoords from = Board::IdxToCoords(cell);
        for (const HexCoords offset : DirectionOffsets) {
            HexCoords hex = from;
            for (int step = 0; step < Config::GameRules::LineOfSightRange; ++step) {
                hex = hex + offset;
                if (!Board::CoordsValid(hex)) break;
                cells[cell].Set(hex);
            }
        }
    }
    return cells;
}();

/// Each cell of the grid with the cells a step from it, which every pawn's exposure asks for six times. Counted by
/// the hexes' own distance, not by the hexagon's: a pawn that a board puts past the hexagon is as near as any other.
constexpr auto OneStepOnGrid = [] {
    std::array<BitBoard, Board::MaxCells> cells{};
    for (int cell = 0; cell < Board::MaxCells; ++cell) {
        const HexCoords from = Board::IdxToCoords(cell);
        cells[cell].Set(from);
        for (const HexCoords offset : DirectionOffsets)
            if (Board::CoordsValid(from + offset)) cells[cell].Set(from + offset);
    }
    return cells;
}();

/// Off the grid a walk may come back onto it anywhere.
BitBoard SeenByShooter(HexCoords hex) {
    return Board::CoordsValid(hex) ? Sightlines[Board::CoordsToIdx(hex)] : Grid;
}

BitBoard WithinOne(HexCoords hex) {
    return Board::CoordsValid(hex) ? Around[0][Board::CoordsToIdx(hex)] : BitBoard();
}

BitBoard WithinTwo(HexCoords hex) {
    return Board::CoordsValid(hex) ? Around[1][Board::CoordsToIdx(hex)] : BitBoard();
}

/// Which pawn answers for each hex when a rule asks who stands there: an attachment's parent, a boss's body.
class Occupants {
public:
    /// `everyone` in the order of the pawn list, so that the first pawn met on a hex is the first listed there.
    Occupants(const BattleState& state, const PawnList& everyone) {
        for (const Pawn* pawn : everyone) {
            const BitBoard hex(pawn->Coordinates);
            if (hex.IsEmpty()) continue;
            const std::uint8_t cell = Board::CoordsToIdx(pawn->Coordinates);
            if (!_shownSet.Compare(hex) && !pawn->HasFlagAny(PawnFlags::Hidden)) {
                _shownSet.Set(hex);
                _shown[cell] = pawn;
            }
            if (_asked.Compare(hex)) continue;
            _asked.Set(hex);
            // The first pawn listed on a hex is the one that the hex's lookup starts from.
            const Pawn* answer = pawn->HasFlagAny(PawnFlags::BossProxy) ? state.PawnsManager.TryGetBossBody()
                                 : pawn->Parent                         ? pawn->Parent->Get()
                                                                        : pawn;
            assert(answer == state.PawnsManager.TryGetPawn(pawn->Coordinates) && "a hex answers for another pawn");
            _pawns[cell] = answer;
            if (!answer) continue;
            _answeredBy[static_cast<std::size_t>(answer->Owner)].Set(hex);
            if (answer->HasFlagAny(PawnFlags::BlocksAllLoS)) _blocking.Set(hex);
        }
    }

    /// As `PawnsManager::TryGetPawn`; only the hexes that some pawn stands on can answer.
    const Pawn* At(HexCoords hex) const { return _asked[hex] ? _pawns[Board::CoordsToIdx(hex)] : nullptr; }
    /// As `PawnsManager::GetPawn`: the first pawn on the hex that is not hidden.
    const Pawn* ShownAt(HexCoords hex) const { return _shownSet[hex] ? _shown[Board::CoordsToIdx(hex)] : nullptr; }
    BitBoard AnsweredBy(PlayerId side) const { return _answeredBy[static_cast<std::size_t>(side)]; }
    BitBoard Blocking() const { return _blocking; }

private:
    // Only the cells in `_asked` and `_shownSet` are written, and only they are read.
    BitBoard _asked;
    BitBoard _shownSet;
    std::array<const Pawn*, Board::MaxCells> _pawns;
    std::array<const Pawn*, Board::MaxCells> _shown;
    std::array<BitBoard, PlayerCount> _answeredBy;
    BitBoard _blocking;
};

/// What an enemy ahead of a pawn adds to how well it faces.
struct Onlooker {
    HexCoords Hex;
    int Attack = 0;
    bool IsHero = false;

    bool operator==(const Onlooker&) const = default;
};
using Onlookers = boost::container::small_vector<Onlooker, 12>;

/// The parts of a pawn's score that read only its own place and facing and what stands near it, kept from one
/// evaluation to the next with everything that they were worked out from. A candidate changes one pawn or two, so
/// the others find theirs again. Not for use by two threads at once.
class PawnTermMemo {
public:
    /// What `Pawn::GetAvailableTargets` reads: the pawn, the board, and who answers for the hexes it may see, along
    /// its sightlines for a shooter and next to it for any other pawn.
    struct TargetsKey {
        HexCoords Hex;
        Direction Facing = Direction::None;
        PawnFlags Flags = PawnFlags::None;
        PlayerId Owner = PlayerId::Invalid;
        bool SeeThrough = false;
        BitBoard Exists;
        BitBoard Walkable;
        BitBoard Visible;
        std::array<BitBoard, PlayerCount> AnsweredBy;
        BitBoard Blocking;

        bool operator==(const TargetsKey&) const = default;
    };

    /// What the exposure reads: the pawn, the board and who stands next to it, and the enemies two hexes round. A
    /// neighbour that some pawn occupies but none answers for (a boss's part with no body left) counts as empty.
    struct ExposureKey {
        HexCoords Hex;
        Direction Facing = Direction::None;
        PawnFlags Flags = PawnFlags::None;
        PlayerId Owner = PlayerId::Invalid;
        BitBoard Walkable;
        BitBoard Occupied;
        std::array<BitBoard, PlayerCount> AnsweredBy;
        BitBoard Enemies;

        bool operator==(const ExposureKey&) const = default;
    };

    /// The enemies ahead are read from a list of onlookers, which has an id of its own.
    struct AheadKey {
        HexCoords Hex;
        Direction Facing = Direction::None;
        std::uint32_t Onlookers = 0;

        bool operator==(const AheadKey&) const = default;
    };

    template <class K, class V>
    struct Entry {
        std::optional<K> Key;
        V Value{};
    };

    /// Room for every pawn, so that what `Recall` returns stays where it is during an evaluation.
    void Reserve(int pawnIds) {
        const auto size = static_cast<std::size_t>(pawnIds);
        if (Targets.size() >= size) return;
        Targets.resize(size);
        Exposures.resize(size);
        Ahead.resize(size);
    }

    /// The value kept for the pawn, worked out again first unless it was kept under the same key.
    template <class K, class V, class Compute>
    static const V& Recall(std::vector<Entry<K, V>>& entries, int id, const K& key, Compute compute) {
        Entry<K, V>& entry = entries[static_cast<std::size_t>(id)];
        if (entry.Key != key) {
            entry.Value = compute();
            entry.Key = key;
        }
        return entry.Value;
    }

    /// An id for the list, the same as the last time it was seen unless it has been forgotten meanwhile. An id is
    /// never given to another list.
    std::uint32_t IdOf(const Onlookers& onlookers) {
        std::uint64_t hash = onlookers.size();
        for (const Onlooker& onlooker : onlookers)
            hash = hash * 1000003 +
                   static_cast<std::uint64_t>(Board::CoordsToIdx(onlooker.Hex) + 64 * onlooker.Attack) * 2 +
                   (onlooker.IsHero ? 1 : 0);
        for (const Known& known : _lists)
            if (known.Hash == hash && known.List == onlookers) return known.Id;
        constexpr std::size_t Kept = 16;
        Known& slot = _lists.size() < Kept ? _lists.emplace_back() : _lists[_nextId % Kept];
        slot = {onlookers, hash, ++_nextId};
        return _nextId;
    }

    std::vector<Entry<TargetsKey, HexList>> Targets;
    std::vector<Entry<ExposureKey, float>> Exposures;
    std::vector<Entry<AheadKey, float>> Ahead;
    /// The worth of the shaped hexes, which change far less often than pawns move.
    Entry<std::pair<decltype(BoardManager::Shaped), PlayerId>, float> Shaped;

private:
    struct Known {
        Onlookers List;
        std::uint64_t Hash = 0;
        std::uint32_t Id = 0;
    };
    std::vector<Known> _lists;
    std::uint32_t _nextId = 0;
};

/// Who stands where, gathered once for all the terms of an evaluation.
class Positions {
public:
    Positions(const BattleState& state, PawnTermMemo* memo)
        : _state(state), _memo(memo), _everyone(state.PawnsManager.Pawns()), _occupants(state, _everyone) {
        if (_memo) _memo->Reserve(state.NextPawnId());
        for (const PlayerId side : {PlayerId::One, PlayerId::Two, PlayerId::Neutral}) {
            Side& entry = _sides[static_cast<std::size_t>(side)];
            Onlookers onlookers;
            for (const PawnHandle handle : state.GetPlayer(side).Pawns) {
                Pawn* pawn = state.FindPawn(handle.Id);
                entry.Pawns.push_back(pawn);
                entry.Hexes.Set(pawn->Coordinates);
                if (_memo) onlookers.push_back({pawn->Coordinates, pawn->Attack, pawn->IsHero});
            }
            if (_memo) entry.Onlookers = _memo->IdOf(onlookers);
            _occupied.Set(entry.Hexes);
        }
    }

    /// Every pawn in play, in the order of every scan.
    const PawnList& Everyone() const { return _everyone; }
    const PawnList& PawnsOf(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].Pawns; }
    BitBoard HexesOf(PlayerId side) const { return _sides[static_cast<std::size_t>(side)].Hexes; }
    BitBoard Occupied() const { return _occupied; }
    const Occupants& Answers() const { return _occupants; }

    /// How well a pawn faces: below zero for open flanks, a little above for the enemies ahead of it.
    float RotationPenalty(const Pawn& rotated) const {
        return RecallExposure(rotated) + RecallEnemiesAhead(rotated) / 100;
    }

    /// The pawn's own, or a view of what the memo keeps, which lasts as long as this does.
    std::span<const HexCoords> AvailableTargets(const Pawn& pawn, HexList& own) const {
        if (!_memo) {
            own = pawn.GetAvailableTargets();
            return {own.data(), own.size()};
        }
        const BitBoard seen = pawn.IsShooter() ? SeenByShooter(pawn.Coordinates) : WithinOne(pawn.Coordinates);
        const PawnTermMemo::TargetsKey key{pawn.Coordinates,
                                           pawn.Direction,
                                           pawn.Flags,
                                           pawn.Owner,
                                           _state.GetPlayer(pawn.Owner).HasFlagAll(PlayerFlags::LosSeeThrough),
                                           _state.BoardManager.Exists,
                                           _state.BoardManager.Walkable,
                                           _state.BoardManager.Visible,
                                           {_occupants.AnsweredBy(PlayerId::One) & seen,
                                            _occupants.AnsweredBy(PlayerId::Two) & seen,
                                            _occupants.AnsweredBy(PlayerId::Neutral) & seen},
                                           _occupants.Blocking() & seen};
        const HexList& targets =
            PawnTermMemo::Recall(_memo->Targets, pawn.Handle.Id, key, [&] { return pawn.GetAvailableTargets(); });
        assert(targets == pawn.GetAvailableTargets() && "the targets read something that their key leaves out");
        return {targets.data(), targets.size()};
    }

private:
    struct Side {
        PawnList Pawns;
        BitBoard Hexes;
        std::uint32_t Onlookers = 0;
    };

    float RecallExposure(const Pawn& pawn) const {
        // A boss's body answers for its parts, wherever they stand.
        if (!_memo || pawn.HasFlagAny(PawnFlags::BossBody)) return Exposure(pawn);
        const PlayerId enemy = GetEnemy(pawn.Owner);
        const BitBoard near = WithinOne(pawn.Coordinates);
        const PawnTermMemo::ExposureKey key{pawn.Coordinates,
                                            pawn.Direction,
                                            pawn.Flags,
                                            pawn.Owner,
                                            _state.BoardManager.Walkable & near,
                                            _occupied & near,
                                            {_occupants.AnsweredBy(PlayerId::One) & near,
                                             _occupants.AnsweredBy(PlayerId::Two) & near,
                                             _occupants.AnsweredBy(PlayerId::Neutral) & near},
                                            HexesOf(enemy) & WithinTwo(pawn.Coordinates)};
        const float exposure =
            PawnTermMemo::Recall(_memo->Exposures, pawn.Handle.Id, key, [&] { return Exposure(pawn); });
        assert(exposure == Exposure(pawn) && "the exposure reads something that its key leaves out");
        return exposure;
    }

    float RecallEnemiesAhead(const Pawn& pawn) const {
        if (!_memo) return EnemiesAhead(pawn);
        const PawnTermMemo::AheadKey key{pawn.Coordinates, pawn.Direction,
                                         _sides[static_cast<std::size_t>(GetEnemy(pawn.Owner))].Onlookers};
        const float ahead = PawnTermMemo::Recall(_memo->Ahead, pawn.Handle.Id, key, [&] { return EnemiesAhead(pawn); });
        assert(ahead == EnemiesAhead(pawn) && "the enemies ahead read something that their key leaves out");
        return ahead;
    }

    /// What each neighbouring hex could do to the pawn; those at its back weigh more.
    float Exposure(const Pawn& pawn) const {
        const PlayerId enemy = GetEnemy(pawn.Owner);
        float exposure = 0;
        for (const HexCoords offset : DirectionOffsets) {
            const HexCoords hex = pawn.Coordinates + offset;
            if (!_state.BoardManager.IsWalkable(hex)) continue;
            const bool back = AttackCommand::IsBackstab(pawn, hex);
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

    float EnemiesAhead(const Pawn& pawn) const {
        constexpr float FacingHero = 10;
        float ahead = 0;
        for (const Pawn* enemy : PawnsOf(GetEnemy(pawn.Owner))) {
            const auto [inSector, distance] = MatchDirection(pawn.Coordinates, enemy->Coordinates, pawn.Direction);
            if (inSector) ahead += static_cast<float>(enemy->Attack) / distance;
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
    BitBoard _occupied;
};

/// What each pawn can do to others, and they to it, without moving.
class Threats {
public:
    struct Entry {
        int Threat = 0;
        int ThreatCount = 0;
        int Opportunity = 0;
        bool KillThreat = false;
        bool BackstabOpportunity = false;
    };

    /// Each attacker adds its damage to the one target on which it is most useful; those with the fewest targets, then
    /// the strongest, choose first.
    Threats(const BattleState& state, const Positions& positions, PlayerId side) : _entries(state.NextPawnId()) {
        boost::container::small_vector<Attacker, 12> attackers;
        const PawnList& pawns = positions.Everyone();
        boost::container::small_vector<HexList, 20> owned(pawns.size());
        for (std::size_t i = 0; i < pawns.size(); ++i) {
            if (pawns[i]->Owner == side && !pawns[i]->CanAttack()) continue;
            const Attacker attacker{pawns[i], positions.AvailableTargets(*pawns[i], owned[i]),
                                    pawns[i]->EffectiveAttack()};
            if (!attacker.Targets.empty())
                attackers.insert(std::ranges::upper_bound(attackers, attacker, ChoosesBefore), attacker);
        }
        for (const Attacker& attacker : attackers)
            Assign(positions.Answers(), attacker);
    }

    const Entry& Of(const Pawn& pawn) const { return _entries[pawn.Handle.Id]; }

private:
    struct Attacker {
        const veyrun::Pawn* Pawn;
        std::span<const HexCoords> Targets;
        int Attack = 0;
    };

    static bool ChoosesBefore(const Attacker& a, const Attacker& b) {
        if (a.Targets.size() != b.Targets.size()) return a.Targets.size() < b.Targets.size();
        return a.Attack > b.Attack;
    }

    void Assign(const Occupants& occupants, const Attacker& attacker) {
        const int attack = attacker.Attack;
        Entry& own = _entries[attacker.Pawn->Handle.Id];
        Entry* chosen = nullptr;
        int bestDamage = 0;
        for (const HexCoords hex : attacker.Targets) {
            const Pawn* defender = occupants.ShownAt(hex);
            if (!defender) continue;
            Entry& target = _entries[defender->Handle.Id];
            own.Opportunity = std::max(own.Opportunity, std::min(defender->Health, attack));
            own.BackstabOpportunity |= AttackCommand::IsBackstab(*defender, attacker.Pawn->Coordinates);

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

    /// The steps to the nearest of `targets`: what the field would give, without keeping the rings.
    static int Nearest(BitBoard passable, HexCoords start, BitBoard targets) {
        BitBoard reached(start);
        for (int steps = 0; steps <= Pathfinding::MaxSteps; ++steps) {
            if (reached.Compare(targets)) return steps;
            const BitBoard next = Grow(reached, passable, start);
            if (next == reached) break;
            reached = next;
        }
        return Pathfinding::Unreachable;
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

/// The roots of the stack counts that occur, worked out once: a pawn's score takes six of them.
const std::array<float, 64> Roots = [] {
    std::array<float, 64> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::sqrt(static_cast<float>(i));
    return table;
}();

float Root(int stacks) {
    return stacks >= 0 && std::cmp_less(stacks, Roots.size()) ? Roots[static_cast<std::size_t>(stacks)]
                                                              : std::sqrt(static_cast<float>(stacks));
}

class ScoreContext {
public:
    ScoreContext(const BattleState& state, const AIWeights& weights, const TurnGoals& goals, PawnTermMemo* memo)
        : _state(state), _weights(weights), _goals(goals), _memo(memo), _positions(state, memo),
          _threats(state, _positions, goals.Side),
          _passingAllies(PassingAllies(state, _positions.Everyone(), goals.Side)),
          _hunters(Hunters(_positions.PawnsOf(goals.Side))) {}

    float Evaluate() const {
        const Player& player = _state.CurrentPlayer();
        return ScorePawns(player, Friends) - ScorePawns(_state.GetPlayer(GetEnemy(player.PlayerId)), Foes) +
               ScoreLandshapedFields(player.PlayerId) + ScoreHand(player) + ScoreAIGoals() +
               static_cast<float>(_state.AIScoreTracker.CardPlayedScore);
    }

private:
    /// What `Pathfinding::Passable` gives for a walk that passes `side`'s pawns, from the pawns already gathered.
    static BitBoard PassingAllies(const BattleState& state, const PawnList& everyone, PlayerId side) {
        BitBoard passable = state.BoardManager.Walkable;
        for (const Pawn* pawn : everyone)
            if (side == PlayerId::Invalid || (pawn->Owner != side && pawn->PossibleToMoveByOwner()))
                passable.Clear(pawn->Coordinates);
        assert(passable == Pathfinding::Passable(state.BoardManager, state.PawnsManager, side));
        return passable;
    }

    /// The hexes from which the searching side's pawns close in on a kill goal; shooters hunt from afar.
    static BitBoard Hunters(const PawnList& side) {
        BitBoard hexes;
        for (const Pawn* pawn : side)
            if (!pawn->TempWasShooter()) hexes.Set(pawn->Coordinates);
        return hexes;
    }

    float ScorePawns(const Player& player, Stance stance) const {
        float score = player.CombatValueScoreSink * _weights.CombatValueLayer +
                      player.PositioningScoreSink * _weights.PositioningLayer;
        for (const Pawn* pawn : _positions.PawnsOf(player.PlayerId))
            score += WithKeywords(*pawn, ScorePawnValue(*pawn, stance));
        return score;
    }

    float ScorePawnValue(const Pawn& pawn, Stance stance) const {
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
        score += _positions.RotationPenalty(pawn) * _weights.RotationGradient[stance] * _weights.MicroDecisionLayer;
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
            score += (pawn.TempWasShooter() ? ScoreRange(pawn) : ScoreApproach(pawn)) * _weights.DistanceGradient *
                     positioning;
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
        int distance = Far;
        for (const Pawn* enemy : _positions.PawnsOf(GetEnemy(shooter.Owner)))
            distance = std::min(distance, Distance(shooter.Coordinates, enemy->Coordinates));
        return distance - 1 <= Config::GameRules::LineOfSightRange ? 1 : static_cast<float>(distance - 1) / Far;
    }

    float ScoreApproach(const Pawn& attacker) const {
        const BitBoard aroundAll = _state.BoardManager.Walkable & ~_positions.Occupied();
        const PlayerId enemy = GetEnemy(attacker.Owner);
        float distance = 20;
        if ((aroundAll & ~_passingAllies).IsEmpty()) {
            // Every hex open to a walk around everyone is open to one past allies too, so no enemy is nearer around
            // everyone; with a weight below 1 the walk past allies never decides, and the nearest enemy is the answer.
            static_assert(Config::AIDirectDistanceWeight <= 1);
            const int steps = DistanceField::Nearest(aroundAll, attacker.Coordinates, _positions.HexesOf(enemy));
            distance = std::min(distance, static_cast<float>(steps));
        } else {
            const DistanceField around(aroundAll, attacker.Coordinates);
            const DistanceField pastAllies(_passingAllies, attacker.Coordinates);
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
        const std::pair key{_state.BoardManager.Shaped, player};
        if (_memo->Shaped.Key != key) _memo->Shaped = {key, ScoreShapedHexes(player)};
        assert(_memo->Shaped.Value == ScoreShapedHexes(player));
        return _memo->Shaped.Value;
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
            const int distance =
                std::max(1, Pathfinding::WalkDistance(_passingAllies, BitBoard(pawn->Coordinates), _hunters));
            assert(distance ==
                       std::max(1, _state.Distance().FromPawn(*pawn, _goals.Side).ToClosestNonShooter(_goals.Side)) &&
                   "the kept sets walk otherwise than the battle's own distances");
            score +=
                (goal.InitialHp - static_cast<float>(pawn->Health)) / goal.InitialMaxHp * GoalHealthValue * goal.Weight;
            score += 1 / static_cast<float>(distance) * GoalDistanceValue * goal.Weight;
        }
        return score;
    }

    const BattleState& _state;
    const AIWeights& _weights;
    const TurnGoals& _goals;
    PawnTermMemo* _memo;
    Positions _positions;
    Threats _threats;
    BitBoard _passingAllies;
    BitBoard _hunters;
};

} // namespace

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
    for (const PawnHandle pawn : state.GetPlayer(GetEnemy(goals.Side)).Pawns) {
        const float unitWeight = unitWeights.contains(pawn->Data) ? unitWeights[pawn->Data] : 0;
        addGoal(*pawn, params.BaseKillEnemyGoal + unitWeight + (pawn->IsHero ? params.BaseKillHeroGoal : 0));
    }
    for (const PawnHandle pawn : state.NeutralPlayer().Pawns)
        if (unitWeights.contains(pawn->Data)) addGoal(*pawn, unitWeights[pawn->Data]);
    return goals;
}

float EvaluateBoard(const BattleState& state, const AIWeights& weights, const TurnGoals& goals) {
    if (state.GameFinished)
        return state.GameWonByPlayer1 == (state.CurrentPlayerId() == PlayerId::One) ? WinningScore : -WinningScore;
    return ScoreContext(state, weights, goals, nullptr).Evaluate();
}

struct BoardEvaluator::Memo : PawnTermMemo {};

BoardEvaluator::BoardEvaluator(const AIWeights& weights, TurnGoals goals)
    : _weights(weights), _goals(std::move(goals)), _memo(std::make_unique<Memo>()) {}

BoardEvaluator::~BoardEvaluator() = default;

float BoardEvaluator::operator()(const BattleState& state) const {
    if (state.GameFinished) return EvaluateBoard(state, _weights, _goals);
    return ScoreContext(state, _weights, _goals, _memo.get()).Evaluate();
}

float EvaluateRunAway(const BattleState& state, const NeutralAiRunAway& params) {
    const Positions positions(state, nullptr);
    const PawnList& everyone = positions.Everyone();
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
        score += positions.RotationPenalty(*runner) * params.Params.RotationGradient[Friends];
    }
    return score;
}

} // namespace veyrun
