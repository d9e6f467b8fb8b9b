/*
 * Reads a staged scene from the lines of an asset block and plays it by working out camera, actors
 * and curtain from the time. `Read` fills the lists of shots and actors, and a `Performance` adds
 * one node for an actor in the same order, so index i means the same actor in `Actors` and
 * `_actors`. `Advance` moves the clock first and then places everything from the absolute time,
 * except effects, which are stepped by the seconds given. The still comes from a new `Performance`
 * run up to `StillTime` and painted once.
 */
#include "engine/render/staging/timed_scene.h"

#include "engine/assets/textures.h"
#include "engine/render/space.h"
#include "engine/render/staging/portrait.h"

namespace veyrun::engine {
namespace {

// Stands for an open end. An actor without "from" counts as having entered long ago, so it is
// fully there at time 0.
constexpr float Forever = 1e6f;
// Coming and going both lie within the presence: an actor with "until" 3 begins to leave at 2.2.
constexpr float EntranceSeconds = 0.8f;

TimedScene::Actor ReadActor(const AssetLine& line, const Palette& palette) {
    line.AllowOptions("at yaw scale color from until to move idle act");
    TimedScene::Actor actor;
    // The first word decides which one of model, effect and picture is set; sprites and decals
    // share the last branch. A picture name without a colon gets "picture:" in front, so "tree"
    // becomes "picture:tree", while "portrait:knight" stays as it is.
    if (line.Is("actor"))
        actor.Model = RequireAsset<Model>(line[1]);
    else if (line.Is("effect"))
        actor.Effect = RequireAsset<Effect>(line[1]);
    else if (RequireTexture(line[1], "picture:"))
        actor.Picture = fmt::format("{}{}", line[1].Split(':').size() > 1 ? "" : "picture:", line[1].Text);
    if (const auto color = line.Option("color")) actor.Tint = palette.Read(*color);
    actor.Flat = line.Is("decal");
    actor.Place = {line.Vector("at", glm::vec3(0)), Yaw(line.Number("yaw", 0)), line.Vector("scale", glm::vec3(1))};
    // Without "to" this is an exact copy of the position, which is how `StrikePose` knows that the
    // actor never walks.
    actor.Destination = line.Vector("to", actor.Place.Position);
    actor.Presence = {line.Number("from", -Forever), line.Number("until", Forever)};
    actor.Moving = line.Pair("move", {0, 1}, '~');
    actor.Idle = line.Text("idle", "idle");
    if (const auto acts = line.Option("act")) {
        for (const AssetWord act : acts->Split(',')) {
            const auto parts = act.Split('@');
            if (!actor.Model || !actor.Model->FindClip(parts[0].Text)) line.Fail("the actor has no such clip");
            actor.Acts.emplace_back(parts.front().Text, parts.back().Number());
        }
    }
    return actor;
}

// Samples idle, walk and acts into the same pose in that order, so an act goes on top of the
// loops. Changing the order changes which clip shows.
void StrikePose(const TimedScene::Actor& actor, ModelNode& figure, float time) {
    // `Sample` takes a share of the clip, not seconds: a clip of 2 seconds at time 5 is sampled at
    // 0.5. A model without the clip is left as it was.
    const auto loop = [&](std::string_view name) {
        if (const Clip* clip = figure.Model->FindClip(name))
            clip->Sample(glm::fract(time / clip->Seconds), figure.Pose);
    };
    loop(actor.Idle);
    if (actor.Destination != actor.Place.Position && time > actor.Moving.x && time < actor.Moving.y) loop("walk");
    for (const auto& [name, start] : actor.Acts) {
        const Clip& clip = *figure.Model->FindClip(name);
        if (time >= start && time < start + clip.Seconds) clip.Sample((time - start) / clip.Seconds, figure.Pose);
    }
}

} // namespace

TimedScene TimedScene::Read(const AssetBlock& block) {
    const auto lines = block.InheritedLines();
    // The palette gets all the lines before any actor is read, so an actor's colour does not
    // depend on where the "colors" line stands.
    const Palette palette(lines);
    TimedScene scene;
    for (const AssetLine* each : lines) {
        const AssetLine& line = *each;
        if (line.Is("backdrop")) {
            scene.BackdropName = AssetCatalog::Require(Backdrop::Kind, line[1]).Name();
        } else if (line.Is("length")) {
            line.AllowOptions("still fade");
            scene.Length = line[1].Number();
            // What a "length" line leaves out keeps the value from an earlier one, or the default.
            scene.StillTime = line.Number("still", scene.StillTime);
            scene.Fades = line.Pair("fade", scene.Fades);
        } else if (line.Is("camera")) {
            line.AllowOptions("fov");
            const float time = line[1].Number();
            // A camera line replaces the shots at its own time and later. After shots at 0, 2 and
            // 4, a new one at 2 leaves 0 and 2. The times therefore rise strictly, as the
            // `smoothstep` in `PlaceCamera` needs.
            std::erase_if(scene.Shots, [time](const Shot& shot) { return shot.Time >= time; });
            scene.Shots.push_back({time, line[2].Vector(), line[3].Vector(), line.Number("fov", 30)});
        } else if (line.Is("actor") || line.Is("effect") || line.Is("sprite") || line.Is("decal")) {
            scene.Actors.push_back(ReadActor(line, palette));
        } else if (!line.Is("colors")) {
            line.Fail(fmt::format("unknown word '{}'", line[0].Text));
        }
    }
    return scene;
}

// The camera and the curtain are references to nodes in `_stage`, so `_stage` must stay declared
// before them.
Performance::Performance(AssetHandle<TimedScene> scene)
    : _scene(std::move(scene)), _camera(_stage.Add<engine::Camera>("Camera", _stage)),
      _curtain(_camera.Add<Billboard>("Curtain", "", 20.0f, Color{0, 0, 0})) {
    _camera.Bloom = true;
    _camera.Background = Color{0, 0, 0};
    // If no backdrop is found, the black background and the default lighting stay.
    if (const auto backdrop = FindAsset<Backdrop>(_scene->BackdropName)) {
        _camera.Backdrop = LoadTexture("backdrop:" + _scene->BackdropName);
        _camera.Lighting = backdrop->Lighting;
    }
    _curtain.Picture = Texture::White();
    _curtain.Layer = SpriteLayer::Overlay;
    // As a child of the camera the curtain moves with it. At 2 units a view of 30 degrees is about
    // 1.1 high and 1.9 wide in a 16:9 picture, well within its size of 20.
    _curtain.Transform.Position = WorldForward * 2.0f;
    for (const TimedScene::Actor& actor : _scene->Actors) {
        if (actor.Model)
            _actors.push_back(&_stage.Add<ModelNode>("Actor", actor.Model));
        else if (actor.Effect)
            _actors.push_back(&_stage.Add<EffectNode>("Effect", actor.Effect));
        else if (actor.Flat)
            _actors.push_back(&_stage.Add<Decal>("Decal", actor.Picture, 1.0f, actor.Tint.Color));
        else
            _actors.push_back(&_stage.Add<Billboard>("Sprite", actor.Picture, 1.0f, actor.Tint.Color));
    }
    // Puts everything in its place for time 0, so the performance can be painted before anyone
    // advances it.
    Advance(0);
}

void Performance::Advance(float seconds) {
    _time += seconds;
    PlaceCamera();
    for (size_t i = 0; i < _actors.size(); ++i)
        PlaceActor(_scene->Actors[i], *_actors[i], seconds);
    // With a fade of 2 seconds, 0.5 seconds from the edge gives 0.75. A fade of 0 gives no
    // darkness and avoids the division. Past the end the time left is negative, which clamps to
    // full black.
    const auto darkness = [](float time, float fade) { return fade > 0 ? std::clamp(1 - time / fade, 0.0f, 1.0f) : 0; };
    _curtain.Opacity = std::max(darkness(_time, _scene->Fades.x), darkness(_scene->Length - _time, _scene->Fades.y));
}

// Mixes from the first shot on through all the others. Shots that are past have a share of 1 and
// those to come 0, so just the pair around the current time matters: with shots at 0, 2 and 4,
// time 3 lies halfway between the last two. Without shots the defaults of `Shot` are used.
void Performance::PlaceCamera() {
    TimedScene::Shot shot = _scene->Shots.empty() ? TimedScene::Shot{} : _scene->Shots.front();
    for (size_t i = 1; i < _scene->Shots.size(); ++i) {
        const TimedScene::Shot& next = _scene->Shots[i];
        const float share = glm::smoothstep(_scene->Shots[i - 1].Time, next.Time, _time);
        shot = {0, glm::mix(shot.Eye, next.Eye, share), glm::mix(shot.Target, next.Target, share),
                std::lerp(shot.FieldOfView, next.FieldOfView, share)};
    }
    _camera.LookAt(shot.Eye, shot.Target);
    _camera.FieldOfView = shot.FieldOfView;
}

void Performance::PlaceActor(const TimedScene::Actor& actor, Node& node, float seconds) const {
    // The nearer end of the presence counts. From 1 until 5, both 1.4 and 4.6 give 0.4 / 0.8 =
    // 0.5.
    const float presence =
        std::clamp(std::min(_time - actor.Presence.x, actor.Presence.y - _time) / EntranceSeconds, 0.0f, 1.0f);
    node.Transform = actor.Place;
    node.Transform.Position =
        glm::mix(actor.Place.Position, actor.Destination, glm::smoothstep(actor.Moving.x, actor.Moving.y, _time));
    if (auto* figure = dynamic_cast<ModelNode*>(&node)) {
        figure->Look.Tint = actor.Tint.Color;
        // A figure comes and goes through its stone phase, which is 1 while it is absent, instead
        // of through opacity.
        figure->Look.StoneficationPhase = 1 - presence;
        StrikePose(actor, *figure, _time);
    } else if (auto* sprite = dynamic_cast<Billboard*>(&node)) {
        // Decals come here too, since they are billboards.
        sprite->Opacity = presence;
        sprite->Glows = actor.Tint.Glows;
    }
    // Also reaches the effects that a model carries as child nodes. They are not stepped before
    // the actor's entrance, so they do not run ahead of it; after its exit they are stopped but
    // still advanced.
    node.ForEachNode([&](Node& part) {
        auto* effect = dynamic_cast<EffectNode*>(&part);
        if (!effect || _time < actor.Presence.x) return;
        if (_time > actor.Presence.y) effect->Stop();
        effect->Advance(seconds);
    });
}

TexturePtr SceneTexture(std::string_view name) {
    const auto scene = FindAsset<TimedScene>(name);
    if (!scene) return nullptr;
    const auto paint = [scene](RenderDevice& device) {
        Performance performance(scene);
        // Small steps take the effects through their course instead of one jump. The loop ends at
        // the first step that reaches the still time.
        while (performance.Time() < scene->StillTime)
            performance.Advance(1.0f / 30);
        PaintSmoothly(device, performance.Camera());
    };
    return Texture::Painted({1280, 720}, paint, {.Mipmaps = true});
}

} // namespace veyrun::engine
