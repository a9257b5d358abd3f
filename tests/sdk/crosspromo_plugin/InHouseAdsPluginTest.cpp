/*
 * Drives the in-house promotion plugin through its Java bridge class, as the game would, and
 * compares the event texts it sends back. A call goes by method name to the installed plugin, and
 * the messenger delivers the resulting events to `received` on a later frame, so tests step before
 * they compare. Activation, ads id and initialisation must come before a show can succeed. Store
 * openings are caught in `opened` instead of starting a program.
 */
#include "sdk/crosspromo_plugin/InHouseAdsPlugin.h"

#include <fstream>
#include <string>
#include <vector>

#include "sdk/crosspromo_plugin/PromoPicture.h"
#include "sdk/crosspromo_plugin/PromoView.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Sdk;
using PromoOutcome = ShowScript::Outcome;
using Texts = std::vector<std::string>;

namespace {

// Fields separated by semicolons, the second being the package id of the catalogue's Molehop
// entry. A text cut off after three fields makes initialisation fail.
constexpr const char* kActivation =
    "ad-id;com.quorvale.molehop;1.2.0;Molehop;secret;True;PC;vm;Desktop;Linux;English;127.0.0.1;;;";

// Three of the seven entries are usable: Tile Drift, Molehop and Burrow Run, whose plain http
// address is accepted. The others fall out for a javascript or file address, a space in the
// address, or an empty name. Molehop is the running app, so it stays in the catalogue but is
// passed over when a promotion is picked.
constexpr const char* kCatalogue = R"json({"apps": [
    {"name": "Tile Drift", "packageId": "com.quorvale.tiledrift", "tagline": "Slide",
     "storeUrl": "https://play.example/tiledrift"},
    {"name": "Molehop", "packageId": "com.quorvale.molehop", "storeUrl": "https://play.example/molehop"},
    {"name": "Burrow Run", "packageId": "com.quorvale.burrowrun", "storeUrl": "http://play.example/burrow"},
    {"name": "Sneaky", "packageId": "x.sneaky", "storeUrl": "javascript:alert(1)"},
    {"name": "Local", "packageId": "x.local", "storeUrl": "file:///etc/passwd"},
    {"name": "Spaced", "packageId": "x.spaced", "storeUrl": "https://play.example/a b"},
    {"name": "", "packageId": "x.nameless", "storeUrl": "https://play.example/nameless"}
]})json";

// Adds nothing of its own; the messenger needs a component on an object to register as receiver.
class Receiver : public MonoBehaviour {};

class InHouseAdsPluginTest : public Testing::EngineTest {
protected:
    Texts received;
    std::vector<std::string> opened;
    std::shared_ptr<InHouseAdsPlugin> plugin;

    InHouseAdsPluginTest() {
        auto& receiver = GameObject::Create("receiver").AddComponent<Receiver>();
        // The object is addressed by this name and method, so both must match what the plugin
        // sends to, or `received` stays empty.
        AndroidMessenger::AddReceiver(receiver, "InHouseCrossPromotionHelper", "LogEvent",
                                      [this](const std::string& text) { received.push_back(text); });
        // The address is the last launch argument. Returning true reports a successful launch.
        Application::SetProgramLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
        // Runs in the constructor, after the base fixture's, because writing the catalogue needs
        // `data_`. Tests that install again replace this plugin.
        plugin = InHouseAdsPlugin::Install(Options(WriteCatalogue(kCatalogue)));
    }

    // Uses one fixed path and overwrites it, so the new text has to be written before the plugin
    // that should read it is installed.
    std::string WriteCatalogue(const std::string& text) {
        std::string path = data_.str() + "/catalogue.json";
        std::ofstream(path) << text;
        return path;
    }
    static InHouseAdsPlugin::Options Options(std::string cataloguePath) {
        InHouseAdsPlugin::Options options;
        options.cataloguePath = std::move(cataloguePath);
        return options;
    }
    // The bridge's activation calls, then one frame for the answers.
    void Activate(const std::string& text = kActivation) {
        AndroidJavaClass bridge(InHouseAdsPlugin::kClassName);
        bridge.CallStatic<int>("ActiveEngine", text);
        bridge.CallStatic("SetAdsId", "ad-id");
        bridge.CallStatic("InitialAds", "secret");
        runtime().Step();
        // Drops the initialisation events, so that a test sees just what its own calls cause.
        received.clear();
    }
    void Show(const char* method) { AndroidJavaClass(InHouseAdsPlugin::kClassName).CallStatic(method); }
};

TEST_F(InHouseAdsPluginTest, InitialisationReportsTheUnitsReadyOrItsFailureOnTheNextFrame) {
    AndroidJavaClass bridge(InHouseAdsPlugin::kClassName);
    EXPECT_EQ(bridge.CallStatic<int>("ActiveEngine", kActivation), 0);
    bridge.CallStatic("SetAdsId", "ad-id");
    bridge.CallStatic("InitialAds", "secret");
    // Events are not sent from within the call; they wait for the next frame.
    EXPECT_TRUE(received.empty());
    runtime().Step();
    EXPECT_EQ(received, (Texts{"Cpro_Request", "Cpro_loaded", "fullads_init", "videoads_init"}));
    EXPECT_EQ(plugin->catalogue().apps().size(),
              3u);  // the four without a name or a web address are left out
    EXPECT_EQ(log().Count("left out", LogType::Warning), 4);
    // The word given to `InitialAds`, which is also a field of the activation text, must stay out
    // of the log.
    EXPECT_FALSE(log().Contains("secret"));

    struct Case {
        const char* name;
        std::string activation;
        InitScript script;
        std::string catalogue;
        Texts events;
    };
    // Each case must end uninitialised. A silent network gives no event at all, so a caller can't
    // count on a failure report. In the last case the JSON is valid but "apps" is a number: the
    // request is announced first, then the read error with code 5, then the failure.
    const Case cases[] = {
        {"not activated", "", InitScript::Succeed, kCatalogue, {"Cpro_init_fail"}},
        {"truncated activation",
         "ad-id;com.quorvale.molehop;1.2.0",
         InitScript::Succeed,
         kCatalogue,
         {"Cpro_init_fail"}},
        {"scripted failure", kActivation, InitScript::Fail, kCatalogue, {"Cpro_init_fail"}},
        {"silent", kActivation, InitScript::Silent, kCatalogue, {}},
        {"unreadable catalogue",
         kActivation,
         InitScript::Succeed,
         "{\"apps\": 3}",
         {"Cpro_Request", "Cpro_error: 5 the promotion catalogue cannot be read", "Cpro_init_fail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plugin for each case, so the successful initialisation above, or an earlier case,
        // can't carry over.
        plugin = InHouseAdsPlugin::Install(Options(WriteCatalogue(c.catalogue)));
        plugin->ScriptInit(c.script);
        AndroidJavaClass handle(InHouseAdsPlugin::kClassName);
        if (!c.activation.empty()) handle.CallStatic<int>("ActiveEngine", c.activation);
        handle.CallStatic("SetAdsId", "ad-id");
        handle.CallStatic("InitialAds", "secret");
        // The answers are still pending here and arrive with the step below, so clearing now loses
        // none of them.
        received.clear();
        runtime().Step();
        EXPECT_EQ(received, c.events);
        EXPECT_FALSE(plugin->initialized());
    }
}

TEST_F(InHouseAdsPluginTest, ScriptedShowsReportTheirEventsInOrder) {
    struct Case {
        const char* method;
        ShowScript script;
        Texts events;
        int opened;
    };
    // The end event, which stands for the earned reward, comes from a watched reward video alone;
    // a watched interstitial just closes. A click opens the store once and closes the promotion. A
    // failure carries its scripted code, 7, into the error text and shows nothing.
    const Case cases[] = {
        {"ShowRewardAds", {PromoOutcome::Watch}, {"videoads_show", "videoads_end", "videoads_close"}, 0},
        {"ShowRewardAds", {PromoOutcome::Close}, {"videoads_show", "videoads_close"}, 0},
        {"ShowRewardAds", {PromoOutcome::Click}, {"videoads_show", "videoads_click", "videoads_close"}, 1},
        {"ShowRewardAds", {PromoOutcome::Fail, 7}, {"videoads_error: 7 scripted failure"}, 0},
        {"ShowRewardAds", {PromoOutcome::Silent}, {}, 0},
        {"ShowIntertitialAds", {PromoOutcome::Watch}, {"fullads_show", "fullads_close"}, 0},
        {"ShowIntertitialAds", {PromoOutcome::Click}, {"fullads_show", "fullads_click", "fullads_close"}, 1},
        {"ShowBannerAds", {PromoOutcome::Close}, {"bannerads_show", "bannerads_close"}, 0},
    };
    // Activated once for all cases, so each show must be over before the next begins; one still
    // open would make the next fail as "a promotion is on screen".
    Activate();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(static_cast<int>(c.script.outcome)));
        received.clear();
        opened.clear();
        plugin->SetDefaultShow(c.script);
        Show(c.method);
        StepFrames(6 * 60);  // longer than any countdown
        EXPECT_EQ(received, c.events);
        EXPECT_EQ(static_cast<int>(opened.size()), c.opened);
        EXPECT_EQ(plugin->view(), nullptr);
    }
}

TEST_F(InHouseAdsPluginTest, ARewardVideoRewardsOnlyAfterItsCountdownAndClosesByItsButton) {
    Activate();
    // No outcome is scripted, so the view stays up and the test works its buttons by hand.
    Show("ShowRewardAds");
    runtime().Step();
    PromoView* view = plugin->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->app().name, "Tile Drift");
    EXPECT_EQ(received, (Texts{"videoads_show"}));
    view->closeButton().onClick().Invoke();  // still counting down: nothing happens
    // The early click is not remembered either: 60 frames later the same view is still open and no
    // close event has come.
    StepFrames(60);
    EXPECT_EQ(plugin->view(), view);
    EXPECT_EQ(received, (Texts{"videoads_show"}));

    Show("ShowIntertitialAds");  // one promotion at a time
    // Together with the 61 frames before, this makes 303 since the show, by which time the
    // countdown has ended. The refused interstitial is reported in between and doesn't disturb the
    // running video.
    StepFrames(4 * 60 + 2);
    EXPECT_EQ(received,
              (Texts{"videoads_show", "fullads_error: 3 a promotion is on screen", "videoads_end"}));
    // Installing opens the store but leaves the view up; the close button is what ends it. The raw
    // `view` pointer must not be used after the step that follows.
    view->installButton().onClick().Invoke();
    view->closeButton().onClick().Invoke();
    runtime().Step();
    EXPECT_EQ(plugin->view(), nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/tiledrift"}));
    EXPECT_EQ(received.back(), "videoads_close");

    // Whatever reaches it, only a web address is ever opened.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end", "https://"})
        plugin->OpenStore({"Odd", "x.odd", "", url});
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(log().Count("has no http or https store address; nothing opened", LogType::Warning), 4);
}

TEST_F(InHouseAdsPluginTest, PromotionsTakeTurnsSkipTheRunningAppAndFailWithCodes) {
    Show("ShowRewardAds");  // before initialisation
    runtime().Step();
    EXPECT_EQ(received, (Texts{"videoads_error: 1 not initialized"}));

    Activate();
    // Makes each promotion close by itself, so two frames are enough to clear the screen for the
    // next.
    plugin->SetDefaultShow({PromoOutcome::Close});
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        Show("ShowIntertitialAds");
        // The view exists as soon as the show call returns, though its events come a frame later.
        shown.push_back(plugin->view()->app().name);
        StepFrames(2);
    }
    // The turn goes from Tile Drift past Molehop to Burrow Run and then wraps round to the start.
    EXPECT_EQ(shown, (std::vector<std::string>{"Tile Drift", "Burrow Run", "Tile Drift"}));

    // A catalogue with nothing but the running app has nothing to promote.
    plugin = InHouseAdsPlugin::Install(Options(WriteCatalogue(
        R"({"apps": [{"name": "Molehop", "packageId": "com.quorvale.molehop", "storeUrl": "https://x.example"}]})")));
    Activate();
    Show("ShowBannerAds");
    runtime().Step();
    // Code 2 and not 1: initialisation succeeds with this catalogue, and the lack of a candidate
    // shows up at the show itself.
    EXPECT_EQ(received, (Texts{"bannerads_error: 2 no promotion to show"}));
}

TEST_F(InHouseAdsPluginTest, CallsAreRecordedAndScriptedFailuresThrowAsTheBridgeDoes) {
    Activate();
    // Scripts the bridge call itself to throw, unlike a failed show, which returns normally and
    // reports an error event.
    plugin->FailCall("ShowRewardAds", "java.lang.IllegalStateException: no activity");
    EXPECT_THROW(Show("ShowRewardAds"), AndroidJavaException);
    AndroidJavaClass bridge(InHouseAdsPlugin::kClassName);
    EXPECT_THROW(bridge.CallStatic("SetAdsId"), AndroidJavaException);  // wrong argument count
    bridge.CallStatic("SetCurrentAppName", "Molehop");

    std::vector<std::string> methods;
    for (const auto& call : plugin->calls()) methods.push_back(call.method);
    // Calls that threw are listed as well, both the scripted failure and the one with too few
    // arguments. The first three entries come from `Activate`.
    EXPECT_EQ(methods, (std::vector<std::string>{"ActiveEngine", "SetAdsId", "InitialAds", "ShowRewardAds",
                                                 "SetAdsId", "SetCurrentAppName"}));
    EXPECT_EQ(plugin->calls().back().arguments, (std::vector<std::string>{"Molehop"}));
    // The bridge finds the plugin through this static access, so it must be the instance the test
    // holds.
    EXPECT_EQ(InHouseAdsPlugin::Installed(), plugin);
}

TEST_F(InHouseAdsPluginTest, PicturesAreTheSameForANameAndDifferForAnother) {
    // Drawn twice into separate pictures, so equal pixels mean that the name and size alone decide
    // the result.
    auto first = PromoPicture::Draw("Tile Drift", 64);
    auto again = PromoPicture::Draw("Tile Drift", 64);
    auto other = PromoPicture::Draw("Burrow Run", 64);
    EXPECT_EQ(first->pixels(), again->pixels());
    EXPECT_NE(first->pixels(), other->pixels());
    // The mole sits in the middle, over a gradient that runs from the bottom to the top.
    auto pixel = [&](int x, int y) {
        // Four bytes per pixel in rows of 64: pixel (32, 24) starts at byte (24 * 64 + 32) * 4 =
        // 6272.
        const auto* p = &first->pixels()[(static_cast<std::size_t>(y) * 64 + x) * 4];
        return Color32(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(32, 24), Color32(115, 77, 51, 255));
    // Both points lie in column 2, outside the mole and near opposite edges, so the difference
    // comes from the vertical gradient.
    EXPECT_NE(pixel(2, 2), pixel(2, 61));
}

}  // namespace
