#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "sdk/appsflyer/AppsFlyerSubstitute.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/UserPropertiesTracker.h"
#include "services/startup/GameInitialManager.h"
#include "support/EngineTest.h"

namespace Testing {

// The services of the start scene on one object, built as a test asks, with the substitutes at hand.
class ServicesTest : public EngineTest {
protected:
    struct Setup {
        std::optional<std::string> settings;
        bool firebaseModules = true;
        bool withConsole = true;
    };

    // Builds the services object (and a debug console), as the start scene would.
    void Build(const Setup& setup) {
        runtime().BeginBatch();
        auto& services = Engine::GameObject::Create("Services");
        firebase_ = &services.AddComponent<FirebaseManager>();
        firebase_->enableFirebaseAnalytic = firebase_->enableFirebaseCloudMessage =
            firebase_->enableFirebaseRemoteConfig = setup.firebaseModules;
        firebase_->remoteConfigFetchTimeExpire = 12.0f;
        analytics_ = &services.AddComponent<AnalyticService>();
        services.AddComponent<AppsFlyerService>();
        tracker_ = &services.AddComponent<UserPropertiesTracker>();
        start_ = &services.AddComponent<GameInitialManager>();
        start_->settingJson = setup.settings;
        if (setup.withConsole) {
            console_ = &Engine::GameObject::Create("GM Console");
            start_->gmCommand = console_;
        }
        runtime().EndBatch();
    }

    // Steps short frames until `done`, waiting for the worker threads between them; game time moves by
    // a millisecond a frame, so a test can see what happens before start-up's tenth of a second.
    bool StepFinely(const std::function<bool()>& done, double wallSeconds = 10.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runtime().Step(0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string WriteRemoteConfig(const std::string& text) {
        auto path = data_.path() / "remote-config.json";
        std::ofstream(path) << text;
        firebaseSdk().Configure([&](auto& s) { s.remoteConfigSource = path.string(); });
        return path.string();
    }

    // The log's messages, in order.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& e : log().entries()) lines.push_back(e.message);
        return lines;
    }
    // Index of the first line that contains `text`, or -1.
    int LineOf(const std::string& text) {
        auto lines = Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    static Firebase::FirebaseSubstitute& firebaseSdk() { return Firebase::FirebaseSubstitute::Current(); }
    static AppsFlyerSDK::AppsFlyerSubstitute& appsFlyerSdk() {
        return AppsFlyerSDK::AppsFlyerSubstitute::Current();
    }
    static EngineAnalytics::EngineAnalyticsSubstitute& engineSdk() {
        return EngineAnalytics::EngineAnalyticsSubstitute::Current();
    }

    FirebaseManager* firebase_ = nullptr;
    AnalyticService* analytics_ = nullptr;
    UserPropertiesTracker* tracker_ = nullptr;
    GameInitialManager* start_ = nullptr;
    Engine::GameObject* console_ = nullptr;
};

inline const char* const kSettings = R"({
    "ironsrc_android_key": "iron-KEY-1111",
    "appsflyer_dev_key": "af-KEY-2222",
    "enable_log_analytics": true,
    "enable_gm_tool": false
})";

}  // namespace Testing
