/*
 * Builds the closed triangle solids that model parts are made of. ReadSolid looks the shape word
 * up in a table and hands the line's measures to that shape's builder. The builders, the fin
 * aside, describe their shape as a row of cross-sections and leave the corners and triangles to
 * Loft; limbs, spikes and gems first pass through Tube, which lays sections along a path.
 * ReadSolid then sets the anchor and roughens the corners. A caller places the result with
 * Transform, which also keeps the triangles facing outward when the placement mirrors it.
 */
#include "engine/render/model/solids.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "base/random.h"
#include "engine/render/space.h"

namespace veyrun::engine {
namespace {

/// The words of a line that follow its shape and colour.
struct Measures {
    const AssetLine& Line;
    size_t First;

    AssetWord operator[](size_t index) const { return Line[First + index]; }
    size_t Count() const { return Line.Count() - std::min(First, Line.Count()); }
    int Sides(int fallback) const { return std::clamp(Line.Integer("n", fallback), 3, 48); }
};

/// A cross-section: an ellipse, or a single point when its axes are zero.
struct Section {
    glm::vec3 Center;
    glm::vec3 Across;
    glm::vec3 Through;
    float Along;
    /// In sides; a half staggers the facets against the next section's.
    float Turn = 0.5f;
    /// Every second corner is drawn in by this share, which makes folds and stars.
    float Pleat = 0;
};

// Joins neighbouring sections with bands of triangles. Across, the way ahead and Through must form
// a right-handed set, as +X, up and +Z do; then the triangles face outward. Four full sections
// with 4 sides make 18 corners and 32 triangles, caps included.
Solid Loft(std::vector<Section> sections, int sides) {
    const auto isPoint = [](const Section& section) { return glm::length(section.Across) < 1e-4f; };
    const auto cap = [](const Section& end) { return Section{end.Center, glm::vec3(0), glm::vec3(0), end.Along}; };
    // An end that is not a point gets one at its centre, which closes the solid.
    if (!isPoint(sections.front())) sections.insert(sections.begin(), cap(sections.front()));
    if (!isPoint(sections.back())) sections.push_back(cap(sections.back()));

    Solid solid;
    int previousFirst = 0;
    int previousCount = 0;
    float previousTurn = 0;
    for (const Section& section : sections) {
        const int first = int(solid.Points.size());
        const int count = isPoint(section) ? 1 : sides;
        for (int i = 0; i < count; ++i) {
            // With 4 sides a turn of a half puts the corners at 45, 135, 225 and 315 degrees, a
            // turn of 0 on the axes.
            const float angle = (float(i) + section.Turn) * FullTurn / float(sides);
            const glm::vec3 spoke = section.Across * std::sin(angle) + section.Through * std::cos(angle);
            solid.Points.push_back({section.Center + spoke * (i % 2 ? 1 - section.Pleat : 1), section.Along});
        }
        for (int i = 0; i < sides && previousCount > 0; ++i) {
            // A section that is a single point has a count of 1, so the remainders make both its
            // indices equal, and the triangle with that edge is left out below.
            const int a = previousFirst + i % previousCount, b = previousFirst + (i + 1) % previousCount;
            const int c = first + i % count, d = first + (i + 1) % count;
            // The quad is split so that the new corner lies between the two old ones: going from
            // turn 0 to 0.5 that is c, going back it is d.
            const bool ahead = section.Turn >= previousTurn;
            if (a != b) solid.Triangles.emplace_back(a, b, ahead ? c : d);
            if (c != d) solid.Triangles.emplace_back(ahead ? b : a, d, c);
        }
        previousFirst = first;
        previousCount = count;
        previousTurn = section.Turn;
    }
    return solid;
}

Section Level(glm::vec3 center, float radiusX, float radiusZ, float along) {
    return {center, {radiusX, 0, 0}, {0, 0, radiusZ}, along};
}

/// Two directions square to `axis`; the first stays as near to +X as it can.
std::pair<glm::vec3, glm::vec3> FrameOf(glm::vec3 axis, glm::vec3 hint = {1, 0, 0}) {
    // A hint close to the axis would leave almost nothing after the projection, so its components
    // are rotated: +X becomes +Z. The axis must have unit length.
    if (std::abs(glm::dot(axis, hint)) > 0.9f) hint = {hint.y, hint.z, hint.x};
    const glm::vec3 across = glm::normalize(hint - axis * glm::dot(hint, axis));
    // This order of the product gives the handedness that Loft needs.
    return {across, glm::cross(across, axis)};
}

Solid Ball(const Measures& measures) {
    const glm::vec3 center = measures[0].Vector();
    const glm::vec3 radius = measures[1].Vector();
    const float largest = std::max({radius.x, radius.y, radius.z});
    const int sides = measures.Sides(largest < 0.16f ? 5 : largest < 0.4f ? 7 : 8);
    const int bands = std::max(2, sides * 2 / 3);
    std::vector<Section> sections;
    for (int band = 0; band <= bands; ++band) {
        const float angle = float(band) / float(bands) * FullTurn / 2;
        const float height = -std::cos(angle);
        const float width = std::sin(angle);
        sections.push_back(
            Level(center + WorldUp * radius.y * height, radius.x * width, radius.z * width, height / 2 + 0.5f));
        sections.back().Turn = band % 2 ? 0.5f : 0.0f;
    }
    return Loft(sections, sides);
}

Solid Box(const Measures& measures) {
    const glm::vec3 center = measures[0].Vector();
    const glm::vec3 half = measures[1].Vector() / 2.0f;
    const float bevel = std::min({half.x, half.y, half.z}) * 0.3f;
    const float taper = measures.Line.Number("taper", 1);
    const auto level = [&](float y, float inset) {
        const float along = y / half.y / 2 + 0.5f;
        // The corners sit at 45 degrees, so the root of 2 brings the faces out to the full half
        // size. Taper grows from none at the bottom to its full share at the top.
        const float reach = std::sqrt(2.0f) * std::lerp(1.0f, taper, along);
        return Level(center + WorldUp * y, (half.x - inset) * reach, (half.z - inset) * reach, along);
    };
    // A box of 2 by 2 by 2 has a bevel of 0.3 and sections at -1, -0.7, 0.7 and 1, the outer two
    // drawn in to 0.7.
    return Loft({level(-half.y, bevel), level(bevel - half.y, 0), level(half.y - bevel, 0), level(half.y, bevel)}, 4);
}

Solid Lathe(const Measures& measures) {
    const glm::vec3 base = measures[0].Vector();
    const float flat = measures.Line.Number("flat", 1);
    const float pleat = measures.Line.Number("pleat", 0);
    // Two pairs also keep the divisor of along at 1 or more.
    if (measures.Count() < 3) measures.Line.Fail("a lathe needs at least two height,radius pairs");
    std::vector<Section> sections;
    for (size_t i = 1; i < measures.Count(); ++i) {
        const glm::vec2 step = measures[i].Pair();
        const float along = float(i - 1) / float(measures.Count() - 2);
        sections.push_back(Level(base + WorldUp * step.x, step.y, step.y * flat, along));
        sections.back().Pleat = pleat;
    }
    return Loft(sections, measures.Sides(8));
}

/// Rounds the corners of a path of points with radii.
std::vector<glm::vec4> Smoothed(const std::vector<glm::vec4>& path) {
    std::vector<glm::vec4> result{path.front()};
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec4 before = path[std::max<size_t>(i, 2) - 2];
        const glm::vec4 after = path[std::min(i + 1, path.size() - 1)];
        // The given points stay and a new one goes between each two, radius included: evenly
        // spaced 0, 1, 2, 3 give 1.5 in the middle. A path of n points grows to 2n - 1.
        result.push_back((9.0f * (path[i - 1] + path[i]) - before - after) / 16.0f);
        result.push_back(path[i]);
    }
    return result;
}

Solid Tube(const std::vector<glm::vec4>& path, const Measures& measures, int sides, float rounding) {
    const float flat = measures.Line.Number("flat", 1);
    const float wide = measures.Line.Number("wide", 1);
    std::vector<Section> sections;
    glm::vec3 hint(1, 0, 0);
    for (size_t i = 0; i < path.size(); ++i) {
        // The direction at a point runs from the one before to the one after, which bends the
        // section partway into a corner; at the ends it is the single segment there.
        const glm::vec3 run = path[std::min(i + 1, path.size() - 1)] - path[std::max<size_t>(i, 1) - 1];
        if (glm::length(run) < 1e-5f) measures.Line.Fail("two points of the shape coincide");
        const glm::vec3 axis = glm::normalize(run);
        const auto [across, through] = FrameOf(axis, hint);
        // Handing the last direction on keeps the sections from twisting against each other along
        // the path.
        hint = across;
        const float radius = path[i].w;
        const Section section{path[i], across * radius * wide, through * radius * flat,
                              float(i) / float(path.size() - 1)};
        const auto dome = [&](float sign) {
            // A dome is a section of 0.55 the size set a little beyond the end: radius 0.3 and
            // rounding 0.6 push it out by 0.18. A pointed end gets none.
            if (radius * rounding > 0)
                sections.push_back({section.Center + axis * sign * radius * rounding, section.Across * 0.55f,
                                    section.Through * 0.55f, section.Along});
        };
        if (i == 0) dome(-1);
        sections.push_back(section);
        if (i + 1 == path.size()) dome(1);
    }
    return Loft(sections, sides);
}

Solid Limb(const Measures& measures) {
    std::vector<glm::vec4> path;
    float thickest = 0;
    for (size_t i = 0; i < std::max<size_t>(measures.Count(), 4); i += 2) {
        path.emplace_back(measures[i].Vector(), measures[i + 1].Number());
        thickest = std::max(thickest, path.back().w);
    }
    for (int pass = std::min(measures.Line.Integer("smooth", 0), 3); pass > 0; --pass)
        path = Smoothed(path);
    const bool thin = thickest < 0.14f;
    return Tube(path, measures, measures.Sides(thin ? 4 : thickest < 0.45f ? 6 : 8), thin ? 0 : 0.6f);
}

Solid Spike(const Measures& measures) {
    return Tube({{measures[0].Vector(), measures[2].Number()}, {measures[1].Vector(), 0}}, measures, measures.Sides(4),
                0);
}

Solid Gem(const Measures& measures) {
    const glm::vec3 from = measures[0].Vector();
    const glm::vec3 to = measures[1].Vector();
    const float radius = measures[2].Number();
    return Tube({{from, radius * 0.55f}, {glm::mix(from, to, 0.7f), radius}, {to, 0}}, measures, measures.Sides(5), 0);
}

Solid Leaf(const Measures& measures) {
    const glm::vec3 from = measures[0].Vector();
    const glm::vec3 to = measures[1].Vector();
    const float width = measures[2].Number();
    if (from == to) measures.Line.Fail("two points of the shape coincide");
    const glm::vec3 axis = glm::normalize(to - from);
    const glm::quat roll = glm::angleAxis(glm::radians(measures.Line.Number("roll", 0)), axis);
    const glm::vec3 across = roll * FrameOf(axis).first;
    const glm::vec3 through = glm::cross(across, axis);
    const float bow = measures.Line.Number("bow", 0);
    std::vector<Section> sections;
    // Pairs of way along and share of the width. The leaf is widest at 0.3, and the bow lifts it
    // by the same share, so both tips stay where the line puts them.
    for (const glm::vec2 step : {glm::vec2(0, 0), glm::vec2(0.3f, 1), glm::vec2(0.65f, 0.8f), glm::vec2(1, 0)}) {
        const float reach = width * step.y;
        sections.push_back({glm::mix(from, to, step.x) + WorldUp * bow * step.y, across * reach,
                            through * reach * measures.Line.Number("flat", 0.25f), step.x, 0});
    }
    return Loft(sections, 4);
}

// An outline of three or more points, filled by fans of triangles to a middle point on either
// face. Indices count and count + 1 are those two points, added after the loop.
Solid Fin(const Measures& measures) {
    Solid solid;
    glm::vec3 center(0);
    const int count = int(std::max<size_t>(measures.Count(), 3));
    for (int i = 0; i < count; ++i) {
        solid.Points.push_back({measures[i].Vector(), 0});
        center += solid.Points.back().Position / float(count);
    }
    glm::vec3 normal(0);
    float reach = 0;
    for (int i = 0; i < count; ++i) {
        normal += glm::cross(solid.Points[i].Position - center, solid.Points[(i + 1) % count].Position - center);
        reach = std::max(reach, glm::distance(solid.Points[i].Position, solid.Points[0].Position));
        solid.Triangles.emplace_back(i, (i + 1) % count, count);
        solid.Triangles.emplace_back((i + 1) % count, i, count + 1);
    }
    // An outline with area also has a reach above 0, which the division below depends on.
    if (glm::length(normal) < 1e-6f) measures.Line.Fail("the fin has no area");
    const glm::vec3 swell = glm::normalize(normal) * measures.Line.Number("thick", 0.08f);
    solid.Points.push_back({center + swell, 0});
    solid.Points.push_back({center - swell, 0});
    for (Solid::Point& point : solid.Points)
        point.Along = glm::distance(point.Position, solid.Points[0].Position) / reach;
    return solid;
}

Solid Ring(const Measures& measures) {
    const glm::vec3 center = measures[0].Vector();
    const float radius = measures[1].Number();
    const float thickness = measures[2].Number();
    const float arc = glm::radians(measures.Line.Number("arc", 360));
    // Here the option "n" counts the pieces along the arc; the section itself has 4 corners.
    const int steps = measures.Sides(10);
    const bool open = arc < FullTurn - 0.01f;
    std::vector<Section> sections;
    for (int i = 0; i <= steps; ++i) {
        const float along = float(i) / float(steps);
        const float angle = (along - 0.5f) * arc;
        const glm::vec3 outward(std::sin(angle), 0, std::cos(angle));
        // An open ring thins to a point at both ends; a quarter of the way along it has 0.87 of
        // its thickness.
        const float girth = open ? thickness * std::sqrt(std::max(0.0f, 4 * along * (1 - along))) : thickness;
        sections.push_back(
            {center + outward * radius, outward * girth, WorldUp * girth * measures.Line.Number("flat", 1), along, 0});
    }
    return Loft(sections, 4);
}

// ReadPart in the model reader asks for these names to tell a shape word from a joint word, so an
// entry added here can't serve as a leading joint name.
constexpr std::pair<std::string_view, Solid (*)(const Measures&)> Shapes[] = {
    {"ball", Ball}, {"box", Box},   {"lathe", Lathe}, {"limb", Limb}, {"spike", Spike},
    {"gem", Gem},   {"leaf", Leaf}, {"fin", Fin},     {"ring", Ring}};

auto FindShape(std::string_view name) {
    return std::ranges::find(Shapes, name, [](const auto& shape) { return shape.first; });
}

} // namespace

void Solid::Transform(const glm::mat4& matrix) {
    for (Point& point : Points)
        point.Position = Apply(matrix, point.Position);
    Anchor = Apply(matrix, Anchor);
    // Six times the signed volume. It comes out negative when the matrix mirrors or the sections
    // ran the other way, and then the winding is reversed.
    float volume = 0;
    for (const glm::ivec3 corner : Triangles)
        volume += glm::dot(Points[corner.x].Position - Anchor,
                           glm::cross(Points[corner.y].Position - Anchor, Points[corner.z].Position - Anchor));
    if (volume < 0)
        for (glm::ivec3& corner : Triangles)
            std::swap(corner.y, corner.z);
}

bool IsShapeName(std::string_view word) {
    return FindShape(word) != std::end(Shapes);
}

Solid ReadSolid(const AssetLine& line, size_t shapeWord) {
    const auto shape = FindShape(line[shapeWord].Text);
    if (shape == std::end(Shapes)) line.Fail(fmt::format("unknown shape '{}'", line[shapeWord].Text));
    const Measures measures{line, shapeWord + 2};
    Solid solid = shape->second(measures);
    // Placements turns and shrinks copies of a shape about this first point.
    solid.Anchor = measures[0].Vector();

    // Seeded by the line's own numbers, so that a rock keeps its shape when lines are added above it.
    const float rough = line.Number("rough", 0);
    Random random(uint32_t(solid.Points.size()) * 7919u + uint32_t(glm::length(solid.Anchor) * 9973) + 12345u);
    for (Solid::Point& point : solid.Points)
        for (int axis = 0; axis < 3 && rough > 0; ++axis)
            point.Position[axis] += random.NextFloat(-rough, rough);
    return solid;
}

} // namespace veyrun::engine
