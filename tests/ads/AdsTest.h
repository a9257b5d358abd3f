#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdHelper.h"
#include "ads/AdsSettingManager.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"
#include "sdk/ironsource/IronSource.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"
#include "services/AnalyticService.h"
#include "services/UserPropertiesTracker.h"
#include "services/startup/GameInitialManager.h"
#include "support/EngineTest.h"

namespace Testing {

// The ad coordinator and the pacing on one object, the analytics services beside them, over the
// IronSource substitute; frames of a tenth of a second.
class AdsTest : public EngineTest {
protected:
    using Outcome = IronSourceOutcome;
    static constexpr auto kInterstitial = IronSourceAdUnits::INTERSTITIAL;
    static constexpr auto kRewarded = IronSourceAdUnits::REWARDED_VIDEO;
    static constexpr auto kBanner = IronSourceAdUnits::BANNER;

    AdsTest() { runtime().SetTargetFrameRate(10); }

    static IronSourceAgent& sdk() { return IronSource::Agent(); }

    // The start scene's objects; with `settings`, a start-up that has read them.
    void Build(std::shared_ptr<InitialSettingData> settings = nullptr) {
        runtime().BeginBatch();
        auto& services = Engine::GameObject::Create("Services");
        analytics = &services.AddComponent<AnalyticService>();
        analytics->isShowDebugLog = false;
        tracker = &services.AddComponent<UserPropertiesTracker>();
        if (settings) {
            auto& startUp = Engine::GameObject::Create("StartUp");
            startUp.SetActive(false);  // only its settings are wanted, not a start-up
            startUp.AddComponent<GameInitialManager>().initSettingData = std::move(settings);
        }
        auto& object = Engine::GameObject::Create("Ads");
        Engine::DontDestroyOnLoad(object);
        ads = &object.AddComponent<Quorvale::Utils::AdHelper>();
        pacing = &object.AddComponent<AdsSettingManager>();
        runtime().EndBatch();
    }
    // Builds, starts the coordinator, and waits until the provider has set up every unit and preloaded.
    void Start(std::shared_ptr<InitialSettingData> settings = nullptr) {
        Build(std::move(settings));
        ads->Initialize("app-key-123", nullptr);
        Run(2.5);
    }
    void Run(double seconds) { runtime().RunFor(seconds); }

    // A caller's callback that notes its name and the real time, in tenths of a second.
    std::function<void()> Hear(std::string what) {
        return [this, what] { heard.push_back(what + " @" + std::to_string(Tenths())); };
    }
    int Tenths() { return static_cast<int>(runtime().realtimeSinceStartup() * 10.0 + 0.5); }

    // The ad events the engine's analytics service received, without the journal's "CustomEvent ".
    static std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (auto& call : EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.Calls("CustomEvent "))
            events.push_back(call.substr(std::string("CustomEvent ").size()));
        return events;
    }
    static int CountOf(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (auto& line : lines) n += line.starts_with(prefix) ? 1 : 0;
        return n;
    }
    static void ClearEvents() { EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.Clear(); }

    // `n` failed loads.
    static std::vector<IronSourceOutcome> Failures(int n) {
        return std::vector<IronSourceOutcome>(n, IronSourceOutcome::Fail(509, "No fill"));
    }

    Quorvale::Utils::AdHelper* ads = nullptr;
    AdsSettingManager* pacing = nullptr;
    AnalyticService* analytics = nullptr;
    UserPropertiesTracker* tracker = nullptr;
    std::vector<std::string> heard;
};

}  // namespace Testing
