/*
 * Checks how one analytics event is spread over the engine's own analytics, Firebase and
 * AppsFlyer, and what is traced to the log on the way. Each test starts once the services are
 * ready and their journals are empty, sends events through LogEvent and reads what each substitute
 * recorded. The journals accumulate, so they must be cleared between events that are checked
 * separately.
 */
#include <gmock/gmock.h>

#include "services/AnalyticsEventConst.h"
#include "services/ServicesTest.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class AnalyticServiceTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        Build({.settings = Testing::kSettings, .withConsole = false});
        // Both conditions are needed: Firebase becomes ready on its own schedule, and the
        // AppsFlyer check below is made only after game time has passed 0.11 s.
        ASSERT_TRUE(StepUntil(
            [&] { return firebase_->IsFirebaseAnalyticInitSuccess() && runtime().gameTime() > 0.11; }));
        ASSERT_TRUE(analytics_->IsInitAppFlyerSuccess());
        // Start-up leaves its own calls and log lines, which would spoil the exact comparisons in
        // the tests.
        firebaseSdk().journal.Clear();
        appsFlyerSdk().journal.Clear();
        engineSdk().journal.Clear();
        log().Clear();
    }
    // Which services received an event: "E", "F", "A" in that order.
    std::string Reached() {
        std::string reached;
        if (engineSdk().journal.Count("CustomEvent") > 0) reached += "E";
        if (firebaseSdk().journal.Count("Analytics.LogEvent") > 0) reached += "F";
        if (appsFlyerSdk().journal.Count("trackRichEvent") > 0) reached += "A";
        // Cleared on every call, so the answer covers only events since the previous one. One test
        // also calls this just to empty the journals.
        firebaseSdk().journal.Clear();
        appsFlyerSdk().journal.Clear();
        engineSdk().journal.Clear();
        return reached;
    }
};

TEST_F(AnalyticServiceTest, EachTargetSetReachesItsServices) {
    // Indexed by the numeric value of ANALYTIC_MODULE, 0 to 12. Several values share a set, and 7
    // reaches the engine alone, so a new or renumbered value needs its entry here and the loop's
    // bound adjusted.
    const char* expected[] = {"EFA", "E", "F", "A", "EFA", "EF", "EA", "E", "EFA", "EA", "EF", "EF", "EFA"};
    for (int type = 0; type <= 12; ++type) {
        analytics_->LogEvent("e", std::nullopt, static_cast<ANALYTIC_MODULE>(type));
        EXPECT_EQ(Reached(), expected[type]) << "type " << type;
    }
}

TEST_F(AnalyticServiceTest, TheTraceAndTheNamesEachServiceSees) {
    analytics_->LogEvent("song end", AnalyticEventData{{"level", std::int32_t{4}}, {"name", "Intro"}},
                         ANALYTIC_MODULE::ALL);
    std::string rule(72, '*');
    EXPECT_THAT(Lines(),
                ElementsAre("==========EVENT NAME: song end=========", rule,
                            "PARA NAME: level - PARA VALUE: 4", "PARA NAME: name - PARA VALUE: Intro", rule));
    // Only Firebase gets the name with an underscore; the engine and AppsFlyer keep the space.
    EXPECT_THAT(engineSdk().journal.calls(), ElementsAre("CustomEvent song end [level=4, name=Intro]"));
    EXPECT_THAT(firebaseSdk().journal.calls(),
                ElementsAre("Analytics.LogEvent song_end [level=4, name=Intro]"));
    EXPECT_THAT(appsFlyerSdk().journal.calls(), ElementsAre("trackRichEvent song end [level=4, name=Intro]"));
    EXPECT_EQ(analytics_->paraConvert.at("level"), "4");

    log().Clear();
    Reached();
    // Without parameters the trace is the name line alone, with no rules around it. AppsFlyer is
    // still sent one pair, test=test, while Firebase gets the bare name.
    analytics_->LogEvent(AnalyticsEventConst::fullads_enter, std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_THAT(Lines(), ElementsAre("==========EVENT NAME: fullads_enter========="));
    EXPECT_THAT(appsFlyerSdk().journal.calls(), ElementsAre("trackRichEvent fullads_enter [test=test]"));
    EXPECT_THAT(firebaseSdk().journal.calls(), ElementsAre("Analytics.LogEvent fullads_enter"));
}

TEST_F(AnalyticServiceTest, SwitchedOffNothingIsTracedOrSentAndTheTraceHasItsOwnSwitch) {
    // This switch stops both sending and tracing; isShowDebugLog, further down, stops only the
    // trace.
    analytics_->isEnableAnalytics = false;
    analytics_->LogEvent("e", AnalyticEventData{{"a", "b"}}, ANALYTIC_MODULE::ALL);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(Reached(), "");

    analytics_->isEnableAnalytics = true;
    analytics_->isShowDebugLog = false;
    analytics_->LogEvent("e", AnalyticEventData{{"a", "b"}}, ANALYTIC_MODULE::ALL);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(Reached(), "EFA");
}

TEST_F(AnalyticServiceTest, AFailingAppsFlyerSendIsLoggedAndTheCallerGoesOn) {
    appsFlyerSdk().script.trackRichEventThrows = true;
    analytics_->isShowDebugLog = false;
    analytics_->LogEvent("e", std::nullopt, ANALYTIC_MODULE::APPSFLYER);
    // Events with and without parameters are both tried, hence two errors in the log. An exception
    // that left LogEvent would end the test before the count.
    analytics_->LogEvent("e", AnalyticEventData{{"a", "b"}}, ANALYTIC_MODULE::APPSFLYER);
    EXPECT_EQ(
        log().Count("AF TrackRichEvent messageError: AppsFlyer is not reachable", Engine::LogType::Error), 2);
}

}  // namespace
