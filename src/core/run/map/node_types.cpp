/*
 * Assigns a type to every node of a chapter whose edges are already in place. PickNodeTypes draws
 * how many elites, refuges and events to aim for, places them in that order, fills the remaining
 * nodes with battles and encounters, and may finally turn one node into an unlock battle. The
 * picker works directly on the chapter's type list, where a value can be a set of flags until the
 * node is settled. Edges and complete paths decide which types a placement takes away from other
 * nodes.
 */
#include "core/data/specific_references.h"
#include "core/data/world_data.h"
#include "core/run/map/chapter_layout.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"

#include <cmath>
#include <numeric>

namespace veyrun::MapGenerator {
namespace {

using enum MapNodeType;

/// Each node starts as the set of the types that it may still become, and the sets shrink as types are placed.
class NodeTypePicker {
public:
    // The chapter's edges must exist by now, since the paths are computed once and kept. The boss
    // is appended after the other sets and so lands at the final node's index.
    NodeTypePicker(Chapter& chapter, Random& rng)
        : _chapter(chapter), _types(chapter.Nodes.Type), _order(chapter.FinalNode()),
          _paths(CreatePathsLookup(chapter)) {
        _types.assign(_order.size(), BattleStandard | BattleElite | Event | Refuge | Encounter);
        _types.push_back(Boss);
        std::iota(_order.begin(), _order.end(), 0);
        Shuffle(_order, rng);
    }

    // Steps count from 0, so a step of 3 takes the types from steps 0, 1 and 2.
    void ForbidAboveStep(MapNodeType types, int step) {
        for (const int node : _order)
            if (_chapter.Nodes.StepIdx[node] < step) _types[node] &= ~types;
    }

    // Takes the first nodes in shuffled order that still allow the type, so fewer than the count
    // are placed when candidates run out. Neighbours lose the type, which keeps two of a kind from
    // being joined by an edge.
    void Place(MapNodeType type, int count, int limitPerPath) {
        for (const int node : _order) {
            if (count <= 0) break;
            if (!HasAll(_types[node], type)) continue;
            _types[node] = type;
            for (const auto [from, to] : _chapter.Edges)
                if (from == node || to == node) _types[from == node ? to : from] &= ~type;
            CollapsePaths(type, limitPerPath);
            --count;
        }
        // Whatever was not placed is ruled out, so the type cannot linger in the sets of unsettled
        // nodes.
        Forbid(type, _order);
    }

    // Place is never called for standard battles or encounters, so each unsettled node still has
    // both flags and is settled here. With a chance of 0.25, a draw of 0.2 gives an encounter and
    // 0.3 a battle.
    void FillWithBattles(float encounterChance, Random& rng) {
        for (const int node : _order)
            if (HasAny(_types[node], BattleStandard | Encounter))
                _types[node] = rng.NextFloat() < encounterChance ? Encounter : BattleStandard;
    }

    /// A standard battle in the second half of the chapter, if there is one.
    void PlaceUnlock(MapNodeType type) {
        // With 10 nodes before the boss the middle is 5, so nodes 6 to 9 are candidates, and the
        // shuffled order picks among them without a new draw. If none is a standard battle, node 5
        // is overwritten whatever it was.
        const int middle = Count(_order) / 2;
        const int* node = TryFind(_order, [&](int n) { return n > middle && _types[n] == BattleStandard; });
        _types[node ? *node : middle] = type;
    }

private:
    /// Takes the type from those of the nodes that have not become it.
    void Forbid(MapNodeType type, std::span<const int> nodes) {
        for (const int node : nodes)
            if (_types[node] != type) _types[node] &= ~type;
    }

    void CollapsePaths(MapNodeType type, int limitPerPath) {
        std::vector<std::span<const int>> pathsWithout;
        for (const auto& path : _paths) {
            const auto placed = std::ranges::count_if(path, [&](int node) { return _types[node] == type; });
            // Runs after each placement, so a path is closed as soon as it reaches its limit: with
            // a limit of 2, the second one takes the type from the rest of that path.
            if (placed == limitPerPath) Forbid(type, path);
            if (placed == 0) pathsWithout.push_back(path);
        }
        // The last way to the boss that avoids every elite stays that way.
        if (type == BattleElite && pathsWithout.size() == 1) Forbid(type, pathsWithout.front());
    }

    const Chapter& _chapter;
    std::vector<MapNodeType>& _types;
    /// Every node but the boss, shuffled.
    std::vector<int> _order;
    std::vector<std::vector<int>> _paths;
};

// The first match wins: while the world's guide is still locked, its battle comes before the
// Pathfinder one. The live profile is read, so one seed can give different types to different
// players.
MapNodeType ChooseUnlock(WorldId world, UnlockNodes unlocks) {
    if (!unlocks.Allowed) return None;
    if (unlocks.Vuzo) return VuzoUnlock;
    if (!Contains(PlayerProfile::Current().UnlockedGuides, world->GuideUnlocked)) return GuideUnlock;
    return unlocks.Pathfinder ? PathfinderUnlock : None;
}

} // namespace

void PickNodeTypes(Chapter& chapter, const MapGenConfig& config, UnlockNodes unlocks, Random& rng) {
    NodeTypePicker picker(chapter, rng);
    const auto& chances = config.NodeChances;
    // Rounds up, so 2.1 means 3. All three counts are drawn before anything is placed.
    const auto drawCount = [&](const Curve& curve) { return int(std::ceil(curve.Evaluate(rng.NextFloat()))); };
    const int elites = drawCount(chances.EliteCount);
    const int refuges = drawCount(chances.RefugeCount);
    const int events = drawCount(chances.Event);

    // Has to precede the placements, which settle nodes for good. Elites go first, while the sets
    // are widest.
    picker.ForbidAboveStep(BattleElite | Refuge, config.FirstEliteAndRefugeStep);
    picker.Place(BattleElite, elites, config.NodePerPathLimits.Elite);
    picker.Place(Refuge, refuges, config.NodePerPathLimits.Refuge);
    picker.Place(Event, events, config.NodePerPathLimits.Event);
    picker.FillWithBattles(chances.Encounter / (chances.Encounter + chances.Battle), rng);
    // Comes last because it looks for a settled standard battle to replace.
    if (const MapNodeType unlock = ChooseUnlock(chapter.World, unlocks); unlock != None) picker.PlaceUnlock(unlock);
}

} // namespace veyrun::MapGenerator
