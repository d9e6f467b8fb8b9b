#pragma once

#include <string>

#include "engine/text/typewriter.h"
#include "game/presentation/sfx_manager.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/theme.h"

namespace veyrun {

/// A speaker's living portrait in a hexagonal frame.
class AvatarSocket : public Box {
public:
    AvatarSocket();

    /// `portrait` is a model's address, or empty for none. It is shown anew, and holds still unless the player's IK
    /// setting is on at that moment.
    void Display(std::string_view portrait, ActorMood mood);
    /// Makes the present portrait the one to come back to, unless there is one already.
    void SaveDefaultAvatar();
    /// Shows the default portrait again, or none where there is no default.
    void RestoreDefaultAvatar() { Display(_defaultAvatar, ActorMood::Neutral); }

private:
    FigureView& _view;
    std::string _current;
    std::string _defaultAvatar;
};

/// One place for a speech bubble, with the speaker's portrait at its outer end.
class DialogueDisplaySlot : public Widget {
public:
    explicit DialogueDisplaySlot(bool onTheRight);

    /// A line that begins in italics is narration, and gets a plainer bubble.
    void Show(std::string_view line, std::string_view portrait, ActorMood mood, bool waitForClick);
    void Hide() { _shown = false; }
    /// Stays on the screen, dimmed, while another speaks.
    void Deactivate() { _speaking = false; }
    void Clear() { _line.SetText(""); }

    /// Whether the line is done with.
    bool UpdateLine() const;
    /// Shows the rest of the line at once; true when it was waiting for a click.
    bool ForceFinishLine();

protected:
    void Update() override;

private:
    const float _outward;
    Box& _bubble;
    Typewriter& _line;
    Box& _clickMark;
    AvatarSocket& _portrait;
    float _shownFade = 0;
    float _speakingFade = 0;
    bool _shown = false;
    bool _speaking = false;
    bool _inLineAnimation = false;
    bool _interrupted = false;
    bool _waitForClick = false;
};

} // namespace veyrun
