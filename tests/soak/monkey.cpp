/*
 * Plays the game with random input and reports how many frames were played and how many errors
 * were found. A seed settles the device, the opening scene and the stream of random choices. Play
 * opens the scene and lets the Monkey act until the frame limit is reached or a fault is counted.
 * SoakMonkey hands Play to PlaySeeds together with the log lines in Refusals, and succeeds when no
 * errors come back.
 */
#include "base/random.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/node_rules.h"
#include "core/run/rules/run_flow.h"
#include "faults.h"
#include "game/devtools/dev_console.h"
#include "support/core/bot_run.h"
#include "support/game/battle_player.h"
#include "support/game/run_player.h"

#include <numeric>

namespace veyrun {
namespace {

using namespace engine;

constexpr unsigned HangSeconds = 900;
// At the 1/15 second frames that Play sets, 5000 frames are about 333 seconds of game time.
constexpr int FramesPerSeed = 5000;

/// What the editor answers to a level or a name that makes no sense, and what a level made at random in it says when
/// it is played; the editor shows these lines to its user.
constexpr std::string_view Refusals[] = {"Level by id",
                                         "A level's name",
                                         "The level needs a name",
                                         "The level cannot be played yet",
                                         "Could not fit {} in its area on level le_test",
                                         "Failed to place special hex {}",
                                         "Failed to place shrine {}"};

/// Works the game at random. It mostly keeps to one device and aims at what can be pressed, or it would get nowhere.
class Monkey {
public:
    Monkey(GameDriver& driver, uint32_t seed) : _driver(driver), _random(seed) {}

    // All the monkey's random choices come from here, so adding, removing or reordering a call
    // changes everything a seed does afterwards. Callers use the result as an index from 0 to
    // count - 1, so count must not be zero.
    int Pick(size_t count) { return _random.NextInt(int(count)); }

    // One act of input, then a step of the game. The favoured device is drawn again about once in
    // 60 acts, while one act in 12 draws a device for that act alone. The keyboard comes on top of
    // the chosen device, in one act out of 15.
    void Act() {
        if (Pick(60) == 0) _device = InputDevice(Pick(3));
        if (Pick(400) == 0) DecideBattle();
        switch (Pick(12) == 0 ? InputDevice(Pick(3)) : _device) {
        case InputDevice::Mouse: UseMouse(); break;
        case InputDevice::Touch: UseTouch(); break;
        case InputDevice::Gamepad: UseGamepad(); break;
        }
        if (Pick(15) == 0) UseKeyboard();
        // Gives window sizes from 640 by 480 up to 2639 by 1479.
        if (Pick(500) == 0) _driver.Window.Pixels = {640 + Pick(2000), 480 + Pick(1000)};
        _driver.Step(Pick(8) == 0 ? Pick(12) : 0);
    }

private:
    // Walks the tree depth first and skips an inactive node together with all its children. A
    // widget is taken if it blocks the pointer and is itself what the canvas finds at its centre,
    // so controls covered by a panel are left out.
    void CollectControls(Node& node, std::vector<glm::vec2>& points) {
        if (!node.IsActive()) return;
        if (auto* widget = dynamic_cast<Widget*>(&node); widget && widget->BlocksPointer)
            if (_driver.Engine.Canvas.WidgetAt(widget->CanvasCenter()) == widget)
                points.push_back(widget->CanvasCenter());
        for (Node& child : node.Children())
            CollectControls(child, points);
    }

    // Picks a target in order of usefulness. While a battle is shown, half the picks land near a
    // random hex, up to 40 across and 30 up or down from its centre. Otherwise four in five aim at
    // a control that can be pressed, and the rest, or all if there are no controls, go anywhere.
    glm::vec2 Somewhere() {
        if (const auto* battle = BattleScenePresenter::Instance(); battle && Pick(2) == 0) {
            const auto hexes = BitBoard::Valid.ToCoordsList();
            const glm::vec2 hex = battle->HexToCanvas(hexes[Pick(hexes.size())]);
            return hex + glm::vec2{Pick(81) - 40, Pick(61) - 30};
        }
        std::vector<glm::vec2> controls;
        if (Pick(5) != 0) CollectControls(_driver.Root(), controls);
        if (!controls.empty()) return controls[Pick(controls.size())];
        // Runs from -5 to 104 percent of the canvas, so some points fall just outside its edges.
        return CanvasSize() * glm::vec2{Pick(110) - 5, Pick(110) - 5} / 100.0f;
    }

    // Four picks in ten click and two drag. Pressing and releasing are separate choices, so a
    // button can stay down through the acts that follow.
    void UseMouse() {
        const glm::vec2 point = Somewhere();
        switch (Pick(10)) {
        case 0: return _driver.Hover(point);
        case 1: return _driver.MouseDown(point, MouseButton(Pick(3)));
        case 2: return _driver.MouseUp(MouseButton(Pick(3)));
        case 3: return _driver.Scroll(point, float(Pick(11) - 5));
        case 4:
        case 5: return _driver.Drag(point, Somewhere());
        default: return _driver.Click(point);
        }
    }

    // Half the picks are plain taps. As with the mouse, a finger put down may stay down until a
    // later act lifts it.
    void UseTouch() {
        const glm::vec2 point = Somewhere();
        switch (Pick(8)) {
        case 0: return _driver.TouchDown(point);
        case 1: return _driver.TouchUp();
        case 2:
        case 3: return _driver.Swipe(point, Somewhere());
        default: return _driver.Tap(point);
        }
    }

    // Three picks in twelve press South and three a direction, so that the monkey moves through
    // menus and confirms. The button is drawn first even when the chosen case ignores it.
    void UseGamepad() {
        const auto button = PadButton(Pick(size_t(PadButton::Count)));
        switch (Pick(12)) {
        case 0: return _driver.SetButton(button, Pick(4) == 0);
        case 1: return _driver.Hold(PadButton(Pick(4)), 0.6);
        // Half the time the stick goes back to the centre; otherwise each axis gets a value from
        // -1 to 1 in steps of 0.01.
        case 2: return _driver.SetStick(Pick(2) ? glm::vec2(0) : glm::vec2{Pick(201) - 100, Pick(201) - 100} / 100.0f);
        case 3: return Pick(10) == 0 ? _driver.UnplugGamepad() : _driver.Press(button);
        case 4:
        case 5: return _driver.Press(button);
        case 6:
        case 7:
        case 8: return _driver.Press(PadButton::South);
        // Relies on the four directions being consecutive values of PadButton, starting at DpadUp.
        default: return _driver.Press(PadButton(int(PadButton::DpadUp) + Pick(4)));
        }
    }

    void UseKeyboard() {
        // Awkward input for text fields: negative and fractional numbers, one too large for 32
        // bits, an unclosed tag, letters outside ASCII, and a path that climbs out of its folder.
        constexpr const char* Texts[] = {"7", "-1", "0.5", "lv_meadow", "<b>{", "99999999999", "é界 ;\"", "../x"};
        switch (Pick(3)) {
        case 0: return _driver.Press(Key::Escape);
        case 1: return _driver.Press(Key(Pick(size_t(Key::Count))));
        default: return _driver.Type(Texts[Pick(std::size(Texts))]);
        }
    }

    /// Left to itself the monkey would hardly ever see what follows a battle.
    void DecideBattle() {
        if (!BattleScenePresenter::Instance()) return;
        // Loses one battle in four and wins the others. The result is not checked for null, so a
        // DevConsole must exist below the root whenever a battle is shown.
        _driver.Root().GetInChildren<DevConsole>()->OnCommandEntered(Pick(4) == 0 ? "defeat" : "win");
    }

    GameDriver& _driver;
    Random _random;
    // Its initialiser reads _driver, so it must stay declared after it.
    InputDevice _device = _driver.Input;
};

// Unlike most openings it does not call UnlockEverything. It takes a Monkey just to fit the
// Openings table.
void OpenAsNewPlayer(GameDriver& driver, Monkey&) {
    driver.Game().MoveToIntro();
}

void OpenMenu(GameDriver& driver, Monkey&) {
    UnlockEverything();
    driver.Game().ReturnToMainMenu();
}

void OpenEditor(GameDriver& driver, Monkey& monkey) {
    const auto& levels = StaticData::Load().Levels.Data;
    // One time in three no level is named; otherwise the editor opens a random existing one.
    driver.Game().ReturnToLevelEditor(monkey.Pick(3) == 0 ? "" : levels[monkey.Pick(levels.size())].StringId);
}

void OpenBattle(GameDriver& driver, Monkey& monkey) {
    UnlockEverything();
    const auto& levels = StaticData::Load().Levels.Data;
    const std::string& level = levels[monkey.Pick(levels.size())].StringId;
    const char* preset = monkey.Pick(2) ? "Inventory_C1_boss_Aya" : "Inventory_C1_boss_Vuzo";
    BattlePlayer(driver).Begin(DescribeBattle(level, preset, 1 + monkey.Pick(1000)));
}

void OpenRun(GameDriver& driver, Monkey& monkey) {
    UnlockEverything();
    // The seed lies between 1 and 1,000,000 and is never zero. The run is changed before Open, so
    // the scene starts with the new amount.
    RoguelikeRunState& run = RunPlayer::Prepare({}, 1 + monkey.Pick(1'000'000));
    run.Inventory.Lumi = monkey.Pick(500);
    RunPlayer(driver).Open();
}

void OpenNode(GameDriver& driver, Monkey& monkey) {
    constexpr MapNodeType Types[] = {MapNodeType::Refuge, MapNodeType::Event};
    OpenRun(driver, monkey);
    RunPlayer(driver).Visit(Types[monkey.Pick(std::size(Types))]);
}

void OpenBoss(GameDriver& driver, Monkey& monkey) {
    UnlockEverything();
    RoguelikeRunState& run = RunPlayer::Prepare({}, 1 + monkey.Pick(1'000'000));
    // Half the time three chapters are completed; otherwise 0, 1 or 2, each with a chance of one
    // in six.
    for (int chapters = monkey.Pick(2) ? 3 : monkey.Pick(3); chapters > 0; --chapters) {
        run.DEBUG_CompleteCurrentChapter();
        // Completing a chapter can leave the run waiting for a choice of world. The first one
        // offered is taken, so that the choice is settled before the next chapter or the boss.
        if (ChooseNextScreen(run).Screen == RunScreen::WorldSelect)
            WorldChoice::Choose(run, WorldChoice::Preview(run), 0);
    }
    run.DEBUG_GoToBoss();
    RunPlayer(driver).Open();
}

// Indexed by the seed modulo the length, so reordering the table changes what a known seed plays.
// Seven openings and three devices share no factor, so any 21 seeds in a row meet every pair; with
// nine openings, each would meet one device only.
constexpr void (*Openings[])(GameDriver&, Monkey&) = {OpenAsNewPlayer, OpenMenu,   OpenRun, OpenBattle,
                                                      OpenNode,        OpenEditor, OpenBoss};

/// With a folder, leaves a picture there of the screen on which a fault showed.
void Play(uint32_t seed, int& frames, const FaultWatch& faults, const std::filesystem::path& folder) {
    // Seed 8, for example, gives device 2 and opening 1, which is OpenMenu.
    GameDriver driver({.Input = InputDevice(seed % 3)});
    // Hashing makes neighbouring seeds play differently, and setting the lowest bit keeps the
    // random seed from being zero.
    Monkey monkey(driver, uint32_t(StableHash(std::to_string(seed))) | 1);
    Openings[seed % std::size(Openings)](driver, monkey);
    driver.Clock.FrameSeconds = 1.0 / 15;
    // Read after the opening, so the frames spent on opening do not count towards the limit.
    const auto first = driver.Engine.Time.Frame;
    // The count is written to the caller's variable after each act. A fault during the opening
    // ends the play before the first act.
    while (frames < FramesPerSeed && faults.Count() == 0) {
        monkey.Act();
        frames = int(driver.Engine.Time.Frame - first);
    }
    if (faults.Count() > 0 && !folder.empty()) SavePng(driver.Picture(), folder / fmt::format("monkey_{}.png", seed));
}

bool SoakMonkey(const SoakOptions& options) {
    const auto play = [&](uint32_t seed, int& frames, const FaultWatch& faults) {
        Play(seed, frames, faults, options.Folder);
    };
    const auto [frames, errors] = PlaySeeds<int>(options, HangSeconds, play, Refusals);
    // The sum starts as a 64-bit value; in an int, about 430,000 full seeds of 5000 frames would
    // overflow it.
    fmt::print("frames={} errors={}\n", std::accumulate(frames.begin(), frames.end(), int64_t{0}), errors);
    return errors == 0;
}

const SoakCommand monkeyCommand("monkey", "Sends random input of every kind through every scene", SoakMonkey);

} // namespace
} // namespace veyrun
