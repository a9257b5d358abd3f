/*
 * Fans one analytics event out to as many as three services. LogEvent turns the module value into
 * three flags through TargetsOf, then sends to each flagged service that is ready. The engine's
 * service gets the event at once, Firebase needs its own init flag, and AppsFlyer needs
 * isInitAppFlyerSuccess, which AppsFlyerService::Init sets. An event that arrives before a service
 * is ready is skipped for that service, not kept for later.
 */
#include "services/AnalyticService.h"

#include "engine/core/Debug.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/engine_analytics/Analytics.h"
#include "services/FirebaseManager.h"

using Engine::Debug;

// The flags stand in the order engine, Firebase, AppsFlyer: ENGINE_APPFLYER gives {true, false,
// true}, so Firebase is left out.
AnalyticService::Targets AnalyticService::TargetsOf(ANALYTIC_MODULE type) {
    switch (type) {
        case ANALYTIC_MODULE::ENGINE:
        case ANALYTIC_MODULE::ENGINE_FACEBOOK:
            return {true, false, false};
        case ANALYTIC_MODULE::FIREBASE:
            return {false, true, false};
        case ANALYTIC_MODULE::APPSFLYER:
            return {false, false, true};
        case ANALYTIC_MODULE::ENGINE_FIREBASE:
        case ANALYTIC_MODULE::ENGINE_FACEBOOK_FIREBASE:
        case ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER:
            return {true, true, false};
        case ANALYTIC_MODULE::ENGINE_APPFLYER:
        case ANALYTIC_MODULE::ENGINE_APPFLYER_FACEBOOK:
            return {true, false, true};
        default:  // ALL, FACEBOOK, ENGINE_FIREBASE_APPSFLYER and any other value
            return {true, true, true};
    }
}

void AnalyticService::LogEvent(const std::string& customEventName,
                               const std::optional<AnalyticEventData>& eventData, ANALYTIC_MODULE type) {
    // Tested before the trace, so switching analytics off silences the debug lines as well.
    if (!isEnableAnalytics) return;
    if (isShowDebugLog) Trace(customEventName, eventData);

    Targets targets = TargetsOf(type);
    if (targets.engine)
        EngineAnalytics::Analytics::CustomEvent(customEventName, eventData ? &*eventData : nullptr);
    if (targets.firebase) {
        auto& firebase = FirebaseManager::Instance();
        if (firebase.IsFirebaseAnalyticInitSuccess())
            firebase.LogEvent(FirebaseManager::FirebaseName(customEventName),
                              eventData ? &*eventData : nullptr);
    }
    if (targets.appsFlyer && isInitAppFlyerSuccess) SendToAppsFlyer(customEventName, eventData);
}

void AnalyticService::Trace(const std::string& name,
                            const std::optional<AnalyticEventData>& eventData) const {
    Debug::Log("==========EVENT NAME: " + name + "=========");
    // An event without parameters ends here, with its name line and no starred frame.
    if (!eventData) return;
    const std::string rule(72, '*');
    Debug::Log(rule);
    for (const auto& [key, value] : *eventData)
        Debug::Log("PARA NAME: " + key + " - PARA VALUE: " + value.ToString());
    Debug::Log(rule);
}

void AnalyticService::SendToAppsFlyer(const std::string& name,
                                      const std::optional<AnalyticEventData>& eventData) {
    // A failing send is caught with or without values: the caller of an analytics event goes on.
    try {
        if (eventData) {
            paraConvert.clear();
            // The map sorts by key, so the order in which the parameters were added is lost here;
            // if a key comes twice, the later text replaces the earlier one.
            for (const auto& [key, value] : *eventData) paraConvert[key] = value.ToString();
            AppsFlyerSDK::AppsFlyer::trackRichEvent(name, paraConvert);
        } else {
            AppsFlyerSDK::AppsFlyer::trackRichEvent(name, {{"test", "test"}});
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("AF TrackRichEvent messageError: ") + e.what());
    }
}
