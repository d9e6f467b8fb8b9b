/*
 * Turns an address into a texture: the part before the colon picks a provider, the rest is the
 * name it gets, and a texture that it returns is cached under the whole address. FindTexture does
 * this quietly, LoadTexture adds a warning and a neutral picture, and RequireTexture fails on the
 * asset line instead. Icons and pictures both end in SvgTexture, which hands their drawing to a
 * deferred texture.
 */
#include "engine/assets/textures.h"

#include <cstdlib>
#include <map>

#include "base/files.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/render/staging/backdrop.h"
#include "engine/render/staging/portrait.h"
#include "engine/render/staging/timed_scene.h"

namespace veyrun::engine {
namespace {

constexpr int IconSize = 256;

// The transparent comparison lets a string_view be looked up without building a string.
template <class T>
using ByName = std::map<std::string, T, std::less<>>;

/// The icons that the build extracted, as SVG elements on a 512 by 512 page.
const ByName<std::string>& IconBodies() {
    static const ByName<std::string> bodies = [] {
        ByName<std::string> result;
        const auto path = ResourceFolder() / "icons.tsv";
        const auto text = ReadFile(path);
        if (!text) LogWarning("Cannot read the icons in {}", path.string());
        // A missing file gives an empty set, which is kept for the rest of the run. Rows without a
        // tab are skipped, and the first of two equal names wins.
        for (const std::string_view line : Split(text ? std::string_view(*text) : "", '\n'))
            if (const size_t tab = line.find('\t'); tab != std::string_view::npos)
                result.emplace(line.substr(0, tab), line.substr(tab + 1));
        return result;
    }();
    return bodies;
}

std::string IconDocument(std::string_view body) {
    return fmt::format(R"(<svg width="512" height="512" viewBox="0 0 512 512">{}</svg>)", body);
}

TexturePtr SvgTexture(std::string svg, glm::ivec2 size) {
    // The closure owns the SVG text because it may run after this function has returned. An SVG
    // that cannot be drawn becomes a blank bitmap of the same size.
    const auto rasterize = [svg = std::move(svg), size] {
        return RasterizeSvg(svg, size).value_or(Bitmap::Blank(size));
    };
    return Texture::Deferred(size, rasterize, {.Mipmaps = true});
}

TexturePtr IconTexture(std::string_view name) {
    const auto body = IconBodies().find(name);
    return body == IconBodies().end() ? nullptr : SvgTexture(IconDocument(body->second), glm::ivec2(IconSize));
}

TexturePtr PictureTexture(std::string_view name) {
    // The name becomes part of a path, so one with ".." counts as unknown.
    if (name.find("..") != std::string_view::npos) return nullptr;
    auto svg = ReadFile(AssetsFolder() / fmt::format("pictures/{}.svg", name));
    if (!svg) return nullptr;
    // Takes the first match in the text, and atoi stops at the first character that is no digit:
    // width="300" gives 300, width="20.5" gives 20. A missing attribute gives IconSize.
    const auto attribute = [&](std::string_view opening) {
        const size_t at = svg->find(opening);
        return at == std::string::npos ? IconSize : std::atoi(svg->c_str() + at + opening.size());
    };
    // The leading blank keeps "stroke-width" from matching. The size must be read before the text
    // is moved away below.
    const glm::ivec2 size(attribute(" width=\""), attribute(" height=\""));
    return SvgTexture(std::move(*svg), size);
}

const TexturePtr& NeutralTexture() {
    static const TexturePtr texture = SvgTexture(
        IconDocument(R"(<path fill="#fff" fill-opacity=".5" d="M256 96l139 80v160l-139 80-139-80V176z"/>)"), {64, 64});
    return texture;
}

ByName<TextureProvider>& Providers() {
    static ByName<TextureProvider> providers{{"icon", IconTexture},         {"picture", PictureTexture},
                                             {"portrait", PortraitTexture}, {"figure", FigureTexture},
                                             {"backdrop", BackdropTexture}, {"scene", SceneTexture}};
    return providers;
}

ByName<TexturePtr> loadedTextures;

} // namespace

TexturePtr FindTexture(std::string_view address) {
    if (const auto known = loadedTextures.find(address); known != loadedTextures.end()) return known->second;
    const size_t colon = address.find(':');
    const auto provider = Providers().find(address.substr(0, colon));
    // Without a colon the whole address was looked up as a kind, so a bare "icon" would find a
    // provider; the first test rejects it.
    if (colon == std::string_view::npos || provider == Providers().end()) return nullptr;
    TexturePtr texture = provider->second(address.substr(colon + 1));
    // A null result is not cached, so the provider is asked again next time.
    if (texture) loadedTextures.emplace(address, texture);
    return texture;
}

TexturePtr LoadTexture(std::string_view address) {
    if (TexturePtr texture = FindTexture(address)) return texture;
    if (const size_t colon = address.find(':'); colon != std::string_view::npos)
        ReportMissingAsset(address.substr(0, colon), address.substr(colon + 1));
    else if (!address.empty())
        ReportMissingAsset("picture", address);
    return NeutralTexture();
}

TexturePtr RequireTexture(AssetWord reference, std::string_view prefix) {
    // With the prefix "picture:", the word "crate" becomes "picture:crate", while "icon:crate"
    // stays as it is.
    const bool isAddress = reference.Text.find(':') != std::string_view::npos;
    const std::string address = fmt::format("{}{}", isAddress ? "" : prefix, reference.Text);
    TexturePtr texture = FindTexture(address);
    if (!texture) reference.Line->Fail(fmt::format("there is no {}", address));
    return texture;
}

std::optional<Bitmap> RasterizeIcon(std::string_view name, int size) {
    const auto body = IconBodies().find(name);
    if (body == IconBodies().end()) {
        // When the whole set is missing, that has been said already.
        if (!IconBodies().empty()) ReportMissingAsset("icon", name);
        return std::nullopt;
    }
    const auto colored = RasterizeSvg(IconDocument(body->second), {size, size});
    if (!colored) return std::nullopt;
    Bitmap coverage = Bitmap::Blank(colored->Size, PixelFormat::Alpha);
    // The drawing has four bytes to a pixel with alpha last, so pixel 2 takes its coverage from
    // byte 11. The icon's colour is dropped.
    for (size_t i = 0; i < coverage.Pixels.size(); ++i)
        coverage.Pixels[i] = colored->Pixels[i * 4 + 3];
    return coverage;
}

// Replaces the provider of a kind that exists; textures already cached from the old one stay.
void RegisterTextureKind(std::string kind, TextureProvider provider) {
    Providers()[std::move(kind)] = std::move(provider);
}

void ReleaseUnusedTextures() {
    // A count of 1 is the cache's own reference.
    std::erase_if(loadedTextures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace veyrun::engine
