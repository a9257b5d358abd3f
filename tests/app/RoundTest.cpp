#include "app/Scenes.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/PlayerManager.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class RoundTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        RegisterGameScenes(runtime());
        runtime().LoadSceneNow("Game Play");
        runtime().Step();
        round_ = GameManager::Instance();
        ball_ = PlayerManager::Instance();
        map_ = MapManager::Instance();
    }
    GameManager* round_ = nullptr;
    PlayerManager* ball_ = nullptr;
    MapManager* map_ = nullptr;
};

TEST_F(RoundTest, InTestModeTheBallLandsOnEveryPlatformAndWins) {
    round_->_isTestMode = true;
    ball_->_isTestMode = true;
    round_->StartGame();
    // As long as the selected song's level lasts, whichever song comes first in the catalogue.
    ASSERT_TRUE(runtime().RunUntil(
        [&] { return ball_->_indexNextPlatform == map_->countPlatform && ball_->isHitPlatform; },
        map_->_listTime.back() + 5.0));
    StepFrames(2);
    EXPECT_TRUE(ball_->_isAlive);
    EXPECT_EQ(static_cast<int>(map_->ListPlatform().size()), map_->countPlatform);
    EXPECT_FALSE(round_->fxTail->activeSelf());  // the round ended as a win
}

TEST_F(RoundTest, WithoutSteeringTheBallFallsAtTheFirstSideLaneAndADragSavesIt) {
    round_->StartGame();
    ASSERT_TRUE(runtime().RunUntil([&] { return !ball_->_isAlive; }, 90.0));
    int missed = ball_->_indexNextPlatform - 1;
    EXPECT_NE(map_->_listMoleInfo[static_cast<std::size_t>(missed)].IndexLand, 0);
    EXPECT_TRUE(round_->checkOne);
    for (int i = 0; i < missed; ++i) EXPECT_EQ(map_->_listMoleInfo[static_cast<std::size_t>(i)].IndexLand, 0);

    // The continue puts the ball back at the last landing; a drag to the missed lane lands it.
    round_->ContinueGame();
    round_->Continue();
    auto& input = runtime().System<InputSystem>();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    float lane = map_->_listMoleInfo[static_cast<std::size_t>(missed)].Position.x;
    Vector3 from = camera->ViewportToScreenPoint({0.5f, 0.5f, 0.0f});
    Vector3 to = camera->ViewportToScreenPoint({0.5f + lane / ball_->_swipeScale, 0.5f, 0.0f});
    input.PressPointer({from.x, from.y});
    StepFrames(1);
    input.MovePointer({to.x, to.y});
    StepFrames(1);
    EXPECT_NEAR(ball_->_player->localPosition().x, lane, 1e-3f);
    ASSERT_TRUE(
        runtime().RunUntil([&] { return ball_->_indexNextPlatform > missed + 1 || !ball_->_isAlive; }, 5.0));
    EXPECT_TRUE(ball_->_isAlive);
}

}  // namespace
