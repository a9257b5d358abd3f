#pragma once
#include <map>
#include <string>

namespace AppsFlyerSDK {

// Attribution: the calls the game makes. Locally, launches and rich events go to the event log once
// the SDK was initialised with a dev key; the key itself is never logged or recorded.
class AppsFlyer {
public:
    static void setAppsFlyerKey(const std::string& devKey);
    static void setAppID(const std::string& appId);
    static void init(const std::string& devKey);
    // Conversion data goes to the scene object of that name (nothing receives it here).
    static void getConversionData(const std::string& objectName);
    static void trackAppLaunch();
    static void trackRichEvent(const std::string& eventName,
                               const std::map<std::string, std::string>& eventValues);
};

}  // namespace AppsFlyerSDK
