/*
 * Maps typed settings onto one PrefsStore held by the current runtime. Gets and sets reach it
 * through Store(), which opens it on first use; SyncToDisk looks at the holder directly so as not
 * to open it.
 */
#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct PlayerPrefsStore {
    std::unique_ptr<PrefsStore> store;
};

PrefsStore& Store() {
    auto& owner = Runtime::Current().Service<PlayerPrefsStore>();
    if (!owner.store)
        owner.store = std::make_unique<PrefsStore>(std::filesystem::path(Application::persistentDataPath()) /
                                                   "prefs.db");
    return *owner.store;
}

// Gives null both for an absent key and for one holding another type, with no conversion between
// them. The pointer leads into `value`, so callers keep the optional in a local variable while
// they use it.
template <class T>
const T* As(const std::optional<PrefsStore::Value>& value) {
    return value ? std::get_if<T>(&*value) : nullptr;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto value = Store().Read(key);
    // Integers are stored as 64-bit and floats as double, which hold every int and every finite
    // float exactly, so narrowing returns what was set.
    const auto* stored = As<std::int64_t>(value);
    return stored ? static_cast<int>(*stored) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().Write(key, std::int64_t{value});
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto value = Store().Read(key);
    const auto* stored = As<double>(value);
    return stored ? static_cast<float>(*stored) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().Write(key, double{value});
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Store().Read(key);
    const auto* stored = As<std::string>(value);
    return stored ? *stored : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().Write(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().Contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().Erase(key);
}

void PlayerPrefs::DeleteAll() {
    Store().EraseAll();
}

void PlayerPrefs::Save() {
    Store().Flush();
}

void PlayerPrefs::SyncToDisk() {
    // Does nothing without a runtime or before the store was opened, whereas Save would open it.
    // Only PlayerPrefsException is caught and logged; other exceptions reach the caller.
    if (!Runtime::HasCurrent()) return;
    auto& owner = Runtime::Current().Service<PlayerPrefsStore>();
    if (!owner.store) return;
    try {
        owner.store->Flush();
    } catch (const PlayerPrefsException& e) {
        Debug::LogError(std::string("PlayerPrefs: cannot sync the settings to the disk: ") + e.what());
    }
}

}  // namespace Engine
