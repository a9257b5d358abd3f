#pragma once
#include <string>
#include <string_view>

#include "engine/platform/PrefsStore.h"

namespace Engine {

// The game's key-value settings: ints, floats and strings by key, in
// `<persistent data folder>/prefs.db`. A get of an absent key, or of a key that holds another type,
// gives the default. The store belongs to the current runtime and is opened on first use; main thread
// only.
//
// A failing disk never stops the game. A set the store cannot take (the disk is full, the file is not
// writable) is kept in memory, read back from there, and written at the next sync; a store that cannot
// be opened at all (the settings file is a folder, the disk is full) leaves the game with its defaults in
// memory for this run. Each is said once in the engine log, and storageProblem() tells a host what to
// show the player.
//
// What survives what: every set is committed to the store's write-ahead log before it returns, so it
// survives the process being killed right after (a few tens of microseconds a set; the log is not
// synced each time). The store reaches the disk, safe against a power loss or an OS crash too, at
// Save(), when the application is paused or quits, and when a scene loads (the runtime calls
// SyncToDisk then). A power loss can thus lose the sets since the last of those, never more, and
// never leaves the store damaged.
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
    // Save when this runtime has opened the store; a failure is logged, not thrown. The runtime calls it
    // when the application is paused or quits and when a scene loads.
    static void SyncToDisk();
    // Why settings are only in memory now (empty when the store has them all): a host shows it.
    static std::string storageProblem();
};

}  // namespace Engine
