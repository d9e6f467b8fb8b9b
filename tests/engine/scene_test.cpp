/*
 * Checks the life of nodes and components, the tasks and tweens they own, and the stored
 * preferences. The fixture's Driver steps the engine by hand, and most outcomes are gathered as
 * text in a log whose order is then compared. Tasks and tweens are tied to an owner node, so
 * destroying that node must end them without any further callback.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/animation/tween.h"
#include "support/base/log_capture.h"
#include "support/base/scratch_folder.h"
#include "support/engine/driver.h"

namespace veyrun::engine {
namespace {

/// Writes one letter for each callback it gets.
template <class Base>
struct Recorder : Base {
    // The log is kept by reference and must outlive the node or component that writes to it.
    explicit Recorder(std::string& log) : Log(log) {}

    std::string& Log;
    // Lets a test run code in the middle of Update, after the letter has been written.
    std::function<void()> OnUpdate;

    void OnCreate() override { Log += 'c'; }
    void OnEnable() override { Log += '+'; }
    void Start() override { Log += 's'; }
    void Update() override {
        Log += 'u';
        if (OnUpdate) OnUpdate();
    }
    void LateUpdate() override { Log += 'l'; }
    void OnDisable() override { Log += '-'; }
    void OnDestroy() override { Log += 'd'; }
};

struct SceneTest : testing::Test {
    // Declared before the driver, so it is destroyed after it and can still take letters while the
    // tree is torn down.
    std::string log;
    Driver driver;
    Node& node = driver.Root().Add("Node");

    TaskOf<int> SlowAnswer() {
        co_await Delay(1.0f);
        co_return 42;
    }
    Task Story() {
        // This part runs at once inside Run; the rest waits for later frames.
        log += "begun ";
        co_await NextFrame();
        log += "frame ";
        const int answer = co_await SlowAnswer();
        log += std::to_string(answer);
    }
    Task DestroyOwner() {
        co_await NextFrame();
        node.Destroy();
    }
    // The pointer is taken by value, so its copy lives in the coroutine's frame. Its use count
    // therefore tells whether that frame was freed.
    Task OutliveOwner([[maybe_unused]] std::shared_ptr<int> held) {
        co_await DestroyOwner();
        log += "went on";
    }
    Task Throw() {
        co_await NextFrame();
        throw std::runtime_error("broken");
    }
    // The exception has to pass through this outer task before anyone can log it.
    Task AwaitThrow() { co_await Throw(); }
};

TEST_F(SceneTest, CallbacksFollowTheAncestorsSwitches) {
    node.Add("Child").AddComponent<Recorder<Component>>(log);
    driver.Step(2);
    node.SetActive(false);
    driver.Step();
    node.SetActive(true);
    node.Destroy();
    // The parent's switch gives '-' and '+' without a second 's', as Start runs only once. Destroy
    // disables at once, but 'd' follows in the next step.
    EXPECT_EQ(log, "c+sulul-+-");
    driver.Step();
    EXPECT_EQ(log, "c+sulul-+-d");
}

TEST_F(SceneTest, ANodeMayDestroyItsParentWhileUpdating) {
    auto& child = node.Add<Recorder<Node>>("Child", log);
    std::string siblingLog;
    const Handle<Node> sibling = node.Add<Recorder<Node>>("Sibling", siblingLog);
    child.OnUpdate = [&] {
        node.Destroy();
        // The handle is empty at once, although the node itself must last until the update has
        // finished.
        EXPECT_FALSE(sibling);
        node.Add("Late");
    };
    driver.Step(2);
    // The child gets no 'l' after destroying its parent in Update. Its sibling had started but
    // gets no 'u', because its turn would have come later.
    EXPECT_EQ(log, "c+su-d");
    EXPECT_EQ(siblingLog, "c+s-d");
    EXPECT_EQ(driver.Root().ChildCount(), 0);
}

TEST_F(SceneTest, MovingANodeKeepsItsLocalPlaceAndTakesItsNewParentsActivity) {
    Node& other = driver.Root().Add("Other");
    other.Transform = {{10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), glm::vec3(2)};
    other.SetActive(false);
    Node& leaf = node.Add("Branch").Add("Leaf");
    leaf.Transform.Position = {0, 0, 1};
    leaf.Parent()->SetParent(other);

    EXPECT_FALSE(leaf.IsActiveInTree());
    // A path may skip levels: Leaf is found below Other although Branch lies between them.
    EXPECT_EQ(driver.Root().Find("Other/Leaf"), &leaf);
    EXPECT_EQ(driver.Root().Find("Node/Leaf"), nullptr);
    // The local (0,0,1) is doubled to (0,0,2), turned to (2,0,0) and then shifted by 10 to
    // (12,0,0).
    EXPECT_LT(glm::distance(leaf.WorldPosition(), {12, 0, 0}), 1e-4f);
    leaf.SetWorldPosition({1, 2, 3});
    EXPECT_LT(glm::distance(glm::vec3(leaf.WorldMatrix()[3]), {1, 2, 3}), 1e-4f);
}

TEST_F(SceneTest, TasksWaitInGameTimeAndGoOnWhileInactive) {
    driver.Engine.Time.Scale = 2.0f;
    const TaskHandle task = node.Run(Story());
    EXPECT_EQ(log, "begun ");
    node.SetActive(false);
    // At double speed 0.45 s gives 0.9 s of game time, too little for the delay of 1 s. The next
    // 0.1 s brings it to 1.1 s.
    driver.Wait(0.45);
    EXPECT_EQ(log, "begun frame ");
    driver.Wait(0.1);
    EXPECT_EQ(log, "begun frame 42");
    EXPECT_FALSE(task.IsRunning());
}

TEST_F(SceneTest, ATaskEndsWithItsOwnerOrWhenStopped) {
    driver.Root().Run(Story()).Stop();
    const auto held = std::make_shared<int>();
    node.Run(OutliveOwner(held));
    driver.Wait(2.0);
    EXPECT_EQ(log, "begun ");
    // Only the test's own pointer is left, so the frame with the copy is gone.
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(SceneTest, AFailureInANestedTaskIsLogged) {
    const LogCapture capture;
    node.Run(AwaitThrow());
    driver.Step();
    EXPECT_THAT(capture.Errors(), testing::ElementsAre("Task failed: broken"));
}

TEST_F(SceneTest, ATweenWaitsEasesEndsExactlyAndReplacesItsPredecessor) {
    float value = 0.0f;
    TweenTo(node, value, -5.0f, 1.0f).Then([&] { log += "replaced"; });
    TweenTo(node, value, 8.0f, 1.0f, Ease::InQuad).After(0.5f).Then([&] { log += "done"; });
    driver.Wait(1.0);
    // The second tween starts after 0.5 s and is halfway by now: 8 * 0.5 * 0.5 = 2. The first one
    // is dropped at once, or the value would have drifted towards -5 during the wait.
    EXPECT_NEAR(value, 2.0f, 0.01f);
    driver.Wait(1.0);
    // The comparison is exact, so the last step must set the target itself and not a rounded sum.
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(log, "done");
}

TEST_F(SceneTest, OnlyRealTimeTweensRunWhileTheGameIsPaused) {
    float game = 0.0f, real = 0.0f;
    driver.Engine.Time.Scale = 0.0f;
    TweenTo(node, game, 1.0f, 0.1f);
    TweenTo(node, real, 1.0f, 0.1f).InRealTime();
    driver.Wait(0.2);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(SceneTest, TweensDieWithTheirOwnerAndOnKillAll) {
    TweenTo(node, node.Transform.Position, {1, 0, 0}, 1.0f).Then([&] { log += "moved"; });
    // The move would end at 1 s, but its node goes at 0.1 s, and the value being tweened goes with
    // it. The call due at 1.5 s is cancelled at 1.2 s.
    CallAfter(node, 0.1f, [&] { node.Destroy(); });
    CallAfter(driver.Root(), 1.5f, [&] { log += "late"; });
    driver.Wait(1.2);
    KillAllTweens();
    driver.Wait(1.0);
    EXPECT_EQ(log, "");
}

TEST(Preferences, SurviveARestartAndShrugOffADamagedFile) {
    const ScratchFolder folder;
    Preferences().SetInt("ResX", 1600);
    // Quotes and a line break only come back intact if they are escaped in the file.
    Preferences().SetString("Player id", "a \"b\"\n");
    EXPECT_EQ(Preferences().GetInt("ResX"), 1600);
    EXPECT_EQ(Preferences().GetString("Player id"), "a \"b\"\n");

    ASSERT_TRUE(WriteFile(folder.Path / "preferences.toml", "ResX = = ["));
    // The file is read again here: the damaged text hides the earlier 1600, and the caller's
    // default of 7 applies.
    EXPECT_EQ(Preferences().GetInt("ResX", 7), 7);

    // A player who edits the file may leave out the quotes.
    ASSERT_TRUE(WriteFile(folder.Path / "preferences.toml", "ScreenMode = 2\nResX = 1.5\n"));
    EXPECT_EQ(Preferences().GetInt("ScreenMode"), 2);
    // 1.5 is not a whole number, so it is replaced by the default and not rounded.
    EXPECT_EQ(Preferences().GetInt("ResX", 7), 7);
}

} // namespace
} // namespace veyrun::engine
