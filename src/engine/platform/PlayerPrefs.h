#pragma once
#include <string>
#include <string_view>

#include "engine/platform/PrefsStore.h"

namespace Engine {

// The game's key-value settings: ints, floats and strings by key, in
// `<persistent data folder>/prefs.db`. Every set is committed before it returns, so a value survives
// the process being killed right after. A get of an absent key, or of a key that holds another type,
// gives the default. The store belongs to the current runtime and is opened on first use; main thread
// only. Failures of the disk (full, not writable) throw PlayerPrefsException.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Sets are already durable against a crash of the process; Save also syncs to the disk.
    static void Save();
};

}  // namespace Engine
