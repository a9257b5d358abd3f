#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/common/AnalyticValue.h"

// Per-user counters and time totals, kept in the settings store under the tracked key itself and
// mirrored to Firebase as user properties. The first one created is the instance; a later one removes
// itself (the component only).
class UserPropertiesTracker : public Engine::MonoBehaviour {
public:
    // Tracked key -> the user-property name it is reported under.
    std::map<std::string, std::string> keyMap;
    // Start of the current total-time measurement and of the current song, in real seconds since the
    // runtime started; empty is the zero date-time.
    std::optional<double> curTotalTime;
    std::optional<double> curPlayTime;
    float playTimePassed = 0.0f;

    // The registered component; null, with an error line, when there is none.
    static UserPropertiesTracker* Instance();

    void AddInterstitialShowCount() { Count("fullads_show"); }
    void AddInterstitialClickCount() { Count("fullads_click"); }
    void AddInterstitialFinishCount() { Count("fullads_finish"); }
    void AddRewardVideoShowCount() { Count("videoads_show"); }
    void AddRewardVideoClickCount() { Count("videoads_click"); }
    void AddRewardVideoFinishCount() { Count("videoads_finish"); }
    void AddBannerAdsShowCount() { Count("bannerads_show"); }
    void AddBannerAdsClickCount() { Count("bannerads_click"); }
    void AddSessionCount() { Count("session"); }
    void AddSongBuy() { Count("song_buy"); }
    void AddSownCount() { Count("sown"); }
    void AddSongStart();
    void AddSongEnd();
    void AddPlayTimePass(float time) { playTimePassed += time; }
    void AddTimeSP(float value) { AddToTotal("play_time", value); }
    void UpdateTotalTimeSP() { AddTimeSP(playTimePassed); }
    void AddTotalPlayTime(float value) { AddToTotal("total_time", value); }
    void UpdateTotalPlayTime() { AddTotalPlayTime(static_cast<float>(MeasureTotalTime())); }
    void SetUID(const std::string& value) { SetProperty("uid", value); }
    void SetLevel(std::int32_t level) { SetProperty("lvl", level); }
    void AddScreen(const std::string& screen) { SetProperty("screen", screen); }
    void AddSessionDuration(std::int32_t timeDuration) { SetProperty("session_duration", timeDuration); }
    void SetABTestting(const std::string& /*ABValue*/) {}

    // Reports `value` under the key's property name; false, with an error line, for an untracked key.
    bool SetProperty(const std::string& key, const Sdk::AnalyticValue& value);

    int GetCachedInt(const std::string& key) const { return Engine::PlayerPrefs::GetInt(key, 0); }
    float GetCachedFloat(const std::string& key) const { return Engine::PlayerPrefs::GetFloat(key, 0.0f); }
    void CacheInt(const std::string& key, int value) { Engine::PlayerPrefs::SetInt(key, value); }
    void CacheFloat(const std::string& key, float value) { Engine::PlayerPrefs::SetFloat(key, value); }
    void CacheString(const std::string& key, const std::string& value) {
        Engine::PlayerPrefs::SetString(key, value);
    }

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Count(const std::string& key);
    void AddToTotal(const std::string& key, float value);
    // Seconds since the last measurement (0 for the first one), and restarts the measurement.
    double MeasureTotalTime();
    static double Now();

    static inline Engine::Ref<UserPropertiesTracker> instance;
};
