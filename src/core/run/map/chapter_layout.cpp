/*
 * Builds the geometry and the connections of a chapter: how many nodes each step has, where they
 * stand, which are linked, and how the result is loosened. Nodes are stored step by step with the
 * single final node last, and the later stages rely on that order. Edges need positions, because
 * nearness and crossing are measured on them, and relaxing needs edges, because they supply the
 * pull. The path lookup follows the finished edges from step to step.
 */
#include "core/run/map/chapter_layout.h"

#include "base/numbers.h"
#include "core/util/arrays.h"

#include <cmath>

namespace veyrun::MapGenerator {
namespace {

using Edge = RoguelikeMap::Edge;

constexpr int MaxRepeatsOfACount = 2;
constexpr int MaxRedraws = 1000;

float SquaredLength(Vector2 v) {
    return v.x * v.x + v.y * v.y;
}
float Length(Vector2 v) {
    return std::sqrt(SquaredLength(v));
}

// A vector too short to have a usable direction gives zero, which avoids dividing by a length near
// 0.
Vector2 Unit(Vector2 v) {
    const float length = Length(v);
    return length > 0.00001f ? Vector2{v.x / length, v.y / length} : Vector2{};
}

float Jitter(Random& rng, float reach) {
    return rng.NextFloat(-reach, reach);
}

bool CounterClockwise(Vector2 p, Vector2 q, Vector2 r) {
    return (q.x - p.x) * (r.y - p.y) > (q.y - p.y) * (r.x - p.x);
}

// Two segments cross when the ends of each lie on different sides of the other. Edges that share a
// node give opposite turns in the two tests and so do not count as crossing, which lets a node
// have several edges.
bool Cross(const Chapter& chapter, Edge first, Edge second) {
    const auto& at = chapter.Nodes.Position;
    const Vector2 a = at[first.From], b = at[first.To], c = at[second.From], d = at[second.To];
    return CounterClockwise(a, c, d) != CounterClockwise(b, c, d) &&
           CounterClockwise(a, b, c) != CounterClockwise(a, b, d);
}

// The step must hold at least one node, since the minimum of an empty range is undefined. On a tie
// the first node wins.
int NearestInStep(const Chapter& chapter, int node, int step) {
    const auto& at = chapter.Nodes.Position;
    return std::ranges::min(chapter.NodesOfStep(step), {}, [&](int other) { return Length(at[other] - at[node]); });
}

// Searches depth first, extending its own copy of the path and taking each node off again before
// trying the next. Edges 0-1, 0-2, 1-3 and 2-3 give {0,1,3} and {0,2,3}. At the final node no
// further step exists, so the search ends there.
void ExtendPath(const Chapter& chapter, std::vector<int> path, std::vector<std::vector<int>>& paths) {
    const int node = path.back();
    if (node == chapter.FinalNode()) paths.push_back(path);
    for (const int next : chapter.NodesOfStep(chapter.Nodes.StepIdx[node] + 1)) {
        if (!Contains(chapter.Edges, Edge{node, next})) continue;
        path.push_back(next);
        ExtendPath(chapter, path, paths);
        path.pop_back();
    }
}

} // namespace

std::vector<int> GenerateNodeCounts(const MapGenConfig::ChapterConfig& config, Random& rng) {
    // A row without nodes would cut every path through the chapter.
    const auto draw = [&] { return std::max(1, RoundToInt(config.NodesPerStep.Evaluate(rng.NextFloat()))); };
    std::vector<int> counts;
    int previous = 1;
    int repeats = 0;
    for (int step = 0; step < config.Steps; ++step) {
        int count = draw();
        // A curve that gives only one count would be redrawn for ever.
        for (int redraws = 0; count == previous && repeats >= MaxRepeatsOfACount && redraws < MaxRedraws; ++redraws)
            count = draw();
        // Counts how often the last value has been repeated: 3, 3, 3 brings it to 2, and a fourth
        // 3 is redrawn. As the previous count starts at 1, a chapter can open with only two rows
        // of one node before redrawing sets in. After MaxRedraws the repeat is accepted.
        repeats = count == previous ? repeats + 1 : 0;
        previous = count;
        counts.push_back(count);
    }
    // The final node's step comes on top of the configured ones, so 10 steps give 11 counts.
    counts.push_back(1);
    return counts;
}

Chapter GenerateNodePositions(const MapGenConfig::LayoutParams& layout, std::span<const int> counts, Random& rng) {
    Chapter chapter{.TotalSteps = Count(counts)};
    Chapter::NodeData& nodes = chapter.Nodes;
    for (int step = 0; step < chapter.TotalSteps; ++step) {
        // Centres the row on x = 0: three nodes start at -1, two at -0.5. The jitter added here
        // moves the whole row, and each node then gets its own.
        const float offset = 0.5f - 0.5f * float(counts[step]) + Jitter(rng, layout.RowRandomHorizontalDisplacement);
        for (int column = 0; column < counts[step]; ++column) {
            const float x = offset + Jitter(rng, layout.RandomDisplacement.x) + float(column);
            // Nodes of the first step take no draw for y, so changing this would shift every later
            // draw from the same Random.
            const float y = step == 0 ? 0 : float(-step) + Jitter(rng, layout.RandomDisplacement.y);
            nodes.Position.push_back({x, y});
            nodes.StepIdx.push_back(step);
        }
    }
    nodes.Position.back().y -= layout.LastNodeYOffset;
    // -1 marks a node whose event or battle has not been chosen; GenerateNodeConfig tests for it.
    nodes.ConfigIdx.assign(nodes.Position.size(), -1);
    return chapter;
}

void GenerateEdges(Chapter& chapter, float connectivity, Random& rng) {
    const auto& stepOf = chapter.Nodes.StepIdx;
    // The first pass gives every node after the first step a way in, the second gives every node
    // before the last a way out, so no node is a dead end. Both can propose the same edge.
    for (int to = 0; to < chapter.NodeCount(); ++to)
        if (stepOf[to] > 0) TryAdd(chapter.Edges, {NearestInStep(chapter, to, stepOf[to] - 1), to});
    for (int from = 0; from < chapter.FinalNode(); ++from)
        TryAdd(chapter.Edges, {from, NearestInStep(chapter, from, stepOf[from] + 1)});

    for (int from = 0; from < chapter.FinalNode(); ++from) {
        if (stepOf[from] == 0) continue;
        for (const int to : chapter.NodesOfStep(stepOf[from] + 1)) {
            const auto inTheWay = [&](Edge other) {
                return stepOf[other.From] == stepOf[from] && Cross(chapter, {from, to}, other);
            };
            // The draw stands first so that each candidate costs exactly one, whether or not an
            // edge is in the way.
            if (rng.NextFloat() < connectivity && std::ranges::none_of(chapter.Edges, inTheWay))
                TryAdd(chapter.Edges, {from, to});
        }
    }
}

void RelaxEdges(Chapter& chapter, const MapGenConfig::LayoutParams& layout, Random& rng) {
    auto& at = chapter.Nodes.Position;
    // A fractional setting rounds up: 2.5 gives three rounds. Forces are gathered from the
    // positions at the start of a round and applied together, so node order does not affect them.
    for (int round = 0; float(round) < layout.RelaxationSteps; ++round) {
        std::vector<Vector2> forces(at.size());
        for (const auto [from, to] : chapter.Edges) {
            // Edges act as springs of length 1: one of length 3 pulls both ends inwards with 2,
            // one of length 0.5 pushes them apart with 0.5.
            const float stretch = Length(at[to] - at[from]) - 1;
            forces[from] += Unit(at[to] - at[from]) * stretch;
            forces[to] += Unit(at[from] - at[to]) * stretch;
        }
        for (int node = 0; node < chapter.NodeCount(); ++node) {
            for (const Vector2 other : at)
                // A node on the very same spot pushes in no direction; the force would be 0 times infinity.
                if (const Vector2 away = at[node] - other; away != Vector2{})
                    forces[node] += Unit(away) * (layout.RelaxationRepellance / SquaredLength(away));
        }
        // Node 0 and the final node stay where they are and anchor the map.
        for (int node = 1; node < chapter.FinalNode(); ++node) {
            const float x = Jitter(rng, layout.RelaxationTurbulence);
            const float y = Jitter(rng, layout.RelaxationTurbulence);
            at[node] += forces[node] * layout.RelaxationForce + Vector2{x, y};
        }
    }
}

std::vector<std::vector<int>> CreatePathsLookup(const Chapter& chapter) {
    std::vector<std::vector<int>> paths;
    for (const int start : chapter.NodesOfStep(0))
        ExtendPath(chapter, {start}, paths);
    return paths;
}

} // namespace veyrun::MapGenerator
