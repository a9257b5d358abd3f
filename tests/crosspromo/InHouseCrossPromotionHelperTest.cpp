/*
 * Tests the coordinator that stands between the game and the ad provider. Initialize waits for the
 * advertising identifier, which arrives a frame later, and then activates the plug-in, so most
 * tests step the runtime before they look at its calls. A show request stores the caller's
 * callback and goes to the plug-in; a later event text passed to LogEvent completes that callback
 * with true or false and lets go of it. Many tests feed these texts by hand and read the order of
 * completions from the journal.
 */
#include "crosspromo/InHouseCrossPromotionHelper.h"

#include <string>
#include <vector>

#include "CrossPromotionTest.h"
#include "crosspromo/InHouseCrossPromotionAndroid.h"

using namespace Engine;
using namespace Quorvale::CrossPromotion;
using Texts = std::vector<std::string>;

namespace {

class InHouseCrossPromotionHelperTest : public Testing::CrossPromotionTest {
protected:
    Texts journal;

    // Holds one interstitial and one reward video callback that write to the journal.
    void HoldCallbacks(InHouseCrossPromotionHelper& helper) {
        // Assigning replaces whatever was held before, so calling this again gives a fresh start
        // even if the last callback was not completed.
        helper.OnIntertitialClosedEvent = [this](bool ok) {
            journal.push_back(ok ? "interstitial true" : "interstitial false");
        };
        helper.OnRewardVideoClosedEvent = [this](bool ok) {
            journal.push_back(ok ? "reward true" : "reward false");
        };
    }
};

TEST_F(InHouseCrossPromotionHelperTest, ActivationSendsTheTextThenTheIdAndKeyAndNeverLogsTheKey) {
    auto& helper = MakeHelper();
    // Sets initialized before the plug-in has heard anything, so the flag alone does not mean that
    // a provider is ready.
    helper.Initialize();
    EXPECT_TRUE(helper.initialized);
    EXPECT_TRUE(plugin->calls().empty());  // the identifier answers in the next frame
    runtime().Step();

    EXPECT_EQ(helper.GetAdsId(), "ad-id");
    EXPECT_EQ(Methods(), (Texts{"ActiveEngine", "SetAdsId", "InitialAds"}));
    EXPECT_EQ(plugin->calls()[0].arguments, (Texts{kActivation}));
    EXPECT_EQ(plugin->calls()[1].arguments, (Texts{"ad-id"}));
    EXPECT_EQ(plugin->calls()[2].arguments, (Texts{"android-secret"}));
    EXPECT_TRUE(
        log().Contains("[CrossPromotion: ] params 2 ad-id;com.quorvale.molehop;1.2.0;Molehop;;True;Pixel "
                       "7;Mole's phone;Handheld;"
                       "Android OS 14;French;10.0.0.7;;;"));
    EXPECT_EQ(log().Count("secret"), 0);

    // On iOS the other key, and "False" when the plug-in should not log.
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    // The second Initialize adds three more calls, at indexes 3 to 5: the activation text at 3 and
    // the bare key at 5. The existing provider is used again.
    helper.isShowLog = false;
    helper.Initialize();
    runtime().Step();
    ASSERT_EQ(plugin->calls().size(), 6u);
    EXPECT_NE(plugin->calls()[3].arguments[0].find(";ios-secret;False;"), std::string::npos);
    EXPECT_EQ(plugin->calls()[5].arguments, (Texts{"ios-secret"}));
    EXPECT_EQ(log().Count("secret"), 0);
    EXPECT_EQ(helper.adsProvidersMap.size(), 1u);  // no second provider
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutAnIdentifierOrAnAddressThePluginIsNotActivated) {
    // An empty identifier stops the activation, so the provider exists but stays uninitialised.
    AdvertisingIdentifier::Script({"", false, "limited"});
    auto& helper = MakeHelper();
    helper.Initialize();
    // One frame would bring the identifier's answer; three leave room for a late call that should
    // not come.
    StepFrames(3);
    EXPECT_TRUE(plugin->calls().empty());
    EXPECT_FALSE(helper.IsAdsProviderInitialized("Crosspromotion"));

    AdvertisingIdentifier::Script({"ad-id", true, ""});
    // Now the identifier is good and the address list is empty. The attempt ends before the
    // activation text is logged, hence no "params 2" line.
    Dns::SetResolver([](std::string_view) { return std::vector<std::string>{}; });
    helper.Initialize();
    StepFrames(3);
    EXPECT_TRUE(plugin->calls().empty());
    EXPECT_TRUE(log().Contains("No network adapters with an IPv4 address in the system!"));
    EXPECT_FALSE(log().Contains("params 2"));
}

TEST_F(InHouseCrossPromotionHelperTest, ProvidersAreKeyedCrosspromotionAndReadyAfterTheirInitialisation) {
    auto& helper = MakeHelper();
    helper.Initialize();
    // The map key and the provider's Name() differ in one capital letter, and lookup respects
    // case: asking with the name gives null.
    ASSERT_NE(helper.GetAdsProvider("Crosspromotion"), nullptr);
    EXPECT_EQ(helper.GetAdsProvider("Crosspromotion")->Name(), "CrossPromotion");
    EXPECT_EQ(helper.GetAdsProvider("CrossPromotion"), nullptr);
    EXPECT_FALSE(helper.IsAdsProviderInitialized("Crosspromotion"));
    runtime().Step();
    EXPECT_TRUE(helper.IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_FALSE(helper.IsAdsProviderInitialized("CrossPromotion"));
    // The list holds plain pointers to providers that the map owns, so an entry must not be used
    // after its provider leaves the map.
    EXPECT_EQ(helper.interstitialProviders,
              (std::vector<InHouseCrossPromotionProvider*>{helper.GetAdsProvider("Crosspromotion")}));
}

TEST_F(InHouseCrossPromotionHelperTest, EventTextsCompleteTheHeldCallbacksOnce) {
    struct Case {
        const char* name;
        Texts events;
        Texts journal;
        int errorLines;
    };
    // In "end then close" the first text completes the callback and releases it, so the close
    // finds nothing and the journal has one entry. In "error then end" the false result stands for
    // the same reason. Error words match anywhere in the text, while the others must match whole,
    // and a text with both errors completes both callbacks, reward first.
    const Case cases[] = {
        {"end then close", {"videoads_end", "videoads_close"}, {"reward true"}, 0},
        {"close", {"videoads_close"}, {"reward true"}, 0},
        {"error anywhere in the text", {"java: videoads_error: 3 no fill"}, {"reward false"}, 1},
        {"error then end", {"videoads_error", "videoads_end"}, {"reward false"}, 1},
        {"interstitial end", {"fullads_end", "fullads_close"}, {"interstitial true"}, 0},
        {"interstitial error", {"fullads_error: 2 none"}, {"interstitial false"}, 1},
        {"both errors in one text",
         {"videoads_error fullads_error"},
         {"reward false", "interstitial false"},
         2},
        {"case matters", {"VIDEOADS_END", "Fullads_close"}, {}, 0},
        {"not handled", {"videoads_show", "fullads_click", "Cpro_loaded", "bannerads_close"}, {}, 0},
    };
    auto& helper = MakeHelper();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        log().Clear();
        // Renewed for each row, because a completed callback is gone and the next row would
        // otherwise have nothing to report to.
        HoldCallbacks(helper);
        for (const auto& text : c.events) helper.LogEvent(text);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(log().Count("ad request failed to load: ", LogType::Error), c.errorLines);
    }

    log().Clear();
    HoldCallbacks(helper);
    helper.LogEvent("xx videoads_error: 3 no fill");
    EXPECT_EQ(log().Count("ad request failed to load: xx videoads_error: 3 no fill", LogType::Error), 1);
    // With nothing held, an error writes nothing.
    helper.OnIntertitialClosedEvent = nullptr;
    log().Clear();
    helper.LogEvent("fullads_error: 2 none");
    helper.LogEvent("fullads_error: 2 none");
    EXPECT_EQ(log().Count("ad request failed to load"), 0);
}

TEST_F(InHouseCrossPromotionHelperTest, BadEventTextsAreLoggedAndDroppedLeavingTheCallbacksHeld) {
    auto& helper = MakeHelper();
    HoldCallbacks(helper);
    std::string huge(100000, 'x');
    huge += "videoads_error";
    // The explicit length of 14 keeps the zero byte and the x after it. Without it the string
    // would stop at 12 characters and be the valid videoads_end. The huge text does contain an
    // error word, but its length rules it out first.
    const std::string bad[] = {
        "",   "videoads_en", "fullads_clo", "videoads_end\n", std::string("videoads_end\0x", 14),
        huge, "\x1b[31mboom"};
    for (const auto& text : bad) helper.LogEvent(text);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log().Count("[CrossPromotion: ] dropped", LogType::Warning), 7);
    for (const auto& entry : log().entries()) {
        // Texts from outside must neither flood the log nor send control characters to a terminal,
        // so messages stay short even for the 100014-byte text.
        EXPECT_LT(entry.message.size(), 200u);
        EXPECT_EQ(entry.message.find('\x1b'), std::string::npos);
    }
    // Shows that the seven dropped texts left the reward callback in place.
    helper.LogEvent("videoads_end");
    EXPECT_EQ(journal, (Texts{"reward true"}));
}

TEST_F(InHouseCrossPromotionHelperTest, InitEventsReachTheirListenersInTheOrderAdded) {
    auto& helper = MakeHelper();
    helper.OnRewardVideoInitEvent.AddListener([this] { journal.push_back("reward 1"); });
    helper.OnRewardVideoInitEvent.AddListener([this] { journal.push_back("reward 2"); });
    helper.OnIntertitialInitEvent.AddListener([this] { journal.push_back("interstitial"); });
    helper.LogEvent("videoads_init");
    helper.LogEvent("fullads_init");
    // Calling the method directly raises the same event as videoads_init. Listeners stay attached
    // after an event, unlike the closed callbacks, so both reward listeners answer a second time.
    helper.OnInitRewardAds();
    EXPECT_EQ(journal, (Texts{"reward 1", "reward 2", "interstitial", "reward 1", "reward 2"}));
}

TEST_F(InHouseCrossPromotionHelperTest, ShowRequestsReachThePluginAndANewRequestReplacesTheHeldCallback) {
    auto& helper = MakeHelper();
    // Before Initialize there is no provider: the request fails at once.
    helper.ShowRewardVideoAds([this](bool ok) { journal.push_back(ok ? "early true" : "early false"); });
    // The callback is completed with false inside the call itself, so callers must be ready for an
    // answer before the request returns.
    EXPECT_EQ(journal, (Texts{"early false"}));
    EXPECT_EQ(log().Count("no provider to show a reward video", LogType::Warning), 1);

    helper.Initialize();
    runtime().Step();
    // The substitute then sends no events of its own, and the completions below come only from the
    // texts passed to LogEvent.
    plugin->SetDefaultShow({Sdk::ShowScript::Outcome::Silent});
    helper.ShowRewardVideoAds([this](bool ok) { journal.push_back(ok ? "first true" : "first false"); });
    // Replaces the first callback without calling it: neither "first true" nor "first false" ever
    // reaches the journal, although both requests go to the plug-in.
    helper.ShowRewardVideoAds([this](bool ok) { journal.push_back(ok ? "second true" : "second false"); });
    helper.ShowRewardBannerAds([this](bool) { journal.push_back("banner"); });
    // An empty callback is allowed. The request still reaches the plug-in, and the later
    // fullads_close completes nothing.
    helper.ShowIntertitialAds({});
    EXPECT_EQ(Methods(), (Texts{"ActiveEngine", "SetAdsId", "InitialAds", "ShowRewardAds", "ShowRewardAds",
                                "ShowBannerAds", "ShowIntertitialAds"}));
    for (const char* text : {"videoads_end", "bannerads_close", "fullads_close", "videoads_close"})
        helper.LogEvent(text);
    EXPECT_EQ(journal, (Texts{"early false", "second true"}));  // nothing completes a banner
    EXPECT_TRUE(helper.OnBannerClosedEvent);
}

TEST_F(InHouseCrossPromotionHelperTest, ACallbackThatAsksForTheNextAdKeepsThatRequestsCallback) {
    auto& helper = MakeHelper();
    helper.Initialize();
    runtime().Step();
    plugin->SetDefaultShow({Sdk::ShowScript::Outcome::Silent});
    helper.ShowRewardVideoAds([&](bool) {
        journal.push_back("first");
        // Runs while the first callback is being completed. The helper must therefore release the
        // held callback before calling it; clearing it afterwards would wipe out the one stored
        // here, and the close below would not give "second".
        helper.ShowRewardVideoAds([this](bool) { journal.push_back("second"); });
    });
    helper.LogEvent("videoads_end");
    helper.LogEvent("videoads_close");
    EXPECT_EQ(journal, (Texts{"first", "second"}));
}

TEST_F(InHouseCrossPromotionHelperTest, ASecondInitializeAttachesTheHandlersAgainWithoutDoubleCompletion) {
    auto& helper = MakeHelper();
    helper.Initialize();
    runtime().Step();
    helper.Initialize();
    runtime().Step();
    EXPECT_EQ(Methods(),
              (Texts{"ActiveEngine", "SetAdsId", "InitialAds", "ActiveEngine", "SetAdsId", "InitialAds"}));
    auto* bridge = dynamic_cast<InHouseCrossPromotionAndroid*>(helper.GetAdsProvider("Crosspromotion"));
    ASSERT_NE(bridge, nullptr);
    // Two listeners mean that one videoads_end is passed to the helper twice. The first pass
    // completes and releases the callback and the second finds none, which is why the journal has
    // a single entry.
    EXPECT_EQ(bridge->OnRewardedVideoAdEnded.listenerCount(), 2);
    HoldCallbacks(helper);
    bridge->LogEvent("videoads_end");
    EXPECT_EQ(journal, (Texts{"reward true"}));
}

// A provider that only remembers the pauses it was told of.
class PauseRecorder final : public InHouseCrossPromotionProvider {
public:
    explicit PauseRecorder(Texts& journal) : journal_(journal) {}
    std::string Name() override { return "Recorder"; }
    void ActiveEngine(const std::string&) override {}
    // The co_return makes this a coroutine that ends without waiting; an empty body would return
    // no Routine.
    Routine Initialize() override { co_return; }
    void OnApplicationPaused(bool isPaused) override { journal_.push_back(isPaused ? "paused" : "resumed"); }
    void OnEnabled() override {}
    void ShowInterstitial() override {}
    void ShowRewardVideo() override {}
    void ShowBanner() override {}
    bool IsInterstitialReady() override { return false; }
    bool IsRewardVideoReady() override { return false; }

private:
    // A reference to the test's own list, so that pauses noted here can be read there.
    Texts& journal_;
};

TEST_F(InHouseCrossPromotionHelperTest, PausesReachEveryProviderAndAFilledMapIsKept) {
    auto& helper = MakeHelper();
    // Has to happen before Initialize, which makes its own provider only when the map is empty.
    helper.adsProvidersMap["Recorder"] = std::make_unique<PauseRecorder>(journal);
    helper.Initialize();
    EXPECT_EQ(helper.adsProvidersMap.size(), 1u);  // providers already there: none is made
    runtime().SetApplicationPaused(true);
    runtime().SetApplicationPaused(false);
    EXPECT_EQ(journal, (Texts{"paused", "resumed"}));
}

TEST_F(InHouseCrossPromotionHelperTest, TheCoordinatorSurvivesSceneLoadsAndHearsThePlugin) {
    runtime().RegisterScene(0, "A", [] {});
    runtime().RegisterScene(1, "B", [] {});
    runtime().LoadSceneNow(0);
    auto& helper = MakeHelper();
    runtime().Step();
    // The load is requested here and a frame is stepped before the check. The helper was made in
    // the first scene, so getting the same address back shows that it was carried over and not
    // made anew.
    SceneManager::LoadScene(1);
    runtime().Step();
    ASSERT_TRUE(InHouseCrossPromotionHelper::IsInstanceValid());
    EXPECT_EQ(&InHouseCrossPromotionHelper::Instance(), &helper);

    HoldCallbacks(helper);
    // The message finds its target by object name and method name, so renaming either one breaks
    // the path from the plug-in to the helper.
    AndroidMessenger::SendMessage("InHouseCrossPromotionHelper", "LogEvent", "fullads_close");
    runtime().Step();
    EXPECT_EQ(journal, (Texts{"interstitial true"}));
}

}  // namespace
