/*
 * Exercises the Firebase API (dependency check, remote config, messaging, analytics) against a
 * substitute scripted through `Configure`. Tasks end on a worker thread, so a test waits for a
 * task before it reads the result; token and message handlers are reached by stepping frames.
 * Config files, dropped messages and the event log live in the test's own data folder, where tests
 * write input and look for traces. Script settings stay in force until changed, so within a test a
 * `Configure` call also shapes the steps after it.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/common/CallJournal.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"
#include "sdk/firebase/FirebaseRemoteConfig.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

using namespace Firebase;
using namespace Firebase::RemoteConfig;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

class FirebaseSubstituteTest : public Testing::EngineTest {
protected:
    FirebaseSubstitute& sdk() { return FirebaseSubstitute::Current(); }

    // Waits (wall time) for a task that ends on a worker thread.
    template <class T>
    bool Ends(const Task<T>& task) {
        // Frames keep running while it waits. A task still unfinished after 10 s gives false, so a
        // hang turns into a failed assertion.
        return StepUntil([&] { return task.IsCompleted(); }, 10.0);
    }

    // Writing to a name already used replaces that file, which the cache test relies on when
    // "first" becomes "second".
    std::string WriteFile(const std::string& name, const std::string& text) {
        auto path = data_.path() / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // The default of 15 s is longer than the 10 s that `Ends` waits. A test that expects a
    // time-out must therefore pass a shorter value.
    void UseSource(std::string source, double timeout = 15.0) {
        sdk().Configure([&](FirebaseSubstitute::Script& s) {
            s.remoteConfigSource = source;
            s.connectTimeoutSeconds = timeout;
            s.fetchTimeoutSeconds = timeout;
        });
    }

    // Fetches and activates; the fetch task's status.
    TaskStatus FetchAndActivate() {
        // An expiry of zero hours lets no earlier fetch count as fresh, so the source or the
        // scripted outcome is consulted again.
        auto task = FirebaseRemoteConfig::DefaultInstance().FetchAsync(std::chrono::hours(0));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function has to return one.
        EXPECT_TRUE(Ends(task));
        // Activation also follows a failed fetch. That lets a caller check that the failure left
        // nothing behind that could replace the defaults.
        FirebaseRemoteConfig::DefaultInstance().ActivateAsync();
        return task.Status();
    }
};

TEST_F(FirebaseSubstituteTest, DependencyCheckAnswersOnAWorkerThreadOrWhenReleased) {
    // Atomic because the continuation writes it on a worker thread while the main thread polls it.
    std::atomic<bool> onWorker{false};
    auto task = FirebaseApp::CheckAndFixDependenciesAsync();
    task.ContinueWith([&](Task<DependencyStatus>) { onWorker = !runtime().IsMainThread(); });
    ASSERT_TRUE(Ends(task));
    EXPECT_EQ(task.Result(), DependencyStatus::Available);
    // The task can be complete before its continuation has run, so the flag is waited for, not
    // read once.
    EXPECT_TRUE(StepUntil([&] { return onWorker.load(); }));

    // The hold has to be set before the next check starts. The status scripted here is the one the
    // held task reports after its release.
    sdk().Configure([](auto& s) {
        s.holdDependencyCheck = true;
        s.dependencyStatus = DependencyStatus::UnavailableMissing;
    });
    auto held = FirebaseApp::CheckAndFixDependenciesAsync();
    StepFrames(30);
    EXPECT_FALSE(held.IsCompleted());
    EXPECT_TRUE(sdk().ReleaseDependencyCheck());
    ASSERT_TRUE(Ends(held));
    EXPECT_EQ(held.Result(), DependencyStatus::UnavailableMissing);
}

// A fetch started from the dependency check's continuation completes after that continuation, however
// long the continuation takes: the results reach the main thread in the order the work was started.
TEST_F(FirebaseSubstituteTest, WorkRunsOneAtATimeInTheOrderItWasHandedOver) {
    // The continuations run off the main thread, so the mutex guards `order` for the writers and
    // for the final read.
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
    };
    FirebaseApp::CheckAndFixDependenciesAsync().ContinueWith([&](Task<DependencyStatus>) {
        FirebaseRemoteConfig::DefaultInstance().FetchAsync(std::chrono::hours(0)).ContinueWith([&](Task<>) {
            note("fetch ended");
        });
        // Gives a fetch running in parallel 100 ms to finish first. If work overlapped, "fetch
        // ended" would then lead the list and the test would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        note("check's continuation ended");
    });
    // Both lambdas hold references to locals of this test, so the workers must be done before
    // those locals are read or go out of scope.
    ASSERT_TRUE(sdk().WaitForWorkers(10.0));
    std::lock_guard lock(mutex);
    EXPECT_THAT(order, ElementsAre("check's continuation ended", "fetch ended"));
}

TEST_F(FirebaseSubstituteTest, FetchedValuesReplaceDefaultsOnlyOnceActivated) {
    auto& config = FirebaseRemoteConfig::DefaultInstance();
    // One default for each of three types; "flag" gets none, so it can come from the fetched file
    // alone.
    config.SetDefaultsAsync({{"a", "default"}, {"n", std::int32_t{1}}, {"d", 2.0}});
    UseSource(WriteFile("remote-config.json", R"({"a": "remote", "n": 7, "flag": true, "d": 0.25})"));
    auto task = config.FetchAsync(std::chrono::hours(0));
    ASSERT_TRUE(Ends(task));
    EXPECT_EQ(task.Status(), TaskStatus::RanToCompletion);
    // The fetch has succeeded, yet the old value still answers: fetched values wait apart until
    // they are activated.
    EXPECT_EQ(config.GetValue("a").StringValue(), "default");
    config.ActivateAsync();
    EXPECT_EQ(config.GetValue("a").StringValue(), "remote");
    EXPECT_EQ(config.GetValue("n").LongValue(), 7);
    EXPECT_DOUBLE_EQ(config.GetValue("d").DoubleValue(), 0.25);
    EXPECT_TRUE(config.GetValue("flag").BooleanValue());
    // A key found neither in the defaults nor in the fetched values yields a static value instead
    // of an error.
    EXPECT_EQ(config.GetValue("missing").Source, ValueSource::StaticValue);
    // The keys are the union of defaults and fetched values in sorted order, with "flag" added by
    // the fetch.
    EXPECT_THAT(config.Keys(), ElementsAre("a", "d", "flag", "n"));
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(FirebaseSubstituteTest, UnusableSourcesFaultTheFetchWithOneWarningAndKeepTheDefaults) {
    Testing::LocalHttpServer server;
    server.Serve("/missing.json", "", 404);
    server.ServeStalling("/silent.json", "{", 100);
    struct Case {
        std::string name;
        std::string source;
        std::string why;
    };
    // These bytes are not JSON either, so the expected reason "larger than" shows that the size
    // limit is what gets reported.
    std::string junk(10 * 1024 * 1024, '\x7f');
    // `why` is a fragment of the one warning the case must log. The cases cover wrong content
    // (type, shape, syntax, depth, size) and sources that give no usable answer. The deep case
    // nests 100,000 arrays against a limit of 100 levels.
    std::vector<Case> cases{
        {"wrong type", WriteFile("types.json", R"({"a": {"nested": 1}})"), "holds object"},
        {"array", WriteFile("array.json", "[1, 2]"), "not a JSON object"},
        {"not JSON", WriteFile("junk.json", "{\"a\": tru"), "not JSON"},
        {"deep",
         WriteFile("deep.json", "{\"a\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}"),
         "nested deeper than 100 levels"},
        {"10 MB", WriteFile("big.json", junk), "larger than"},
        {"missing file", (data_.path() / "none.json").string(), "No such file"},
        {"HTTP 404", server.Url("/missing.json"), "HTTP status 404"},
        {"silent server", server.Url("/silent.json?token=s3cret"), "Timeout"},
        {"unreachable", "http://127.0.0.1:1/remote-config.json", "Couldn't connect"},
        {"nothing configured", "", "none configured"},
    };
    auto& config = FirebaseRemoteConfig::DefaultInstance();
    config.SetDefaultsAsync({{"a", "default"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so warnings from the case before must go first. The
        // config instance and its default for "a" are shared by the whole loop.
        log().Clear();
        // One second keeps the stalled server well inside the 10 s that `Ends` allows.
        UseSource(c.source, 1.0);
        EXPECT_EQ(FetchAndActivate(), TaskStatus::Faulted);
        EXPECT_EQ(config.GetValue("a").StringValue(), "default");
        EXPECT_EQ(log().Count("Firebase Remote Config: cannot use"), 1);
        EXPECT_EQ(log().Count(c.why), 1);
        // The silent server's address carries a token in its query. Its time-out is logged, but
        // the token must not be.
        EXPECT_FALSE(log().Contains("s3cret"));
    }
}

TEST_F(FirebaseSubstituteTest, ScriptedFetchOutcomesAndTheCacheExpiry) {
    using Outcome = FirebaseSubstitute::FetchOutcome;
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
    // The clock stands still, so the throttle's end can be compared exactly and no time passes
    // between two fetches.
    sdk().Configure([&](auto& s) { s.now = [now] { return now; }; });
    struct Case {
        Outcome outcome;
        TaskStatus status;
        LastFetchStatus last;
    };
    // The task's status and the recorded fetch status are separate answers. A throttled fetch runs
    // to completion while the record says failure, so a caller who checks the task alone would
    // miss it.
    for (auto c : {Case{Outcome::Canceled, TaskStatus::Canceled, LastFetchStatus::Pending},
                   Case{Outcome::Pending, TaskStatus::RanToCompletion, LastFetchStatus::Pending},
                   Case{Outcome::Throttled, TaskStatus::RanToCompletion, LastFetchStatus::Failure},
                   Case{Outcome::Faulted, TaskStatus::Faulted, LastFetchStatus::Failure}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        sdk().Configure([&](auto& s) { s.fetchOutcome = c.outcome; });
        EXPECT_EQ(FetchAndActivate(), c.status);
        EXPECT_EQ(FirebaseRemoteConfig::DefaultInstance().Info().lastFetchStatus, c.last);
    }
    // The throttled case ran before the faulted one, so this also shows that a later fault leaves
    // the throttle's end in place: one hour after the fixed time.
    EXPECT_EQ(FirebaseRemoteConfig::DefaultInstance().Info().throttledEndTime, now + std::chrono::hours(1));

    // Values fetched within the expiry are kept: the file is not read again.
    std::string file = WriteFile("remote-config.json", R"({"a": "first"})");
    sdk().Configure([&](auto& s) {
        s.fetchOutcome = Outcome::FromSource;
        s.remoteConfigSource = file;
    });
    auto& config = FirebaseRemoteConfig::DefaultInstance();
    // None of the scripted outcomes above counts as a fresh fetch, so this call does read the
    // file. The next one finds values aged 0 of 12 hours and keeps them.
    ASSERT_TRUE(Ends(config.FetchAsync(std::chrono::hours(12))));
    WriteFile("remote-config.json", R"({"a": "second"})");
    ASSERT_TRUE(Ends(config.FetchAsync(std::chrono::hours(12))));
    config.ActivateAsync();
    EXPECT_EQ(config.GetValue("a").StringValue(), "first");

    sdk().Configure([](auto& s) { s.holdFetch = true; });
    // Zero expiry again, since the values just fetched would still be fresh under 12 hours and
    // there would be no fetch to hold.
    auto held = config.FetchAsync(std::chrono::hours(0));
    StepFrames(10);
    EXPECT_FALSE(held.IsCompleted());
    EXPECT_TRUE(sdk().ReleaseFetch());
    EXPECT_TRUE(Ends(held));
}

TEST_F(FirebaseSubstituteTest, DroppedMessagesAreDeliveredAndBadOnesMovedAside) {
    std::vector<Messaging::FirebaseMessage> received;
    Messaging::FirebaseMessaging::AddMessageReceived(
        [&](const void*, const Messaging::MessageReceivedEventArgs& e) { received.push_back(e.Message); });
    fs::path folder = data_.path() / "firebase-messages";
    // The folder and its files are made after the handler is registered, so no message can arrive
    // unheard.
    fs::create_directories(folder);
    std::ofstream(folder / "1.json")
        << R"({"from": "server", "notification": {"title": "Hi", "body": "New song"},
                                           "data": {"song": "3", "n": 4}})";
    std::ofstream(folder / "2.json") << "plain text";
    // Within the message size cap, and too deep for every walk of the value.
    std::ofstream(folder / "3.json") << "{\"data\":" << std::string(30'000, '[') << std::string(30'000, ']')
                                     << "}";
    // The folder is examined while frames run; 40 frames must be enough to deal with all three
    // files.
    StepFrames(40);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].From, "server");
    EXPECT_EQ(received[0].Notification->Body, "New song");
    // Data values arrive as text: the number 4 in the file becomes the string "4".
    EXPECT_EQ(received[0].Data.at("n"), "4");
    EXPECT_EQ(log().Count("dropped message 2.json is not a message (not JSON)", Engine::LogType::Error), 1);
    // A delivered file is removed, while a bad one is renamed with ".rejected" appended, so its
    // content stays available for inspection.
    EXPECT_FALSE(fs::exists(folder / "1.json"));
    EXPECT_TRUE(fs::exists(folder / "2.json.rejected"));
    EXPECT_EQ(log().Count("dropped message 3.json is not a message (JSON nested deeper than 100 levels)",
                          Engine::LogType::Error),
              1);
    EXPECT_TRUE(fs::exists(folder / "3.json.rejected"));
}

TEST_F(FirebaseSubstituteTest, TheTokenIsMadeOncePerInstallAndDeliveredOnceTheAppIsReady) {
    // Lives outside the runtime, so it collects the tokens of both runs for comparison.
    std::vector<std::string> tokens;
    auto handler = [&](const void*, const Messaging::TokenReceivedEventArgs& e) {
        tokens.push_back(e.Token);
    };
    Messaging::FirebaseMessaging::AddTokenReceived(handler);
    Messaging::FirebaseMessaging::SetTokenRegistrationOnInitEnabled(true);
    StepFrames(5);
    EXPECT_TRUE(tokens.empty());  // not before the app is ready
    // A finished dependency check is what makes the app ready. Enabling registration earlier
    // merely leaves the token waiting for it.
    ASSERT_TRUE(Ends(FirebaseApp::CheckAndFixDependenciesAsync()));
    StepFrames(5);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);

    // Acts as a second launch of the same install: handler, registration and check are repeated,
    // and the token must come back unchanged.
    RestartRuntime(DefaultOptions());
    Messaging::FirebaseMessaging::AddTokenReceived(handler);
    Messaging::FirebaseMessaging::SetTokenRegistrationOnInitEnabled(true);
    ASSERT_TRUE(Ends(FirebaseApp::CheckAndFixDependenciesAsync()));
    StepFrames(5);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], tokens[0]);
    EXPECT_FALSE(log().Contains(tokens[0]));
    for (const auto& call : FirebaseSubstitute::Current().journal.calls())
        EXPECT_EQ(call.find(tokens[0]), std::string::npos);
}

TEST_F(FirebaseSubstituteTest, AnalyticsGoesToTheEventLogOnlyWhileCollectionIsOn) {
    // Collection is still off here, so this event reaches the call journal but not the event log.
    Analytics::FirebaseAnalytics::LogEvent("before");
    Analytics::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    Analytics::FirebaseAnalytics::LogEvent("song_end",
                                           {{"level", std::int64_t{4}}, {"name", std::string("Intro")}});
    Analytics::FirebaseAnalytics::SetUserProperty("session", "2");
    // Read without stepping a frame or waiting, so records must be in the file by the time the
    // calls return. Each line is one JSON object.
    std::ifstream in(data_.path() / "events.jsonl");
    std::vector<nlohmann::json> records;
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "song_end");
    EXPECT_EQ(records[0]["params"]["level"], 4);
    EXPECT_EQ(records[1]["type"], "user_property");
    // The journal notes calls whatever the collection setting, so "before" appears here although
    // the file has two records, neither of them this one.
    EXPECT_THAT(
        sdk().journal.Calls("Analytics.LogEvent"),
        ElementsAre("Analytics.LogEvent before", "Analytics.LogEvent song_end [level=4, name=Intro]"));
}

// A long session's journal keeps its latest calls only, in order.
TEST_F(FirebaseSubstituteTest, TheJournalKeepsTheLatestCalls) {
    Sdk::CallJournal journal;
    // Writes calls 0 to kKept + 4, five more than fit, so calls 0 to 4 drop out and "call 5"
    // becomes the oldest.
    for (std::size_t i = 0; i < Sdk::CallJournal::kKept + 5; ++i) journal.Record("call " + std::to_string(i));
    const std::vector<std::string> calls = journal.calls();
    ASSERT_EQ(calls.size(), Sdk::CallJournal::kKept);
    EXPECT_EQ(calls.front(), "call 5");
    EXPECT_EQ(calls.back(), "call " + std::to_string(Sdk::CallJournal::kKept + 4));
    // `Count` matches by prefix. The sum of 110 holds while the last number lies between 199 and
    // 999, so a kKept outside 195 to 995 would need a new figure.
    EXPECT_EQ(journal.Count("call 1"), 10 + 100);  // 10-19 and 100-199 (call 1 went)
}

}  // namespace
