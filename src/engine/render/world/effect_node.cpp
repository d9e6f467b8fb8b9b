/*
 * Simulates and draws the particles of a running effect. `Update` calls `Advance`, which moves the
 * living particles, drops the dead and then lets the emitters make what fell due between the old
 * clock and the new one; `Draw` turns each particle into a model, a light or a sprite. The clock
 * `_time` starts at -1, which lets emitters without a delay fire on the first step. Particles
 * point at their emitter inside the `Effect` that the node holds and read its settings at every
 * step.
 */
#include "engine/render/world/effect_node.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/space.h"

namespace veyrun::engine {
namespace {

using Mode = Effect::Emitter::Mode;

// Walks the list quickly at first: for sizes 1, 2, 3 at progress 0.5 the place is 0.75 * 2 = 1.5,
// giving 2.5. At progress 1 the place is the last index, so its neighbour is clamped. The list
// must not be empty.
float SizeAt(const std::vector<float>& sizes, float progress) {
    // Sizes change quickly at first and then settle, as things do that burst.
    const float place = (1 - (1 - progress) * (1 - progress)) * float(sizes.size() - 1);
    const auto index = size_t(place);
    return std::lerp(sizes[index], sizes[std::min(index + 1, sizes.size() - 1)], place - float(index));
}

} // namespace

EffectNode::EffectNode(AssetHandle<engine::Effect> effect) : Effect(std::move(effect)) {
    float most = 0;
    // Estimates how many particles live at once, to spare regrowth; it is no limit. A stream of 10
    // a second with lives up to 0.6 asks for 2 + 6 = 8.
    for (const auto& emitter : Effect->Emitters)
        most += 2 + emitter.Count * (emitter.Timing == Mode::Stream ? emitter.Life.y : 1);
    _particles.reserve(size_t(most));
}

// Held particles go because their emitters will make them afresh, and two sets would overlap. The
// clock returns to -1 so that `Emit` sees each delay crossed again.
void EffectNode::Play() {
    std::erase_if(_particles, [](const Particle& particle) { return particle.Source->Timing == Mode::Hold; });
    _time = -1;
    _stoppedAt.reset();
}

// The first call counts, so a second one does not restart the fade. Before the first step the
// clock is still -1, and 0 is noted instead because `Advance` counts on from 0.
void EffectNode::Stop() {
    if (!_stoppedAt) _stoppedAt = std::max(_time, 0.0f);
}

// Living particles keep it playing even after `Stop`. On the unstarted clock, -1, an emitter
// without delay or duration still has more to come, so a fresh effect is not taken for a finished
// one.
bool EffectNode::IsPlaying() const {
    const auto hasMore = [this](const Effect::Emitter& emitter) {
        return _time < emitter.Delay + emitter.Seconds || (emitter.Timing == Mode::Stream && emitter.Seconds == 0);
    };
    return !_particles.empty() || (!_stoppedAt && std::ranges::any_of(Effect->Emitters, hasMore));
}

void EffectNode::Start() {
    for (const std::string& sound : Effect->Sounds)
        Engine::Get().Audio.PostEvent(sound);
}

void EffectNode::Update() {
    // What plays once is an event of the game, and wants every frame until it is over; what streams for ever is
    // ambient.
    const auto endless = [](const Effect::Emitter& emitter) {
        return emitter.Timing == Mode::Hold || (emitter.Timing == Mode::Stream && emitter.Seconds == 0);
    };
    if (IsPlaying() && std::ranges::none_of(Effect->Emitters, endless)) Engine::Get().KeepLively();
    Advance(Time().Delta);
    if (EndsItself && !IsPlaying()) Destroy();
}

void EffectNode::Advance(float seconds) {
    const float before = _time;
    _time = std::max(_time, 0.0f) + seconds;
    // Old particles move before new ones are made, since `Spawn` already brings those to their age
    // and they would otherwise move twice.
    for (Particle& particle : _particles)
        Move(particle, seconds);
    const bool heldAreGone = _stoppedAt && _time - *_stoppedAt >= FadeOutSeconds;
    std::erase_if(_particles, [&](const Particle& particle) {
        // Held particles outlast `Life` and go together once the fade after `Stop` is over.
        return particle.Source->Timing == Mode::Hold ? heldAreGone : particle.Age >= particle.Life;
    });
    if (!_stoppedAt)
        for (const auto& emitter : Effect->Emitters)
            Emit(emitter, before, _time);
}

// Bursts and holds fire on the one step that crosses their delay. A stream's particle k is due at
// k / `Count` seconds, and a step makes those due from its start up to, but not including, its
// end, so none is doubled between steps. At 10 a second, the step from 0.25 to 0.5 makes numbers 3
// and 4, already aged 0.2 and 0.1.
void EffectNode::Emit(const Effect::Emitter& emitter, float before, float now) {
    if (now < emitter.Delay) return;
    if (emitter.Timing != Mode::Stream) {
        for (int i = 0; before < emitter.Delay && i < int(emitter.Count); ++i)
            Spawn(emitter, float(i) / emitter.Count, 0);
        return;
    }
    // A warm stream's clock runs ahead by the longest life, so its first step makes all that would
    // still be in the air. The head start counts towards `Seconds`.
    const float headStart = emitter.Warm ? emitter.Life.y : 0;
    const float from = before < emitter.Delay ? 0 : before - emitter.Delay + headStart;
    const float clock = now - emitter.Delay + headStart;
    const float to = emitter.Seconds > 0 ? std::min(clock, emitter.Seconds) : clock;
    for (float index = std::ceil(from * emitter.Count); index < to * emitter.Count; ++index)
        Spawn(emitter, _random.NextFloat(), clock - index / emitter.Count);
}

void EffectNode::Spawn(const Effect::Emitter& emitter, float ringTurn, float age) {
    const glm::vec3 outward(std::sin(ringTurn * FullTurn), 0, std::cos(ringTurn * FullTurn));
    Particle particle{&emitter, emitter.Origin + outward * emitter.Ring, outward * emitter.Outward, 0, 0, 0, 0};
    for (int axis = 0; axis < 3; ++axis)
        particle.Position[axis] += emitter.Area[axis] * _random.NextFloat(-1, 1);

    // Drawing the cosine evenly, not the angle, spreads headings evenly over the cone's cap
    // instead of crowding its middle. A `Spread` of 180 gives -1 to 1, the whole sphere; 0 gives
    // 1, straight along `Direction`.
    const float rise = _random.NextFloat(std::cos(glm::radians(emitter.Spread)), 1);
    const float turn = _random.NextFloat(0, FullTurn);
    const float side = std::sqrt(std::max(0.0f, 1 - rise * rise));
    const glm::vec3 heading =
        LookAlong(emitter.Direction) * glm::vec3(side * std::sin(turn), side * std::cos(turn), rise);
    particle.Velocity += heading * _random.NextFloat(emitter.Speed.x, emitter.Speed.y);
    particle.Life = _random.NextFloat(emitter.Life.x, emitter.Life.y);
    particle.Size = 1 + emitter.SizeVariety * _random.NextFloat(-1, 1);
    particle.Chance = _random.NextFloat();
    if (emitter.Trail) {
        // From here on a trailing particle lives in world space, and `Draw` pairs it with an
        // identity matrix.
        particle.Position = Apply(WorldMatrix(), particle.Position);
        particle.Velocity = WorldRotation() * particle.Velocity;
    }
    Move(particle, age);
    // A particle made late or by a warm stream may have outlived its life already.
    if (particle.Age < particle.Life) _particles.push_back(particle);
}

void EffectNode::Move(Particle& particle, float seconds) {
    const Effect::Emitter& emitter = *particle.Source;
    particle.Age += seconds;
    particle.Velocity.y -= emitter.Gravity * seconds;
    // Dividing keeps the direction however long the step: drag 4 over 0.5 seconds leaves a third
    // of the speed, where multiplying by 1 - 4 * 0.5 would reverse it.
    particle.Velocity /= 1 + emitter.Drag * seconds;
    particle.Position += particle.Velocity * seconds;
    if (emitter.Orbit != 0) particle.Position = Yaw(emitter.Orbit * seconds) * particle.Position;
}

// Held particles come in over 0.3 seconds and go out after `Stop`. Others fade over the second
// half of life, so progress 0.75 gives 0.5; those of a stream also fade in over the first 15%,
// while a burst begins at full strength.
float EffectNode::Presence(const Particle& particle) const {
    if (particle.Source->Timing == Mode::Hold)
        return std::min(particle.Age / 0.3f, _stoppedAt ? 1 - (_time - *_stoppedAt) / FadeOutSeconds : 1);
    const float progress = particle.Age / particle.Life;
    const float arrival = particle.Source->Timing == Mode::Stream ? progress / 0.15f : 1;
    return std::min({arrival, 1.0f, (1 - progress) / 0.5f});
}

void EffectNode::Draw(SceneRenderer& renderer, const glm::mat4& world) const {
    if (Opacity <= 0) return;
    for (const Particle& particle : _particles)
        DrawParticle(renderer, particle.Source->Trail ? glm::mat4(1) : world, particle);
}

void EffectNode::DrawParticle(SceneRenderer& renderer, const glm::mat4& world, const Particle& particle) const {
    const Effect::Emitter& emitter = *particle.Source;
    // Held particles age past `Life`, so they rest on the last colour and size.
    const float progress = std::min(particle.Age / particle.Life, 1.0f);
    const float beat = (particle.Age * 0.45f + particle.Chance) * FullTurn;
    const float presence = Presence(particle) * Opacity;
    const glm::vec4 color =
        Premultiplied(emitter.Colors, progress, presence * (1 - emitter.Pulse * (0.5f + 0.5f * std::sin(beat * 1.3f))));
    const float size = SizeAt(emitter.Sizes, progress) * particle.Size;
    // Sway shifts just the drawn place, so it does not build up in `Position`.
    const glm::vec3 local = particle.Position + emitter.Sway * glm::vec3(std::sin(beat), 0.5f * std::sin(beat * 0.7f),
                                                                         std::cos(beat * 0.8f));
    // Among several particles, a random starting angle and direction keep them from turning in
    // step.
    const bool tumbles = emitter.Spin != 0 && emitter.Count > 1;
    const float angle = glm::radians(emitter.Spin) * particle.Age * (tumbles && particle.Chance < 0.5f ? -1.0f : 1.0f) +
                        (tumbles ? particle.Chance * 40 : 0);

    if (emitter.Model) {
        const glm::vec3 axis =
            tumbles ? glm::normalize(glm::vec3(particle.Chance, 0.6f, 1 - particle.Chance)) : WorldUp;
        // A model shrinks with its presence instead of turning transparent; the floor keeps a
        // faded one from collapsing to a scale of zero.
        const engine::Transform place{local, glm::angleAxis(angle, axis), glm::vec3(size * std::max(presence, 1e-3f))};
        return renderer.AddModel(*emitter.Model, world * place.Matrix(), {},
                                 {.Tint = emitter.Colors[0].Color, .CastsShadow = false});
    }
    glm::vec3 center = Apply(world, local);
    if (!emitter.Sprite) return renderer.AddLight(center, color, size);

    const float half = size / 2 * glm::length(glm::vec3(world[1]));
    glm::vec3 right = emitter.Flat ? glm::normalize(glm::vec3(world[0])) : renderer.Right;
    glm::vec3 up = emitter.Flat ? glm::normalize(glm::vec3(world[2])) : renderer.Up;
    float turn = angle;
    if (emitter.Stretch > 0) {
        const glm::vec3 way = world * glm::vec4(particle.Velocity, 0);
        // This angle turns `up` onto the particle's path within the sprite's plane, and takes the
        // place of the spin.
        turn = std::atan2(glm::dot(way, right), glm::dot(way, up));
    }
    // Both axes are worked out from the old pair before either is assigned.
    std::tie(right, up) =
        std::pair(right * std::cos(turn) - up * std::sin(turn), up * std::cos(turn) + right * std::sin(turn));
    // An upright sprite is brought forward so that the ground and the figure it surrounds do not cut it.
    center += emitter.Flat ? WorldUp * 0.06f : glm::normalize(renderer.Eye - center) * std::min(half, 2.0f);
    // A flat sprite near the ground joins the decals, which `SceneRenderer::Draw` lays down before
    // the figures, so that figures stand on it.
    const bool onGround = emitter.Flat && center.y < 0.3f;
    const SpriteLayer layer = emitter.Overlay ? SpriteLayer::Overlay
                              : onGround      ? SpriteLayer::Decal
                                              : SpriteLayer::World;
    renderer.Sprites(layer).Add(*emitter.Sprite, center, right * half * emitter.Sprite->Aspect(),
                                up * half * emitter.Tall * std::max(emitter.Stretch, 1.0f), color);
}

} // namespace veyrun::engine
