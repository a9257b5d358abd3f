/*
 * Runs the sample component in a scene against the plug-in substitute and follows it through log
 * lines, plug-in events and opened store pages. StartScene loads the scene, the sample shows its
 * ad by itself once one is ready, and Tap then works the buttons of the promotion. Checks come
 * after the runtime has been stepped or run, since that carries the sample forward.
 */
#include "crosspromo/CrossPromotionSample.h"

#include <string>
#include <vector>

#include "CrossPromotionTest.h"
#include "sdk/crosspromo_plugin/PromoView.h"

using namespace Engine;
using namespace Quorvale::CrossPromotion;

namespace {

class CrossPromotionSampleTest : public Testing::CrossPromotionTest {
protected:
    void StartScene(CrossPromotionSample::AdKind kind) {
        Screen::SetResolution(1280, 720);  // the desktop window
        // The kind is captured by value, so the builder does not depend on StartScene's parameter
        // still existing when it runs.
        runtime().RegisterScene(10, "Sample", [kind] {
            GameObject::Create("Sample").AddComponent<CrossPromotionSample>().showOnReady = kind;
        });
        runtime().LoadSceneNow(10);
    }
    // A player's tap in the middle of the button as drawn, through the pointer input.
    void Tap(const UI::Button& button) {
        runtime().Step();  // the frame that lays the new promotion over the screen
        auto corners = button.GetComponent<UI::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and
        // (300, 80) give (200, 60).
        Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        auto& input = runtime().System<InputSystem>();
        input.PressPointer(centre);
        // Press and release each get a frame of their own, so the pointer is seen down before it
        // is seen up.
        runtime().Step();
        input.ReleasePointer();
        runtime().Step();
    }
};

TEST_F(CrossPromotionSampleTest, FromTheSamplesStartToAClickThatOpensTheStorePage) {
    StartScene(CrossPromotionSample::AdKind::RewardVideo);
    ASSERT_TRUE(runtime().RunUntil([&] { return plugin->view() != nullptr; }, 1.0));
    EXPECT_TRUE(log().Contains("[CrossPromotionSample] starting the cross promotion"));
    EXPECT_TRUE(log().Contains("[CrossPromotionSample] reward video ready"));
    EXPECT_TRUE(log().Contains("[CrossPromotionSample] showing a reward video"));
    EXPECT_EQ(plugin->view()->app().name, "Tile Drift");

    Tap(plugin->view()->installButton());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/tiledrift"}));
    EXPECT_FALSE(log().Contains("reward video watched"));  // the video plays on

    runtime().RunFor(5.0);
    EXPECT_EQ(log().Count("[CrossPromotionSample] reward video watched"), 1);
    Tap(plugin->view()->closeButton());
    EXPECT_EQ(plugin->view(), nullptr);
    // The click precedes the end because opening the store page does not stop the video.
    EXPECT_EQ(plugin->events(), (std::vector<std::string>{"Cpro_Request", "Cpro_loaded", "fullads_init",
                                                          "videoads_init", "videoads_show", "videoads_click",
                                                          "videoads_end", "videoads_close"}));
    EXPECT_EQ(log().Count("secret"), 0);
}

TEST_F(CrossPromotionSampleTest, AFailedInterstitialIsReportedAsFailed) {
    // Set before the scene loads, since the sample asks for its ad without waiting for the test.
    plugin->SetDefaultShow({Sdk::ShowScript::Outcome::Fail, 9});
    StartScene(CrossPromotionSample::AdKind::Interstitial);
    runtime().RunFor(0.5);
    EXPECT_TRUE(log().Contains("[CrossPromotionSample] showing an interstitial"));
    EXPECT_EQ(log().Count("ad request failed to load: fullads_error: 9 scripted failure", LogType::Error), 1);
    EXPECT_EQ(log().Count("[CrossPromotionSample] interstitial failed"), 1);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
