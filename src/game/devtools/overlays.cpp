/*
 * Draws hex labels over a battle, measures frame times and lets the camera fly freely. The label
 * functions keep no state: they find the labels again by name among the scene's children. The
 * counter display records one time each frame in a ring buffer and prints a summary of it. The
 * free camera is a component put on the stage's camera at first use and afterwards only enabled or
 * disabled; enabling saves the camera's pose and disabling puts it back.
 */
#include "game/devtools/overlays.h"

#include "core/console/console.h"
#include "engine/canvas/scroll_view.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/space.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/stage.h"

namespace veyrun {
namespace {

// Creation and lookup both depend on this name, so another child of the scene must not use it.
constexpr std::string_view CoordsName = "FieldCoords";
/// Pixels of the mouse's movement that count as one unit.
constexpr float MouseUnit = 10;

void ShowLabels(BattleScenePresenter& scene, BitBoard cells, bool indexValues) {
    Widget& labels = scene.Add(std::string(CoordsName), Fill());
    for (int cell = 0; cell < Board::MaxSize * Board::MaxSize; ++cell) {
        if (!cells[cell]) continue;
        const HexCoords coords = Board::IdxToCoords(cell);
        const std::string text = indexValues ? std::to_string(cell) : fmt::format("{}, {}", coords.x, coords.y);
        // The position is a callback and not a fixed point, so a label can stay on its hex when
        // the view moves. The scene may be held by reference because the labels are its children.
        labels.Add<Label>("Cell", At(Anchor::Center), text, theme::Number).Follows = [&scene, coords] {
            return scene.HexToCanvas(coords);
        };
    }
}

} // namespace

void CoordDisplay::ToggleFieldCoordDisplays(BattleScenePresenter& scene, bool indexValues) {
    // Labels of either kind are removed, whatever the flag says. Going from coordinates to indices
    // therefore takes two calls.
    if (scene.Find(CoordsName)) return DestroyDisplays(scene);
    BitBoard hexes;
    for (int cell = 0; cell < Board::MaxSize * Board::MaxSize; ++cell)
        if (scene.Board.TryGetFieldPresenter(Board::IdxToCoords(cell))) hexes.Set(cell);
    ShowLabels(scene, hexes, indexValues);
}

void CoordDisplay::ShowCoords(BattleScenePresenter& scene, BitBoard mask) {
    // ShowLabels does not look for an existing set, so the old one has to go first or two would
    // overlap.
    DestroyDisplays(scene);
    ShowLabels(scene, mask, true);
}

void CoordDisplay::DestroyDisplays(BattleScenePresenter& scene) {
    if (Node* labels = scene.Find(CoordsName)) labels->Destroy();
}

void FPSCounter::Update(float frameSeconds) {
    _buffer[_cursor] = frameSeconds * 1000;
    // After 255 comes 0. The cursor thus points at the oldest entry, which is the next to be
    // overwritten.
    _cursor = (_cursor + 1) % FramesToTrack;
}

std::string FPSCounter::Describe() const {
    const auto worstAndAverage = [this](int frames) {
        float worst = 0, sum = 0;
        for (int age = 1; age <= frames; ++age) {
            // Age 1 is the newest frame. Adding the buffer's length keeps the index from going
            // negative: with the cursor at 0, age 1 reads (0 - 1 + 256) % 256 = 255. Until 256
            // frames have been recorded, the unused zeros lower the long average.
            const float time = _buffer[(_cursor - age + FramesToTrack) % FramesToTrack];
            worst = std::max(worst, time);
            sum += time;
        }
        return std::pair(worst, sum / float(frames));
    };
    const auto recent = worstAndAverage(ShortWindow), all = worstAndAverage(FramesToTrack);
    // The numbers 16 and 256 are written out in the text and must be changed along with
    // ShortWindow and FramesToTrack.
    return fmt::format("Last 16|256 frames (ms)\nWorst: {:04.1f}|{:04.1f}\nAverage: {:04.1f}|{:04.1f}", recent.first,
                       all.first, recent.second, all.second);
}

DebugCounterDisplay::DebugCounterDisplay()
    : Box(theme::Panel), _frameTimes(Add<Label>("FrameTimes", theme::Quiet.Sized(20))),
      _text(Add<ScrollView>("List", Grow()).Content.Add<Label>("Text", theme::Text.Sized(20))) {
    Flow = Column(8).Padded(16);
}

void DebugCounterDisplay::Update() {
    _frames.Update(Time().RealDelta);
    _frameTimes.SetPlainText(_frames.Describe());
    _text.SetPlainText(DescribeCounters());
}

void FreeCam::Switch(BattleScenePresenter& scene, bool on) {
    Node& camera = scene.Stage.Camera;
    FreeCam* flight = camera.Get<FreeCam>();
    // Switching off a flight that never began leaves the camera and the interface alone.
    if (!flight && !on) return;
    (flight ? *flight : camera.AddComponent<FreeCam>()).SetEnabled(on);
    // The rig and the flight must not both move the camera. On the way back the flight is disabled
    // first, which restores the old pose before the rig takes over.
    scene.Camera.SetEnabled(!on);
    for (Node& child : scene.Children())
        if (auto* layer = dynamic_cast<Widget*>(&child); layer && layer != &scene.Stage) layer->Opacity = on ? 0 : 1;
}

void FreeCam::OnEnable() {
    _home = {Owner().Transform.Position, Owner().Transform.Rotation};
}

void FreeCam::OnDisable() {
    std::tie(Owner().Transform.Position, Owner().Transform.Rotation) = _home;
}

void FreeCam::Update() {
    if (Engine::Get().Canvas.KeyboardFocus) return;
    const Input& input = GetInput();
    // Gives 1, -1, or 0 when both keys or neither are down.
    const auto axis = [&](Key more, Key less) { return float(input.Keys.IsDown(more) - input.Keys.IsDown(less)); };
    const float seconds = Time().Delta;
    auto& pose = Owner().Transform;
    // A zero vector cannot be normalized, hence the check. Normalizing keeps diagonals from being
    // faster: W and D give (1, 0, 1), which becomes about (0.71, 0, 0.71). The rotation turns this
    // into a move along the camera's own axes.
    if (const glm::vec3 heading{axis(Key::D, Key::A), axis(Key::R, Key::F), axis(Key::W, Key::S)};
        heading != glm::vec3(0))
        pose.Position += pose.Rotation * glm::normalize(heading) * MoveSpeed * seconds;
    // Moving 20 pixels in a frame of 0.02 seconds gives 20 / 10 * 60 * 0.02 = 2.4 degrees.
    const glm::vec2 turn = input.Pointer.Delta / MouseUnit * RotationSpeed * seconds;
    // Yaw is applied from the left, around the world's axis, and pitch from the right, around the
    // camera's own. Swapping them would make the horizon tilt as the two add up.
    pose.Rotation = Yaw(turn.x) * pose.Rotation * Euler({turn.y, 0, 0});
}

} // namespace veyrun
