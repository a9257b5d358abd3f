#pragma once
#include <map>
#include <optional>
#include <string>

#include "sdk/common/AnalyticValue.h"
#include "services/ANALYTIC_MODULE.h"
#include "utils/SingletonMono.h"

// One parameter value and the parameters of one event, in the order added:
//     AnalyticEventData{{"reward", "Continue"}, {"level", std::int32_t{4}}}
using AnalyticValue = Sdk::AnalyticValue;
using AnalyticEventData = Sdk::AnalyticEventData;

// Every analytics event of the game goes through LogEvent: an optional trace in the engine log, then
// the engine's analytics service, Firebase and AppsFlyer, as the target set says. Main thread only.
class AnalyticService : public Quorvale::Utils::SingletonMono<AnalyticService> {
public:
    // Set in the scene.
    bool isShowDebugLog = true;
    bool isEnableAnalytics = true;

    bool isInitAppFlyerSuccess = false;
    // Reused for every AppsFlyer send: cleared and refilled with the values' texts.
    std::map<std::string, std::string> paraConvert;

    // `eventData` empty (std::nullopt) is an event without parameters.
    void LogEvent(const std::string& customEventName, const std::optional<AnalyticEventData>& eventData,
                  ANALYTIC_MODULE type);

    bool IsInitAppFlyerSuccess() const { return isInitAppFlyerSuccess; }
    void SetIsInitAppFlyerSuccess(bool value) { isInitAppFlyerSuccess = value; }

    struct Targets {
        bool engine;
        bool firebase;
        bool appsFlyer;
    };
    // Where an event of `type` goes. ENGINE_FACEBOOK reaches the engine's service alone: like every
    // member that starts with ENGINE it includes it, and Facebook is not there.
    static Targets TargetsOf(ANALYTIC_MODULE type);

private:
    void Trace(const std::string& name, const std::optional<AnalyticEventData>& eventData) const;
    void SendToAppsFlyer(const std::string& name, const std::optional<AnalyticEventData>& eventData);
};
