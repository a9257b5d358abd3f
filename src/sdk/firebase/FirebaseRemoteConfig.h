#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/common/AnalyticValue.h"
#include "sdk/firebase/ConfigValue.h"
#include "sdk/firebase/Task.h"

namespace Firebase::RemoteConfig {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
};

struct ConfigSettings {
    bool IsDeveloperMode = false;
};

// Date-times as the SDK writes them: "2026-12-23 16:06:22" (UTC).
std::string ToString(std::chrono::system_clock::time_point time);

// Remote Config: in-app defaults, fetched values (from the file or URL the substitute is given),
// activation, values by key. One instance per runtime; safe to use from any thread.
class FirebaseRemoteConfig {
public:
    static FirebaseRemoteConfig& DefaultInstance();

    Task<> SetDefaultsAsync(const std::map<std::string, Sdk::AnalyticValue>& defaults);
    ConfigSettings GetConfigSettings() const;
    Task<> SetConfigSettingsAsync(ConfigSettings settings);
    // Fetches unless values fetched less than `cacheExpiration` ago are still held.
    Task<> FetchAsync(std::chrono::duration<double> cacheExpiration);
    // Makes the fetched values current; true when there were fetched values to activate.
    Task<bool> ActivateAsync();
    ConfigInfo Info() const;
    ConfigValue GetValue(const std::string& key) const;
    // Every key with a default or an activated value, sorted.
    std::vector<std::string> Keys() const;

    // The substitute's side of a fetch (worker thread).
    void StoreFetched(std::map<std::string, std::string> values, std::chrono::system_clock::time_point when);
    void StoreFailure(FetchFailureReason reason, std::chrono::system_clock::time_point throttledUntil = {});
    void StorePending();
    bool FetchedWithin(std::chrono::duration<double> age, std::chrono::system_clock::time_point now) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    ConfigSettings settings_;
    ConfigInfo info_;
};

}  // namespace Firebase::RemoteConfig
