/*
 * Keeps one unmodified copy of the parsed content and hands out copies of it, so that mods change
 * only the database about to be installed.
 */
#include "core/data/game_data_loader.h"

#include "base/paths.h"
#include "core/data/static_data.h"
#include "core/import/content/content_loader.h"
#include "core/mods/mod_loader.h"

namespace veyrun::GameDataLoader {

StaticData LoadNoMods() {
    // If this initializer throws, the static stays uninitialized and the next call loads again.
    static const StaticData baseGameData = [] {
        std::string errors;
        auto data = LoadContent(ContentFolder(), errors);
        if (!data) throw ContentError("The game's content is damaged:\n" + errors);
        return std::move(*data);
    }();
    return baseGameData;
}

const StaticData& InitNoMods() {
    return StaticData::Install(LoadNoMods());
}

bool ReloadMods() {
    StaticData data = LoadNoMods();
    const bool loaded = ModLoader::TryLoadMods(data);
    // Installed even when `loaded` is false.
    StaticData::Install(std::move(data));
    return loaded;
}

} // namespace veyrun::GameDataLoader
