/*
 * Keeps running counts and time totals in the settings store and reports their new values to
 * Firebase. Count and AddToTotal read the stored figure, add to it, report the result through
 * SetProperty and store it again. SetProperty accepts only keys found in keyMap, which Awake
 * fills, so Awake must run before anything is reported. Total time is added up in stretches,
 * closed on pause and quit and restarted on resume.
 */
#include "services/UserPropertiesTracker.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogType.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "services/Development.h"

UserPropertiesTracker* UserPropertiesTracker::Instance() {
    if (!instance) Engine::Debug::LogError("UserPropertiesTracker: no instance is registered in the scene");
    return instance.get();
}

void UserPropertiesTracker::Awake() {
    if (instance && instance.get() != this) {
        // The duplicate leaves before it touches instance, so the first component keeps its role
        // and its running measurement.
        Engine::Destroy(*this);
        return;
    }
    instance = this;
    curTotalTime = Now();  // the session's total time counts from launch, when the start scene makes this
    for (const char* key : {"ab",
                            "uid",
                            "bannerads_click",
                            "bannerads_show",
                            "fullads_click",
                            "fullads_finish",
                            "fullads_show",
                            "videoads_click",
                            "videoads_finish",
                            "videoads_show",
                            "lvl",
                            "screen",
                            "session",
                            "session_duration",
                            "song_buy",
                            "song_end",
                            "song_start",
                            "total_time",
                            "play_time",
                            "ccol",
                            "cown",
                            "scol",
                            "sown"})
        keyMap[key] = key;
}

double UserPropertiesTracker::Now() {
    return Engine::Runtime::Current().realtimeSinceStartup();
}

void UserPropertiesTracker::Count(const std::string& key) {
    // A key never stored reads as 0, so the first call reports and stores 1.
    int n = GetCachedInt(key) + 1;
    SetProperty(key, std::int32_t{n});
    CacheInt(key, n);
}

void UserPropertiesTracker::AddToTotal(const std::string& key, float value) {
    float sum = GetCachedFloat(key) + value;
    SetProperty(key, sum);
    CacheFloat(key, sum);
}

void UserPropertiesTracker::AddSongStart() {
    Count("song_start");
    curPlayTime = Now();
    playTimePassed = 0.0f;
}

void UserPropertiesTracker::AddSongEnd() {
    Count("song_end");
    // This is what AddPlayTimePass gathered since AddSongStart zeroed it: calls with 30 and 45 add
    // 75 to play_time.
    AddTimeSP(playTimePassed);
}

bool UserPropertiesTracker::SetProperty(const std::string& key, const Sdk::AnalyticValue& value) {
    auto found = keyMap.find(key);
    if (found == keyMap.end()) {
        Engine::Debug::LogError(gameObject().name() +
                                " you are not init for this key, and it not be tracked!");
        return false;
    }
    std::string text = value.ToString();
    Development::Log("UserPropertiesTracker [" + key + "] : " + text, Engine::LogType::Log);
    Firebase::Analytics::FirebaseAnalytics::SetUserProperty(found->second, text);
    return true;
}

// Each reading becomes the next start, so no stretch is counted twice: with a start at 10, a call
// at 25 gives 15 and one at 40 gives 15 more.
double UserPropertiesTracker::MeasureTotalTime() {
    double now = Now();
    double seconds = curTotalTime ? now - *curTotalTime : 0.0;
    curTotalTime = now;
    return seconds;
}

// Resuming moves the start without adding anything, which keeps paused time out of the total:
// start at 0, pause at 100, resume at 160 and quit at 200 add 100 + 40.
void UserPropertiesTracker::OnApplicationPause(bool paused) {
    if (paused)
        UpdateTotalPlayTime();
    else
        curTotalTime = Now();
}

void UserPropertiesTracker::OnApplicationQuit() {
    UpdateTotalPlayTime();
}
