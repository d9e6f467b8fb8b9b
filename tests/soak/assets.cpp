/*
 * Adds a soak command that prints the name of each missing asset on a line of its own and succeeds
 * only if there are none.
 */
#include "soak.h"
#include "support/game/game_driver.h"
#include "support/game/missing_assets.h"

namespace veyrun {
namespace {

bool ListMissingAssets(const SoakOptions&) {
    const ShippedGameData shipped;
    const auto missing = FindMissingAssets(StaticData::Load());
    for (const std::string& name : missing)
        fmt::print("{}\n", name);
    return missing.empty();
}

const SoakCommand Command("assets", "Lists the art and sounds that are named and do not exist", ListMissingAssets);

} // namespace
} // namespace veyrun
