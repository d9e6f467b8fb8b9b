#pragma once

#include "core/platform/services/platform_services.h"

namespace veyrun::Corvask {

/// Preferences for platforms whose only storage is their save manager, kept there as one XML text. An int, a float
/// and a string may share a key.
class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "PlayerPrefs";

    Event<> Loaded, Saved;

    explicit PlayerPrefs(AbstractSaveManager& saves) : _saves(saves) {}
    ~PlayerPrefs();

    bool HasKey(std::string_view key) const;
    bool IsNonDefault() const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    /// Also deletes the stored text.
    void DeleteAll();

    /// Text that cannot be read is logged, changes nothing and raises no event.
    void Load();
    void Save();

    template <class T>
    using Entries = std::vector<std::pair<std::string, T>>;

private:
    struct Datas {
        Entries<int> Ints;
        Entries<float> Floats;
        Entries<std::string> Strings;
    };

    void OnTextLoaded(const std::string& text);

    AbstractSaveManager& _saves;
    Datas _datas;
};

} // namespace veyrun::Corvask
