/*
 * Steps bodies through whole frames and checks their position and velocity against closed
 * formulas. A body does not move in the frame of its Start, so the tests run one frame more than
 * the steps they count. This gap also lets another component's Start configure the body before
 * gravity touches it.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class RigidbodyTest : public Testing::EngineTest {
protected:
    Rigidbody& Body(const Vector3& velocity, bool gravity) {
        auto& body = GameObject::Create("body").AddComponent<Rigidbody>();
        body.SetVelocity(velocity);
        body.SetUseGravity(gravity);
        return body;
    }
};

TEST_F(RigidbodyTest, BodiesMoveByVelocityTimesTheScaledFrameTime) {
    struct Case {
        float timeScale;
        bool kinematic;
        float expectedZ;
    };
    // Sixty frames are one second at scale 1, so speed 10 gives 10, half scale gives 5, and a
    // stopped clock or a kinematic body gives 0.
    for (Case c : {Case{1.0f, false, 10.0f}, Case{0.5f, false, 5.0f}, Case{0.0f, false, 0.0f},
                   Case{1.0f, true, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << (c.kinematic ? " kinematic" : ""));
        Time::SetTimeScale(c.timeScale);
        Rigidbody& body = Body({0.0f, 0.0f, 10.0f}, false);
        body.SetIsKinematic(c.kinematic);
        StepFrames(1);  // the frame of its Start
        StepFrames(60);
        EXPECT_NEAR(body.transform().position().z, c.expectedZ, 1e-3f);
        // Removes the body at once, so each case runs with its own body alone.
        DestroyImmediate(body.gameObject());
    }
}

TEST_F(RigidbodyTest, GravityAcceleratesOnlyWhileOnAndInactiveBodiesStay) {
    Rigidbody& falling = Body({}, true);
    Rigidbody& floating = Body({}, false);
    Rigidbody& parked = Body({}, true);
    parked.gameObject().SetActive(false);
    // One frame for Start and 60 steps. The sum 1 + ... + 60 is 1830, so the fall is 9.81 * 1830 /
    // 3600, about 4.99.
    StepFrames(61);
    // v = g t; y = g dt^2 (1 + 2 + ... + 60).
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(falling.transform().position().y, -9.81f * 1830.0f / 3600.0f, 1e-3f);
    EXPECT_EQ(floating.transform().position(), Vector3(0.0f));
    EXPECT_EQ(parked.transform().position(), Vector3(0.0f));
    falling.SetUseGravity(false);
    StepFrames(60);
    // Turning gravity off stops the acceleration but keeps the speed already gained.
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
}

// Like the carrier of the ball: the body's gravity is turned off before the first frame.
struct Carrier : MonoBehaviour {
    void Start() override { GetComponent<Rigidbody>()->SetUseGravity(false); }
};

TEST_F(RigidbodyTest, SetUpInStartComesBeforeTheBodysFirstStep) {
    struct Spawner : MonoBehaviour {
        GameObject* spawned = nullptr;
        void Update() override {
            // Spawns once, from inside an Update of a running loop, to cover a body that is born
            // in mid-frame as well as one made before the first frame.
            if (spawned || Time::frameCount() < 3) return;
            spawned = &GameObject::Create("late");
            spawned->AddComponent<Rigidbody>();
            spawned->AddComponent<Carrier>();
        }
    };
    GameObject& carrier = GameObject::Create("carrier");
    carrier.AddComponent<Rigidbody>();
    carrier.AddComponent<Carrier>();
    auto& spawner = GameObject::Create("spawner").AddComponent<Spawner>();
    StepFrames(30);
    ASSERT_NE(spawner.spawned, nullptr);
    for (GameObject* object : {&carrier, spawner.spawned}) {
        EXPECT_EQ(object->transform().position(), Vector3(0.0f)) << object->name();
        // Exact comparison is intended: a single step of gravity would already leave a speed of
        // about 0.16.
        EXPECT_EQ(object->GetComponent<Rigidbody>()->velocity(), Vector3(0.0f)) << object->name();
    }
}

}  // namespace
