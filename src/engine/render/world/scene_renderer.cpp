/*
 * Collects what a frame shows and draws it in an order that the depth and stencil marks depend on.
 * `Begin` sets the camera and empties the lists, and must come before `AddModel`, which places
 * halos with `Eye`, `Right` and `Up`. Models become instances whose joint rows lie in the shared
 * `_rows`; `Draw` sorts them, and each pass picks its own through `TakesPart`, gathers equal ones
 * into runs and sends each run to the device in `DrawRun`. Models and shapes from command buffers
 * wait in lists of their own for the next outline group.
 */
#include "engine/render/world/scene_renderer.h"

#include <algorithm>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/noise.h"
#include "engine/assets/textures.h"
#include "engine/render/space.h"
#include "engine/render/world/command_buffer.h"

namespace veyrun::engine {
namespace {

// The sizes of the arrays in model.glsl.
constexpr size_t MaxRows = 144;
// Whichever array fills first ends a run. At three rows to a joint, models of 16 joints go 3 to a
// draw, while models of a single joint go 24. One model is not split, so its own rows must fit in
// `MaxRows`.
constexpr int MaxInstances = 24;
/// The stencil's mark of what outlines keep off.
constexpr int OutlinedMark = 2;

/// Repeating noise: mottling in red, patches in green, fine grain in blue.
Bitmap WeatheringPattern() {
    constexpr int Size = 256;
    Bitmap bitmap = Bitmap::Blank({Size, Size});
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // The whole picture spans `period` cells of noise, so that its edges meet when it
            // repeats: at period 32 a cell is 8 pixels wide.
            const auto noise = [&](int period, int octaves, float shift) {
                const float scale = float(period) / Size;
                return FractalNoise(float(x) * scale + shift, float(y) * scale, octaves, period);
            };
            const float values[] = {noise(12, 3, 0), noise(5, 5, 2), noise(32, 1, 7), 1};
            for (int i = 0; i < 4; ++i)
                bitmap.At(x, y)[i] = uint8_t(std::clamp(values[i], 0.0f, 1.0f) * 255);
        }
    }
    return bitmap;
}

// Part of the sort key and of the test that splits runs, because a fading model is drawn with
// another program.
bool IsFading(const ModelLook& look) {
    return look.StoneficationPhase > 0;
}

// Whole up to phase 0.5, then falling to nothing at 1: phase 0.75 gives 0.5.
float Presence(const ModelLook& look) {
    return std::clamp(2 - 2 * look.StoneficationPhase, 0.0f, 1.0f);
}

void DrawBackdrop(RenderDevice& device, Texture* backdrop) {
    static const Shader shader("screen");
    const glm::vec2 size = device.TargetSize();
    // Fills the target by cropping, not stretching. A picture twice as wide in proportion as the
    // target has an excess of 2, so half its width and all of its height are shown; at 0.5 it is
    // the other way round.
    const float excess = backdrop->Aspect() / (size.x / size.y);
    const glm::vec2 shown = glm::min(glm::vec2(1 / excess, excess), 1.0f);
    device.Draw({.Program = shader,
                 .Mesh = ScreenTriangle(),
                 .Textures = {&backdrop, 1},
                 .Blend = BlendMode::Opaque,
                 .Depth = DepthMode::Test},
                {{"uShown", shown}});
}

} // namespace

// The view part undoes the camera: it first moves the eye to the origin and then turns by the
// conjugate, which is the inverse only while `Rotation` has unit length. Space is left-handed with
// depth from -1 to 1, the field of view is vertical and in degrees, and what lies nearer than 1 or
// farther than 400 is cut off.
glm::mat4 Viewpoint::ViewProjection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, 1.0f, 400.0f) *
           glm::translate(glm::mat4_cast(glm::conjugate(Rotation)), -Eye);
}

SceneRenderer::SceneRenderer() : _glow(LoadTexture("picture:fx/glow")) {}

void SceneRenderer::Begin(const Viewpoint& viewpoint) {
    _viewpoint = viewpoint;
    Eye = viewpoint.Eye;
    Right = viewpoint.Rotation * glm::vec3(1, 0, 0);
    Up = viewpoint.Rotation * WorldUp;
    _instances.clear();
    _occluders.clear();
    _blockers.clear();
    _blockedShapes.clear();
    _rows.clear();
    // `DrawRun` uploads the whole array, so slots that this frame leaves unused must not keep the
    // last frame's lights.
    _lights.fill(glm::vec4(0));
    _lightCount = 0;
}

// Besides the instance itself, this adds glowing sprites for the model's halos and a soft dark
// spot on the ground beneath it. The model is kept by pointer and has to live until the frame is
// drawn.
void SceneRenderer::AddModel(const Model& model, const glm::mat4& world, std::span<const JointPose> pose,
                             const ModelLook& look) {
    if (look.StoneficationPhase >= 1) return;
    std::array<glm::mat4, Model::MaxJoints> joints;
    _instances.push_back(Place(model, world, pose, look, joints));

    // Taken from the X axis alone, so halos and the ground spot fit only a world matrix that
    // scales evenly.
    const float scale = glm::length(glm::vec3(world[0]));
    // Halos go out well before the figure does: phase 0.2 halves them and 0.4 ends them.
    const float life = std::max(0.0f, 1 - 2.5f * look.StoneficationPhase);
    for (const Model::Halo& halo : model.Halos) {
        const float radius = halo.Radius * scale;
        const glm::vec3 center = Apply(joints[halo.Joint], halo.Center);
        // The sprite is moved towards the eye by 0.35 of its radius so that the model's own
        // surface cuts less of it. An alpha of 0 in a premultiplied colour adds light without
        // covering anything.
        Sprites(SpriteLayer::World)
            .Add(*_glow, center + glm::normalize(Eye - center) * radius * 0.35f, Right * radius, Up * radius,
                 glm::vec4(Rgb(halo.Color) * 0.36f * life, 0));
    }
    if (look.CastsShadow && !model.Moss) {
        // The spot lies just above height 0 under the first joint, however high the model is. The
        // smaller of radius and height / 2.5 keeps wide, low models from getting a huge one:
        // radius 2 and height 4 give 1.6 * 1.35 = 2.16 at scale 1.
        const float reach = std::min(model.Radius, model.Height / 2.5f) * scale * 1.35f;
        Sprites(SpriteLayer::Decal)
            .Add(*_glow, {joints[0][3].x, 0.02f, joints[0][3].z}, {reach, 0, 0}, {0, 0, reach},
                 {0, 0, 0, 0.55f * Presence(look)});
    }
}

// Stores the joints' matrices as three rows each, leaving out the fourth, which is 0, 0, 0, 1 for
// such transforms. The instance notes the index of its first row, not a pointer, because `_rows`
// may move as it grows. `joints` is handed back for callers that need the placed joints.
SceneRenderer::Instance SceneRenderer::Place(const Model& model, const glm::mat4& world,
                                             std::span<const JointPose> pose, const ModelLook& look,
                                             std::array<glm::mat4, Model::MaxJoints>& joints) {
    model.PlaceJoints(world, pose, joints);
    const Instance instance{&model, look, _rows.size()};
    for (size_t i = 0; i < model.Joints.size(); ++i)
        for (int row = 0; row < 3; ++row)
            _rows.emplace_back(joints[i][0][row], joints[i][1][row], joints[i][2][row], joints[i][3][row]);
    return instance;
}

// Draws nothing yet. The models and shapes wait for the next `DrawOccluders`, which empties the
// lists, so a buffer executed from the `beforeOutlines` callback affects that one group.
// Depth-tested models hold outlines off only where they are visible, the others wherever they lie.
void SceneRenderer::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    std::array<glm::mat4, Model::MaxJoints> joints;
    for (const CommandBuffer::ModelDraw& draw : buffer._models) {
        // What is not drawn at all hides nothing.
        if (draw.Look.StoneficationPhase >= 1) continue;
        (draw.Material.DepthTested ? _occluders : _blockers)
            .push_back(Place(*draw.Model, draw.World, draw.Pose, draw.Look, joints));
    }
    _blockedShapes.insert(_blockedShapes.end(), buffer._shapes.begin(), buffer._shapes.end());
}

// Each light takes two slots: its place with 1 / radius, then its colour. The radius must not be
// 0, and lights beyond `MaxLights` are dropped, so those added first win.
void SceneRenderer::AddLight(glm::vec3 position, glm::vec3 color, float radius) {
    if (_lightCount == MaxLights) return;
    _lights[_lightCount * 2] = {position, 1 / radius};
    _lights[_lightCount++ * 2 + 1] = {color, 0};
}

void SceneRenderer::SetLighting(const Lighting& lighting) {
    // Level and at right angles to `Right`, so the three lights turn with the camera and figures
    // are lit alike from every side. With `Right` along +X this is +Z, and the first direction
    // points left, up and back towards the viewer.
    const glm::vec3 ahead = glm::cross(Right, WorldUp);
    const auto from = [&](float right, float up, float behind) {
        return glm::vec4(glm::normalize(Right * right + WorldUp * up + ahead * behind), 0);
    };
    // The order must match what the model shader reads. The fourth parts of the last two carry the
    // fog: its start, and 1 over its length, so a fog from 20 to 60 gives 1/40. A length below 1
    // counts as 1, which avoids dividing by zero.
    _lighting = {from(-0.66f, 0.82f, -0.42f),
                 from(0.9f, 0.1f, -0.45f),
                 from(0.45f, 0.4f, 0.85f),
                 glm::vec4(Rgb(lighting.Key), 0),
                 glm::vec4(Rgb(lighting.Fill), 0),
                 glm::vec4(Rgb(lighting.Rim), 0),
                 glm::vec4(Rgb(lighting.Ambient), 0),
                 glm::vec4(Rgb(lighting.Fog), lighting.FogStart),
                 glm::vec4(Eye, 1 / std::max(lighting.FogEnd - lighting.FogStart, 1.0f))};
}

void SceneRenderer::Draw(RenderDevice& device, const Lighting& lighting, Texture* backdrop,
                         const OutlineGroupCallback& beforeOutlines, int listedGroups) {
    const glm::vec2 size = device.TargetSize();
    _viewProjection = _viewpoint.ViewProjection(size.x / size.y);
    SetLighting(lighting);
    // Puts instances that can share a draw next to each other. `FirstRow` grows as instances are
    // added, so it keeps their order within a model, which the sort alone would not promise.
    std::ranges::sort(_instances, {}, [](const Instance& instance) {
        return std::tuple(instance.Model, IsFading(instance.Look), instance.FirstRow);
    });

    // The ground goes first because it leaves the stencil marks that shadows are laid on; without
    // any ground the shadow pass is skipped.
    DrawPass(device, Pass::Ground);
    if (backdrop) DrawBackdrop(device, backdrop);
    if (std::ranges::any_of(_instances, [](const Instance& instance) { return TakesPart(instance, Pass::Ground); }))
        DrawPass(device, Pass::Shadow);
    Sprites(SpriteLayer::Decal).Flush(device, _viewProjection, DepthMode::Test);
    DrawPass(device, Pass::Figures);
    // Listed groups are visited even when nothing in them is outlined, so that the callback runs
    // for them. With `listedGroups` 2 and an outlined figure in group 5, the order is 0, 1, 5.
    std::set<int> groups;
    for (int group = 0; group < listedGroups; ++group)
        groups.insert(group);
    for (const Instance& instance : _instances)
        if (TakesPart(instance, Pass::Outline)) groups.insert(instance.Look.OutlineGroup);
    for (const int group : groups) {
        if (beforeOutlines) beforeOutlines(group, *this);
        // The marks of occluders and of the group's figures must both be in the stencil before the
        // outlines, which are drawn only where there are none.
        DrawOccluders(device);
        DrawPass(device, Pass::Outlined, group);
        DrawPass(device, Pass::Outline, group);
        // The marks of this group's figures would keep the next group's outlines off them.
        device.ClearStencil();
    }
    // Silhouettes show where a figure is behind something, so they wait until all figures have
    // written their depth. Sprites follow, as they test against that depth too.
    DrawPass(device, Pass::Hidden);
    Sprites(SpriteLayer::World).Flush(device, _viewProjection, DepthMode::Test);
    Sprites(SpriteLayer::Overlay).Flush(device, _viewProjection, DepthMode::Off);
}

void SceneRenderer::DrawOccluders(RenderDevice& device) {
    const auto byModel = [](const Instance& instance) {
        return std::tuple(instance.Model, IsFading(instance.Look), instance.FirstRow);
    };
    // Each list is emptied once drawn, so the next group starts without these occluders. Their
    // rows stay in `_rows` until `Begin`.
    for (auto [pass, instances] : {std::pair(Pass::Occluder, &_occluders), std::pair(Pass::Blocker, &_blockers)}) {
        std::ranges::sort(*instances, {}, byModel);
        DrawInstances(device, pass, *instances, std::nullopt);
        instances->clear();
    }
    if (_blockedShapes.empty()) return;
    static const Shader flat("screen");
    _shapeGeometry.Set(_blockedShapes);
    // No colour is written, so the picture bound here does not show.
    Texture* const any = _glow.get();
    device.Draw({.Program = flat,
                 .Mesh = _shapeGeometry,
                 .Textures = {&any, 1},
                 .Blend = BlendMode::Opaque,
                 .WritesColor = false,
                 .Stencil = StencilMode::Write,
                 .StencilValue = OutlinedMark},
                {{"uShown", glm::vec2(1)}});
    _blockedShapes.clear();
}

// The order of the tests matters. Occluders and blockers come from lists of their own and skip the
// rest; a model with moss is ground and nothing else. Any other model is drawn by either `Figures`
// or `Outlined`, not both: from phase 0.5 it loses its outline and falls back to `Figures`.
bool SceneRenderer::TakesPart(const Instance& instance, Pass pass) {
    if (pass == Pass::Occluder || pass == Pass::Blocker) return true;
    if (instance.Model->Moss) return pass == Pass::Ground;
    if (pass == Pass::Shadow) return instance.Look.CastsShadow;
    if (pass == Pass::Hidden) return instance.Look.Silhouette.A > 0 && instance.Look.StoneficationPhase == 0;
    const bool outlined = instance.Look.Outline.Color.A > 0 && instance.Look.StoneficationPhase < 0.5f;
    return outlined ? pass == Pass::Outlined || pass == Pass::Outline : pass == Pass::Figures;
}

void SceneRenderer::DrawPass(RenderDevice& device, Pass pass, std::optional<int> group) {
    DrawInstances(device, pass, _instances, group);
}

// Gathers neighbouring instances into runs, each drawn at once. A run ends when the model or its
// fading changes or when a shader array is full, which is why the span must be sorted by model.
// Without a `group`, instances of all groups take part.
void SceneRenderer::DrawInstances(RenderDevice& device, Pass pass, std::span<const Instance> instances,
                                  std::optional<int> group) {
    const Instance* first = nullptr;
    int count = 0;
    for (const Instance& instance : instances) {
        if (!TakesPart(instance, pass) || (group && instance.Look.OutlineGroup != *group)) continue;
        const size_t rows = instance.Model->Joints.size() * 3;
        // `exchange` hands over the count and resets it, so the present instance becomes the first
        // of the next run.
        if (count > 0 && (instance.Model != first->Model || IsFading(instance.Look) != IsFading(first->Look) ||
                          count == MaxInstances || _runRows.size() + rows > MaxRows))
            DrawRun(device, pass, *first, std::exchange(count, 0));
        if (count++ == 0) first = &instance;

        const ModelLook& look = instance.Look;
        _runRows.insert(_runRows.end(), &_rows[instance.FirstRow], &_rows[instance.FirstRow] + rows);
        if (pass == Pass::Shadow)
            _runLooks.emplace_back(glm::vec4(0.01f, 0.03f, 0.07f, 0.4f) * Presence(look));
        else if (pass == Pass::Outline)
            _runLooks.push_back(Premultiplied({look.Outline.Color}));
        else if (pass == Pass::Hidden)
            _runLooks.push_back(Premultiplied({look.Silhouette}));
        else
            _runLooks.emplace_back(Rgb(look.Tint), look.StoneficationPhase);
        // Every instance adds exactly two looks, whatever the pass. The outline's width is scaled
        // so that 1080 would give 2, the full height of clip space; a width of 5.4 becomes 0.01.
        _runLooks.emplace_back(Rgb(look.Flash) * look.Flash.A, look.Outline.Width * 2 / 1080);
    }
    if (count > 0) DrawRun(device, pass, *first, count);
}

void SceneRenderer::DrawRun(RenderDevice& device, Pass pass, const Instance& first, int count) {
    static const Shader plain("model"), fading("model", "FADING"), ground("model", "GROUND"), shadow("model", "SHADOW"),
        outline("model", "OUTLINE"), hidden("model", "HIDDEN");
    // Made on the first run and kept for all later ones, like the shaders above.
    static const TexturePtr weathering = Texture::Deferred({256, 256}, WeatheringPattern, {.Repeat = true});

    // The stencil says what a pixel shows: 1 is ground, which a shadow darkens once; 2 is an outlined figure, or
    // what an occluder keeps outlines off; 4 is a hidden figure's silhouette, laid once however many of its surfaces
    // lie there.
    struct Style {
        const Shader& Program;
        bool Hull;
        DepthMode Depth;
        CullMode Cull;
        StencilMode Stencil;
        int StencilValue;
        bool WritesColor = true;
    };
    // One row to a `Pass`, looked up by its number, so the rows must stand in the order of that
    // enum. The last two leave only stencil marks: the occluder tests depth, the blocker does not.
    const Style styles[] = {{ground, false, DepthMode::TestAndWrite, CullMode::Back, StencilMode::Write, 1},
                            {shadow, true, DepthMode::Off, CullMode::Back, StencilMode::Consume, 1},
                            {plain, false, DepthMode::TestAndWrite, CullMode::Back, StencilMode::Off, 0},
                            {plain, false, DepthMode::TestAndWrite, CullMode::Back, StencilMode::Write, OutlinedMark},
                            {outline, true, DepthMode::Test, CullMode::None, StencilMode::WhereOther, OutlinedMark},
                            {hidden, true, DepthMode::Behind, CullMode::Back, StencilMode::Once, 4},
                            {plain, false, DepthMode::Test, CullMode::Back, StencilMode::Write, OutlinedMark, false},
                            {plain, false, DepthMode::Off, CullMode::Back, StencilMode::Write, OutlinedMark, false}};
    const Style& style = styles[int(pass)];
    // Asking the first instance is enough, since `DrawInstances` does not mix fading and whole
    // models in a run. Passes that draw the hull keep their own program.
    const bool crumbles = IsFading(first.Look) && !style.Hull;
    const Model& model = *first.Model;
    Texture* const pattern = weathering.get();
    const glm::vec2 size = device.TargetSize();
    const Color moss = model.Moss.value_or(Color{});
    device.Draw({.Program = crumbles ? fading : style.Program,
                 .Mesh = style.Hull ? model.Hull : model.Facets,
                 .Instances = count,
                 .Textures = {&pattern, crumbles || model.Moss ? 1u : 0u},
                 .Blend = style.Hull ? BlendMode::Premultiplied : BlendMode::Opaque,
                 .Depth = style.Depth,
                 .Cull = crumbles ? CullMode::None : style.Cull,
                 .WritesColor = style.WritesColor,
                 .Stencil = style.Stencil,
                 .StencilValue = style.StencilValue},
                {{"uViewProjection", _viewProjection},
                 {"uRows", _runRows},
                 {"uLooks", _runLooks},
                 {"uLighting", _lighting},
                 {"uLights", _lights},
                 {"uMoss", glm::vec4(Rgb(moss), moss.A)},
                 {"uModel", glm::vec3(model.Joints.size(), model.Height, size.x / size.y)}});
    // `DrawInstances` measures the next run by the size of `_runRows`, so both lists must be empty
    // again.
    _runRows.clear();
    _runLooks.clear();
}

} // namespace veyrun::engine
