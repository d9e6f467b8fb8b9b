#pragma once

#include <string>
#include <vector>

#include "base/curve.h"
#include "engine/assets/assets.h"
#include "engine/render/model/model.h"
#include "engine/render/texture.h"

namespace veyrun::engine {

/// A visual effect as it is written: emitters of sprites, models and light. What has a direction points along +Z.
struct Effect {
    static constexpr std::string_view Kind = "effect";
    static Effect Read(const AssetBlock& block);

    /// Pairs hold the least and the most of a random value.
    struct Emitter {
        enum class Mode {
            /// `Count` particles at once.
            Burst,
            /// `Count` particles a second.
            Stream,
            /// `Count` particles that stay until the effect is stopped.
            Hold,
        };

        Mode Timing = Mode::Burst;
        /// Particles are sprites, or models, or with neither a light whose size is its reach.
        TexturePtr Sprite;
        AssetHandle<engine::Model> Model;
        std::vector<Paint> Colors;
        std::vector<float> Sizes;
        float Count = 1;
        float Delay = 0;
        /// How long a stream runs; for ever when 0.
        float Seconds = 0;
        glm::vec2 Life{0.6f};
        glm::vec2 Speed{0};
        glm::vec3 Origin{0};
        /// Particles start anywhere in this box (half its size), moved out evenly to a ring of this radius.
        glm::vec3 Area{0};
        float Ring = 0;
        glm::vec3 Direction{0, 1, 0};
        /// The half angle of the cone about `Direction`, in degrees.
        float Spread = 180;
        /// Speed away from the upright axis.
        float Outward = 0;
        float Gravity = 0;
        float Drag = 0;
        /// Degrees a second about the particle's own centre, and about the effect's upright axis.
        float Spin = 0;
        float Orbit = 0;
        float Sway = 0;
        float Pulse = 0;
        /// Draws sprites this many times longer along their way.
        float Stretch = 0;
        float Tall = 1;
        float SizeVariety = 0;
        bool Flat = false;
        bool Overlay = false;
        /// Particles stay where they were born when the effect moves on.
        bool Trail = false;
        /// The stream has been running when the effect begins.
        bool Warm = false;
    };

    /// How it flies when it is a projectile. By default it leaves 2 above its source and comes down to its target in a
    /// straight line over 2 seconds.
    struct FlightPlan {
        float Duration = 2;
        /// Seconds that it stays where it landed.
        float DespawnDelay = 0;
        float ReferenceHeight = 2;
        /// Over the flight's progress, in shares of `ReferenceHeight`.
        Curve Height{{0, 1}, {1, 0}};
        /// The share of the way covered, over the flight's progress.
        Curve DistanceTraveled{{0, 0}, {1, 1}};
        /// An address, or empty for none.
        std::string Impact;

        float SampleHeight(float progress) const { return Height.Evaluate(progress) * ReferenceHeight; }
    };

    /// How it looks when it is a beam.
    struct BeamLook {
        std::vector<Paint> Colors{Paint{}};
        float Width = 0.4f;
        float Height = 1.5f;
        float Arc = 1;
        int Points = 12;
    };

    std::vector<Emitter> Emitters;
    /// Audio events posted when it begins.
    std::vector<std::string> Sounds;
    FlightPlan Flight;
    BeamLook Beam;
    /// Seconds to wait before it is shown, for those who schedule it.
    float Delay = 0;
    /// A projectile's address: those who schedule it also wait for that projectile's flight.
    std::string DelayBasedOnProjectile;
};

} // namespace veyrun::engine
