/*
 * Keeps ints, floats and strings in three lists in memory and exchanges them with the save manager
 * as one XML text. `Load` and `Save` select the file, then finish in handlers of the save
 * manager's events, so their results arrive through `Loaded` and `Saved`. Setters and `DeleteKey`
 * change memory only, until the next `Save`.
 */
#include "core/platform/services/player_prefs.h"

#include "base/log.h"
#include "base/numbers.h"
#include "core/util/arrays.h"

#include <pugixml.hpp>

#include <sstream>

namespace veyrun::Corvask {
namespace {

constexpr const char* RootName = "PlayerPrefsDatas";

// The predicate holds a view, so the key's characters must outlive its use.
auto KeyIs(std::string_view key) {
    return [key](const auto& entry) { return entry.first == key; };
}

template <class T>
T Get(const PlayerPrefs::Entries<T>& entries, std::string_view key, T defaultValue) {
    const auto* entry = TryFind(entries, KeyIs(key));
    return entry ? entry->second : defaultValue;
}

// Replacing in place keeps each key unique within its list and leaves the order of entries
// unchanged.
template <class T>
void Set(PlayerPrefs::Entries<T>& entries, std::string_view key, T value) {
    if (auto* entry = TryFind(entries, KeyIs(key)))
        entry->second = std::move(value);
    else
        entries.emplace_back(key, std::move(value));
}

// Keys and values go into two parallel lists matched by position. The int 7 under `volume` becomes
// a `string` element in `KeysInts` and an `int` element at the same position in `ValuesInts`.
template <class T>
void WriteLists(pugi::xml_node root, const std::string& kind, const char* element,
                const PlayerPrefs::Entries<T>& entries) {
    pugi::xml_node keys = root.append_child(("Keys" + kind).c_str());
    pugi::xml_node values = root.append_child(("Values" + kind).c_str());
    for (const auto& [key, value] : entries) {
        keys.append_child("string").text() = key.c_str();
        values.append_child(element).text() = fmt::format("{}", value).c_str();
    }
}

// Walks both lists in step and fails on a value that does not parse or on unequal lengths: with
// two keys and three values, the third value is left over at the end. Entries read before a
// failure stay in `entries`, so pass a scratch list. Of duplicate keys the last one wins, and two
// absent lists count as empty.
template <class T>
bool ReadLists(pugi::xml_node root, const std::string& kind, std::optional<T> (*parse)(std::string_view),
               PlayerPrefs::Entries<T>& entries) {
    pugi::xml_node value = root.child(("Values" + kind).c_str()).first_child();
    for (const pugi::xml_node key : root.child(("Keys" + kind).c_str())) {
        const std::optional<T> parsed = parse(value.child_value());
        if (!value || !parsed) return false;
        Set(entries, key.child_value(), *parsed);
        value = value.next_sibling();
    }
    return !value;
}

// Cannot fail; it gives strings the parser signature that `ReadLists` expects.
std::optional<std::string> ParseString(std::string_view text) {
    return std::string(text);
}

} // namespace

// The handlers capture `this` and sit in the save manager's events, which would otherwise call
// into a destroyed object.
PlayerPrefs::~PlayerPrefs() {
    _saves.CurrentUserSaveFileExistChecked.Unsubscribe(this);
    _saves.CurrentUserSaveSaved.Unsubscribe(this);
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    return TryFind(_datas.Ints, KeyIs(key)) || TryFind(_datas.Floats, KeyIs(key)) ||
           TryFind(_datas.Strings, KeyIs(key));
}

// True as soon as one entry is held, even if its value equals the getter's default.
bool PlayerPrefs::IsNonDefault() const {
    return !_datas.Ints.empty() || !_datas.Floats.empty() || !_datas.Strings.empty();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
    return Get(_datas.Ints, key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
    return Get(_datas.Floats, key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) const {
    return Get(_datas.Strings, key, std::move(defaultValue));
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(_datas.Ints, key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(_datas.Floats, key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string value) {
    Set(_datas.Strings, key, std::move(value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::erase_if(_datas.Ints, KeyIs(key));
    std::erase_if(_datas.Floats, KeyIs(key));
    std::erase_if(_datas.Strings, KeyIs(key));
}

void PlayerPrefs::DeleteAll() {
    // `Save` writes nothing when there are no entries, so the stored text has to be deleted here.
    _saves.Delete(FileName);
    _datas = {};
}

void PlayerPrefs::Load() {
    LogInfo("PlayerPref Setup");
    _saves.CurrentUserSaveFileExistChecked.Subscribe(this, [this](std::string_view name) {
        // The event also reports checks of other saves.
        if (name != FileName) return;
        // `Save` selects the file again, which repeats the check. A handler still subscribed then
        // would reload the stored text over the current values.
        _saves.CurrentUserSaveFileExistChecked.Unsubscribe(this);
        if (_saves.SaveExist) return _saves.Load([this](const std::string& text) { OnTextLoaded(text); });
        LogInfo("PlayerPref doesn't exist");
        Loaded.Raise();
    });
    // Comes after subscribing, since the check it starts may raise the event before returning.
    _saves.SetFileName(std::string(FileName));
}

void PlayerPrefs::OnTextLoaded(const std::string& text) {
    if (text.empty()) return;
    pugi::xml_document document;
    const bool wellFormed = document.load_string(text.c_str());
    const pugi::xml_node root = document.child(RootName);
    // Parsed into a local first, so a failure in the last list leaves the current preferences
    // whole. On success they are replaced, not merged.
    Datas datas;
    if (!wellFormed || !root || !ReadLists(root, "Ints", ParseInt, datas.Ints) ||
        !ReadLists(root, "Floats", ParseFloat, datas.Floats) ||
        !ReadLists(root, "Strings", ParseString, datas.Strings)) {
        LogError("{} cannot be read as {}", FileName, RootName);
        return;
    }
    _datas = std::move(datas);
    LogInfo("PlayerPref loaded");
    Loaded.Raise();
}

void PlayerPrefs::Save() {
    if (!IsNonDefault()) return Saved.Raise();
    pugi::xml_document document;
    const pugi::xml_node root = document.append_child(RootName);
    WriteLists(root, "Ints", "int", _datas.Ints);
    WriteLists(root, "Floats", "float", _datas.Floats);
    WriteLists(root, "Strings", "string", _datas.Strings);
    std::ostringstream text;
    document.save(text, "  ");

    // The `Save` without a name writes to the selected file, which other users of the save manager
    // may have changed since `Load`.
    _saves.SetFileName(std::string(FileName));
    _saves.CurrentUserSaveSaved.Subscribe(this, [this] {
        _saves.CurrentUserSaveSaved.Unsubscribe(this);
        Saved.Raise();
    });
    _saves.Save(text.str());
}

} // namespace veyrun::Corvask
