#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "EventLogSummary.h"
#include "HtmlReport.h"
#include "TextReport.h"
#include "support/EngineTest.h"
#include "support/ProgramRun.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Testing::Execute;
using Testing::ProgramRun;
using Testing::Quoted;

TEST(SimAndReportTest, TheStartSceneRunsEveryServiceAndTheReportReadsItsLog) {
    Testing::TempFolder data;
    std::string events = (data.path() / "F.jsonl").string();
    ProgramRun sim = Execute(std::string(MOLEHOP_SIM) + " --scene 0 --seconds 2 --data " +
                             Quoted(data.str()) + " --events-log " + Quoted(events));
    ASSERT_EQ(sim.status, 0) << sim.output;
    for (const char* line :
         {"Quorvale InitializeFirebase", "GameInitialManager->GameInitialManager:InitialService",
          "Appsflyer Init:", "GameInitialManager->Finish Initilal all third party services",
          "GameInitialManager->SetDefaultValueForRemoteConfig", "RemoteConfig Remote data loaded and ready",
          "Get Remote Config ==>local remote config,2,30.5",
          "molehop-sim: scene 0 \"Start\" ran 2.00 s of game time (120 frames)"})
        EXPECT_THAT(sim.output, HasSubstr(line));
    EXPECT_THAT(sim.output, Not(HasSubstr("REPLACE-WITH")));  // the placeholder keys

    std::string page = (data.path() / "report.html").string();
    ProgramRun report =
        Execute(std::string(MOLEHOP_REPORT) + " " + Quoted(events) + " --html " + Quoted(page));
    ASSERT_EQ(report.status, 0) << report.output;
    EXPECT_THAT(report.output, HasSubstr("1 app launches"));
    EXPECT_THAT(report.output, HasSubstr("af_open_session"));
    std::ifstream html(page);
    std::stringstream text;
    text << html.rdbuf();
    EXPECT_THAT(text.str(), HasSubstr("<svg"));
    EXPECT_THAT(text.str(), Not(HasSubstr("http")));  // nothing to fetch
}

TEST(SimAndReportTest, BadOptionsExitWithTwoAndOneLine) {
    Testing::TempFolder data;
    for (std::string options : {"--bogus", "--seconds x", "--seconds -1", "--scene 9", "--scene Nowhere",
                                "--events-log /nonexistent/folder/F", "--scene", "--data /dev/null/folder"}) {
        SCOPED_TRACE(options);
        std::string dataOption = options.starts_with("--data") ? "" : " --data " + Quoted(data.str());
        ProgramRun sim = Execute(std::string(MOLEHOP_SIM) + dataOption + " " + options);
        EXPECT_EQ(sim.status, 2);
        EXPECT_EQ(std::count(sim.output.begin(), sim.output.end(), '\n'), 1) << sim.output;
        EXPECT_THAT(sim.output, HasSubstr("molehop-sim: "));
    }
    ProgramRun report =
        Execute(std::string(MOLEHOP_REPORT) + " " + Quoted((data.path() / "none.jsonl").string()));
    EXPECT_EQ(report.status, 2);
    EXPECT_EQ(report.output, "molehop-report: cannot read " + (data.path() / "none.jsonl").string() +
                                 ": No such file or directory\n");
}

TEST(SimAndReportTest, TheSummaryCountsSongsAndAdFunnelsFromOneServiceAndSkipsJunk) {
    std::istringstream log(
        R"({"sdk":"engine","type":"event","name":"song_start","params":{"level":4,"name":"Intro"}}
{"sdk":"firebase","type":"event","name":"song_start","params":{"level":"4","name":"Intro"}}
{"sdk":"engine","type":"event","name":"song_start","params":{"level":4,"name":"Intro"}}
{"sdk":"engine","type":"event","name":"song_end","params":{"level":4,"name":"Intro"}}
{"sdk":"engine","type":"event","name":"fullads_request"}
{"sdk":"engine","type":"event","name":"fullads_request"}
{"sdk":"engine","type":"event","name":"fullads_show"}
{"sdk":"engine","type":"event","name":"videoads_enter"}
{"sdk":"engine","type":"event","name":"videoads_show"}
{"sdk":"engine","type":"event","name":"videoads_finish"}
{"sdk":"firebase","type":"user_property","name":"session","value":"3"}
not json
{"type":"event"}
[1,2]
)");
    EventLogSummary summary = EventLogSummary::Read(log);
    EXPECT_EQ(summary.records, 11);
    EXPECT_EQ(summary.skipped, 3);
    EXPECT_EQ(summary.funnelSource, "engine");
    ASSERT_EQ(summary.songs.count("4"), 1u);
    EXPECT_EQ(summary.songs["4"].starts, 2);
    EXPECT_EQ(summary.songs["4"].ends, 1);
    EXPECT_EQ(summary.events["song_start"].firebase, 1);
    EXPECT_EQ(summary.interstitial[0].count, 2);
    EXPECT_EQ(summary.interstitial[1].count, 1);
    EXPECT_EQ(summary.rewarded[2].count, 1);

    std::ostringstream text;
    WriteTextReport(summary, "F", text);
    EXPECT_THAT(text.str(), HasSubstr("4 \"Intro\""));
    EXPECT_THAT(text.str(), HasSubstr("50%"));
    EXPECT_THAT(text.str(), HasSubstr("shows 1 (50%)"));
    EXPECT_THAT(text.str(), HasSubstr("3 lines skipped"));
    EXPECT_EQ(HtmlEscape("<b a=\"x\">&'"), "&lt;b a=&quot;x&quot;&gt;&amp;&#39;");
}

// The simulator's rewarded request under each answer of the ad network: the outcome it prints, and the
// ad events in the event log.
TEST(SimAndReportTest, ARewardedRequestEndsAsTheAdNetworkAnswers) {
    struct Case {
        const char* ads;
        const char* outcome;
        std::vector<const char*> events;
    };
    const Case cases[] = {
        {"--ads fill", "ads rewarded watched at 9.0 s", {"\"videoads_show\"", "\"videoads_finish\""}},
        {"--ads fill --ads-rewarded nofill",
         "ads rewarded watched at 10.0 s",
         {"\"videoads_fail_load\"", "\"NoRewardCallIntertitial\"", "\"fullads_finish\""}},
        {"--ads nofill",
         "ads rewarded failed at 16.0 s",
         {"\"videoads_fail_load\"", "\"fullads_fail_load\""}},
        {"--ads silent", "ads rewarded failed at 16.0 s", {"\"Time out\"", "\"fullads_fail_load\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        Testing::TempFolder data;
        std::string events = (data.path() / "events.jsonl").string();
        ProgramRun sim = Execute(std::string(MOLEHOP_SIM) + " " + c.ads + " --ads-demo --seconds 20 --data " +
                                 Quoted(data.str()));
        ASSERT_EQ(sim.status, 0) << sim.output;
        EXPECT_THAT(sim.output, HasSubstr(c.outcome));
        std::ifstream in(events);
        std::stringstream log;
        log << in.rdbuf();
        for (const char* event : c.events) EXPECT_THAT(log.str(), HasSubstr(event));
    }
}

}  // namespace
