#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/asset_text.h"

/// Assets by address, "<kind>:<name>" or the bare name. An asset type has a static `Kind` and a static
/// `Read(const AssetBlock&)`. A handle is a counted pointer; loading is immediate, and done once while one is held.
namespace veyrun::engine {

template <class T>
using AssetHandle = std::shared_ptr<const T>;

/// The address without its "<kind>:", if it has that.
std::string_view AssetName(std::string_view kind, std::string_view address);
/// Warns, once for each address.
void ReportMissingAsset(std::string_view kind, std::string_view name);
/// Forgets the assets and textures that nobody holds.
void ReleaseUnusedAssets();

using AssetReader = std::shared_ptr<const void> (*)(const AssetBlock&);
std::shared_ptr<const void> FindAsset(std::string_view kind, std::string_view address, AssetReader read);

/// Null when there is no such asset, or when its text is wrong, which is logged as an error.
template <class T>
AssetHandle<T> FindAsset(std::string_view address) {
    const AssetReader read = [](const AssetBlock& block) -> std::shared_ptr<const void> {
        return std::make_shared<const T>(T::Read(block));
    };
    return std::static_pointer_cast<const T>(FindAsset(T::Kind, address, read));
}

/// Never null: a missing asset gives one warning and the kind's "neutral" block; an empty address gives no warning.
template <class T>
AssetHandle<T> LoadAsset(std::string_view address) {
    if (auto asset = FindAsset<T>(address)) return asset;
    if (!address.empty()) ReportMissingAsset(T::Kind, AssetName(T::Kind, address));
    auto neutral = FindAsset<T>("neutral");
    return neutral ? neutral : std::make_shared<const T>();
}

/// For readers: the asset that a word of a block names.
template <class T>
AssetHandle<T> RequireAsset(AssetWord reference) {
    reference.Text = AssetName(T::Kind, reference.Text);
    auto asset = FindAsset<T>(AssetCatalog::Require(T::Kind, reference).Name());
    if (!asset) reference.Line->Fail("what this line refers to cannot be read");
    return asset;
}

} // namespace veyrun::engine
