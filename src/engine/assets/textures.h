#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

/// Pictures by address, `<kind>:<name>`. The engine knows the kinds `icon` (white, to be tinted), `picture` (an SVG
/// file under assets/pictures), `portrait` and `figure` (of a model), `backdrop` and `scene`; the game registers more.
namespace veyrun::engine {
struct AssetWord;

/// Never null: an unknown address gives one warning and a neutral picture, an empty one the neutral picture alone.
TexturePtr LoadTexture(std::string_view address);
/// Null for an unknown address, without a warning.
TexturePtr FindTexture(std::string_view address);

/// For readers: the texture that a word of a block names, by its address or else by its name after `prefix`.
TexturePtr RequireTexture(AssetWord reference, std::string_view prefix);

/// An icon's coverage, `size` pixels square, for those who keep an atlas. `name` is the address without its kind.
std::optional<Bitmap> RasterizeIcon(std::string_view name, int size);

/// Makes the texture of a name, or returns null when there is none.
using TextureProvider = std::function<TexturePtr(std::string_view name)>;
void RegisterTextureKind(std::string kind, TextureProvider provider);

/// Forgets the textures that nobody holds.
void ReleaseUnusedTextures();
} // namespace veyrun::engine
