/*
 * Stands in for platform services by raising their events at once and keeping saves as text in a
 * StringStore. Saves and loads finish before the call returns, so State leaves Idle only while the
 * store is at work. Binary saves pass through Base64 on their way to and from the same text
 * functions. The save manager announces itself in the first Update after its Init.
 */
#include "core/platform/services/dummy_services.h"

#include "base/log.h"

namespace veyrun::Corvask::Dummy {
namespace {

constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gathers bytes in pending and emits a digit for every 6 bits; old high bits are masked off. "Hi"
// gives the values 18, 6 and, with two zero bits added, 36: "SGk", padded to "SGk=".
std::string ToBase64(std::string_view bytes) {
    std::string text;
    unsigned pending = 0;
    int bits = 0;
    // Unsigned, or a byte from 0x80 up could be negative and overwrite the bits already pending.
    for (const unsigned char byte : bytes) {
        pending = pending << 8 | byte;
        for (bits += 8; bits >= 6; bits -= 6)
            text += Base64Digits[pending >> (bits - 6) & 63];
    }
    if (bits > 0) text += Base64Digits[pending << (6 - bits) & 63];
    return text.append((4 - text.size() % 4) % 4, '=');
}

std::string FromBase64(std::string_view text) {
    std::string bytes;
    unsigned pending = 0;
    int bits = 0;
    // Stops at the padding or any other character that is no digit, so damaged text yields the
    // bytes before the damage.
    for (const char digit : text.substr(0, text.find_first_not_of(Base64Digits))) {
        pending = pending << 6 | unsigned(Base64Digits.find(digit));
        // The cast keeps the low 8 bits. Fewer than 8 bits left at the end are filler and are
        // dropped: "SGk=" gives "Hi" and leaves two.
        if ((bits += 6) >= 8) bytes += char(pending >> (bits -= 8));
    }
    return bytes;
}

} // namespace

void DummyPlatform::Init() {
    LogInfo("Init dummy");
    // Listeners hear of the logged user before they hear that the platform is ready.
    LoginDefaultUser();
    PlatformInited.Raise();
}

void DummyPlatform::Stop() {
    LogInfo("Stop");
}

void DummyPlatform::LoginDefaultUser() {
    LogInfo("Login Default User dummy");
    CurrentUserLogged.Raise();
}

void DummyPlatform::LoginUser() {
    LogInfo("Login User dummy");
    UserLogged.Raise(0);
}

void DummyPlatform::LogoutUser(int index) {
    LogInfo("Logout user {}", index);
    UserUnlogged.Raise(0);
}

void DummySaveManager::Update() {
    // The order matters: before Init the exchange is not reached, so the one announcement is not
    // used up.
    if (!_initEventReceived || std::exchange(_announced, true)) return;
    State = Corvask::State::Idle;
    // Sets SaveExist before the events below, so their listeners can already read it.
    CheckSaveExist(FileName());
    SaveProviderReady.Raise();
    CurrentUserSaveLoaded.Raise();
}

void DummySaveManager::Save(std::string_view text) {
    State = Corvask::State::SaveSave;
    _store.Set(FileName(), std::string(text));
    State = Corvask::State::Idle;
}

void DummySaveManager::Save(std::string_view bytes, std::string fileName) {
    // The text overload stores under FileName(), so the name has to be set first; it is not put
    // back afterwards.
    SetFileName(std::move(fileName));
    Save(ToBase64(bytes));
}

void DummySaveManager::Load(const LoadCallback& onText) {
    State = Corvask::State::LoadSave;
    // A missing save reaches the callback as empty text, just like an empty one; SaveExist tells
    // them apart after CheckSaveExist.
    const std::string text = _store.Get(FileName()).value_or("");
    State = Corvask::State::Idle;
    if (onText) onText(text);
}

void DummySaveManager::Load(const LoadCallback& onBytes, std::string fileName) {
    SetFileName(std::move(fileName));
    // Capturing onBytes by reference is enough, because the callback runs before Load returns.
    Load([&](const std::string& text) { onBytes(FromBase64(text)); });
}

void DummySaveManager::Delete(std::string_view fileName) {
    // An empty name means the current file.
    _store.Remove(fileName.empty() ? FileName() : std::string(fileName));
}

void DummySaveManager::CheckSaveExist(std::string_view fileName) {
    SaveExist = _store.Get(std::string(fileName)).has_value();
    CurrentUserSaveFileExistChecked.Raise(fileName);
}

void DummyAchievementManager::Init() {
    LogInfo("Init Dummy Achievement Manager");
}

void DummyAchievementManager::CheckUnlocked() {
    if (Achievements().Count() > 0) Achievements()[0].Unlock = true;
    LogInfo("We have already unlock the first");
}

void DummyAchievementManager::Unlock(Achievement& achievement) {
    achievement.Unlock = true;
    LogInfo("Achivement {} unlocked", achievement.ToString());
}

} // namespace veyrun::Corvask::Dummy
