/*
 * Checks how the object pool fills, serves, grows and stays unique, and how OffPool hands objects
 * back by switching them off. StartPooling makes inactive copies from listPoolItem;
 * GetNextObjectPooling returns a free one without activating it, so the caller's SetActive(true)
 * is what marks it as taken. Switching it off, by hand or by the OffPool delay, frees it again.
 * The tests fill listPoolItem themselves before filling or asking.
 */
#include "gameplay/OffPool.h"
#include "gameplay/PoolObjectManager.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class PoolTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        runtime().RegisterScene(0, "A", [] {});
        runtime().LoadSceneNow(0);
        pool_ = &GameObject::Create("Pool").AddComponent<PoolObjectManager>();
        first_ = &GameObject::Create("first").transform();
        second_ = &GameObject::Create("second").transform();
    }
    // A negative offTime gives a template without OffPool; zero or more adds one with that delay.
    static std::shared_ptr<Template> Tagged(const char* tag, float offTime = -1.0f) {
        return std::make_shared<Template>(Template{tag, [tag, offTime](GameObject& root) {
                                                       root.SetTag(tag);
                                                       if (offTime >= 0.0f)
                                                           root.AddComponent<OffPool>().time = offTime;
                                                   }});
    }
    PoolObjectManager* pool_ = nullptr;
    Transform* first_ = nullptr;
    Transform* second_ = nullptr;
};

TEST_F(PoolTest, FillsInConfigurationOrderAndServesFreeObjects) {
    // An entry holds the name, the template, the parent for its copies, the number made at filling
    // and whether more may be made later. Two stars and one barrier therefore take indices 0, 1
    // and 2.
    pool_->listPoolItem = {{"Star", Tagged("Star"), first_, 2, false},
                           {"barrier", Tagged("barrier"), second_, 1, false}};
    pool_->StartPooling();
    ASSERT_EQ(pool_->listPoolObject.size(), 3u);
    EXPECT_TRUE(pool_->listPoolObject[1]->CompareTag("Star"));
    EXPECT_EQ(pool_->listPoolObject[2]->transform().parent(), second_);
    for (const auto& object : pool_->listPoolObject) EXPECT_FALSE(object->activeSelf());

    GameObject* star = pool_->GetNextObjectPooling("Star");
    EXPECT_EQ(star, pool_->listPoolObject[0].get());
    EXPECT_FALSE(star->activeSelf());  // the caller switches it on
    star->SetActive(true);
    EXPECT_EQ(pool_->GetNextObjectPooling("Star"), pool_->listPoolObject[1].get());
    // There is no item of this name, so there is neither a copy to serve nor a template to grow
    // from.
    EXPECT_EQ(pool_->GetNextObjectPooling("txtPoint"), nullptr);
}

TEST_F(PoolTest, GrowsOnlyWhereAllowed) {
    struct Case {
        bool isExtend;
        std::size_t copies;
    };
    for (Case c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.isExtend);
        // Emptied so that the second case neither counts nor reuses the copies of the first.
        pool_->listPoolObject.clear();
        pool_->listPoolItem = {{"Star", Tagged("Star"), first_, 1, c.isExtend}};
        pool_->StartPooling();
        // The only copy is now in use, so the next request must either grow the pool from 1 to 2
        // or return null.
        pool_->listPoolObject[0]->SetActive(true);
        GameObject* next = pool_->GetNextObjectPooling("Star");
        EXPECT_EQ(pool_->listPoolObject.size(), c.copies);
        if (c.isExtend) {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next, pool_->listPoolObject.back().get());
            EXPECT_FALSE(next->activeSelf());
        } else {
            EXPECT_EQ(next, nullptr);
        }
    }
}

TEST_F(PoolTest, GrowthUsesTheFirstItemThatMayGrow) {
    // Both items share a name and start with no copies. The first may not grow, so the parent of
    // the new object shows that the second item was used.
    pool_->listPoolItem = {{"barrier", Tagged("barrier"), first_, 0, false},
                           {"barrier", Tagged("barrier"), second_, 0, true}};
    GameObject* made = pool_->GetNextObjectPooling("barrier");  // before filling: growth alone
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), second_);
}

TEST_F(PoolTest, AnObjectUnderASwitchedOffParentIsFree) {
    pool_->listPoolItem = {{"Star", Tagged("Star"), first_, 1, false}};
    pool_->StartPooling();
    GameObject& star = *pool_->listPoolObject[0];
    star.SetActive(true);
    // The star's own switch stays on, so being free depends on whether it is active together with
    // its parents. The item may not grow, which rules out a new copy.
    first_->gameObject().SetActive(false);
    EXPECT_EQ(pool_->GetNextObjectPooling("Star"), &star);
}

TEST_F(PoolTest, ASecondPoolRemovesOnlyItself) {
    auto& object = GameObject::Create("Other");
    // A Ref turns false once its component is destroyed, so it can still be tested after the step,
    // when a plain reference would dangle.
    Ref<PoolObjectManager> second(object.AddComponent<PoolObjectManager>());
    StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(PoolObjectManager::Instance(), pool_);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
}

TEST_F(PoolTest, OffPoolSwitchesOffAfterItsDelayInGameTime) {
    pool_->listPoolItem = {{"Star", Tagged("Star", 2.0f), first_, 1, false}};
    pool_->StartPooling();
    StepFrames(180);  // the delay of the switch-on at filling time is gone with the switch-off
    GameObject& star = *pool_->GetNextObjectPooling("Star");
    struct Case {
        float timeScale;
        double seconds;  // game-time frames of 0.1 s real time
    };
    for (Case c : {Case{1.0f, 2.0}, Case{0.5f, 4.0}}) {
        SCOPED_TRACE(c.timeScale);
        Time::SetTimeScale(c.timeScale);
        star.SetActive(true);
        // Half speed doubles the real time: 2 s of game time take 20 frames at scale 1 and 40 at
        // 0.5. Adding 0.5 rounds the quotient instead of cutting it off. The star is checked one
        // frame before and one frame after the due moment.
        int frames = static_cast<int>(c.seconds / 0.1 + 0.5);
        StepFrames(frames - 1, 0.1);
        EXPECT_TRUE(star.activeSelf());
        StepFrames(2, 0.1);
        EXPECT_FALSE(star.activeSelf());
    }
}

TEST_F(PoolTest, OffPoolEachUseGetsItsWholeDelay) {
    pool_->listPoolItem = {{"Star", Tagged("Star", 2.0f), first_, 1, false}};
    pool_->StartPooling();
    GameObject& star = *pool_->listPoolObject[0];
    star.SetActive(true);
    StepFrames(15, 0.1);
    star.SetActive(false);  // taken early (a pick-up), then reused
    star.SetActive(true);
    // By now 3.0 s have passed since the first switch-on but only 1.5 s since the second. Six more
    // frames bring the second use to 2.1 s, just past its delay of 2.
    StepFrames(15, 0.1);
    EXPECT_TRUE(star.activeSelf());  // the first use's delay would have ended by now
    StepFrames(6, 0.1);
    EXPECT_FALSE(star.activeSelf());

    // With check set, the star stays on for 4 s, twice its delay.
    star.GetComponent<OffPool>()->check = true;
    star.SetActive(true);
    StepFrames(40, 0.1);
    EXPECT_TRUE(star.activeSelf());
}

}  // namespace
