/*
 * Checks the AppsFlyer and engine analytics substitutes against the two records they leave: a
 * journal of calls in memory and the events.jsonl file in the test's data folder. Calls go in
 * through the public SDK functions, and a script on the substitute makes it fail or refuse. The
 * journal also holds events that were not sent, while the file holds only accepted ones.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/appsflyer/AppsFlyerSubstitute.h"
#include "sdk/engine_analytics/Analytics.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"
#include "support/EngineTest.h"

using ::testing::ElementsAre;

namespace {

class AttributionSubstituteTest : public Testing::EngineTest {
protected:
    std::string EventLogText() {
        // Opened anew for each call, so the text includes whatever has been written by then.
        std::ifstream in(data_.path() / "events.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AttributionSubstituteTest, AppsFlyerRecordsEverythingButTheKey) {
    using AppsFlyerSDK::AppsFlyer;
    // The journal still lists this call; only its absence from the event log shows that it was not
    // sent.
    AppsFlyer::trackRichEvent("early", {{"a", "1"}});  // before init: not sent
    AppsFlyer::setAppsFlyerKey("dev-key-XYZ");
    AppsFlyer::setAppID("com.quorvale.molehop");
    AppsFlyer::init("dev-key-XYZ");
    AppsFlyer::trackAppLaunch();
    AppsFlyer::trackRichEvent("af_open_session", {{"af_count", "1"}});
    auto& sdk = AppsFlyerSDK::AppsFlyerSubstitute::Current();
    EXPECT_THAT(
        sdk.journal.calls(),
        ElementsAre("trackRichEvent early [a=1]", "setAppsFlyerKey ***", "setAppID com.quorvale.molehop",
                    "init ***", "trackAppLaunch", "trackRichEvent af_open_session [af_count=1]"));
    // The substitute keeps the real key in this field, while the journal shows *** and the event
    // log must not contain it.
    EXPECT_EQ(sdk.devKey, "dev-key-XYZ");
    std::string events = EventLogText();
    EXPECT_NE(events.find("\"af_open_session\""), std::string::npos);
    EXPECT_EQ(events.find("early"), std::string::npos);
    EXPECT_EQ(events.find("dev-key-XYZ"), std::string::npos);

    sdk.script.trackRichEventThrows = true;
    EXPECT_THROW(AppsFlyer::trackRichEvent("x", {}), std::runtime_error);
}

TEST_F(AttributionSubstituteTest, EngineAnalyticsKeepsTheValuesAsGivenUnlessScriptedToRefuse) {
    using namespace EngineAnalytics;
    Sdk::AnalyticEventData data{{"level", std::int32_t{4}}, {"ratio", 0.5f}, {"name", "Intro"}};
    EXPECT_EQ(Analytics::CustomEvent("song end", &data), AnalyticsResult::Ok);
    EngineAnalyticsSubstitute::Current().script.result = AnalyticsResult::TooManyRequests;
    EXPECT_EQ(Analytics::CustomEvent("refused", nullptr), AnalyticsResult::TooManyRequests);
    EXPECT_THAT(EngineAnalyticsSubstitute::Current().journal.calls(),
                ElementsAre("CustomEvent song end [level=4, ratio=0.5, name=Intro]", "CustomEvent refused"));
    // Parsing the whole file as one JSON value works only if it holds a single record, so this
    // also proves that the refused event was not written.
    auto record = nlohmann::json::parse(EventLogText());
    EXPECT_EQ(record["name"], "song end");
    EXPECT_EQ(record["params"]["ratio"], 0.5);
    EXPECT_EQ(record["sdk"], "engine");
}

}  // namespace
