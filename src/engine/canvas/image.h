#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/shape.h"
#include "engine/canvas/widget.h"

namespace veyrun::engine {

class Texture;

enum class Fit {
    /// All of the picture, as large as fits.
    Contain,
    /// Fills the widget and crops the rest.
    Cover,
    Stretch,
};

/// An icon or a picture, by address ("icon:acorn", "portrait:...") or as a texture. It asks for no room: give it a
/// size.
class Image : public Widget {
public:
    explicit Image(std::string_view address = {}, const Gradient& color = veyrun::Color());

    /// Multiplies a picture and colours an icon.
    Gradient Color;
    engine::Fit Fit = Fit::Contain;
    /// Cuts a picture, not an icon, to a shape.
    BoxShape Mask = BoxShape::Rectangle;
    float MaskCorner = 0.0f;
    /// Sets an icon off from what is behind it.
    veyrun::Color Shadow = Transparent;
    /// The part of the width that is drawn, from the left; the mask is left out while it is below 1.
    float FillAmount = 1.0f;

    /// The empty address shows nothing.
    void SetSource(std::string_view address);
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::string& Source() const { return _address; }
    bool IsIcon() const { return _address.starts_with("icon:"); }

protected:
    void Draw(Painter& painter) override;
    bool Contains(glm::vec2 localPoint) const override;

private:
    Rect PictureArea(float aspect) const;

    std::string _address;
    std::shared_ptr<Texture> _texture;
};

} // namespace veyrun::engine
