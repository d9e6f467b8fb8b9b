#pragma once

#include "core/battle/board/bit_board.h"
#include "game/ui/theme.h"

#include <array>

/// The debugging aids that the console switches on.
namespace veyrun {

class BattleScenePresenter;

/// A label over each hex. The labels belong to the scene and end with it.
namespace CoordDisplay {
/// Shows coordinates, or cell indices, over the board's hexes; or removes the labels that are there.
void ToggleFieldCoordDisplays(BattleScenePresenter& scene, bool indexValues);
/// Replaces the labels by the indices of these cells.
void ShowCoords(BattleScenePresenter& scene, BitBoard mask);
void DestroyDisplays(BattleScenePresenter& scene);
} // namespace CoordDisplay

/// The worst and the average time of the latest frames.
class FPSCounter {
public:
    static constexpr int FramesToTrack = 256;
    static constexpr int ShortWindow = 16;

    void Update(float frameSeconds);
    std::string Describe() const;

private:
    std::array<float, FramesToTrack> _buffer{};
    int _cursor = 0;
};

/// The objective and achievement counters, under the frame times since it was opened.
class DebugCounterDisplay final : public Box {
public:
    DebugCounterDisplay();

private:
    void Update() override;

    Label& _frameTimes;
    Label& _text;
    FPSCounter _frames;
};

/// Flies a camera with W, A, S, D, R, F and the mouse, except while something is being typed.
class FreeCam final : public Component {
public:
    /// Units a second, and degrees a second for each unit of the mouse's movement.
    float MoveSpeed = 10;
    float RotationSpeed = 60;

    /// Takes the battle's camera from its rig and hides the interface, or gives both back.
    static void Switch(BattleScenePresenter& scene, bool on);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Where the camera was taken from, and goes back to.
    std::pair<glm::vec3, glm::quat> _home;
};

} // namespace veyrun
