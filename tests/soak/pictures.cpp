/*
 * Keeps the registry of picture sets and runs the command that takes them. PictureSet objects at
 * namespace scope register their callbacks before main, and TakePictures later calls the wanted
 * ones in name order.
 */
#include "pictures.h"

#include <map>

#include "base/log.h"
#include "game/presentation/pictures.h"
#include "soak.h"

namespace veyrun {
namespace {

// The map is made on first use, so sets in other files can register in whatever order their
// statics are initialised.
std::map<std::string, void (*)(const PictureJob&)>& Sets() {
    static std::map<std::string, void (*)(const PictureJob&)> sets;
    return sets;
}

bool TakePictures(const SoakOptions& options) {
    bool failed = false;
    // Subscribed before anything else runs, so failures logged while registering count as well.
    const LogSubscription watch([&failed](LogKind kind, std::string_view) { failed |= IsFailure(kind); });
    RegisterGamePictures();

    // "menus:phone" gives the set "menus" and the filter "phone". Without a colon the whole text
    // is the set's name.
    const size_t colon = options.Only.find(':');
    const std::string wanted = options.Only.substr(0, colon);
    const PictureJob job{options.Folder.empty() ? "pictures" : options.Folder,
                         colon == std::string::npos ? "" : options.Only.substr(colon + 1)};
    if (!wanted.empty() && !Sets().contains(wanted)) LogError("There is no set of pictures named {}", wanted);
    for (const auto& [name, take] : Sets())
        if (wanted.empty() || wanted == name) take(job);
    return !failed;
}

const SoakCommand Command("pictures", "Writes contact sheets of the art, and pictures of the screens", TakePictures);

} // namespace

void PictureJob::Save(engine::Driver& driver, std::string_view name) const {
    const auto path = Folder / fmt::format("{}.png", name);
    if (engine::SavePng(driver.Picture(), path)) fmt::print("{}\n", path.string());
}

PictureSet::PictureSet(std::string name, void (*take)(const PictureJob&)) {
    // A second set of the same name replaces the first.
    Sets()[std::move(name)] = take;
}

} // namespace veyrun
