#pragma once

#include "base/random.h"
#include "engine/render/world/drawables.h"
#include "engine/render/world/effect.h"

namespace veyrun::engine {

/// A running effect. It plays on game time and destroys itself when nothing of it is left.
class EffectNode : public Drawable {
public:
    explicit EffectNode(std::string_view address) : EffectNode(LoadAsset<engine::Effect>(address)) {}
    explicit EffectNode(AssetHandle<engine::Effect> effect);

    const AssetHandle<engine::Effect> Effect;
    /// Clear it to keep the node for `Play`.
    bool EndsItself = true;
    /// Dims the whole effect.
    float Opacity = 1;

    /// Begins again; particles in the air stay.
    void Play();
    /// Emits no more; particles live out their lives, and held ones fade within `FadeOutSeconds`.
    void Stop();
    bool IsPlaying() const;
    int ParticleCount() const { return int(_particles.size()); }

    /// Moves it on by hand, for an effect outside the frame loop.
    void Advance(float seconds);
    void Draw(SceneRenderer& renderer, const glm::mat4& world) const override;

    static constexpr float FadeOutSeconds = 0.5f;

private:
    struct Particle {
        const Effect::Emitter* Source;
        glm::vec3 Position;
        glm::vec3 Velocity;
        float Age;
        float Life;
        float Size;
        /// 0 to 1, its own for each particle.
        float Chance;
    };

    void Start() override;
    void Update() override;
    void Emit(const Effect::Emitter& emitter, float before, float now);
    void Spawn(const Effect::Emitter& emitter, float ringTurn, float age);
    static void Move(Particle& particle, float seconds);
    float Presence(const Particle& particle) const;
    void DrawParticle(SceneRenderer& renderer, const glm::mat4& world, const Particle& particle) const;

    std::vector<Particle> _particles;
    Random _random{FreshSeed()};
    /// Negative until the first step.
    float _time = -1;
    std::optional<float> _stoppedAt;
};

} // namespace veyrun::engine
