#include "engine/platform/PlayerPrefs.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

using Value = PrefsStore::Value;

// The store and what it could not take yet. A pending key holds the value to write, or nothing for a
// deletion; after a DeleteAll the store could not do, no stored value counts until it is done.
struct PlayerPrefsStore {
    std::unique_ptr<PrefsStore> store;
    bool openTried = false;
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingEraseAll = false;
    std::string problem;  // said once, until the store takes everything again

    PrefsStore* Open() {
        if (!openTried) {
            openTried = true;
            auto file = std::filesystem::path(Application::persistentDataPath()) / "prefs.db";
            try {
                store = std::make_unique<PrefsStore>(file);
            } catch (const std::exception& e) {
                Report(std::string("PlayerPrefs: the settings store cannot be opened (") + e.what() +
                       "); this run keeps its settings in memory only");
            }
        }
        return store.get();
    }

    void Report(const std::string& why) {
        if (!problem.empty()) return;
        problem = why;
        Debug::LogError(why);
    }

    // Writes what is pending; true when nothing is left. The first failure stops it (the disk is
    // still full) and is said once.
    bool WritePending() {
        PrefsStore* open = Open();
        if (!open) return false;
        try {
            if (pendingEraseAll) {
                open->EraseAll();
                pendingEraseAll = false;
            }
            while (!pending.empty()) {
                auto first = pending.begin();
                if (first->second)
                    open->Write(first->first, *first->second);
                else
                    open->Erase(first->first);
                pending.erase(first);
            }
        } catch (const std::exception& e) {  // PlayerPrefsException, or moving a damaged store aside
            Report(std::string(e.what()) +
                   "; the settings are kept in memory and written again when there is room");
            return false;
        }
        if (!problem.empty()) {
            Debug::Log("PlayerPrefs: the settings kept in memory are written to the store again");
            problem.clear();
        }
        return true;
    }

    void Set(std::string_view key, std::optional<Value> value) {
        auto [at, added] = pending.try_emplace(std::string(key), value);
        if (!added) at->second = std::move(value);
        // A store that failed before is tried again only at the next sync.
        if (problem.empty()) WritePending();
    }

    std::optional<Value> Get(std::string_view key) {
        if (auto found = pending.find(key); found != pending.end()) return found->second;
        PrefsStore* open = Open();
        if (!open || pendingEraseAll) return std::nullopt;
        try {
            return open->Read(key);
        } catch (const std::exception& e) {
            Report(e.what());
            return std::nullopt;
        }
    }
};

PlayerPrefsStore& Prefs() {
    return Runtime::Current().Service<PlayerPrefsStore>();
}

template <class T>
const T* As(const std::optional<Value>& value) {
    return value ? std::get_if<T>(&*value) : nullptr;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto value = Prefs().Get(key);
    const auto* stored = As<std::int64_t>(value);
    return stored ? static_cast<int>(*stored) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Prefs().Set(key, std::int64_t{value});
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto value = Prefs().Get(key);
    const auto* stored = As<double>(value);
    return stored ? static_cast<float>(*stored) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Prefs().Set(key, double{value});
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Prefs().Get(key);
    const auto* stored = As<std::string>(value);
    return stored ? *stored : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Prefs().Set(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Prefs().Get(key).has_value();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Prefs().Set(key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
    auto& prefs = Prefs();
    prefs.pending.clear();
    prefs.pendingEraseAll = true;
    if (prefs.problem.empty()) prefs.WritePending();
}

void PlayerPrefs::Save() {
    SyncToDisk();
}

void PlayerPrefs::SyncToDisk() {
    if (!Runtime::HasCurrent()) return;
    auto& prefs = Prefs();
    if (!prefs.store) return;  // never opened, or this run keeps its settings in memory
    if (!prefs.WritePending()) return;
    try {
        prefs.store->Flush();
    } catch (const std::exception& e) {
        prefs.Report(std::string("PlayerPrefs: cannot sync the settings to the disk: ") + e.what());
    }
}

std::string PlayerPrefs::storageProblem() {
    return Runtime::HasCurrent() ? Prefs().problem : std::string();
}

}  // namespace Engine
