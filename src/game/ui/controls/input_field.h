#pragma once

#include "engine/text/text_field.h"
#include "game/ui/theme.h"

namespace veyrun {

/// A text field in the theme's look.
class InputField : public TextField {
public:
    explicit InputField(Term placeholder = {}) : TextField(theme::Well, theme::Text) {
        FocusFrame = theme::BrightGold;
        Placeholder.SetTerm(std::move(placeholder));
    }
};

} // namespace veyrun
