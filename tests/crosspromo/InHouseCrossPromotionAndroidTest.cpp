/*
 * Exercises the Android bridge directly, without the helper's own start-up, and compares the calls
 * that reach the plug-in substitute with the log lines and events that come back. Calls go from
 * the bridge through a Java class handle to the plug-in, while event texts enter through LogEvent
 * and leave as listener calls. The tests also fix where failures end up: a failed initialisation
 * becomes a warning, but a missing plug-in class throws to the caller.
 */
#include "crosspromo/InHouseCrossPromotionAndroid.h"

#include <string>
#include <vector>

#include "CrossPromotionTest.h"
#include "crosspromo/ActivationText.h"

using namespace Engine;
using namespace Quorvale::CrossPromotion;
using Texts = std::vector<std::string>;

namespace {

class InHouseCrossPromotionAndroidTest : public Testing::CrossPromotionTest {
protected:
    InHouseCrossPromotionHelper& helper = MakeHelper();
    // Built from the helper declared above it, so the two members must keep this order.
    InHouseCrossPromotionAndroid bridge{helper};
    Texts journal;

    // Stands in for the identifier lookup that the helper's Initialize would do; the bridge sends
    // this value with SetAdsId.
    InHouseCrossPromotionAndroidTest() { helper.advertisingId = "ad-id"; }
};

TEST_F(InHouseCrossPromotionAndroidTest, AFailedInitialisationStillLeavesTheProviderReady) {
    plugin->FailCall("InitialAds", "java.lang.IllegalStateException: no network");
    EXPECT_FALSE(bridge.IsInterstitialReady());
    // Starting the coroutine runs it up to its first wait, so both plug-in calls are made and the
    // provider is ready before a frame has passed.
    Coroutine routine = helper.StartCoroutine(bridge.Initialize());
    EXPECT_TRUE(bridge.IsInterstitialReady());
    EXPECT_TRUE(bridge.IsRewardVideoReady());
    EXPECT_EQ(Methods(), (Texts{"SetAdsId", "InitialAds"}));
    EXPECT_EQ(plugin->calls()[0].arguments, (Texts{"ad-id"}));
    EXPECT_TRUE(log().Contains("[CrossPromotion: ] Init 0 "));
    EXPECT_EQ(log().Count("[CrossPromotion: ] Init failed: java.lang.IllegalStateException: no network",
                          LogType::Warning),
              1);
    // The routine ends after a second of game time.
    StepFrames(55);
    // The second runs out somewhere between frame 55, where the routine still runs, and frame 65,
    // where it has ended.
    EXPECT_TRUE(routine.running());
    StepFrames(10);
    EXPECT_FALSE(routine.running());
}

TEST_F(InHouseCrossPromotionAndroidTest, EveryShowMakesAFreshHandleAndFailuresReachTheCaller) {
    struct Case {
        void (InHouseCrossPromotionAndroid::*show)();
        const char* method;
        const char* line;
    };
    const Case cases[] = {
        {&InHouseCrossPromotionAndroid::ShowInterstitial, "ShowIntertitialAds",
         "[CrossPromotion: ] show intertitial ads "},
        {&InHouseCrossPromotionAndroid::ShowRewardVideo, "ShowRewardAds",
         "[CrossPromotion: ] show reward video ads "},
        {&InHouseCrossPromotionAndroid::ShowBanner, "ShowBannerAds", "[CrossPromotion: ] show banner ads "},
    };
    plugin->SetDefaultShow({Sdk::ShowScript::Outcome::Silent});
    const AndroidJavaClass* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        (bridge.*c.show)();
        ASSERT_NE(bridge.javaClass, nullptr);
        // The old pointer is only compared, not followed, since the handle it named may be gone
        // once the bridge holds a new one.
        EXPECT_NE(bridge.javaClass.get(), previous);
        previous = bridge.javaClass.get();
        EXPECT_EQ(plugin->calls().back().method, c.method);
        EXPECT_TRUE(plugin->calls().back().arguments.empty());
        EXPECT_TRUE(log().Contains(c.line));
    }
    AndroidJavaClass::UnregisterSubstitute(Sdk::InHouseAdsPlugin::kClassName);
    // With the class unregistered no handle can be made. Unlike the failed InitialAds call, this
    // is not turned into a log line.
    EXPECT_THROW(bridge.ShowRewardVideo(), AndroidJavaException);
    EXPECT_THROW(bridge.ActiveEngine(kActivation), AndroidJavaException);
}

TEST_F(InHouseCrossPromotionAndroidTest, TheIdentitySettersSendTheAppsIdentity) {
    bridge.SetCurrentBundleId();
    bridge.SetCurrentAppName();
    bridge.SetCurrentVersion();
    bridge.ActiveLog(false);
    EXPECT_EQ(Methods(),
              (Texts{"SetCurrentBundleId", "SetCurrentAppName", "SetCurrentVersion", "SetCurrentBundleId"}));
    Texts arguments;
    // at(0) throws if a call carried no argument, so a setter that sends nothing fails the test
    // here.
    for (const auto& call : plugin->calls()) arguments.push_back(call.arguments.at(0));
    EXPECT_EQ(arguments, (Texts{"com.quorvale.molehop;", "Molehop", "1.2.0", "com.quorvale.molehop;"}));
}

TEST_F(InHouseCrossPromotionAndroidTest, TheBridgesParserRaisesOnlyTheEndAndCloseEvents) {
    bridge.OnRewardedVideoAdEnded.AddListener([this] { journal.push_back("reward ended"); });
    bridge.OnRewardVideoClosed.AddListener([this] { journal.push_back("reward closed"); });
    bridge.OnInterstitialEnd.AddListener([this] { journal.push_back("interstitial ended"); });
    bridge.OnInterstitialClosed.AddListener([this] { journal.push_back("interstitial closed"); });
    bridge.OnInitRewardAds.AddListener([this] { journal.push_back("init"); });
    // Eight texts go in and four journal entries come out. The init listener is attached to show
    // that videoads_init does not reach it through the bridge, and neither error text raises an
    // end or close event.
    for (const char* text : {"videoads_error: 1 x", "fullads_error", "videoads_init", "videoads_end",
                             "videoads_close", "fullads_end", "fullads_close", "nonsense"})
        bridge.LogEvent(text);
    EXPECT_EQ(journal, (Texts{"reward ended", "reward closed", "interstitial ended", "interstitial closed"}));
    EXPECT_TRUE(log().Contains("[CrossPromotion: ] callback from Android videoads_end"));
    EXPECT_EQ(log().Count("[CrossPromotion: ] dropped an unknown event text \"nonsense\"", LogType::Warning),
              1);
}

TEST_F(InHouseCrossPromotionAndroidTest, TheActivationLogLineNeverHoldsTheSecretKey) {
    bridge.ActiveEngine(kActivation);
    // The plug-in gets the whole text, key included; only the logged copy has its fifth field
    // emptied.
    EXPECT_EQ(plugin->calls().at(0).arguments, (Texts{kActivation}));
    EXPECT_TRUE(
        log().Contains("ad-id;com.quorvale.molehop;1.2.0;Molehop;;True;Pixel 7;Mole's phone;Handheld;Android "
                       "OS 14;French;10.0.0.7;;;"));
    EXPECT_EQ(log().Count("secret"), 0);

    struct Case {
        const char* text;
        const char* key;
        const char* logged;
    };
    const Case cases[] = {
        {"id;pkg;1.0;App;KEY;True;m;n;Desktop;os;English;1.2.3.4;;;", "KEY",
         "id;pkg;1.0;App;;True;m;n;Desktop;os;English;1.2.3.4;;;"},
        // A name holding ";" shifts the fields: the key is still taken out.
        {"id;pkg;1.0;Mole;Hop;KEY;True;m;n;Desktop;os;English;1.2.3.4;;;", "KEY",
         "id;pkg;1.0;Mole;;;True;m;n;Desktop;os;English;1.2.3.4;;;"},
        {"id;pkg;1.0;App;;True;;;", "", "id;pkg;1.0;App;;True;;;"},
        {"short", "KEY", "short"},
        {"", "KEY", ""},
    };
    // The shifted row loses two fields: "Hop", which now sits in fifth place, and KEY in sixth,
    // which is found by its value. Texts with too few fields, and the one whose key field is
    // already empty, come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(ActivationText::Redact(c.text, c.key), c.logged) << c.text;
}

}  // namespace
