#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/color.h"
#include "engine/canvas/rect.h"

namespace veyrun::engine {

class Label;
class Painter;

/// What labels need from the game, which fills this in at start-up.
struct TextServices {
    using SpriteFunction = std::function<void(Painter& painter, const Rect& area, Color color)>;

    std::function<std::string(std::string_view term)> Translate = [](std::string_view term) {
        return std::string(term);
    };
    /// Changes whenever a translation may have.
    std::function<int()> Revision = [] { return 0; };
    /// The ISO 639-1 code of the current language.
    std::function<std::string_view()> Language = [] { return std::string_view("en"); };
    std::function<void(Label&)> OnLabelCreated;
    /// By `Font`: multiplies the size of every text. One that may shrink to fit can still shrink as far as before.
    std::array<float, 3> FontScales{1.0f, 1.0f, 1.0f};
    /// What `<sprite name="...">` draws. A name that is not here is taken as an icon's address.
    std::map<std::string, SpriteFunction, std::less<>> Sprites;
};

} // namespace veyrun::engine
