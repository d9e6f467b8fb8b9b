/// The form in which a player writes to the makers, and the button that opens it. Phones have no such button.
#pragma once

#include "core/platform/telemetry.h"
#include "game/ui/shared_panels.h"

#include <array>
#include <vector>

namespace veyrun {

class InputField;
class MirelButton;
class MirelToggle;

class FeedbackWindow final : public Widget, public IFeedbackWindow {
public:
    FeedbackWindow();

    void Open();
    /// Also empties the form.
    void Close();
    bool IsOpen() const { return _container->IsActiveInTree(); }
    /// What the form would send now.
    Telemetry::Feedback Record() const;

    void Lock() override { SetActive(false); }
    void Unlock() override { SetActive(true); }

private:
    void Update() override;
    Task Send();

    Widget* _container;
    /// Who, subject and text, in the order that Tab visits them.
    std::array<InputField*, 3> _fields;
    std::vector<MirelToggle*> _typeToggles, _opinionToggles;
    MirelButton* _sendButton;
};

} // namespace veyrun
