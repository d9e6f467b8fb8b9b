#pragma once

/// Builds the installed game database from the shipped content, with or without mods. Main thread only.

#include <stdexcept>

namespace veyrun {

struct StaticData;

/// The shipped content is damaged; `what` lists the faults by file and line.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace GameDataLoader {

/// A database of the shipped content alone, which is read from disk only once. Throws `ContentError`.
/// Tests install it with `ScopedStaticData data(GameDataLoader::LoadNoMods())`.
StaticData LoadNoMods();

/// Installs a fresh database without mods. Called at start-up, before anything reads a record.
const StaticData& InitNoMods();

/// Installs a fresh database with every mod in it. False when a mod had errors; see `ModLoader::ModsLogsFile`.
bool ReloadMods();

} // namespace GameDataLoader

} // namespace veyrun
