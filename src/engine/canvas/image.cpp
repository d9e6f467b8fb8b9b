/*
 * Shows either an icon, drawn from the painter's atlas by its address, or a loaded texture fitted
 * and cut to the widget; setting one drops the other.
 */
#include "engine/canvas/image.h"

#include "engine/assets/textures.h"
#include "engine/canvas/painter.h"

namespace veyrun::engine {

Image::Image(std::string_view address, const Gradient& color) : Color(color) {
    SetSource(address);
}

void Image::SetSource(std::string_view address) {
    // An empty address goes on, since `SetTexture` leaves the address empty and its texture must
    // still be dropped.
    if (address == _address && !address.empty()) return;
    _address = address;
    _texture = address.empty() || IsIcon() ? nullptr : LoadTexture(_address);
}

void Image::SetTexture(TexturePtr texture) {
    _address.clear();
    _texture = std::move(texture);
}

Rect Image::PictureArea(float aspect) const {
    if (Fit == Fit::Stretch) return LocalRect();
    // At 200x100 and aspect 1, `Contain` gives 100x100 and `Cover` 200x200, which sticks out 50
    // above and below.
    const float height =
        Fit == Fit::Cover ? std::max(Size().y, Size().x / aspect) : std::min(Size().y, Size().x / aspect);
    return Rect::Around(Size() * 0.5f, {height * aspect, height});
}

void Image::Draw(Painter& painter) {
    const float amount = std::clamp(FillAmount, 0.0f, 1.0f);
    if (IsIcon()) {
        const Rect area = PictureArea(1.0f);
        painter.DrawIcon(_address, area.Moved({0.0f, 1.0f + area.Height() * 0.025f}), Shadow, amount);
        painter.DrawIcon(_address, area, Color, amount);
    } else if (_texture) {
        const Rect area = PictureArea(_texture->Aspect());
        Rect shown = area.Intersection(LocalRect());
        // Only the mask shrinks; the texture stays spread over `area`, so it is cut, not squeezed.
        shown.Max.x = shown.Min.x + shown.Width() * amount;
        painter.DrawTexture(_texture, area, ContourOf(amount < 1.0f ? BoxShape::Rectangle : Mask, shown, MaskCorner),
                            Color);
    }
}

bool Image::Contains(glm::vec2 localPoint) const {
    return ShapeContains(Mask, LocalRect(), MaskCorner, localPoint);
}

} // namespace veyrun::engine
