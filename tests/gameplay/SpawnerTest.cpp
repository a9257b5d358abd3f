#include "LevelFixture.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/Platfrom.h"

using namespace Engine;

namespace {

class SpawnerTest : public Testing::LevelFixture {
protected:
    std::vector<std::string> StarNames() const {
        std::vector<std::string> names;
        for (const auto& star : map_->_listStar) names.push_back(star->name());
        return names;
    }
    // Body shown by the barrier placed last: 1 the first, 2 the second, 0 none.
    int LastBarrierBody() const {
        for (const auto& object : pool_->listPoolObject) {
            if (!object->activeSelf() || !object->CompareTag("barrier")) continue;
            if (object->transform().localPosition() != map_->posBarrier) continue;
            auto& t = object->transform();
            return t.GetChild(0).gameObject().activeSelf()   ? 1
                   : t.GetChild(1).gameObject().activeSelf() ? 2
                                                             : 0;
        }
        return -1;
    }
};

TEST_F(SpawnerTest, StarBeatsBecomeStarsAndOneDiamondPerTwentySecondsOfMusic) {
    // Platforms at beats 0, 3, 5, 8, 9 and 12; two star beats before 3, one before 5, two before 8 and
    // two before 12. Beats 0 to 8 are a second apart, beat 9 comes at 30 s.
    SetPlatforms({0, 1, 2, 3, 4, 5, 6, 7, 8, 30, 31, 32, 33}, {1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1},
                 {0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) map_->CreatePlatform();
    EXPECT_EQ(StarNames(), (std::vector<std::string>{"1", "diamond2", "4", "6", "7"}));
    EXPECT_FALSE(map_->checkDiamond);
    // The pause is of the music, not of frames: 20 s of frames with no landing end nothing.
    StepFrames(201, 0.1);
    map_->CreatePlatform();  // laid out at the landing on beat 8's platform
    EXPECT_FALSE(map_->checkDiamond);
    map_->CreatePlatform();  // at the landing on beat 9's, 30 s in
    EXPECT_EQ(StarNames(), (std::vector<std::string>{"1", "diamond2", "4", "6", "7", "10", "diamond11"}));
}

TEST_F(SpawnerTest, ALoneStarBeatIsAlwaysAStar) {
    SetPlatforms({0, 1, 2}, {1, 0, 1}, {0, 0});
    map_->CreatePlatform();
    map_->CreatePlatform();
    EXPECT_EQ(StarNames(), (std::vector<std::string>{"1"}));
}

TEST_F(SpawnerTest, StarsHangOnTheHopBetweenPlatforms) {
    SetPlatforms({1.0f, 1.5f, 2.0f}, {1, 0, 1}, {-0.8f, 0.8f});
    map_->CreatePlatform();
    map_->CreatePlatform();
    ASSERT_EQ(map_->_listStar.size(), 1u);
    Vector3 at = map_->_listStar[0]->transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 1.0f + 0.3f);  // the test curve's mid value, plus the offset
    EXPECT_FLOAT_EQ(at.z, 15.0f);
    EXPECT_TRUE(map_->_listStar[0]->activeSelf());
}

TEST_F(SpawnerTest, PlatformsAreNumberedAndTheLastCarriesTheRocket) {
    SetPlatforms({0, 1, 2}, {1, 1, 1}, {0, 0.8f, -0.8f});
    for (int i = 0; i < 5; ++i) map_->CreatePlatform();  // two calls past the end do nothing
    ASSERT_EQ(map_->ListPlatform().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* platform = map_->GetNextPlatformGO(i);
        EXPECT_EQ(platform->name(), std::to_string(i));
        EXPECT_EQ(platform->transform().GetChild(3).gameObject().GetComponent<TextMesh>()->text(),
                  std::to_string(i));
        EXPECT_EQ(platform->transform().Find("Rocket(Clone)") != nullptr, i == 2);
    }
    EXPECT_EQ(map_->GetNextPlatformGO(3), nullptr);
    EXPECT_FLOAT_EQ(map_->GetNextPlatformGO(1)->transform().localPosition().x, 0.8f);
}

TEST_F(SpawnerTest, HazardsFollowTheCycleFromPlatformSeven) {
    // Twelve platforms 6 s apart, so the 5 s barrier pause is over at every landing.
    std::vector<float> times;
    for (int i = 0; i < 12; ++i) times.push_back(static_cast<float>(i) * 6.0f);
    SetPlatforms(times, std::vector<int>(12, 1), std::vector<float>(12, 0.8f));
    // The boss fires only while the cycle still stands at its attack: no hazard on platforms 9 and 10
    // (in play the 5 s barrier pause sees to it).
    map_->_listMoleInfo[9].isMove = false;
    map_->_listMoleInfo[10].isMove = false;
    struct Expected {
        int platform;
        int body;  // 1 first, 2 second, 0 the boss attack
        int checkBomb;
    };
    std::vector<Expected> seen;
    for (int i = 0; i < 12; ++i) {
        int before = map_->checkBomb;
        map_->CreatePlatform();
        if (map_->checkBomb != before) seen.push_back({i, LastBarrierBody(), map_->checkBomb});
        if (i == 8) {
            // The warning goes up with the boss aimed 45 units below the barrier.
            EXPECT_TRUE(map_->canhbao->activeSelf());
            EXPECT_EQ(map_->canhbao->transform().position(), map_->posBarrier);
            EXPECT_TRUE(boss_->activeSelf());
            EXPECT_EQ(movement_->target, map_->posBarrier - Vector3(0.0f, 45.0f, 0.0f));
        }
        // The boss fires while the second platform after the warning's is laid out, and only then.
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("shot").size(), i >= 10 ? 1u : 0u) << i;
        StepFrames(61, 0.1);
    }
    ASSERT_EQ(seen.size(), 3u);
    const Expected expected[] = {{7, 2, 2}, {8, 0, 0}, {11, 1, 1}};
    for (std::size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].platform, expected[k].platform);
        EXPECT_EQ(seen[k].body, expected[k].body);
        EXPECT_EQ(seen[k].checkBomb, expected[k].checkBomb);
    }
    EXPECT_FLOAT_EQ(map_->posBarrier.x, -0.5f);
}

TEST_F(SpawnerTest, BarriersStandBesideTheirPlatform) {
    struct Case {
        float platformX;
        std::vector<float> allowed;
    };
    const Case cases[] = {{0.0f, {0.8f, -0.8f}}, {0.8f, {-0.5f}}, {-0.8f, {0.5f}}, {0.5f, {7.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformX);
        map_->posBarrier = {7.0f, 0.0f, 0.0f};  // kept for any other x
        map_->RandomBarrier({c.platformX, 0.0f, 30.0f});
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), map_->posBarrier.x), c.allowed.end());
    }
}

TEST_F(SpawnerTest, NoHazardWhileTheBarrierPauseRuns) {
    SetPlatforms({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<int>(10, 1), std::vector<float>(10, 0.0f));
    for (int i = 0; i < 10; ++i) map_->CreatePlatform();
    EXPECT_EQ(map_->checkBomb, 2);  // only platform 7 got one
    EXPECT_FALSE(map_->checkBarrier);
}

TEST_F(SpawnerTest, AHitSequenceReturnsThePlatformToThePool) {
    SetPlatforms({0, 1}, {1, 1}, {0, 0});
    map_->CreatePlatform();
    GameObject* platform = map_->GetNextPlatformGO(0);
    auto* motion = platform->GetComponent<MoveToLeftRight>();
    motion->isMove = true;
    auto& hit = platform->AddComponent<Platfrom>();
    hit.HideAndRunAniation();
    StepFrames(1);
    EXPECT_FALSE(motion->isMove);
    StepFrames(60, 0.99 / 60);
    EXPECT_TRUE(platform->activeSelf());
    StepFrames(3, 0.01);
    EXPECT_FALSE(platform->activeSelf());
    EXPECT_EQ(pool_->GetNextObjectPooling("Platform"), platform);
}

}  // namespace
