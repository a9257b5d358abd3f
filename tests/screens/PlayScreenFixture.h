#pragma once
#include <string>
#include <vector>

#include "ads/AdHelper.h"
#include "ads/AdsSettingManager.h"
#include "app/RoundFixture.h"
#include "screens/UIGamePlayController.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"
#include "sdk/ironsource/IronSource.h"
#include "sdk/ironsource/IronSourceAgent.h"
#include "services/AnalyticService.h"
#include "services/UserPropertiesTracker.h"

namespace Testing {

// The authored play scene with its screen, over the ad coordinator and its pacing (kept across loads,
// as the start scene keeps them) on the IronSource substitute, and a song list scene that is empty.
class PlayScreenFixture : public RoundFixture {
protected:
    void SetUp() override;
    // The play scene afresh (after a load the screen's components are new ones).
    void Reload();

    // A tap of the primary pointer on the middle of a widget, found by name among the active objects:
    // down in one frame, up in the next.
    void Tap(const std::string& widget);
    // Steps until the screen has shown its results; false when they do not come within `seconds`.
    bool RunToResults(double seconds = 60.0);
    // The round falls at its first hop: the ball is steered away from every platform.
    void SteerAway();

    // The engine analytics' record of "name [params]" events, "CustomEvent " left out.
    static std::vector<std::string> Events(const std::string& prefix = "");
    static int Count(const std::string& prefix) { return static_cast<int>(Events(prefix).size()); }
    static IronSourceAgent& network() { return IronSource::Agent(); }
    bool Visible(const Engine::Ref<Engine::GameObject>& object) const {
        return object && object->activeInHierarchy();
    }

    UIGamePlayController* screen_ = nullptr;
    AdsSettingManager* pacing_ = nullptr;
    int listLoads_ = 0;
};

}  // namespace Testing
