/*
 * Reads typed assets from catalog blocks on demand and shares each result through a cache keyed by
 * block, which FindAsset fills and ReleaseUnusedAssets thins out.
 */
#include "engine/assets/assets.h"

#include <set>

#include "base/log.h"
#include "engine/assets/textures.h"

namespace veyrun::engine {
namespace {

/// Holds null for a block that is faulty or still being read, so a block that refers to itself fails.
std::map<const AssetBlock*, std::shared_ptr<const void>> loaded;

} // namespace

std::string_view AssetName(std::string_view kind, std::string_view address) {
    const bool prefixed = address.size() > kind.size() && address.starts_with(kind) && address[kind.size()] == ':';
    return prefixed ? address.substr(kind.size() + 1) : address;
}

void ReportMissingAsset(std::string_view kind, std::string_view name) {
    static std::set<std::string> reported;
    if (const auto [address, isNew] = reported.insert(fmt::format("{}:{}", kind, name)); isNew)
        LogWarning("Missing asset {}", *address);
}

void ReleaseUnusedAssets() {
    ReleaseUnusedTextures();
    // A count of 1 means that the cache is the sole holder. Null entries count 0 and stay, so a
    // faulty block is not read and logged again.
    std::erase_if(loaded, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::shared_ptr<const void> FindAsset(std::string_view kind, std::string_view address, AssetReader read) {
    const AssetBlock* block = AssetCatalog::Find(kind, AssetName(kind, address));
    if (!block) return nullptr;
    // The null entry must be in place before `read` runs, since that may come back here for the
    // same block. Entries added meanwhile do not invalidate `entry`.
    const auto [entry, isNew] = loaded.try_emplace(block);
    if (!isNew) return entry->second;
    try {
        entry->second = read(*block);
    } catch (const AssetError& error) {
        LogError("Cannot read {} {}: {}", kind, block->Name(), error.what());
    }
    return entry->second;
}

} // namespace veyrun::engine
