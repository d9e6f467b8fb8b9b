#pragma once

#include "core/battle/board/hex.h"
#include "core/data/ids.h"
#include "engine/animation/ease.h"
#include "game/tutorial/battle/tutorial_parent.h"
#include "game/tutorial/battle/tutorial_screen.h"

namespace veyrun {

class BattleScenePresenter;
class BattleState;
class PlayerHandSlot;
enum class BattleLesson;

/// The lesson of one tutorial battle, and the words that lessons are written in. A lesson is a chain of steps, each a
/// task. It is made anew for each battle and dies with the scene, and none of its waits returns once the battle is
/// gone or over, so a step can always count on a displayed state. An undo replaces that state: never keep it, or a
/// pawn, across a wait.
class TutorialScript : public Node {
public:
    TutorialScript(BattleScenePresenter& scene, TutorialParent& overlay) : _scene(scene), _overlay(overlay) {}

    /// Adds the overlay and the lesson to the scene, with the board blocked.
    static void PrepareScene(BattleLesson lesson, BattleScenePresenter& scene);

    /// The match has started.
    void Init();
    /// Each frame while the overlay is on.
    virtual void OnUpdate();
    /// Shortens the typing and the waits that are left on this screen.
    void OnClick() { _skipToken.Cancel(); }
    /// Leaves an ordinary battle.
    void EndTutorial();
    bool IsCancelled() const;

protected:
    using Callback = std::function<void()>;

    /// The first step.
    virtual Task Begin() = 0;
    /// A screen's completion that goes on with another step.
    template <class Lesson>
    Callback Then(Task (Lesson::*step)()) {
        return [this, step] { Run((static_cast<Lesson*>(this)->*step)()); };
    }
    Callback ThenEnd() {
        return [this] { EndTutorial(); };
    }
    static BattleState& State();

    /// `onComplete` runs when the screen's continue button is pressed.
    void ShowScreen(const TutorialScreenTemplate& screen, Callback onComplete = {});
    void ShowContinueButton();
    void EndCurrentScreen();
    /// Starts typing without waiting for it.
    TaskHandle BeginText(TutorialScreen::BetweenLines betweenTexts = {});
    /// A press made so far no longer shortens what follows.
    void StopSkipping() { _skipToken = {}; }
    /// Gives up the skip token for good: a step still waiting on it ends at its next wait.
    void Cleanup() { _skipTokenDisposed = true; }

    // The waits.
    template <class Condition>
    auto When(Condition condition) {
        return Until([this, condition] { return !IsCancelled() && condition(); });
    }
    Task ShowText() { return WaitFor(BeginText()); }
    Task WaitFor(TaskHandle task);
    /// A press cuts it short.
    Task Delay(int milliseconds);
    /// While the camera flies in; nothing cuts it short.
    Task OpeningDelay() { return Delay(4000, SkipToken()); }

    // The current screen's arrows and films.
    void EnableAuxObject(int idx);
    void HideAuxObject(int idx);
    void AttachAuxObjectToUI(EUISection section, int idx);
    /// The arrow goes when the card is played, and is back after an undo.
    void AttachAuxObjectToCard(PlayerHandSlot* slot, int idx);

    // Arrows that stay until they are deleted by their id.
    /// From `Anchor::Top` they point at the figures, from any other side at their numbers.
    void AttachAuxObjectToPawnStatsPresenter(std::string_view pawnId, glm::vec2 side, const std::string& attachmentId);
    void AttachAuxObjectToCoords(std::initializer_list<HexCoords> cells, const std::string& attachmentId);
    void DeleteAttachment(const std::string& attachmentId);

    void AllowStandardInteraction(bool value);
    void AllowEndTurn(bool value);

    // A section without an element is ignored.
    void EnableUI(EUISection section);
    void DisableUI(EUISection section);
    void MoveUIToFront(EUISection section, ScreenAnchor anchor);
    /// Draws it over its siblings, in front or not.
    void MoveUIToFrontAgain(EUISection section);
    /// From the scale that it has now to `targetScale`, along `curve`. Several may run on one section at once, each
    /// setting the scale at each of its steps.
    void ScaleUISection(EUISection section, float targetScale, Ease curve, float duration);

    void SetStatsScale(std::string_view pawnId, float scale);
    /// One of the level's dialogues, by its id.
    void StartDialogue(std::string_view id);
    /// Into the hand, for good: an undo does not take it away. Gives its slot, or null when the hand is full.
    PlayerHandSlot* AddCard(CardId card);

    BattleScenePresenter& _scene;

private:
    Task Delay(int milliseconds, SkipToken token);
    Widget* FindAuxObject(int idx) const;
    void AttachAuxObject(TutorialArrow::Target target, int idx);
    void MoveDetailsToFront();

    TutorialParent& _overlay;
    SkipToken _skipToken;
    bool _skipTokenDisposed = false;
};

// Defined beside the lessons.
TutorialScript& AddFirstLesson(BattleScenePresenter& scene, TutorialParent& overlay);
TutorialScript& AddLesson(BattleLesson lesson, BattleScenePresenter& scene, TutorialParent& overlay);

} // namespace veyrun
