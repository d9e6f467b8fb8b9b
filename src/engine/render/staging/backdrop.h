#pragma once

#include <optional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/world/scene_renderer.h"

namespace veyrun::engine {

/// A landscape painted in layers from the sky forwards, and the light that falls in it. Places are shares of the
/// picture, from its top left. Ridges and scatters join up when a layer is repeated sideways.
struct Backdrop {
    static constexpr std::string_view Kind = "backdrop";
    static Backdrop Read(const AssetBlock& block);

    /// Quads with one texture, in a frame 16 wide and 9 high.
    struct Stroke {
        TexturePtr Picture;
        std::vector<std::array<SpriteBatch::Vertex, 4>> Quads;
    };

    std::vector<std::vector<Stroke>> Layers;
    engine::Lighting Lighting;

    /// Paints one layer, or all of them, over the whole of the device's target.
    void Paint(RenderDevice& device, std::optional<size_t> layer = {}) const;
};

/// The provider of "backdrop:<name>" (all of it) and "backdrop:<name>/<n>" (layer n, from 0).
TexturePtr BackdropTexture(std::string_view name);

} // namespace veyrun::engine
