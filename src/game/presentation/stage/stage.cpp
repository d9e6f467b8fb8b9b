/*
 * Draws a 3D world into a rectangle of the canvas, with a one-model portrait built on it, and
 * separately a flat landscape of scrolling textures. The stage fits its picture's size and effects
 * at each update and again at each draw, so changes of layout or settings need no call. Whether a
 * world was set matters beyond the scenery: without one there is no bloom, and small pictures are
 * supersampled.
 */
#include "game/presentation/stage/stage.h"

#include "core/save/player_profile.h"
#include "engine/assets/textures.h"
#include "engine/canvas/painter.h"
#include "engine/engine.h"
#include "engine/render/staging/portrait.h"
#include "engine/render/world/effect_node.h"

namespace veyrun {

using namespace engine;

namespace {

/// Where the processor does the drawing, a larger world picture is stretched rather than drawn.
constexpr float MostSoftwarePixels = 1280 * 720;
/// A small picture, such as a portrait, is drawn at twice its size for smooth edges.
constexpr float MostSupersampledPixels = 520 * 520;

} // namespace

Stage::Stage(std::string_view world)
    : World(Add("World")), Camera(World.Add<engine::Camera>("Camera", World)),
      _foreground(Add<Image>("Foreground", Fill())) {
    _foreground.Fit = Fit::Cover;
    _foreground.SetActive(false);
    Camera.LookAt({0, 7, -24}, {0, 2, 0});
    if (!world.empty()) SetWorld(world);
}

void Stage::SetWorld(std::string_view address) {
    _skin = LoadAsset<BattleSkin>(address);
    Camera.Backdrop = LoadTexture(_skin->Backdrop);
    Camera.Lighting = _skin->Lighting;
    Camera.Background = _skin->Lighting.Fog;
    Camera.NarrowestAspect = 16.0f / 9;
    _foreground.SetSource(_skin->Foreground);
    _foreground.SetActive(!_skin->Foreground.empty());
    // The former world's particles go even when the new one brings none.
    if (_particles) _particles->Destroy();
    if (!_skin->EnviroParticles.empty()) _particles = &World.Add<EffectNode>("Air", _skin->EnviroParticles);
}

void Stage::Update() {
    FitPicture();
}

void Stage::FitPicture() {
    // A widget that has no height yet borrows the canvas's size.
    glm::vec2 pixels = (Size().y > 0 ? Size() : CanvasSize()) * CanvasScale();
    const float area = pixels.x * pixels.y;
    const bool supersampled = area <= MostSupersampledPixels && !_skin;
    if (supersampled) pixels *= 2;
    // The area was measured before any doubling, but a picture small enough to be doubled never
    // reaches this limit. In software, 1920x1080 is scaled by sqrt(921600 / 2073600) = 2/3 and
    // becomes 1280x720.
    if (Engine::Get().Device.IsSoftware() && area > MostSoftwarePixels) pixels *= std::sqrt(MostSoftwarePixels / area);
    Camera.SetPictureSize(glm::round(pixels));

    const Effects effects = EffectsOn();
    Camera.Bloom = effects.Bloom && _skin;
    Camera.Fxaa = effects.Fxaa && !supersampled;
    Camera.Fog = effects.Fog;
}

Stage::Effects Stage::EffectsOn() const {
    if (_switched) return *_switched;
    const auto& settings = PlayerProfile::Current().Settings;
    return {.Bloom = settings.Bloom, .Fxaa = settings.FXAA, .Fog = settings.GlobalFog};
}

// The first switch copies all three effects as they are now. From then on the profile's settings
// no longer reach this stage, not even for the effects that were left alone.
Stage::Effects& Stage::SwitchedEffects() {
    if (!_switched) _switched = EffectsOn();
    return *_switched;
}

void Stage::Draw(Painter& painter) {
    FitPicture();
    painter.DrawTexture(Camera.Picture(), LocalRect(), ContourOf(Mask, LocalRect(), 0));
}

glm::vec2 Stage::WorldToCanvas(glm::vec3 point) const {
    return ToCanvas()(Camera.WorldToViewport(point) * Size());
}

std::optional<glm::vec3> Stage::CanvasToGround(glm::vec2 point) const {
    return Camera.ViewportToGround(FromCanvas(point) / Size());
}

// The reference returned holds only until the next Show or Clear destroys the figure.
ModelNode& FigureView::Show(std::string_view model) {
    Clear();
    auto& figure = World.Add<ModelNode>("Figure", model);
    figure.Look.CastsShadow = false;
    FrameModel(Camera, *figure.Model, _framing == Framing::Bust);
    Camera.NarrowestAspect = 1;
    // A whole figure needs room to move in.
    if (_framing == Framing::Whole) Camera.FieldOfView *= 1.2f;
    _figure = figure;
    return figure;
}

void FigureView::Clear() {
    if (_figure) _figure->Destroy();
}

void ParallaxLandscape::SetLayers(std::span<const std::string_view> addresses) {
    _layers.clear();
    for (const std::string_view address : addresses)
        if (!address.empty()) _layers.push_back(LoadTexture(address));
}

void ParallaxLandscape::Draw(Painter& painter) {
    for (size_t i = 0; i < _layers.size(); ++i) {
        // Scales the layer to cover the widget, cropping what is over: for a 1000x500 widget and
        // an aspect of 1.25, the tile is 1000x800.
        const float height = std::max(Size().y, Size().x / _layers[i]->Aspect());
        const glm::vec2 size(height * _layers[i]->Aspect(), height);
        // Squared below, this gives three layers the speeds 0, 0.25 and 1. The max keeps a single
        // layer from dividing by zero; it stands still.
        const float nearness = float(i) / float(std::max<size_t>(_layers.size() - 1, 1));
        // Wraps the offset into one tile's width, for negative scrolls too. At scroll 0 a tile
        // 1200 wide in a widget of 1000 starts at -100, which centres it.
        const float shift = glm::mod(Scroll * nearness * nearness + (size.x - Size().x) / 2, size.x);
        for (float left = -shift; left < Size().x - 0.5f; left += size.x) {
            const Rect tile = Rect::Around({left + size.x / 2, Size().y / 2}, size);
            painter.DrawTexture(_layers[i], tile,
                                ContourOf(engine::BoxShape::Rectangle, tile.Intersection(LocalRect()), 0));
        }
    }
}

} // namespace veyrun
