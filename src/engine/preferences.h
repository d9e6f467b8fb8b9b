#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace veyrun::engine {

/// A few values that belong to the machine rather than to the profile, such as the resolution. Each change is written
/// at once; a file that cannot be read counts as empty.
class Preferences {
public:
    /// Reads "preferences.toml" in the persistent-data folder.
    Preferences();

    bool Has(std::string_view key) const { return _values.contains(key); }
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string key, int value) { SetString(std::move(key), std::to_string(value)); }
    void SetString(std::string key, std::string value);
    void Remove(const std::string& key);

private:
    void Write() const;

    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
};

} // namespace veyrun::engine
