/*
 * Fits a resting place for the camera to the board and the canvas, then plays the opening and the
 * shakes around it. Fitting only stores the rest pose; setting a pose adds offsets to it and
 * writes the camera. Each update serves one thing at most: a running opening first, then a shake,
 * then the refit for tuning. Whatever moves the picture also records the frame in which it did.
 */
#include "game/presentation/stage/board_camera.h"

#include "core/battle/battle_state.h"
#include "core/commands/setup/init_level_data.h"
#include "engine/animation/noise.h"
#include "engine/canvas/widget.h"
#include "engine/render/space.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {

using namespace engine;

namespace {

constexpr float FogDepth = 62;

float Sine(float degrees) {
    return std::sin(glm::radians(degrees));
}

} // namespace

float BoardCamera::ShakeSettings::Sample(float progress, float offset) const {
    // The time is wrapped before it is narrowed to float, which would lose its fine steps after a
    // long run.
    const float noise = PerlinNoise(float(std::fmod(Time().Now * Frequency, 256)) + offset, 0.5f);
    // Recentres the noise around zero: 0.75 at the start of a shake, with a multiplier of 0.5,
    // gives an offset of 0.25.
    return Amplitude.Evaluate(progress) * AmplitudeMultiplier * 2 * (noise - 0.5f);
}

void BoardCamera::OnCreate() {
    _camera = &dynamic_cast<Camera&>(Owner());
    FitRestPose();
    SetPose({}, {});
    // Shows the opening's first moment, though its clock starts only with `StartAnimation`.
    ShowIntro(0);
}

void BoardCamera::StartAnimation() {
    const BattleState& state = *BattleState::DisplayedState();
    const Vector2 offset = state.LevelData ? state.LevelData->BoardCenterOffset : Vector2{};
    StartAnimation(state.BoardManager.Exists, {offset.x, offset.y});
}

void BoardCamera::StartAnimation(BitBoard hexes, glm::vec2 centerOffset) {
    _hexes = hexes;
    _centerOffset = centerOffset;
    _introStart = Time().Now;
    FitRestPose();
    // Only the place: the rest rotation comes with the first shake or refit.
    _camera->Transform.Position = _restPosition;
    LastFramePositionChanged = Time().Frame;
}

void BoardCamera::Recalculate(BitBoard hexes, glm::vec2 centerOffset, bool fall) {
    _falls = fall;
    StartAnimation(hexes, centerOffset);
    // The editor has no blows to shake the camera into its rest rotation, so a refit takes it at once.
    SetPose({}, {});
}

void BoardCamera::Shake() {
    // The start lies ahead in time, so `Update` sees a negative progress until the delay is over
    // and leaves the pose alone.
    if (_completed) _shakeStart = Time().Now + ShakeDelay;
}

void BoardCamera::FitRestPose() {
    const InitialAnimationConfig& config = AnimConfig;
    const glm::vec3 forward = Yaw(CameraYaw) * WorldForward;
    const glm::vec3 right(forward.z, 0, -forward.x);
    const glm::vec3 target =
        HexPosition({3, 3}) + forward * (config.ForwardOffset + _centerOffset.y) + right * _centerOffset.x;
    // Both start at 0, so `near` is never positive and `far` never negative, also on an empty
    // board.
    float near = 0;
    float far = 0;
    for (const HexCoords coords : _hexes) {
        const float depth = glm::dot(HexPosition(coords) - target, forward);
        near = std::min(near, depth + config.ForwardOffset);
        far = std::max(far, depth);
    }
    const float angle = config.CameraAngle;
    const glm::vec2 canvas = CanvasSize();
    // 0 at 4:3 and 1 at 16:9, held at the ends. A 16:10 canvas gives 0.6, and with the default
    // settings a fit of 17.72 degrees.
    const float wide = std::clamp((canvas.x / canvas.y - 4.0f / 3) / (16.0f / 9 - 4.0f / 3), 0.0f, 1.0f);
    const float fit = std::lerp(config.FovFit, config.FovFitWide, wide);
    // The law of sines gives the distance at which the far edge meets the upper half angle and the
    // near edge the lower one; the greatest demand wins. By default a far edge 10 units off asks
    // for 12 * sin 38.5 / sin 8.5, about 50.5, which exceeds the minimum of 46.
    const float distance =
        std::max({(far + config.FarBoardExtentBias) * Sine(angle - config.FovFitTop / 2) / Sine(config.FovFitTop / 2),
                  -near * Sine(180 - angle - fit / 2) / Sine(fit / 2), config.MinimumDistanceToBoard});
    _restPosition = target - distance * (Sine(90 - angle) * forward - Sine(angle) * WorldUp);
    // The bias is added after the fit: by default the distance is solved for 47 degrees, but the
    // camera rests at 49.2.
    _restEulerAngles = {angle + config.CameraAngleBias, CameraYaw, 0};
}

void BoardCamera::Update() {
    if (_introStart) {
        const float progress = std::min(float(Time().Now - *_introStart) / AnimConfig.Duration, 1.0f);
        // Shown before the end is tested, so the last step lands exactly on the final values.
        ShowIntro(progress);
        if (progress < 1) return;
        _introStart.reset();
        _completed = true;
    } else if (_shakeStart) {
        const float progress = float(Time().Now - *_shakeStart) / ShakeDuration;
        const auto sample = [progress](const ShakeSettings& shake, glm::vec3 offsets) {
            return glm::vec3(shake.Sample(progress, offsets.x), shake.Sample(progress, offsets.y),
                             shake.Sample(progress, offsets.z));
        };
        if (progress >= 1) {
            // Puts the camera back at rest, since the last sample may have left an offset.
            SetPose({}, {});
            _shakeStart.reset();
        } else if (progress >= 0) {
            // Each axis has its own offset into the noise, or all would move in step.
            SetPose(sample(MoveShake, {3.5143518f, 9.051314f, 1.3952329f}),
                    sample(RotationShake, {4.296143f, 8.865342f, 5.695154f}));
        }
    } else if (DebugUpdate) {
        FitRestPose();
        SetPose({}, {});
    }
}

void BoardCamera::ShowIntro(float progress) {
    // Without the fall the field of view holds still, while the fog still moves in with the opening.
    const float initial = _falls ? AnimConfig.InitialFoV : AnimConfig.FinalFoV;
    // At progress 0.3 the default curve gives 0.66, and a falling opening stands at 34.76 degrees.
    _camera->FieldOfView = std::lerp(initial, AnimConfig.FinalFoV, AnimConfig.Progress.Evaluate(progress));
    _camera->Lighting.FogStart = AnimConfig.FogStart.Evaluate(progress);
    _camera->Lighting.FogEnd = _camera->Lighting.FogStart + FogDepth;
    LastFramePositionChanged = Time().Frame;
}

void BoardCamera::SetPose(glm::vec3 positionOffset, glm::vec3 angleOffset) {
    // Offsets go onto the stored rest pose and not the current one, so they cannot add up from
    // frame to frame.
    _camera->Transform.Position = _restPosition + positionOffset;
    _camera->Transform.Rotation = Euler(_restEulerAngles + angleOffset);
    LastFramePositionChanged = Time().Frame;
}

} // namespace veyrun
