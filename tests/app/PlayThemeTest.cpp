#include <algorithm>

#include "RoundFixture.h"
#include "app/FallFloor.h"
#include "engine/Engine.h"

using namespace Engine;

namespace {

class PlayThemeTest : public Testing::RoundFixture {};

// Both play scenes are one build in two looks; a fall differs: the sea swallows the ball deeper, with a
// splash on the water under it 0.1 s later.
TEST_F(PlayThemeTest, AFallEndsOnTheGroundOrSinksWithASplash) {
    struct Case {
        const char* scene;
        int buildIndex;
        const char* surface;
        float fallY;
        bool splash;
    };
    for (Case c : {Case{"Game Play", 2, "Meadow", -1.46f, false},
                   Case{"Game Play theme Sea", 3, "Sea", -4.0f, true}}) {
        SCOPED_TRACE(c.scene);
        runtime().LoadSceneNow(c.buildIndex);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        Load("", c.scene);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.buildIndex);
        EXPECT_EQ(log().Count("", LogType::Error) + log().Count("", LogType::Warning), 0);
        ASSERT_NE(GameObject::Find(c.surface), nullptr);
        EXPECT_EQ(round_->fxWater != nullptr, c.splash);

        round_->StartGame();
        ASSERT_TRUE(AimAt(2));  // platforms 0 to 5 are in the centre lane
        ball_->_player->SetLocalPosition({0.8f, 0.0f, 0.0f});
        ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
        auto splash = [] { return GameObject::Find("Splash(Clone)"); };
        StepFrames(5);
        EXPECT_EQ(splash(), nullptr);
        StepFrames(2);  // 0.1 s after the fall
        ASSERT_EQ(splash() != nullptr, c.splash);
        if (c.splash) {
            // On the water, under the ball, thrown up in the colours of the water.
            Vector3 ball = ball_->_player->position();
            Vector3 at = splash()->transform().position();
            EXPECT_FLOAT_EQ(at.x, ball.x);
            EXPECT_FLOAT_EQ(at.y, -2.0f);
            EXPECT_FLOAT_EQ(at.z, ball.z);
            EXPECT_FLOAT_EQ(GameObject::Find(c.surface)->transform().position().y, -2.0f);
            StepFrames(1);
            auto bursts = splash()->GetComponentsInChildren<ParticleSystem>();
            ASSERT_FALSE(bursts.empty());
            std::size_t rising = 0;
            for (ParticleSystem* burst : bursts) {
                EXPECT_FALSE(burst->main().loop);
                Color color = burst->main().startColor;
                EXPECT_GT(color.b, color.r);
                for (const auto& particle : burst->particles())
                    rising += (burst->transform().rotation() * particle.velocity).y > 0.0f;
            }
            EXPECT_GE(rising, 40u);
            EXPECT_TRUE(RunUntil([&] { return splash() == nullptr; }, 3.0));  // cleared away
        }
        StepFrames(40);
        EXPECT_EQ(splash(), nullptr);
        EXPECT_FLOAT_EQ(ball_->transform().localPosition().y, c.fallY);
    }
}

// The ball's node sinks under the street on a miss; the ball itself comes to rest on the street, in
// the middle of the fall camera's frame for the 4 s before the continue offer, with a burst there.
TEST_F(PlayThemeTest, AFallenBallRestsOnTheStreetInTheFallCameraUntilTheOffer) {
    for (const char* scene : {"Game Play", "Game Play theme Sea"}) {
        SCOPED_TRACE(scene);
        Load("", scene);
        round_->StartGame();
        ASSERT_TRUE(AimAt(2));
        ball_->_player->SetLocalPosition({-1.2f, 0.0f, 0.0f});  // as far off the centre as steering goes
        ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
        Camera* view = round_->CameraDie->GetComponent<Camera>();
        auto* floor = ball_->_player->gameObject().GetComponent<FallFloor>();
        ASSERT_NE(floor, nullptr);
        GameObject* burst = floor->burst.get();
        ASSERT_NE(burst, nullptr);
        EXPECT_FALSE(burst->activeSelf());
        float lowest = 0.0f;
        std::size_t thrown = 0;
        double fell = Time::timeAsDouble();
        while (Time::timeAsDouble() - fell < 4.0) {
            StepFrames(1);
            Vector3 ball = ball_->_ball->position();
            lowest = std::min(lowest, ball.y);
            Vector3 seen = view->WorldToViewportPoint(ball);
            ASSERT_GT(seen.z, 0.0f);
            ASSERT_GT(seen.x, 0.2f);
            ASSERT_LT(seen.x, 0.8f);
            ASSERT_GT(seen.y, 0.2f);
            ASSERT_LT(seen.y, 0.8f);
            if (burst->activeSelf())
                thrown = std::max(thrown, burst->GetComponent<ParticleSystem>()->particles().size());
        }
        // Down from the mole's head to lie on the street (its top at -1.05; the ball's radius is 0.175).
        EXPECT_NEAR(lowest, -1.05f + 0.175f, 1e-3f);
        EXPECT_GE(thrown, 40u);
        EXPECT_TRUE(round_->CameraDie->activeSelf());

        // A continue puts the ball back on its node.
        round_->ContinueGame();
        StepFrames(1);
        EXPECT_EQ(ball_->_player->localPosition().y, 0.0f);
    }
}

}  // namespace
