#pragma once

#include <optional>

#include "engine/canvas/image.h"
#include "engine/canvas/shape.h"
#include "engine/canvas/widget.h"
#include "engine/render/world/camera.h"
#include "game/presentation/stage/battle_skin.h"

namespace veyrun {

/// A window on the canvas into a 3D world: what a battle is played on and a menu stands before. Put models, decals
/// and effects under `World`. It follows the player's graphics settings by itself.
class Stage : public engine::Widget {
public:
    /// Without a world it is transparent wherever nothing stands.
    explicit Stage(std::string_view world = {});

    engine::Node& World;
    /// At first it looks at the origin from a little above, along +Z.
    engine::Camera& Camera;
    /// Cuts the picture to a shape.
    engine::BoxShape Mask = engine::BoxShape::Rectangle;

    /// The costly effects that a scene may switch off. A stage that its scene has never switched follows the
    /// profile's graphics settings.
    struct Effects {
        bool Bloom = true, Fxaa = true, Fog = true;
    };
    void SetBloom(bool on) { SwitchedEffects().Bloom = on; }
    void SetFxaa(bool on) { SwitchedEffects().Fxaa = on; }
    void SetFog(bool on) { SwitchedEffects().Fog = on; }
    Effects EffectsOn() const;

    /// Takes the backdrop, light and drifting particles of "world:<name>".
    void SetWorld(std::string_view address);
    /// Null until a world is set.
    const engine::AssetHandle<BattleSkin>& Skin() const { return _skin; }
    /// Hidden unless the world has a foreground.
    const engine::Image& Foreground() const { return _foreground; }

    glm::vec2 WorldToCanvas(glm::vec3 point) const;
    /// The point of the camera's picture that a canvas point shows.
    glm::vec2 CanvasToViewport(glm::vec2 point) const { return FromCanvas(point) / Size(); }
    /// Where a canvas point lies on the plane of the board.
    std::optional<glm::vec3> CanvasToGround(glm::vec2 point) const;

protected:
    void Draw(engine::Painter& painter) override;
    void Update() override;

private:
    void FitPicture();
    Effects& SwitchedEffects();

    engine::Image& _foreground;
    engine::AssetHandle<BattleSkin> _skin;
    engine::Handle<engine::Node> _particles;
    std::optional<Effects> _switched;
};

/// A living portrait: one model by itself on a transparent ground, seen like its still picture.
class FigureView : public Stage {
public:
    enum class Framing { Whole, Bust };

    explicit FigureView(Framing framing = Framing::Whole) : _framing(framing) {}

    /// Replaces the model, which faces the viewer and stands still until it is given an animator.
    engine::ModelNode& Show(std::string_view model);
    void Clear();
    engine::ModelNode* Figure() const { return _figure.Get(); }

private:
    Framing _framing;
    engine::Handle<engine::ModelNode> _figure;
};

/// Layers of a landscape that slide past each other as it scrolls sideways, the nearest fastest.
class ParallaxLandscape : public engine::Widget {
public:
    /// How far the nearest layer has moved to the left, in canvas units.
    float Scroll = 0;

    /// Textures' addresses from back to front; empty ones are skipped. The first stays where it is.
    void SetLayers(std::span<const std::string_view> addresses);
    bool HasLayers() const { return !_layers.empty(); }
    std::span<const engine::TexturePtr> Layers() const { return _layers; }

protected:
    void Draw(engine::Painter& painter) override;

private:
    std::vector<engine::TexturePtr> _layers;
};

} // namespace veyrun
