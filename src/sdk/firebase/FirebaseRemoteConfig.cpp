/*
 * Keeps remote configuration in three maps: defaults, the values last fetched and the active ones.
 * A fetch, started through FirebaseSubstitute, ends in StoreFetched or StoreFailure; fetched
 * values become readable only once ActivateAsync copies them to the active map. GetValue looks
 * there first and then in the defaults. One mutex guards the maps, settings and fetch info, so
 * they can be stored and read on different threads.
 */
#include "sdk/firebase/FirebaseRemoteConfig.h"

#include <ctime>
#include <set>

#include "sdk/firebase/FirebaseSubstitute.h"

namespace Firebase::RemoteConfig {

namespace {

// A task that is already complete, for calls whose work is done before they return.
Task<> Done() {
    Task<> task;
    task.SetResult({});
    return task;
}

}  // namespace

// The time is in UTC with fractions of a second dropped. gmtime_r fills the caller's own struct,
// so threads do not share a buffer.
std::string ToString(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
    return FirebaseSubstitute::Current().remoteConfig;
}

Task<> FirebaseRemoteConfig::SetDefaultsAsync(const std::map<std::string, Sdk::AnalyticValue>& defaults) {
    std::string call = "RemoteConfig.SetDefaultsAsync";
    {
        // Merges into the earlier defaults: a key given again is replaced, the others stay. The
        // lock ends with this block, before the journal is called.
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : defaults) {
            defaults_[key] = value.ToString();
            call += " " + key + "=" + value.ToString();
        }
    }
    FirebaseSubstitute::Current().journal.Record(call);
    return Done();
}

ConfigSettings FirebaseRemoteConfig::GetConfigSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

Task<> FirebaseRemoteConfig::SetConfigSettingsAsync(ConfigSettings settings) {
    FirebaseSubstitute::Current().journal.Record(
        std::string("RemoteConfig.SetConfigSettingsAsync developerMode=") +
        (settings.IsDeveloperMode ? "true" : "false"));
    std::lock_guard lock(mutex_);
    settings_ = settings;
    return Done();
}

Task<> FirebaseRemoteConfig::FetchAsync(std::chrono::duration<double> cacheExpiration) {
    return FirebaseSubstitute::Current().StartFetch(cacheExpiration);
}

Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    FirebaseSubstitute::Current().journal.Record("RemoteConfig.ActivateAsync");
    bool activated = false;
    {
        std::lock_guard lock(mutex_);
        if (hasFetched_) {
            // Replaces the whole active map, so a key missing from the latest fetch falls back to
            // its default. Being a copy, it leaves the fetched values for another activation,
            // which again answers true; before the first fetch the answer is false.
            active_ = fetched_;
            activated = true;
        }
    }
    Task<bool> task;
    task.SetResult(activated);
    return task;
}

ConfigInfo FirebaseRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto found = active_.find(key); found != active_.end())
        return {found->second, ValueSource::RemoteValue};
    if (auto found = defaults_.find(key); found != defaults_.end())
        return {found->second, ValueSource::DefaultValue};
    // An unknown key gives an empty text marked StaticValue, which reads as 0 or false.
    return {};
}

std::vector<std::string> FirebaseRemoteConfig::Keys() const {
    std::lock_guard lock(mutex_);
    // The set lists a key found in both maps once and puts the keys in order.
    std::set<std::string> keys;
    for (const auto& entry : defaults_) keys.insert(entry.first);
    for (const auto& entry : active_) keys.insert(entry.first);
    return {keys.begin(), keys.end()};
}

void FirebaseRemoteConfig::StoreFetched(std::map<std::string, std::string> values,
                                        std::chrono::system_clock::time_point when) {
    std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    hasFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = when;
}

// Leaves the fetched values and the time of the last good fetch alone. The throttle end changes
// only when throttling is the reason.
void FirebaseRemoteConfig::StoreFailure(FetchFailureReason reason,
                                        std::chrono::system_clock::time_point throttledUntil) {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    if (reason == FetchFailureReason::Throttled) info_.throttledEndTime = throttledUntil;
}

void FirebaseRemoteConfig::StorePending() {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Pending;
}

// Tells whether the last fetch succeeded less than `age` ago: after 30 seconds an age of 60 gives
// true, one of 30 false. A pending or failed fetch gives false, even if older values are at hand.
bool FirebaseRemoteConfig::FetchedWithin(std::chrono::duration<double> age,
                                         std::chrono::system_clock::time_point now) const {
    std::lock_guard lock(mutex_);
    return hasFetched_ && info_.lastFetchStatus == LastFetchStatus::Success && now - info_.fetchTime < age;
}

}  // namespace Firebase::RemoteConfig
