/*
 * Plays ads through the ironSource agent in simulated time and compares the callbacks it raises,
 * with their arrival times, against an expected journal. Start subscribes a listener to each
 * callback, a test scripts outcomes or sets a mode, and Run advances the clock so that answers can
 * arrive. Scripts and modes must be set before the load or show they are meant for. A restarted
 * runtime has a new agent without listeners, so Start has to follow every restart.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/ironsource/IronSource.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"
#include "support/EngineTest.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Outcome = IronSourceOutcome;

namespace {

constexpr auto kInterstitial = IronSourceAdUnits::INTERSTITIAL;
constexpr auto kRewarded = IronSourceAdUnits::REWARDED_VIDEO;
constexpr auto kBanner = IronSourceAdUnits::BANNER;

// The network's callbacks as a journal, each with the real time it arrived at, in tenths of a second.
class IronSourceAgentTest : public Testing::EngineTest {
protected:
    // One line for each callback, in order of arrival, such as "ready @5" for a callback at 0.5 s.
    std::vector<std::string> heard;

    IronSourceAgentTest() { Start(); }

    // Looked up on each use; a reference kept across a runtime restart would belong to the old
    // network.
    IronSourceAgent& agent() { return IronSource::Agent(); }

    // Frames of a tenth of a second, and a journal of every callback of this runtime's network.
    void Start() {
        // At ten frames a second one frame is one tenth, so the times in the journal are also
        // frame counts.
        runtime().SetTargetFrameRate(10);
        heard.clear();
        auto& e = agent().events();
        Listen(e.onInterstitialAdReadyEvent, "ready");
        Listen(e.onInterstitialAdLoadFailedEvent, "load failed");
        Listen(e.onInterstitialAdShowSucceededEvent, "shown");
        Listen(e.onInterstitialAdShowFailedEvent, "show failed");
        Listen(e.onInterstitialAdClickedEvent, "clicked");
        Listen(e.onInterstitialAdOpenedEvent, "opened");
        Listen(e.onInterstitialAdClosedEvent, "closed");
        Listen(e.onInterstitialAdRewardedEvent, "rewarded");
        Listen(e.onRewardedVideoAdOpenedEvent, "video opened");
        Listen(e.onRewardedVideoAdClosedEvent, "video closed");
        // The helper below writes nothing for a bool, so this callback is written out by hand to
        // keep its value in the journal.
        e.onRewardedVideoAvailabilityChangedEvent.AddListener(
            [this](bool available) { Hear(std::string("available ") + (available ? "true" : "false")); });
        Listen(e.onRewardedVideoAdStartedEvent, "video started");
        Listen(e.onRewardedVideoAdEndedEvent, "video ended");
        Listen(e.onRewardedVideoAdRewardedEvent, "video rewarded");
        Listen(e.onRewardedVideoAdShowFailedEvent, "video show failed");
        Listen(e.onRewardedVideoAdClickedEvent, "video clicked");
        Listen(e.onBannerAdLoadedEvent, "banner loaded");
        Listen(e.onBannerAdLoadFailedEvent, "banner failed");
        Listen(e.onBannerAdClickedEvent, "banner clicked");
        Listen(e.onBannerAdLeftApplicationEvent, "banner left");
    }

    // Subscribes to an event with any argument list and writes its name followed by what its
    // arguments say. An error adds its code and description, a placement its reward name and
    // amount, and other types add nothing.
    template <class... Args>
    void Listen(Engine::UI::Event<Args...>& event, std::string name) {
        // The name is copied into the listener, which outlives this call.
        event.AddListener([this, name](Args... args) {
            std::string line = name;
            // For an event without arguments the fold below expands to nothing, which would leave
            // this lambda unreferenced; the cast to void keeps the compiler from warning about it.
            auto describe = [&line](const auto& arg) {
                using T = std::decay_t<decltype(arg)>;
                if constexpr (std::is_same_v<T, IronSourceError>)
                    line += " " + std::to_string(arg.getCode()) + " " + arg.getDescription();
                else if constexpr (std::is_same_v<T, IronSourcePlacement>)
                    line += " " + arg.getRewardName() + " x" + std::to_string(arg.getRewardAmount());
            };
            (describe(args), ...);
            (void)describe;
            Hear(line);
        });
    }
    void Hear(const std::string& line) {
        // Adding 0.5 before the cast rounds to the nearest tenth. A time accumulated as 0.69999 s
        // gives 7.4999 and so 7, where plain truncation would give 6.
        int tenths = static_cast<int>(runtime().realtimeSinceStartup() * 10.0 + 0.5);
        heard.push_back(line + " @" + std::to_string(tenths));
    }
    void Run(double seconds) { runtime().RunFor(seconds); }
    void InitAll(const std::string& key = "app-key-123") {
        agent().init(key, {kInterstitial, kRewarded, kBanner});
    }
};

TEST_F(IronSourceAgentTest, ARewardedVideoPlaysItsCountdownRewardsAtItsEndAndClosesByItself) {
    InitAll();
    EXPECT_THAT(heard, IsEmpty());  // never inside the call
    Run(1.0);
    ASSERT_TRUE(agent().isRewardedVideoAvailable());
    agent().showRewardedVideo();
    // A show takes effect on the next frame, so the screen does not exist until one has passed.
    Run(0.1);
    ASSERT_NE(agent().screen(), nullptr);
    auto* countdown = agent().screen()->root()->GetComponentInChildren<Engine::UI::Text>();
    ASSERT_NE(countdown, nullptr);
    // The button is there from the start but inactive until the countdown has run out.
    EXPECT_FALSE(agent().screen()->closeButton()->gameObject().activeSelf());
    Run(5.0);
    EXPECT_TRUE(agent().screen()->closeButton()->gameObject().activeSelf());
    // Long enough to see the following load too: it starts by itself when the ad closes at 7.1 s
    // and takes the usual half second, hence the last line at 76.
    Run(2.0);
    EXPECT_EQ(agent().screen(), nullptr);
    // Times in tenths of a second: loaded at 0.5 s, shown at 1.1 s, the countdown's 5 s, closed 1 s later.
    EXPECT_THAT(heard, ElementsAre("available true @5", "available false @11", "video opened @11",
                                   "video started @11", "video ended @61", "video rewarded Reward x1 @61",
                                   "video closed @71", "available true @76"));
    // The recorded call masks the key, while appKey() still returns it in full.
    EXPECT_THAT(agent().calls(), ElementsAre("init *** interstitial rewardedVideo banner",
                                             "isRewardedVideoAvailable", "showRewardedVideo"));
    EXPECT_EQ(agent().appKey(), "app-key-123");
}

// What each mode answers to an interstitial load at 0 s and a show at 0.6 s.
TEST_F(IronSourceAgentTest, EachModeAnswersLoadsAndShowsItsOwnWay) {
    struct Case {
        IronSourceMode mode;
        std::vector<std::string> heard;
    };
    // Fail lets the load succeed and refuses only the show. Silent never answers the load, so no
    // ad is there at 0.6 s and the show is answered with 509, as it is under NoFill. The filled ad
    // closes at 67: opened at 7, 50 tenths of countdown, 10 more to close.
    const Case cases[] = {
        {IronSourceMode::Fill, {"ready @5", "opened @7", "shown @7", "closed @67"}},
        {IronSourceMode::NoFill, {"load failed 509 No fill @5", "show failed 509 No ads to show @7"}},
        {IronSourceMode::Fail, {"ready @5", "show failed 520 Show failed @7"}},
        {IronSourceMode::Silent, {"show failed 509 No ads to show @7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.mode)));
        // Sets the clock back to zero and drops any ad an earlier mode had loaded, so each case's
        // times can be read on their own.
        RestartRuntime(DefaultOptions());
        Start();
        agent().SetMode(c.mode);
        agent().init("app-key-123", {kInterstitial});
        agent().loadInterstitial();
        Run(0.6);
        agent().showInterstitial();
        // Well past the close at 6.7 s, so a callback that came twice or too late would show up in
        // the journal.
        Run(13.0);
        EXPECT_EQ(heard, c.heard);
    }
}

// Scripted answers are used in order, before the mode answers again.
TEST_F(IronSourceAgentTest, ScriptedOutcomesAnswerInOrderThenTheModeTakesOver) {
    // The rewarded video begins loading at init without being asked, so its script has to be set
    // before InitAll. This entry covers only the first load; later ones take the mode's half
    // second again.
    agent().ScriptLoads(kRewarded, {Outcome::Fill().After(2.0)});
    // Traced from the show at 2.5 s: it opens at 6.5, ends its one-second countdown at 7.5, closes
    // at 8.5 and rewards at 11.5. The next video is available at 9.0, before the reward of the
    // previous one.
    agent().ScriptShows(kRewarded, {Outcome::Fill().After(4.0).Watch(1.0).Clicked().RewardAfterClose(3.0),
                                    Outcome::Fail(1022, "Placement capped")});
    agent().ScriptLoads(kInterstitial, {Outcome::Fail(510, "Server error").After(1.0), Outcome::Silent()});
    InitAll();
    agent().loadInterstitial();
    // Past the scripted failure at 1.0 s, so the load that follows is a new request and takes the
    // silent answer.
    Run(1.5);
    agent().loadInterstitial();  // silent: never answers, and a load while one is outstanding is not another
    // Counted as a new load, this call would find the script used up and be filled by the mode,
    // adding a "ready" line at about 2.0 s.
    agent().loadInterstitial();
    Run(1.0);
    agent().showRewardedVideo();
    // Reaches 14.5 s, beyond the late reward, so the second show cannot mix with the first.
    Run(12.0);
    agent().showRewardedVideo();
    Run(1.0);
    // The show at 2.5 s opens 4 s later; the reward comes 3 s after the close; the next show fails.
    EXPECT_THAT(heard,
                ElementsAre("load failed 510 Server error @10", "available true @20", "available false @26",
                            "video opened @65", "video started @65", "video clicked Reward x1 @65",
                            "video ended @75", "video closed @85", "available true @90",
                            "video rewarded Reward x1 @115", "available false @146",
                            "video show failed 1022 Placement capped @146", "available true @151"));
}

TEST_F(IronSourceAgentTest, WithAPlayerTheAdStaysUntilItsCloseButtonIsClickedAndOutlivesASceneLoad) {
    runtime().RegisterScene(0, "Start", [] {});
    runtime().RegisterScene(1, "ListSong", [] {});
    runtime().LoadSceneNow(0);
    // Without this the ad would close itself one second after its countdown, long before the taps
    // below.
    agent().SetPlayerCloses(true);
    agent().ScriptShows(kInterstitial, {Outcome::Fill().Watch(2.0)});
    agent().init("app-key-123", {kInterstitial});
    agent().loadInterstitial();
    Run(1.0);
    agent().showInterstitial();
    Run(1.0);
    agent().Close();  // the countdown runs: no close yet
    Engine::SceneManager::LoadScene(1);
    // The clock is now at 12.0 s and the two-second countdown ended at 3.1 s. A screen that is
    // still there has survived both the early Close and the change of scene.
    Run(10.0);
    ASSERT_NE(agent().screen(), nullptr);

    // The panel covers the game: a tap meant for a button below it reaches the ad instead.
    Engine::Screen::SetResolution(1000, 2000);
    auto& gameCanvas = Engine::GameObject::Create("Canvas").AddComponent<Engine::UI::Canvas>();
    auto& below =
        Engine::GameObject::Create("Play", &gameCanvas.transform()).AddComponent<Engine::UI::Image>();
    bool playClicked = false;
    below.gameObject().AddComponent<Engine::UI::Button>().onClick().AddListener([&] { playClicked = true; });
    Engine::UI::EventSystem::current().ClickAt({500.0f, 1000.0f});
    EXPECT_FALSE(playClicked);

    Engine::UI::EventSystem::current().Click(*agent().screen()->closeButton());
    // The close takes one frame, which is why the journal has the click at 120 and the close at
    // 121.
    Run(0.1);
    EXPECT_EQ(agent().screen(), nullptr);
    EXPECT_THAT(heard, ElementsAre("ready @5", "opened @11", "shown @11", "clicked @120", "closed @121"));
}

// An empty key makes init open no ad unit, yet it does not throw. Loads and shows are then
// answered through their failure callbacks with code 508 on the next frame.
TEST_F(IronSourceAgentTest, WithoutAnAppKeyNoUnitOpens) {
    agent().init("", {kInterstitial, kRewarded});
    agent().loadInterstitial();
    agent().showRewardedVideo();
    Run(1.0);
    EXPECT_FALSE(agent().initialized(kInterstitial));
    EXPECT_THAT(heard, ElementsAre("load failed 508 Ad unit is not initialised @1",
                                   "video show failed 508 Ad unit is not initialised @1"));
    EXPECT_THAT(agent().calls(), ElementsAre("init (no key) interstitial rewardedVideo", "loadInterstitial",
                                             "showRewardedVideo"));
}

TEST_F(IronSourceAgentTest, ACallMadeToFailThrowsAndIsStillRecorded) {
    agent().FailCall("validateIntegration");
    EXPECT_THROW(agent().validateIntegration(), IronSourceException);
    // No init has been made, but that is reported by a callback and not by an exception; only the
    // scripted method throws.
    EXPECT_NO_THROW(agent().loadInterstitial());
    EXPECT_THAT(agent().calls(), ElementsAre("validateIntegration", "loadInterstitial"));
    // Units can also be given by name, and "video" is not one of them; the recorded calls spell it
    // "rewardedVideo".
    EXPECT_THROW(agent().SetMode("video", IronSourceMode::Fill), std::invalid_argument);
}

TEST_F(IronSourceAgentTest, ABannerLoadsAtItsPositionAndReportsAScriptedClick) {
    // A scripted click on a banner raises two callbacks, the click and then leaving the
    // application.
    agent().ScriptLoads(kBanner, {Outcome::Fill().Clicked(), Outcome::Fail(606, "No banner")});
    InitAll();
    agent().loadBanner(IronSourceBannerSize(350, 100), IronSourceBannerPosition::TOP);
    Run(0.2);
    EXPECT_TRUE(agent().bannerShown());
    agent().hideBanner();
    agent().loadBanner(IronSourceBannerSize(350, 100), IronSourceBannerPosition::BOTTOM, "home");
    // Ends at 0.4 s, just before the rewarded video that InitAll started loading would add its own
    // line at 0.5 s.
    Run(0.2);
    EXPECT_FALSE(agent().bannerShown());
    EXPECT_THAT(heard, ElementsAre("banner loaded @1", "banner clicked @1", "banner left @1",
                                   "banner failed 606 No banner @3"));
    // The placement name appears in the recorded call only when one was passed.
    EXPECT_THAT(agent().journal().Calls("loadBanner"),
                ElementsAre("loadBanner 350x100 TOP", "loadBanner 350x100 BOTTOM home"));
}

}  // namespace
