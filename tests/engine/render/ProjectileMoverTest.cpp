/*
 * Flies an object to a point and checks its path, its arrival and what remains of it. SetSpeed and
 * the arrival settings come before FlyTo, and frames of 1/64 s then move it by scaled time. On
 * arrival the callback runs, the impact effect is spawned at the target and the object is
 * destroyed unless told to stay.
 */
#include "engine/render/ProjectileMover.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class ProjectileMoverTest : public Testing::EngineTest {
protected:
    GameObject& shot = GameObject::Create("shot");
    ProjectileMover& mover = shot.AddComponent<ProjectileMover>();
};

TEST_F(ProjectileMoverTest, FliesAtItsSpeedFacingTheTargetAndIsDestroyedOnArrival) {
    int arrivals = 0;
    int impacts = 0;
    mover.SetSpeed(10.0f);
    mover.SetOnArrive([&] { ++arrivals; });
    // The template's function runs for the copy that is spawned, so the counter shows how many
    // impacts were made.
    mover.SetImpactEffect(Template{"hit", [&](GameObject&) { ++impacts; }});
    mover.FlyTo({0.0f, 0.0f, 5.0f});
    // Taken while the object lives, so its end can be seen later without touching the destroyed
    // object.
    Ref<GameObject> alive(shot);

    StepFrames(16, 1.0 / 64.0);  // 0.25 s
    // 16 frames of 1/64 s at speed 10 cover 2.5, half of the way; the next 16 reach the target at
    // 5.
    EXPECT_NEAR(shot.transform().position().z, 2.5f, 1e-4f);
    EXPECT_NEAR(glm::dot(shot.transform().forward(), Vectors::forward), 1.0f, 1e-5f);
    EXPECT_EQ(arrivals, 0);

    StepFrames(16, 1.0 / 64.0);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(impacts, 1);
    GameObject* hit = GameObject::Find("hit(Clone)");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->transform().position(), Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(alive);
}

TEST_F(ProjectileMoverTest, StaysWhenToldAndFollowsGameTime) {
    mover.SetDestroyOnArrival(false);
    mover.SetSpeed(4.0f);
    Time::SetTimeScale(0.5f);
    mover.FlyTo({2.0f, 0.0f, 0.0f});
    StepFrames(32, 1.0 / 64.0);  // 0.5 s real, 0.25 s of game time
    // 0.25 s of game time at speed 4 is 1 unit, half of the way.
    EXPECT_NEAR(shot.transform().position().x, 1.0f, 1e-4f);
    StepFrames(64, 1.0 / 64.0);
    EXPECT_FALSE(mover.flying());
    EXPECT_TRUE(shot.alive());
    // The last run had time for 2 more units where 1 was left, so the exact comparison shows that
    // it halts on the target and does not overshoot.
    EXPECT_EQ(shot.transform().position(), Vector3(2.0f, 0.0f, 0.0f));
}

}  // namespace
