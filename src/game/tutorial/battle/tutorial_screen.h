#pragma once

#include "game/battle_screen/hud/ui_section.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_text_window.h"

#include <array>
#include <memory>

namespace veyrun {

/// Lets the player hurry a lesson along. Copies share one state, and once cancelled it stays so.
class SkipToken {
public:
    void Cancel() const { *_cancelled = true; }
    bool IsCancelled() const { return *_cancelled; }

private:
    std::shared_ptr<bool> _cancelled = std::make_shared<bool>(false);
};

/// Some milliseconds of game time, or until the token is cancelled.
Task SkippableDelay(int milliseconds, SkipToken token);

/// What one screen of a battle's lesson is made of.
struct TutorialScreenTemplate {
    /// An arrow, or with a `Clip` a film; hidden until the lesson shows it.
    struct AuxObject {
        glm::vec2 Side = Anchor::Top;
        /// What the arrow points at unless the lesson attaches it to something else.
        std::optional<EUISection> Section;
        std::string_view Clip;
    };

    /// Tutorial keys; the second may be empty.
    std::string_view Line1, Line2;
    std::array<AuxObject, 2> AuxiliaryObjects{};
    /// Darkens all that has not been brought to the front.
    bool Dims = false;
    /// For a screen that talks about the board's farthest row.
    bool AtSide = false;
};

/// One screen of a battle's lesson.
class TutorialScreen : public Widget {
public:
    using BetweenLines = std::function<Task()>;

    TutorialScreen(const TutorialScreenTemplate& look, std::function<void()> onContinue);

    const TutorialScreenTemplate& Template;
    TutorialTextWindow& TextWindow;

    /// Types the lines, with `betweenTexts` or a short pause between them. It ends early if the screen does.
    TaskHandle ShowText(SkipToken token, BetweenLines betweenTexts);
    void ShowContinueButton() { TextWindow.ConfirmButton.SetActive(true); }
    /// Null for an index that the screen does not have.
    Widget* AuxiliaryObject(int idx) const {
        return idx >= 0 && idx < int(_auxiliaryObjects.size()) ? _auxiliaryObjects[idx] : nullptr;
    }

private:
    Task Reveal(SkipToken token, BetweenLines betweenTexts);

    std::vector<Widget*> _auxiliaryObjects;
};

} // namespace veyrun
