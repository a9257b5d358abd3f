#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Names = std::vector<std::string>;
constexpr double kFrame = 1.0 / 60.0;

// Notes the name of every object that enters one of its object's triggers.
struct Hits : MonoBehaviour {
    // One entry for each call, duplicates kept, in the order of arrival.
    Names others;
    bool destroyOther = false;
    void OnTriggerEnter(Collider& other) override {
        others.push_back(other.gameObject().name());
        // Destroys the other side while its contact is still being reported; the name is copied
        // beforehand.
        if (destroyOther) DestroyImmediate(other.gameObject());
    }
};

class TriggerTest : public Testing::EngineTest {
protected:
    // A ball: a sphere on a body without gravity.
    GameObject& Ball(const Vector3& position, const Vector3& velocity, float radius = 0.05f,
                     bool trigger = false) {
        // The step at the end advances the entire runtime, not just this ball. Objects made
        // earlier take part in it, so a contact with them may already be recorded when this
        // returns.
        GameObject& ball = GameObject::Create("ball");
        ball.transform().SetPosition(position);
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(velocity);
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(trigger);
        ball.AddComponent<Hits>();
        // Past the frame of its Start, so that it moves from the next step.
        runtime().Step(kFrame);
        return ball;
    }
    // Has no body and takes no step, so the star is first considered in the next frame the test
    // runs.
    GameObject& Star(const std::string& name, const Vector3& position, float radius = 0.3f,
                     bool trigger = true) {
        GameObject& star = GameObject::Create(name);
        star.transform().SetPosition(position);
        auto& sphere = star.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(trigger);
        star.AddComponent<Hits>();
        return star;
    }
    static Names& HitsOf(GameObject& o) { return o.GetComponent<Hits>()->others; }
    // The component must exist: the pointer is dereferenced without a check, as in the two helpers
    // beside it.
    static Rigidbody& BodyOf(GameObject& o) { return *o.GetComponent<Rigidbody>(); }
    static Collider& ColliderOf(GameObject& o) { return *o.GetComponent<Collider>(); }
    bool InContact(GameObject& a, GameObject& b) {
        return PhysicsWorld::Current().InContact(ColliderOf(a), ColliderOf(b));
    }
};

TEST_F(TriggerTest, AContactIsReportedOncePerOverlapToBothSides) {
    GameObject& star = Star("star", {0.0f, 0.0f, 0.0f});
    GameObject& ball = Ball({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 10.0f});
    // The radii 0.3 and 0.05 touch at a distance of 0.35. At a sixth of a unit per frame, the ball
    // gets there from z = -1 in about four frames.
    ASSERT_TRUE(runtime().RunUntil([&] { return !HitsOf(ball).empty(); }, 1.0));
    // Held inside: still the one contact.
    BodyOf(ball).SetVelocity({});
    StepFrames(30);
    EXPECT_TRUE(InContact(ball, star));
    EXPECT_EQ(HitsOf(ball), (Names{"star"}));
    EXPECT_EQ(HitsOf(star), (Names{"ball"}));
    // Out, and in again from the other side.
    BodyOf(ball).SetVelocity({0.0f, 0.0f, 10.0f});
    // Twelve frames carry the ball 2 units, well beyond the reach of 0.35 on the far side.
    StepFrames(12);
    EXPECT_FALSE(InContact(ball, star));
    BodyOf(ball).SetVelocity({0.0f, 0.0f, -10.0f});
    // Thirty frames cover 5 units, so the ball enters and leaves again. That adds one entry to
    // each list, and leaving adds none.
    StepFrames(30);
    EXPECT_EQ(HitsOf(ball), (Names{"star", "star"}));
    EXPECT_EQ(HitsOf(star), (Names{"ball", "ball"}));
}

TEST_F(TriggerTest, FastBodiesAreSweptAndNeverPassThroughUnseen) {
    struct Case {
        float speed;
        bool box;  // a thin box instead of the sphere of radius 0.3
    };
    // At 600 the ball moves 10 units a frame and at 100000 about 1667, against a target at most
    // 0.6 deep. Only at speed 10 would checking the end positions be enough.
    for (Case c : {Case{10.0f, false}, Case{600.0f, false}, Case{100000.0f, false}, Case{600.0f, true}}) {
        SCOPED_TRACE(::testing::Message() << c.speed << (c.box ? " box" : " sphere"));
        GameObject& target = c.box ? GameObject::Create("target") : Star("target", {});
        if (c.box) {
            auto& box = target.AddComponent<BoxCollider>();
            box.SetSize({1.0f, 1.0f, 0.01f});
            box.SetIsTrigger(true);
            target.AddComponent<Hits>();
        }
        // Starts half a frame's travel (and a little) before the target, off by 0.2 sideways.
        float lead = c.speed * static_cast<float>(kFrame) * 0.5f + 0.4f;
        // At speed 600 the lead is 5.4, so the first step runs from z = -5.4 to 4.6 and neither
        // end touches the target.
        GameObject& ball = Ball({0.2f, 0.0f, -lead}, {0.0f, 0.0f, c.speed});
        // Waits until the ball is wholly behind the target, so a second, false entry on the way
        // out would be recorded too.
        EXPECT_TRUE(runtime().RunUntil([&] { return ball.transform().position().z > 0.8f; }, 1.0));
        EXPECT_EQ(HitsOf(ball), (Names{"target"}));
        EXPECT_EQ(HitsOf(target), (Names{"ball"}));
        // Both objects go at once, or the next case would meet leftovers at the same place.
        DestroyImmediate(ball);
        DestroyImmediate(target);
    }
}

TEST_F(TriggerTest, APassAlongsideOutOfReachIsNoContact) {
    GameObject& star = Star("star", {});
    // The closest approach is 0.36, just over the summed radii of 0.35. One step of 100 units
    // takes the ball from -50 to 50, so the sweep itself has to make this distinction.
    Ball({0.36f, 0.0f, -50.0f}, {0.0f, 0.0f, 6000.0f});
    StepFrames(2);
    EXPECT_TRUE(HitsOf(star).empty());
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAndABodyCount) {
    struct Case {
        const char* name;
        bool ballTrigger;
        bool ballHasBody;
        bool otherTrigger;
        bool otherHasBody;
        bool reported;
    };
    for (Case c : {
             Case{"body meets trigger", false, true, true, false, true},
             Case{"trigger body meets solid", true, true, false, false, true},
             Case{"two trigger bodies", true, true, true, true, true},
             Case{"two solids", false, true, false, false, false},
             Case{"no body", false, false, true, false, false},
         }) {
        SCOPED_TRACE(c.name);
        GameObject& ball = Ball({}, {}, 0.2f, c.ballTrigger);
        // The helper adds a body to every ball, so the case without one has to take it off again.
        if (!c.ballHasBody) DestroyImmediate(BodyOf(ball));
        // The centres are 0.3 apart and the radii add up to 0.5, so the shapes overlap in each
        // case and only the flags decide the result.
        GameObject& other = Star("other", {0.0f, 0.3f, 0.0f}, 0.3f, c.otherTrigger);
        if (c.otherHasBody) other.AddComponent<Rigidbody>().SetUseGravity(false);
        StepFrames(2);
        EXPECT_EQ(HitsOf(ball).size(), c.reported ? 1u : 0u);
        EXPECT_EQ(HitsOf(other).size(), c.reported ? 1u : 0u);
        DestroyImmediate(ball);
        DestroyImmediate(other);
    }
}

TEST_F(TriggerTest, CollidersOfOneBodyDoNotTouchEachOther) {
    GameObject& ball = Ball({}, {}, 0.2f);
    GameObject& part = Star("part", {0.1f, 0.0f, 0.0f});
    // Parented before any step has seen the part, so there is no earlier contact from when it
    // stood alone. Without a body of its own, its collider belongs to the ball's body.
    part.transform().SetParent(&ball.transform());
    StepFrames(2);
    EXPECT_TRUE(HitsOf(ball).empty());
    EXPECT_TRUE(HitsOf(part).empty());
}

TEST_F(TriggerTest, InactiveOrDisabledCollidersTakeNoPartAndComingBackIsANewContact) {
    GameObject& star = Star("star", {});
    // Must come before the ball is made, whose helper steps a frame and would report the overlap.
    ColliderOf(star).SetEnabled(false);
    GameObject& ball = Ball({}, {}, 0.2f);
    StepFrames(3);
    EXPECT_TRUE(HitsOf(ball).empty());
    ColliderOf(star).SetEnabled(true);
    StepFrames(3);
    EXPECT_EQ(HitsOf(ball).size(), 1u);
    // Pooled away and back while overlapping.
    star.SetActive(false);
    // A single frame without the star is enough to end the contact, so its return counts as a new
    // one.
    StepFrames(1);
    EXPECT_FALSE(InContact(ball, star));
    star.SetActive(true);
    StepFrames(3);
    EXPECT_EQ(HitsOf(ball).size(), 2u);
    // Disabled behaviours are not told.
    star.GetComponent<Hits>()->SetEnabled(false);
    ColliderOf(ball).SetEnabled(false);
    StepFrames(1);
    ColliderOf(ball).SetEnabled(true);
    StepFrames(1);
    // The contact itself is made anew and the ball hears of it. The star's count stays at 2
    // because its recorder is disabled.
    EXPECT_EQ(HitsOf(ball).size(), 3u);
    EXPECT_EQ(HitsOf(star).size(), 2u);
}

TEST_F(TriggerTest, DestroyedCollidersDropTheirContactsAndCallbacksMayDestroy) {
    GameObject& ball = Ball({}, {}, 0.2f);
    Star("eaten", {});
    ball.GetComponent<Hits>()->destroyOther = true;
    StepFrames(2);
    // The entry is recorded once even though its callback destroyed the other object, and the
    // second frame adds nothing.
    EXPECT_EQ(HitsOf(ball), (Names{"eaten"}));

    ball.GetComponent<Hits>()->destroyOther = false;
    GameObject& star = Star("star", {});
    StepFrames(2);
    Destroy(star);
    // Lets the deferred destruction take effect and the old contact go before a star of the same
    // name appears.
    StepFrames(2);
    // A new star in the same place is a new contact.
    Star("star", {});
    StepFrames(2);
    EXPECT_EQ(HitsOf(ball), (Names{"eaten", "star", "star"}));
}

TEST_F(TriggerTest, ShapesFollowPositionScaleAndCentre) {
    struct Case {
        const char* name;
        Vector3 scale;
        bool box;
        Vector3 centre;
        Vector3 ballAt;
        bool reported;
    };
    // The target sits at (0, 0, 10); a sphere of radius 0.5 or a box of size 1; the ball is a point.
    for (Case c : {
             // Scale 2 makes the sphere's radius 1, so 0.95 is inside and 1.05 outside. The box
             // stretched along x reaches 1 there but still 0.5 along y. The corner point is 0.49
             // off on each axis, inside the box though about 0.85 from its centre. The centre
             // offset of 1 doubles to 2, so that sphere ends at 3 and contains 2.9.
             Case{"scaled sphere reaches", Vector3(2.0f), false, {}, {0.0f, 0.95f, 10.0f}, true},
             Case{"scaled sphere ends", Vector3(2.0f), false, {}, {0.0f, 1.05f, 10.0f}, false},
             Case{"stretched box reaches", {2.0f, 1.0f, 1.0f}, true, {}, {0.95f, 0.0f, 10.0f}, true},
             Case{"stretched box ends", {2.0f, 1.0f, 1.0f}, true, {}, {0.0f, 0.55f, 10.0f}, false},
             Case{"box corner is square", Vector3(1.0f), true, {}, {0.49f, 0.49f, 10.49f}, true},
             Case{
                 "centre offset scales", Vector3(2.0f), false, {0.0f, 1.0f, 0.0f}, {0.0f, 2.9f, 10.0f}, true},
         }) {
        SCOPED_TRACE(c.name);
        GameObject& target = GameObject::Create("target");
        target.transform().SetPosition({0.0f, 0.0f, 10.0f});
        target.transform().SetLocalScale(c.scale);
        Collider* collider = nullptr;
        if (c.box) {
            collider = &target.AddComponent<BoxCollider>();
        } else {
            collider = &target.AddComponent<SphereCollider>();
        }
        collider->SetCenter(c.centre);
        collider->SetIsTrigger(true);
        GameObject& ball = Ball(c.ballAt, {}, 0.0f);
        // No further step is needed, as creating the ball has already run the one that detects the
        // overlap.
        EXPECT_EQ(HitsOf(ball).size(), c.reported ? 1u : 0u);
        DestroyImmediate(ball);
        DestroyImmediate(target);
    }
}

TEST_F(TriggerTest, TransformWritesAreJumpsNotSweeps) {
    GameObject& star = Star("star", {});
    GameObject& ball = Ball({0.0f, 0.0f, -5.0f}, {});
    ball.transform().SetPosition({0.0f, 0.0f, 5.0f});
    // The write crossed the star from z = -5 to 5. As neither end overlaps it, no contact may
    // appear.
    StepFrames(2);
    EXPECT_TRUE(HitsOf(star).empty());
    // The ball carried by a moving parent body is swept with it.
    GameObject& carrier = Ball({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1200.0f});
    // Takes the carrier's own collider away, so that a hit on the star can only come from the
    // ball.
    DestroyImmediate(ColliderOf(carrier));
    ball.transform().SetParent(&carrier.transform(), false);
    // With its own body gone, the ball's collider moves with the carrier's body.
    DestroyImmediate(BodyOf(ball));
    ball.transform().SetLocalPosition({});
    // One step of 20 units takes the pair from z = -5 to 15, past the star in the middle.
    StepFrames(1);
    EXPECT_EQ(HitsOf(star), (Names{"ball"}));
}

TEST_F(TriggerTest, AColliderMovingUnderItsBodyIsSweptFromWhereItReallyWas) {
    // A carrier body moving 1 unit a frame and, under it, a ball that moves locally (a hop, a steer).
    GameObject& star = Star("star", {0.0f, 0.0f, 1.5f});
    GameObject& carrier = Ball({0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 60.0f});
    DestroyImmediate(ColliderOf(carrier));
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetParent(&carrier.transform(), false);
    ball.AddComponent<SphereCollider>().SetRadius(0.05f);

    StepFrames(1);  // the carrier reaches z 1.5: the ball enters the star
    EXPECT_EQ(HitsOf(star), (Names{"ball"}));
    ball.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});  // hops up and out of it
    StepFrames(1);
    EXPECT_FALSE(InContact(ball, star));
    // Back down 1.6 behind the carrier, which moved 1 on: from (0, 3, 2.5) to (0, 0, 1.9) the ball never
    // comes within reach, though its carrier's motion alone, ending there, would run through the star.
    ball.transform().SetLocalPosition({0.0f, 0.0f, -1.6f});
    StepFrames(1);
    EXPECT_EQ(HitsOf(star), (Names{"ball"}));
    // Its own sideways motion is swept too: across the star in one frame is a contact.
    GameObject& post = Star("post", {-2.0f, 0.0f, 5.0f});
    ball.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    StepFrames(1);
    ball.transform().SetLocalPosition({-6.0f, 0.0f, 0.0f});
    StepFrames(1);
    EXPECT_EQ(HitsOf(post), (Names{"ball"}));
}

TEST_F(TriggerTest, AColliderAnAnimatorMovesInThePhysicsStepIsTestedOnItsPathWithItsBody) {
    // A carrier runs along z at 4 a second while its animator lifts the ball on it by 1 a second: the
    // ball's path is the line y = z / 4. Animated in the physics step, the ball is tested on that line
    // at any frame length, so it takes the star on it and misses the one just under it (which a lift
    // a frame behind the run would meet instead).
    for (double frame : {1.0 / 8.0, 1.0 / 60.0}) {
        SCOPED_TRACE(frame);
        auto lift = std::make_shared<AnimationClip>("Lift");
        lift->SetCurve("", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        auto controller = std::make_shared<AnimatorController>("Lift");
        controller->AddState("Idle");
        controller->AddState("Lift", lift);
        GameObject& carrier = GameObject::Create("carrier");
        carrier.AddComponent<Rigidbody>().SetUseGravity(false);
        GameObject& ball = GameObject::Create("ball", &carrier.transform());
        ball.AddComponent<SphereCollider>().SetRadius(0.05f);
        auto& animator = ball.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(controller);
        animator.SetUpdateMode(Animator::UpdateMode::AnimatePhysics);
        GameObject& on = Star("on", {0.0f, 0.5f, 2.0f}, 0.05f);
        GameObject& under = Star("under", {0.0f, 0.34f, 2.0f}, 0.05f);
        runtime().Step(frame);
        BodyOf(carrier).SetVelocity({0.0f, 0.0f, 4.0f});
        animator.Play("Lift", 0, 0.0f);
        StepFrames(static_cast<int>(1.0 / frame), frame);
        EXPECT_EQ(HitsOf(on), (Names{"ball"}));
        EXPECT_TRUE(HitsOf(under).empty());
        EXPECT_NEAR(ball.transform().position().y * 4.0f, ball.transform().position().z, 1e-3f);
        DestroyImmediate(carrier);
        DestroyImmediate(on);
        DestroyImmediate(under);
    }
}

}  // namespace
