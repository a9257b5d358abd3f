#include <gmock/gmock.h>

#include "ads/AdsTest.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Quorvale::Utils;

namespace {

// Each gate of the pacing, through the coordinator and the network substitute: a game over that the
// gates let through makes an interstitial request ("fullads_enter"), which the substitute plays.
class AdsSettingManagerTest : public Testing::AdsTest {
protected:
    void GameOver(int score) {
        pacing->ShowFullScreenVideoAds(score, Hear("watched " + std::to_string(score)),
                                       Hear("failed " + std::to_string(score)),
                                       ClickShowAdsType::IntertitialAds);
    }
    int Requests() { return CountOf(Events(), "fullads_enter"); }
    // Past the first-show delay, with the spacing gate open again.
    void StartPastFirstShow() {
        Start();
        Run(28.0);
    }
};

TEST_F(AdsSettingManagerTest, NoInterstitialInTheFirst30SecondsButTheEarlyDeathsStillCount) {
    Start();
    GameOver(2);
    GameOver(2);
    Run(26.0);
    GameOver(2);  // the third early death in a row, but still within 30 s of start
    EXPECT_EQ(Requests(), 0);
    Run(2.0);
    GameOver(2);  // the count started again at 1: an early death that does not show
    EXPECT_EQ(Requests(), 0);
    GameOver(9);
    EXPECT_EQ(Requests(), 1);
    Run(8.0);
    EXPECT_THAT(heard, ElementsAre("watched 9 @366"));
    EXPECT_EQ(log().Count("ShowInterstitial 9"), 1);
}

TEST_F(AdsSettingManagerTest, OnlyEveryThirdEarlyDeathInARowEndsWithAnInterstitial) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> requestsAfterEach;
    };
    const Case cases[] = {
        {{5, 5, 5}, {0, 0, 1}},  // a score of 5 is an early death
        {{6}, {1}},              // 6 is not
        {{5, 5, 6}, {0, 0, 1}},  // a good round resets the count and may show
        {{3, 4, 2, 1, 1, 0}, {0, 0, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scores));
        RestartRuntime(DefaultOptions());
        runtime().SetTargetFrameRate(10);
        pacing = nullptr;
        StartPastFirstShow();
        pacing->DelayBetweenFS = 0;  // the spacing gate is tested on its own
        std::vector<int> requests;
        for (int score : c.scores) {
            GameOver(score);
            requests.push_back(Requests());
            Run(0.2);
        }
        EXPECT_EQ(requests, c.requestsAfterEach);
    }
}

TEST_F(AdsSettingManagerTest, TwoGameOvers20SecondsApartMakeOneRequestAndTheThirdAfter30SecondsAnother) {
    StartPastFirstShow();
    GameOver(10);
    Run(20.0);
    GameOver(10);
    EXPECT_EQ(Requests(), 1);
    Run(10.5);
    GameOver(10);
    EXPECT_EQ(Requests(), 2);
    EXPECT_THAT(CountOf(heard, "failed"), 0);  // a closed gate invokes neither callback
}

TEST_F(AdsSettingManagerTest, ARewardedRequestKeepsInterstitialsAwayFor15SecondsAndASecondOneRestartsThem) {
    StartPastFirstShow();
    pacing->ShowRewardVideoAds(RewardType::MultiplyRewards, Hear("reward"), Hear("no reward"));
    Run(10.0);
    GameOver(10);
    EXPECT_EQ(Requests(), 0);
    pacing->ShowRewardVideoAds(RewardType::MultiplyRewards, Hear("reward"), Hear("no reward"));
    Run(10.0);
    GameOver(10);  // 20 s after the first rewarded request, 10 s after the second
    EXPECT_EQ(Requests(), 0);
    Run(5.5);
    GameOver(10);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(CountOf(heard, "reward"), 2);
}

TEST_F(AdsSettingManagerTest, TheGatesRunInRealTimeWhileTheGameIsPaused) {
    Start();
    Engine::Time::SetTimeScale(0.0f);
    Run(30.0);
    GameOver(10);
    EXPECT_EQ(Requests(), 1);
}

TEST_F(AdsSettingManagerTest, ASecondPacingComponentInALaterSceneRemovesItself) {
    Start();
    auto& later = Engine::GameObject::Create("Later ads");
    auto& second = later.AddComponent<AdsSettingManager>();
    Engine::Ref<Engine::GameObject> secondObject(later);
    Run(0.2);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AdsSettingManager::Instance(), pacing);
    (void)second;
}

}  // namespace
