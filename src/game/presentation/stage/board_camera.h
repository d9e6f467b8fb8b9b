#pragma once

#include "base/curve.h"
#include "core/battle/board/bit_board.h"
#include "core/commands/display/presenters.h"
#include "engine/render/world/camera.h"

namespace veyrun {

/// The battle's camera rig, a component for a stage's camera: it fits the board, opens with a zoom out of the fog,
/// and shakes at heavy blows.
class BoardCamera : public engine::Component, public ICameraPresenter {
public:
    /// At this yaw the board's rows lie level on the screen and the gamepad's directions match it.
    static constexpr float CameraYaw = -60;

    /// Angles are degrees. The fit leaves the bottom of the picture to the hand: the bottom row of the largest board
    /// stays clear of the cards, so that a press meant for a hex never takes a card. The hand keeps its share of the
    /// picture's width, and so takes more of its height the wider the picture: `FovFit` holds at 4:3 and narrower,
    /// `FovFitWide` at 16:9 and wider.
    struct InitialAnimationConfig {
        float InitialFoV = 44;
        float FinalFoV = 30;
        float Duration = 1.6f;
        Curve Progress{{0, 0}, {0.15f, 0.38f}, {0.3f, 0.66f}, {0.45f, 0.83f}, {0.6f, 0.94f}, {0.8f, 0.99f}, {1, 1}};
        float CameraAngle = 47;
        float ForwardOffset = 0;
        float FovFit = 18.8f;
        float FovFitWide = 17;
        float FovFitTop = 17;
        float MinimumDistanceToBoard = 46;
        float CameraAngleBias = 2.2f;
        float FarBoardExtentBias = 2;
        Curve FogStart{{0, -20}, {0.6f, 38}, {1, 49}};
    };

    struct ShakeSettings {
        Curve Amplitude{{0, 1}, {0.35f, 0.5f}, {1, 0}};
        float AmplitudeMultiplier = 0;
        float Frequency = 19;

        float Sample(float progress, float offset) const;
    };

    InitialAnimationConfig AnimConfig;
    ShakeSettings MoveShake{.AmplitudeMultiplier = 0.5f};
    ShakeSettings RotationShake{.AmplitudeMultiplier = 0.45f};
    /// The shake waits for the blow that was asked for to land.
    float ShakeDelay = 1;
    float ShakeDuration = 1;
    /// Refits every frame, for tuning.
    bool DebugUpdate = false;
    /// The last frame in which the picture moved.
    uint64_t LastFramePositionChanged = 0;

    void StartAnimation() override;
    void StartAnimation(BitBoard hexes, glm::vec2 centerOffset);
    /// For the editor: without `fall` the field of view stays as it is.
    void Recalculate(BitBoard hexes, glm::vec2 centerOffset, bool fall);
    bool AnimationCompleted() const override { return _completed; }
    /// Ignored until the first opening has ended.
    void Shake() override;

private:
    void OnCreate() override;
    void Update() override;
    void FitRestPose();
    void ShowIntro(float progress);
    void SetPose(glm::vec3 positionOffset, glm::vec3 angleOffset);

    engine::Camera* _camera = nullptr;
    BitBoard _hexes = BitBoard::Valid;
    glm::vec2 _centerOffset{0};
    glm::vec3 _restPosition{0};
    glm::vec3 _restEulerAngles{0};
    bool _falls = true;
    bool _completed = false;
    std::optional<double> _introStart;
    std::optional<double> _shakeStart;
};

} // namespace veyrun
