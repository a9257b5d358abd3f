/*
 * Runs the simulator and the report as separate programs that are joined only by files: the
 * simulator writes an event log, one JSON record a line, and the report turns it into text, a web
 * page or a database table. The tests check the exit status, the printed output and the files left
 * behind, so a simulator run has to succeed before its log is read. One test instead feeds a
 * hand-written log straight to the summary and the text report. Files go into temporary folders,
 * and simulator runs given the same folder share the data saved there.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <sqlite3.h>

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
    ProgramRun sim = Execute(std::string(MOLEHOP_SIM) + " --scene 0 --seconds 2 --verbose --data " +
                             Quoted(data.str()) + " --events-log " + Quoted(events));
    ASSERT_EQ(sim.status, 0) << sim.output;
    // Each text is looked for anywhere in the output, so their order is not checked. The last one
    // fixes the step rate: 2 s in 120 frames is 60 frames a second.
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
    // The search is for the bare letters, so even an XML namespace declaration on the drawing
    // would fail it; SVG placed inline in an HTML page needs none.
    EXPECT_THAT(text.str(), Not(HasSubstr("http")));  // nothing to fetch
}

TEST(SimAndReportTest, BadOptionsExitWithTwoAndOneLine) {
    Testing::TempFolder data;
    for (std::string options : {"--bogus", "--seconds x", "--seconds -1", "--scene 9", "--scene Nowhere",
                                "--events-log /nonexistent/folder/F", "--scene", "--data /dev/null/folder"}) {
        SCOPED_TRACE(options);
        std::string dataOption = options.starts_with("--data") ? "" : " --data " + Quoted(data.str());
        // The tested option goes last, so that the bare "--scene" really ends the command line and
        // has nothing after it that could pass for its value.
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
    // The eleven records are four song events, three fullads events, three videoads events and one
    // user property. The three lines skipped are the text that is not JSON, the object with only a
    // type, and the array.
    EventLogSummary summary = EventLogSummary::Read(log);
    EXPECT_EQ(summary.records, 11);
    EXPECT_EQ(summary.skipped, 3);
    EXPECT_EQ(summary.funnelSource, "engine");
    ASSERT_EQ(summary.songs.count("4"), 1u);
    // Only the engine's records count here: it logged two starts, and the firebase copy of a start
    // would make three. That copy has its level as a string and the engine's as a number; the key
    // is the string "4" either way.
    EXPECT_EQ(summary.songs["4"].starts, 2);
    EXPECT_EQ(summary.songs["4"].ends, 1);
    EXPECT_EQ(summary.events["song_start"].firebase, 1);
    // Step 0 holds the two requests and step 1 the single show, from which the text report below
    // gets its 50%.
    EXPECT_EQ(summary.interstitial[0].count, 2);
    EXPECT_EQ(summary.interstitial[1].count, 1);
    EXPECT_EQ(summary.rewarded[2].count, 1);

    std::ostringstream text;
    WriteTextReport(summary, "F", text);
    EXPECT_THAT(text.str(), HasSubstr("4 \"Intro\""));
    EXPECT_THAT(text.str(), HasSubstr("50%"));
    EXPECT_THAT(text.str(), HasSubstr("shows 1 (50%)"));
    EXPECT_THAT(text.str(), HasSubstr("3 lines skipped"));
    // Each character is replaced once: the ampersands that begin the new entities are not escaped
    // again.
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
    // Without a rewarded fill the request falls back on an interstitial, so the second case still
    // ends as watched, one second later than the first. It fails only when the interstitial is not
    // filled either. The escaped quotes make each event match as a whole JSON string, not as part
    // of a longer name.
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
        // Twenty seconds leaves room for the latest outcome, at 16.0 s. With no --events-log
        // option, the log is expected as events.jsonl in the data folder.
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

namespace {

std::string WriteText(const Testing::TempFolder& folder, const std::string& name, const std::string& text) {
    std::string path = (folder.path() / name).string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a program is given its path.
    std::ofstream(path) << text;
    return path;
}

// The simulator's rewarded request answered by an ad script, and the report's line for each request.
TEST(SimAndReportTest, AnAdScriptAnswersTheSimulatorAndTheReportShowsEachRequest) {
    struct Case {
        const char* script;
        const char* outcome;
        const char* request;
        const char* answer;
    };
    // The request text is what the ad network did and the answer text is what the game concluded,
    // and the two can differ. In the last case the rewarded ad fails to show and gives no reward,
    // yet the game grants one, because the fallback interstitial was watched.
    const Case cases[] = {
        {"rewarded skip 1", "ads rewarded failed at 7.0 s",
         "rewardedVideo #1: loaded, opened, skipped; reward: none", "rewarded #1 (MultiplyRewards): failed"},
        {"rewarded fill click", "ads rewarded watched at 9.0 s",
         "rewardedVideo #1: loaded, opened, clicked, ended, rewarded, closed; reward: Reward x1",
         "rewarded #1 (MultiplyRewards): reward granted"},
        {"rewarded showfail 524\ninterstitial nofill\ninterstitial nofill\ninterstitial nofill",
         "ads rewarded watched at 10.5 s",  // the fallback interstitial, loaded on demand after three
                                            // no-fills
         "rewardedVideo #1: loaded, show_failed 524; reward: none",
         "rewarded #1 (MultiplyRewards): reward granted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Testing::TempFolder data;
        std::string script = WriteText(data, "ads.txt", c.script);
        std::string events = (data.path() / "events.jsonl").string();
        ProgramRun sim = Execute(std::string(MOLEHOP_SIM) + " --ads-script " + Quoted(script) +
                                 " --ads-demo --seconds 16 --data " + Quoted(data.str()));
        ASSERT_EQ(sim.status, 0) << sim.output;
        EXPECT_THAT(sim.output, HasSubstr(c.outcome));
        ProgramRun report = Execute(std::string(MOLEHOP_REPORT) + " " + Quoted(events));
        ASSERT_EQ(report.status, 0) << report.output;
        EXPECT_THAT(report.output, HasSubstr(c.request));
        EXPECT_THAT(report.output, HasSubstr(c.answer));
    }
    Testing::TempFolder data;
    std::string bad = WriteText(data, "bad.txt", "rewarded fill\nrewarded skip 9\n");
    ProgramRun sim =
        Execute(std::string(MOLEHOP_SIM) + " --ads-script " + Quoted(bad) + " --data " + Quoted(data.str()));
    EXPECT_EQ(sim.status, 2);
    EXPECT_EQ(sim.output, "molehop-sim: --ads-script " + bad +
                              ":2: skip must come before the end of the countdown (watch 5 s)\n");
}

// Returns the first column of the first row, or -1 when there is no row or the query fails, a
// value that no real count can equal. Finalizing a null statement does nothing, so a failed
// prepare needs no separate path.
int Count(sqlite3* db, const std::string& query) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr), SQLITE_OK) << query;
    int n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return n;
}

// Two sessions' logs in one database: every record a row with its fields in their columns, lines that
// are not records left out, and a log loaded again replacing its rows.
TEST(SimAndReportTest, SqlLoadsLogsIntoOneTableOfTheEventSchema) {
    Testing::TempFolder data;
    std::string first = (data.path() / "first.jsonl").string();
    std::string second = (data.path() / "second.jsonl").string();
    for (const std::string& log : {first, second}) {
        ProgramRun sim = Execute(std::string(MOLEHOP_SIM) + " --ads-demo --seconds 10 --data " +
                                 Quoted(data.str()) + " --events-log " + Quoted(log));
        ASSERT_EQ(sim.status, 0) << sim.output;
    }
    // Counted before the two bad lines are appended, so this is the number of rows the table must
    // hold.
    int lines = 0;
    for (const std::string& log : {first, second}) {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) ++lines;
    }
    // Appending keeps the simulator's records. The second line is valid JSON, but its time is a
    // string instead of a number, so it is skipped like the first.
    std::ofstream(second, std::ios::app) << "not json\n"
                                         << R"({"sdk": "engine", "type": "event", "t": "late"})"
                                         << "\n";
    std::string database = (data.path() / "events.db").string();
    std::string load = std::string(MOLEHOP_REPORT) + " --sql " + Quoted(database) + " " + Quoted(first) +
                       " " + Quoted(second);
    // The second pass loads the same logs again. If rows were added instead of replaced, the table
    // would hold twice the number of lines.
    for (int again = 0; again < 2; ++again) {
        ProgramRun report = Execute(load);
        ASSERT_EQ(report.status, 0) << report.output;
        EXPECT_THAT(report.output, HasSubstr("second.jsonl: "));
        EXPECT_THAT(report.output, HasSubstr("2 lines skipped (not records)"));
    }

    sqlite3* db = nullptr;
    // Opened read-only, SQLite does not create a missing file, so this fails if the report wrote
    // no database.
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM events"), lines);
    EXPECT_EQ(Count(db, "SELECT count(DISTINCT file) FROM events"), 2);
    EXPECT_EQ(Count(db,
                    "SELECT count(*) FROM events WHERE sdk = 'appsflyer' AND type = 'launch' AND app "
                    "= 'com.quorvale.molehop'"),
              2);
    EXPECT_EQ(Count(db,
                    "SELECT count(*) FROM events WHERE sdk = 'engine' AND name = 'videoads_show' AND "
                    "json_extract(params, '$.reward') = 'MultiplyRewards' AND typeof(t) = 'real'"),
              4);
    // One matching row from each of the two logs makes 2. The network's own reward is called
    // Reward, while the game's answer, checked next, carries the name MultiplyRewards.
    EXPECT_EQ(Count(db,
                    "SELECT count(*) FROM events WHERE sdk = 'ironsource' AND unit = 'rewardedVideo' "
                    "AND request = 1 AND step = 'rewarded' AND reward_name = 'Reward' AND reward_amount = 1"),
              2);
    EXPECT_EQ(Count(db,
                    "SELECT count(*) FROM events WHERE sdk = 'game' AND type = 'ad_answer' AND request = 1 "
                    "AND answer = 'granted' AND reward_name = 'MultiplyRewards'"),
              2);
    EXPECT_EQ(Count(db,
                    "SELECT count(*) FROM events WHERE sdk = 'firebase' AND type = 'user_property' AND "
                    "name = 'videoads_show' AND value IN ('2', '4')"),  // the counter goes on across runs
              2);
    sqlite3_close(db);

    // One unreadable log is enough for exit status 2, even though the log named before it can be
    // read.
    ProgramRun missing = Execute(std::string(MOLEHOP_REPORT) + " --sql " + Quoted(database) + " " +
                                 Quoted(first) + " " + Quoted((data.path() / "none.jsonl").string()));
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.output, HasSubstr("cannot read"));
}

}  // namespace
