/*
 * Each call is recorded in the journal of the current runtime's substitute, and launches and rich
 * events are also appended to the shared event log. That second step depends on init having
 * received a non-empty key; setAppsFlyerKey stores a key but does not switch the logging on.
 */
#include "sdk/appsflyer/AppsFlyer.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "sdk/appsflyer/AppsFlyerSubstitute.h"
#include "sdk/common/EventLog.h"

namespace AppsFlyerSDK {

AppsFlyerSubstitute& AppsFlyerSubstitute::Current() {
    return Engine::Runtime::Current().System<AppsFlyerSubstitute>();
}

void AppsFlyer::setAppsFlyerKey(const std::string& devKey) {
    auto& sdk = AppsFlyerSubstitute::Current();
    sdk.journal.Record("setAppsFlyerKey ***");
    sdk.devKey = devKey;
}

void AppsFlyer::setAppID(const std::string& appId) {
    auto& sdk = AppsFlyerSubstitute::Current();
    sdk.journal.Record("setAppID " + appId);
    sdk.appId = appId;
}

void AppsFlyer::init(const std::string& devKey) {
    auto& sdk = AppsFlyerSubstitute::Current();
    sdk.journal.Record("init ***");
    sdk.devKey = devKey;
    // Recomputed on each call, so a later init with an empty key turns event logging off again.
    sdk.initialised = !devKey.empty();
    if (!sdk.initialised) Engine::Debug::LogWarning("AppsFlyer: no dev key was given; attribution stays off");
}

void AppsFlyer::getConversionData(const std::string& objectName) {
    AppsFlyerSubstitute::Current().journal.Record("getConversionData " + objectName);
}

void AppsFlyer::trackAppLaunch() {
    auto& sdk = AppsFlyerSubstitute::Current();
    sdk.journal.Record("trackAppLaunch");
    if (sdk.initialised)
        Sdk::EventLog::Current()->Append({{"sdk", "appsflyer"}, {"type", "launch"}, {"app", sdk.appId}});
}

void AppsFlyer::trackRichEvent(const std::string& eventName,
                               const std::map<std::string, std::string>& eventValues) {
    auto& sdk = AppsFlyerSubstitute::Current();
    std::string call = "trackRichEvent " + eventName + " [";
    bool first = true;
    // The map iterates in key order, so the text does not depend on insertion order: b=2 and a=1
    // are recorded as "[a=1, b=2]".
    for (const auto& [key, value] : eventValues) {
        call += (first ? "" : ", ") + key + "=" + value;
        first = false;
    }
    sdk.journal.Record(call + "]");
    // The throw comes after the journal entry, so the attempt stays visible to a test although
    // nothing reaches the event log.
    if (sdk.script.trackRichEventThrows) throw std::runtime_error("AppsFlyer is not reachable (scripted)");
    if (!sdk.initialised) return;
    Sdk::EventLog::Current()->Append(
        {{"sdk", "appsflyer"}, {"type", "event"}, {"name", eventName}, {"params", eventValues}});
}

}  // namespace AppsFlyerSDK
