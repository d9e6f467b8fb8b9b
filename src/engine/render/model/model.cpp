/*
 * Turns the lines of a model asset into joints, clips, effects and two meshes, and poses the
 * joints of a finished model. A first pass gathers joints and scale, because the second needs both
 * wherever they stand in the block. Parts pass through ReadPart, which handles mirrored sides and
 * then either recurses into another block through ReadUse or builds a solid in ReadShape, whose
 * moved copies feed the facet mesh and the hull mesh. Layering of clips waits until the lines are
 * all read. PlaceJoints later turns a pose into matrices.
 */
#include "engine/render/model/model.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/model/solids.h"
#include "engine/render/space.h"

namespace veyrun::engine {
namespace {

// ReadUse counts a block used directly as 1, so six nested blocks are allowed and the seventh
// stops the reading.
constexpr int MaxNesting = 6;
constexpr glm::mat4 Identity(1);

// Must match the attribute lists of Facets and Hull in the header, field by field.
struct Vertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    glm::u8vec4 Color;
    float Joint;
};

/// "arm*" is both arms, "arm^" both in turn, anything else one joint.
struct JointWord {
    std::string Name;
    bool Mirrored = false;
    bool Alternate = false;

    explicit JointWord(std::string_view word) : Mirrored(word.ends_with('*') || word.ends_with('^')) {
        Alternate = word.ends_with('^');
        // Mirrored counts as 1 here and cuts the mark off: "arm^" becomes "arm", while a plain
        // "arm" stays whole.
        Name = word.substr(0, word.size() - Mirrored);
    }
};

glm::mat4 About(glm::vec3 point, const glm::mat4& change) {
    return glm::translate(Identity, point) * change * glm::translate(Identity, -point);
}

/// Where the copies of a part go, as its options "rot", "row", "around" and "fan" ask.
std::vector<glm::mat4> Placements(const AssetLine& line, glm::vec3 anchor) {
    // A copy is turned by "rot", then shrunk and fanned, all about the anchor, then shifted along
    // the row and last swung about the pivot. The products are written in reverse, since the
    // rightmost matrix acts first.
    const glm::mat4 turned = About(anchor, glm::mat4_cast(Euler(line.Vector("rot", glm::vec3(0)))));
    const glm::vec3 step = line.Vector("step", glm::vec3(0));
    const glm::vec3 fan = line.Vector("fan", glm::vec3(0));
    const glm::vec3 pivot = line.Vector("pivot", glm::vec3(0));
    const int around = line.Integer("around", 1);
    std::vector<glm::mat4> placements;
    // With row 3, step 0.5 0 0 and shrink 0.5 the copies stand at 0, 0.5 and 1 with sizes 1, 0.5
    // and 0.25; around 4 repeats them at 0, 90, 180 and 270 degrees, twelve in all.
    for (int i = 0; i < line.Integer("row", 1); ++i) {
        const float size = std::pow(line.Number("shrink", 1), float(i));
        const glm::mat4 varied = glm::mat4_cast(Euler(fan * float(i))) * glm::scale(Identity, glm::vec3(size));
        const glm::mat4 inRow = glm::translate(Identity, step * float(i)) * About(anchor, varied) * turned;
        for (int k = 0; k < around; ++k)
            placements.push_back(About(pivot, glm::mat4_cast(Yaw(360.0f * float(k) / float(around)))) * inRow);
    }
    return placements;
}

class ModelReader {
public:
    explicit ModelReader(const AssetBlock& block) : _lines(block.InheritedLines()), _palette(_lines) {}

    Model Read() {
        for (const AssetLine* line : _lines) {
            if (line->Is("joint")) ReadJoint(*line);
            if (line->Is("scale")) _scale = (*line)[1].Number();
        }
        for (const AssetLine* line : _lines)
            ReadLine(*line);
        // ReadJoint leaves pivots unscaled, while parts, tracks, effects and the bust are scaled
        // as they are read. Doing it once here brings them into the same units.
        for (Model::Joint& joint : _model.Joints)
            joint.Pivot *= _scale;
        LayerClips();
        _model.Accent = _accent.value_or(_model.Accent);
        _model.Facets.Set(_facets);
        _model.Hull.Set(_hull, _hullIndices);
        return std::move(_model);
    }

private:
    /// Where the parts being read go: a block brought in by "use" hangs on the joint of that line.
    struct Mount {
        const Palette& Colors;
        glm::mat4 Matrix;
        std::optional<int> Joint;
        int Depth = 0;
    };

    void ReadLine(const AssetLine& line) {
        if (line.Is("colors") || line.Is("joint") || line.Is("scale")) return;
        if (line.Is("clip"))
            OpenClip(line);
        else if (line.Is("bust"))
            _model.Bust = glm::vec4(line[1].Vector(), line[2].Number()) * _scale;
        else if (line.Is("accent"))
            _accent = _palette.Read(line[1]).Color;
        else if (line.Is("ground"))
            _model.Moss = _palette.Read(line[1]).Color;
        else if (line.Is("effect") || line.Is("cue"))
            (line.Is("cue") ? _model.CuedEffects : _model.Effects)
                .emplace_back(AssetCatalog::Require("effect", line[1]).Name(),
                              line.Vector("at", glm::vec3(0)) * _scale);
        else if (IsChannelName(line[1].Text))
            AddTracks(line);
        else
            ReadPart(line, {_palette, glm::scale(Identity, glm::vec3(_scale)), std::nullopt});
    }

    /// The right (side 1) or left (side -1) joint of a pair, or else the single joint of that name.
    int FindSide(const std::string& name, int side) const {
        // The pair is tried first: "arm" on side 1 finds "arm.R", a single "body" serves both
        // sides, and "arm.L" finds no "arm.L.R" and falls back to itself.
        const int paired = _model.FindJoint(name + (side > 0 ? ".R" : ".L"));
        return paired >= 0 ? paired : _model.FindJoint(name);
    }

    int RequireSide(const AssetLine& line, const std::string& name, int side) const {
        const int joint = FindSide(name, side);
        if (joint < 0) line.Fail(fmt::format("unknown joint or shape '{}'", name));
        return joint;
    }

    void ReadJoint(const AssetLine& line) {
        const JointWord word(line[1].Text);
        for (int side = 1; side >= (word.Mirrored ? -1 : 1); side -= 2) {
            const std::string name = word.Name + (!word.Mirrored ? "" : side > 0 ? ".R" : ".L");
            const glm::vec3 pivot = line[2].Vector() * glm::vec3(side, 1, 1);
            // A known joint just gets a new pivot; its index and parent stay. A new one needs its
            // parent in the list already, which puts parents before children as PlaceJoints
            // requires.
            if (const int known = _model.FindJoint(name); known >= 0)
                _model.Joints[known].Pivot = pivot;
            else
                _model.Joints.push_back({name, RequireSide(line, std::string(line[3].Text), side), pivot});
        }
        if (_model.Joints.size() > Model::MaxJoints) line.Fail("too many joints");
    }

    void OpenClip(const AssetLine& line) {
        const auto known = std::ranges::find(_model.Clips, line[1].Text, &Clip::Name);
        // Taken before push_back invalidates the iterator. For a new clip this is the old size,
        // which is where the clip then lands.
        _openClip = known - _model.Clips.begin();
        if (known == _model.Clips.end()) _model.Clips.push_back({std::string(line[1].Text)});
        Clip& clip = _model.Clips[*_openClip];
        // A length starts the clip afresh and drops tracks, events and layering from earlier lines
        // of that name; without one the line reopens the clip and adds to it.
        if (line.Count() > 2) {
            clip = {clip.Name, line[2].Number()};
            _layeredOn.erase(*_openClip);
            if (clip.Seconds <= 0) line.Fail("a clip must take some time");
        }
        for (const auto& [key, value] : line.Options) {
            if (key == "over")
                _layeredOn.insert_or_assign(*_openClip, AssetWord{value, &line});
            else
                clip.Events.push_back(ReadEvent(line, key, value));
        }
    }

    // "TriggerVFX:2" with the value 0.4 gives the name "TriggerVFX", the number 0.4 and the
    // argument 2. Without a colon the whole key is the name and the argument keeps its default.
    static Clip::Event ReadEvent(const AssetLine& line, std::string_view key, std::string_view value) {
        Clip::Event event{std::string(key.substr(0, key.find(':'))), AssetWord{value, &line}.Number()};
        if (const size_t colon = key.find(':'); colon != std::string_view::npos)
            event.Argument = AssetWord{key.substr(colon + 1), &line}.Integer();
        return event;
    }

    void AddTracks(const AssetLine& line) {
        if (!_openClip) line.Fail("a movement needs a clip line before it");
        const JointWord word(line[0].Text);
        std::vector<Clip::Track>& tracks = _model.Clips[*_openClip].Tracks;
        for (Clip::Track& track : ReadTracks(line)) {
            // Shifts are lengths and follow the scale, the other channels do not. This must
            // precede the mirroring, so that both sides get scaled values.
            if (track.Channel >= JointPose::X && track.Channel <= JointPose::Z) {
                track.Amplitude *= _scale;
                for (glm::vec2& key : track.Keys)
                    key.y *= _scale;
            }
            track.Joint = RequireSide(line, word.Name, 1);
            if (word.Mirrored) tracks.push_back(track.Mirrored(RequireSide(line, word.Name, -1), word.Alternate));
            tracks.push_back(std::move(track));
        }
    }

    // Appends the base's tracks, not its events or length. The map runs by rising index, so with 2
    // over 1 and 1 over 0, clip 1 already holds the tracks of 0 when 2 copies it.
    void LayerClips() {
        for (const auto& [index, baseName] : _layeredOn) {
            const Clip* base = _model.FindClip(baseName.Text);
            Clip& clip = _model.Clips[index];
            if (!base || base == &clip) baseName.Line->Fail(fmt::format("unknown clip '{}'", baseName.Text));
            clip.Tracks.insert(clip.Tracks.end(), base->Tracks.begin(), base->Tracks.end());
        }
    }

    void ReadPart(const AssetLine& line, const Mount& mount) {
        line.AllowOptions("n rot rough flat wide smooth taper pleat roll bow thick arc row step fan shrink around "
                          "pivot at scale halo");
        const size_t shapeWord = IsShapeName(line[0].Text) || line.Is("use") ? 0 : 1;
        const JointWord word(shapeWord ? line[0].Text : "");
        for (int side = 1; side >= (word.Mirrored ? -1 : 1); side -= 2) {
            // Within a used block the joint of the "use" line replaces the parts' own joint words,
            // though their mirror marks still count.
            const int joint = mount.Joint ? *mount.Joint : word.Name.empty() ? 0 : RequireSide(line, word.Name, side);
            const glm::mat4 matrix = mount.Matrix * glm::scale(Identity, glm::vec3(side, 1, 1));
            if (line[shapeWord] == "use")
                ReadUse(line, line[shapeWord + 1], {mount.Colors, matrix, joint, mount.Depth + 1});
            else
                ReadShape(line, shapeWord, {mount.Colors, matrix, joint});
        }
    }

    // Reads just the shape and "use" lines of the block, so the joints, clips and scale of a used
    // model have no effect here.
    void ReadUse(const AssetLine& line, AssetWord name, const Mount& mount) {
        if (mount.Depth > MaxNesting) line.Fail("the part uses itself");
        const AssetBlock* part = AssetCatalog::Find("part", name.Text);
        const auto lines = (part ? *part : AssetCatalog::Require(Model::Kind, name)).InheritedLines();
        Palette colors(lines);
        colors.Override(mount.Colors);
        const glm::vec3 at = line.Vector("at", glm::vec3(0));
        const glm::mat4 local = glm::scale(glm::translate(Identity, at), line.Vector("scale", glm::vec3(1)));
        const auto isPart = [](std::string_view word) { return IsShapeName(word) || word == "use"; };
        for (const glm::mat4& placement : Placements(line, at))
            for (const AssetLine* inner : lines)
                if (inner->Count() > 1 && (isPart(inner->Words[0]) || isPart(inner->Words[1])))
                    ReadPart(*inner, {colors, mount.Matrix * placement * local, mount.Joint, mount.Depth});
    }

    void ReadShape(const AssetLine& line, size_t shapeWord, const Mount& mount) {
        const Solid shape = ReadSolid(line, shapeWord);
        const std::vector<Paint> paints = mount.Colors.ReadGradient(line[shapeWord + 1]);
        const bool shines = paints.back().Glows && line[shapeWord] == "ball";
        if (paints.back().Glows && !_accent) _accent = paints.back().Color;
        // The solid is built once and copied, so the copies of a rough shape have the same bumps.
        for (const glm::mat4& placement : Placements(line, shape.Anchor)) {
            Solid solid = shape;
            solid.Transform(mount.Matrix * placement);
            AddFacets(solid, paints, *mount.Joint);
            AddHull(solid, *mount.Joint);
            if (const float halo = line.Number("halo", shines ? 3.2f : 0); halo > 0)
                AddHalo(solid, *mount.Joint, halo, paints.back().Color);
        }
    }

    void AddHalo(const Solid& solid, int joint, float reach, Color color) {
        glm::vec3 center(0);
        for (const Solid::Point& point : solid.Points)
            center += point.Position / float(solid.Points.size());
        float size = 0;
        for (const Solid::Point& point : solid.Points)
            size = std::max(size, glm::distance(point.Position, center));
        _model.Halos.push_back({joint, center, size * reach, color});
    }

    void AddFacets(const Solid& solid, const std::vector<Paint>& paints, int joint) {
        for (const glm::ivec3 triangle : solid.Triangles) {
            const auto position = [&](int corner) { return solid.Points[triangle[corner]].Position; };
            const glm::vec3 area = glm::cross(position(1) - position(0), position(2) - position(0));
            if (glm::length(area) < 1e-8f) continue;
            const glm::vec3 normal = glm::normalize(area);
            // Each plane gets a tone of its own, as if cut by hand; facets in one plane agree.
            const float tone = 1 + 0.035f * std::sin(glm::dot(normal, glm::vec3(37, 23, 51)));
            for (int corner = 0; corner < 3; ++corner) {
                // With three paints an Along of 0.75 becomes 1.5, halfway from the second to the
                // third. At 1 the clamp makes both ends of the mix the last paint.
                const float along = solid.Points[triangle[corner]].Along * float(paints.size() - 1);
                const Paint& from = paints[size_t(along)];
                const Paint& to = paints[std::min(size_t(along) + 1, paints.size() - 1)];
                const glm::vec4 color = glm::mix(glm::vec4(Rgb(from.Color) * tone, from.Glows),
                                                 glm::vec4(Rgb(to.Color) * tone, to.Glows), glm::fract(along));
                // The tone can lift a channel to 1.035, and a byte holds no more than 255.
                _facets.push_back({position(corner), normal, glm::min(color, 1.0f) * 255.0f, float(joint)});
            }
        }
    }

    void AddHull(const Solid& solid, int joint) {
        const size_t first = _hull.size();
        for (const Solid::Point& point : solid.Points) {
            _hull.push_back({point.Position, glm::vec3(0, 1e-9f, 0), {}, float(joint)});
            _model.Corners.push_back(point.Position);
            // Both start at 1, so a prop 0.4 tall still has a Height of 1.
            _model.Height = std::max(_model.Height, point.Position.y);
            _model.Radius = std::max(_model.Radius, std::hypot(point.Position.x, point.Position.z));
        }
        for (const glm::ivec3 triangle : solid.Triangles) {
            const auto vertex = [&](int corner) -> Vertex& { return _hull[first + triangle[corner]]; };
            const glm::vec3 area =
                glm::cross(vertex(1).Position - vertex(0).Position, vertex(2).Position - vertex(0).Position);
            for (int corner = 0; corner < 3; ++corner) {
                // Left unnormalised, so that larger triangles weigh more in the shared normal.
                vertex(corner).Normal += area;
                _hullIndices.push_back(uint32_t(first + triangle[corner]));
            }
        }
    }

    // Must stay above the palette, which is initialised from it.
    std::vector<const AssetLine*> _lines;
    Palette _palette;
    Model _model;
    float _scale = 1;
    std::optional<Color> _accent;
    // An index, because adding a clip can move the others in memory.
    std::optional<size_t> _openClip;
    std::map<size_t, AssetWord> _layeredOn;
    std::vector<Vertex> _facets;
    std::vector<Vertex> _hull;
    std::vector<uint32_t> _hullIndices;
};

} // namespace

Model Model::Read(const AssetBlock& block) {
    return ModelReader(block).Read();
}

int Model::FindJoint(std::string_view name) const {
    const auto joint = std::ranges::find(Joints, name, &Joint::Name);
    return joint == Joints.end() ? -1 : int(joint - Joints.begin());
}

const Clip* Model::FindClip(std::string_view name) const {
    const auto clip = std::ranges::find(Clips, name, &Clip::Name);
    return clip == Clips.end() ? nullptr : &*clip;
}

// One forward pass is enough, as parents come first. The matrices need room for all joints, and a
// pose that is not empty must cover them all.
void Model::PlaceJoints(const glm::mat4& world, std::span<const JointPose> pose, std::span<glm::mat4> matrices) const {
    for (size_t i = 0; i < Joints.size(); ++i) {
        const Joint& joint = Joints[i];
        matrices[i] = joint.Parent < 0 ? world : matrices[joint.Parent];
        if (pose.empty() || pose[i].Values == JointPose{}.Values) continue;
        const auto& [pitch, yaw, roll, x, y, z, grow, stretch] = pose[i].Values;
        glm::mat4 local = glm::mat4_cast(Euler({pitch, yaw, roll}));
        // What is stretched grows thinner, so that it keeps its bulk.
        local[0] *= 1 + grow - stretch / 2;
        // A stretch of 0.2 gives factors of 0.9, 1.2 and 0.9, a bulk of 0.972.
        local[1] *= 1 + grow + stretch;
        local[2] *= 1 + grow - stretch / 2;
        // Apply runs while the matrix has no translation yet, and shows where the pivot would
        // land. Subtracting that keeps the joint turning about its pivot, moved by the pose's
        // shift.
        local[3] = glm::vec4(joint.Pivot + glm::vec3(x, y, z) - Apply(local, joint.Pivot), 1);
        matrices[i] *= local;
    }
}

} // namespace veyrun::engine
