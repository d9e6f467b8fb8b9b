#pragma once

#include "game/run_screens/roguelike_map_controller.h"

#include <memory>

namespace veyrun {

class RoguelikeTutorialPart;

/// Runs the lesson that the tutorial run names, on the map and in the deck builder. While one runs it has the pointer
/// and the gamepad before the run scene does.
class RoguelikeTutorial final : public Widget, public IRunTutorial {
public:
    explicit RoguelikeTutorial(RoguelikeMapController& controller);
    ~RoguelikeTutorial() override;

    RoguelikeMapController& Controller;
    /// While it is active, a click only hurries the text.
    Widget& ClickHandler;
    /// Shades and covers all but the button that opens the deck builder.
    Box& DeckStepInputBlocker;
    /// The running part's boxes and arrows.
    Widget& Boxes;

    void BlockAllButDeckButton(bool blocked);

    void ContinueTutorialFromState(RoguelikeMapController& controller) override;
    void OnEndTutorialNodeClick() override;
    bool UpdateInput(GamepadInputActions& input) override;
    bool WaitsForDeckbuilder() const override;
    void HideActiveScreen(IFullScreenUI& screen) override;
    void ReopenActiveScreen(IFullScreenUI* screen) override;

private:
    void Update() override;
    void EndPart();
    Task FinishTutorialRun();

    std::unique_ptr<RoguelikeTutorialPart> _activePart;
};

} // namespace veyrun
