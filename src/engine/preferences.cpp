/*
 * Keeps a map of text values in step with a TOML file. The constructor loads the file once; after
 * that, reads come from the map alone, and each set or successful removal rewrites the whole file.
 */
#include "engine/preferences.h"

#include <sstream>

#include <toml++/toml.h>

#include "base/files.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/paths.h"

namespace veyrun::engine {

Preferences::Preferences() : _file(PersistentDataFolder() / "preferences.toml") {
    const std::optional<std::string> text = ReadFile(_file);
    if (!text) return;
    try {
        // The game writes every value as text; a number typed in by hand counts the same.
        for (const auto& [key, value] : toml::parse(*text)) {
            // Values of other types are skipped, and so drop out of the file at the next `Write`.
            // Parsing ends before the loop starts, so a syntax error leaves the map empty.
            if (value.is_string()) _values.emplace(key.str(), value.as_string()->get());
            if (value.is_integer()) _values.emplace(key.str(), std::to_string(value.as_integer()->get()));
        }
    } catch (const toml::parse_error& error) {
        LogWarning("{}:{}: {}", _file.string(), error.source().begin.line, error.description());
    }
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    return ParseInt(GetString(key)).value_or(fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = _values.find(key);
    return found != _values.end() ? found->second : std::string(fallback);
}

void Preferences::SetString(std::string key, std::string value) {
    _values[std::move(key)] = std::move(value);
    Write();
}

void Preferences::Remove(const std::string& key) {
    if (_values.erase(key) > 0) Write();
}

void Preferences::Write() const {
    toml::table table;
    for (const auto& [name, text] : _values)
        table.insert(name, text);
    std::ostringstream text;
    text << table << '\n';

    // The text goes to a draft beside the file, which then replaces it by renaming, so a write
    // that fails halfway leaves the old file whole.
    std::filesystem::path draft = _file;
    draft += ".tmp";
    std::error_code failure;
    const bool written = WriteFile(draft, text.str());
    if (written) std::filesystem::rename(draft, _file, failure);
    if (!written || failure) LogError("Could not write {}", _file.string());
}

} // namespace veyrun::engine
