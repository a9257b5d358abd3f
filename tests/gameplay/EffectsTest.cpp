/*
 * Gameplay effects are run in small scenes built in code: pick-ups, bombs, slow motion, camera
 * shake, moving platforms, rotating props and scenery that moves ahead. A test places objects,
 * steps a known number of frames and compares the state just before and just after the moment when
 * something should change. Touches are made by moving a ball straight onto a trigger and stepping
 * one frame. Slow motion and shaking are timed in real seconds, so those tests use `StepRealTime`,
 * which counts frames whatever the time scale is.
 */
#include <cmath>

#include "engine/Engine.h"
#include "gameplay/CameraShake.h"
#include "gameplay/ControllManager.h"
#include "gameplay/EvironmentController.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/Rotation.h"
#include "gameplay/SlowMotion.h"
#include "gameplay/TriggerBomb.h"
#include "screens/UIGamePlayController.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Length in seconds of one frame at 60 frames a second.
constexpr double kFrame = 1.0 / 60.0;

class EffectsTest : public Testing::EngineTest {
protected:
    // A ball as the play scene has it: a trigger on a body, tagged "Player", with its character.
    GameObject& Ball(const Vector3& at, bool withCharacter = true) {
        auto& ball = GameObject::Create("Ball");
        ball.SetTag("Player");
        ball.transform().SetPosition(at);
        // Gravity is off so that the ball stays where a test puts it.
        ball.AddComponent<Rigidbody>().SetUseGravity(false);
        ball.AddComponent<SphereCollider>().SetIsTrigger(true);
        if (withCharacter) ball.AddComponent<ControllManager>();
        return ball;
    }

    // A star or diamond laid out as the pool makes them: child 0 holds the pick-up effect, child 1 the
    // body with the approach marker as its child 2.
    GameObject& Star(const char* tag, const Vector3& at) {
        // The order of creation below matters, because the game finds the parts by child index:
        // "Pickup" must come before "Body", and "Marker" must be the third part.
        auto& star = GameObject::Create(tag);
        star.SetTag(tag);
        star.transform().SetPosition(at);
        star.AddComponent<SphereCollider>().SetIsTrigger(true);
        auto& pickup = GameObject::Create("Pickup", &star.transform());
        GameObject::Create("Burst", &pickup.transform()).AddComponent<ParticleSystem>().main().playOnAwake =
            false;
        auto& body = GameObject::Create("Body", &star.transform());
        for (const char* part : {"Shape", "Glow", "Marker"}) GameObject::Create(part, &body.transform());
        return star;
    }

    // Steps until `seconds` of real (unscaled) time have passed.
    void StepRealTime(double seconds) {
        // Rounds to the nearest whole frame: 0.38 s is 22.8 frames and becomes 23. Cutting off
        // instead could lose a frame when the division lands just under a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) runtime().Step(kFrame);
    }
};

TEST_F(EffectsTest, AStarOrADiamondScoresFiveAndReturnsToThePoolHalfASecondLater) {
    auto& screen = GameObject::Create("Screen").AddComponent<UIGamePlayController>();
    struct Case {
        const char* tag;
        int diamonds;
    };
    for (Case c : {Case{"Star", 0}, Case{"Diamond", 1}}) {
        SCOPED_TRACE(c.tag);
        // The screen is shared by both cases, so its counters start again from zero.
        screen.score = 0;
        screen.diamond = 0;
        auto& ball = Ball({0.0f, 0.0f, 0.0f});
        auto& star = Star(c.tag, {0.0f, 0.0f, 5.0f});
        Transform& body = star.transform().GetChild(1);
        // The ball is still 5 units away: these frames show that nothing is scored without a
        // touch.
        StepFrames(2);
        EXPECT_EQ(screen.score, 0);
        ball.transform().SetPosition({0.0f, 0.0f, 5.0f});
        StepFrames(1);
        EXPECT_EQ(screen.score, 5);
        EXPECT_EQ(screen.diamond, c.diamonds);
        EXPECT_FALSE(body.gameObject().activeSelf());  // hidden at once
        EXPECT_FALSE(body.GetChild(2).gameObject().activeSelf());
        EXPECT_TRUE(star.activeSelf());
        // Together with the frame of the touch this makes 29 frames. The next three bring it to
        // 32, or 0.53 s, so the half second ends in between.
        StepFrames(28);  // 0.48 s
        EXPECT_TRUE(star.activeSelf());
        StepFrames(3);
        EXPECT_FALSE(star.activeSelf());  // back in the pool, with its body on again, its marker off
        EXPECT_TRUE(body.gameObject().activeSelf());
        EXPECT_FALSE(body.GetChild(2).gameObject().activeSelf());
        // The ball stayed on the star the whole time, so lasting contact does not score again.
        EXPECT_EQ(screen.score, 5);  // taken once
        // Both are removed at once, or they would still be in the scene when the next case places
        // its own.
        DestroyImmediate(ball);
        DestroyImmediate(star);
    }
}

TEST_F(EffectsTest, ABombGoesOffOnlyForTheBall) {
    auto& camera = GameObject::Create("Camera");
    camera.transform().SetLocalPosition({0.0f, 3.0f, -5.0f});
    auto& shake = camera.AddComponent<CameraShake>();
    // The builder tags what it creates, so the test can find the explosion by that tag.
    auto blast =
        std::make_shared<Template>(Template{"Blast", [](GameObject& root) { root.SetTag("blast"); }});
    auto& bomb = GameObject::Create("Bomb");
    bomb.transform().SetPosition({0.8f, 0.3f, 10.0f});
    bomb.AddComponent<BoxCollider>().SetIsTrigger(true);
    bomb.AddComponent<TriggerBomb>().fxBomb = blast;

    // Anything else that touches it: nothing happens.
    auto& other = Ball({0.0f, 0.0f, 0.0f}, false);
    // Built like the ball, with the same collider and body, so the tag is all that can tell them
    // apart.
    other.SetTag("Untagged");
    StepFrames(2);
    other.transform().SetPosition({0.8f, 0.3f, 10.0f});
    StepFrames(1);
    EXPECT_TRUE(bomb.activeSelf());
    EXPECT_FALSE(shake.checkShake);
    EXPECT_EQ(GameObject::FindWithTag("blast"), nullptr);

    auto& ball = Ball({0.0f, 0.0f, 0.0f}, false);
    // Lets the new ball exist away from the bomb first, so that the move afterwards is a fresh
    // contact.
    StepFrames(2);
    ball.transform().SetPosition({0.8f, 0.3f, 10.0f});
    StepFrames(1);
    EXPECT_FALSE(bomb.activeSelf());
    EXPECT_TRUE(shake.checkShake);
    GameObject* explosion = GameObject::FindWithTag("blast");
    ASSERT_NE(explosion, nullptr);
    // The explosion takes the bomb's position but no rotation, and it is there although the bomb
    // is already switched off.
    EXPECT_EQ(explosion->transform().position(), Vector3(0.8f, 0.3f, 10.0f));
    EXPECT_EQ(explosion->transform().rotation(), IdentityRotation());
}

TEST_F(EffectsTest, SlowMotionHalvesTimeAndPitchForTwiceItsTimeInRealTime) {
    auto& sounds = GameObject::Create("Sounds");
    auto& music = sounds.AddComponent<AudioSource>();
    auto& effect = sounds.AddComponent<AudioSource>();
    // A pitch other than 1 shows that each source is halved from its own value and gets that value
    // back, not simply 1.
    effect.SetPitch(0.8f);
    auto& slow = GameObject::Create("SlowMotion").AddComponent<SlowMotion>();
    StepFrames(1);
    // The test adds no sources to the list: the component has found both by itself.
    ASSERT_EQ(slow.audioSources.size(), 2u);

    slow.Slow(0.2f);
    EXPECT_TRUE(slow.slowMotionEnabled);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(music.pitch(), 0.5f);
    EXPECT_EQ(effect.pitch(), 0.4f);
    // 0.2 s at half speed last 0.4 s of real time. This is 23 frames, or 0.383 s, and the two
    // frames after it reach 0.417 s.
    StepRealTime(0.38);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(music.pitch(), 0.5f);
    StepRealTime(0.04);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(music.pitch(), 1.0f);
    EXPECT_EQ(effect.pitch(), 0.8f);

    // Two at once: the first to end restores normal speed.
    slow.Slow(0.2f);
    StepRealTime(0.2);
    // Begins 0.2 s into the first one and on its own would last until 1.2 s. The check comes at
    // about 0.42 s, just after the first has ended.
    slow.Slow(0.5f);
    StepRealTime(0.22);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(music.pitch(), 1.0f);
    EXPECT_TRUE(slow.slowMotionEnabled);  // never cleared
}

TEST_F(EffectsTest, AShakeLastsItsTimeInRealTimeAndEndsAtRest) {
    auto& camera = GameObject::Create("Camera");
    const Vector3 rest(0.0f, 3.0f, -5.0f);
    camera.transform().SetLocalPosition(rest);
    auto& shake = camera.AddComponent<CameraShake>();
    StepFrames(1);
    EXPECT_EQ(CameraShake::Instance(), &shake);
    struct Case {
        bool full;
        double seconds;
        float timeScale;
    };
    // The second case halves the time scale but expects the same one second, which shows that the
    // shake does not follow game time.
    for (Case c : {Case{true, 1.0, 1.0f}, Case{true, 1.0, 0.5f}, Case{false, 0.5, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.full << " at time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        c.full ? shake.Shake() : shake.SlightVibration();
        // Checks on both sides of the end: for the full shake 57 frames, or 0.95 s, and then six
        // more, or 1.05 s.
        StepRealTime(c.seconds - 0.05);
        EXPECT_TRUE(shake.checkShake);
        float away = glm::length(camera.transform().localPosition() - rest);
        EXPECT_GT(away, 0.0f);
        // Within the amplitude left 50 ms before the end, and a frame of decay.
        EXPECT_LE(away, shake.shakeStrength * (0.05f + 2.0f / 60.0f));
        StepRealTime(0.1);
        EXPECT_FALSE(shake.checkShake);
        // Compared exactly: the camera is put back on its resting place, so repeated shakes do not
        // make it drift.
        EXPECT_EQ(camera.transform().localPosition(), rest);
    }
}

TEST_F(EffectsTest, AMovingPlatformCrossesInSpeedTimeAndTurnsAtEachBound) {
    auto& platform = GameObject::Create("Platform");
    platform.transform().SetPosition({0.0f, 0.0f, 20.0f});
    auto& motion = platform.AddComponent<MoveToLeftRight>();
    motion.minX = -0.8f;
    motion.maxX = 0.8f;
    motion.speed = 1.0f;
    StepFrames(10);
    EXPECT_EQ(platform.transform().position().x, 0.0f);  // still until switched on
    motion.isMove = true;
    int frames = 0;
    // `check` turns true at the right bound and false at the left one. The frame limit keeps a
    // platform that never arrives from hanging the test.
    while (!motion.check && frames < 1000) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 48, 1);  // 0.8 units at 1 unit a second
    // Lands exactly on the bound, without overshooting by part of a frame, and y and z are left
    // alone.
    EXPECT_EQ(platform.transform().position(), Vector3(0.8f, 0.0f, 20.0f));
    frames = 0;
    while (motion.check && frames < 1000) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 96, 1);  // 1.6 s a crossing
    EXPECT_EQ(platform.transform().position().x, -0.8f);
}

TEST_F(EffectsTest, RotationTurnsByFramesNotBySeconds) {
    // Returns the angle reached in half a second at the given frame rate, using a new prop for
    // each rate.
    auto turned = [&](double fps) {
        auto& prop = GameObject::Create("Windmill");
        auto& spin = prop.AddComponent<Rotation>();
        EXPECT_GE(spin.speed, 2);
        EXPECT_LE(spin.speed, 5);
        // The speed found after creation lies between 2 and 5, so a fixed one is set to make the
        // angle predictable.
        spin.speed = 3;
        StepFrames(static_cast<int>(fps / 2), 1.0 / fps);  // half a second
        float y = prop.transform().localEulerAngles().y;
        DestroyImmediate(prop);
        return y;
    };
    // 15 frames of 3 degrees make 45, and the same half second at 60 frames a second has 30 frames
    // and makes 90.
    EXPECT_NEAR(turned(30.0), 45.0f, 1e-3f);
    EXPECT_NEAR(turned(60.0), 90.0f, 1e-3f);
}

TEST_F(EffectsTest, SceneryChunksLeapfrogAheadOfTheBall) {
    auto& carrier = GameObject::Create("Carrier");
    auto& scenery = GameObject::Create("Scenery").AddComponent<EvironmentController>();
    scenery._movement = carrier.transform();
    // The chunks are placed this far apart, and it is also the distance after which the next one
    // moves.
    scenery._positionChangeMap = 40.0f;
    GameObject* flowers[2];
    for (int i = 0; i < 2; ++i) {
        auto& chunk = GameObject::Create("Chunk");
        chunk.transform().SetLocalPosition({1.0f, 2.0f, 40.0f * static_cast<float>(i)});
        flowers[i] = &GameObject::Create("Flowers", &chunk.transform());
        scenery._maps[static_cast<std::size_t>(i)] = chunk.transform();
    }
    struct Case {
        float ballZ;
        int indexMap;
        float chunk0Z, chunk1Z;
    };
    // The cases continue one run, so their order matters. The index is the number of whole 40s the
    // ball has passed, and with each new one the chunk left behind jumps 80 ahead: at 40 chunk 0
    // goes from 0 to 80, at 79 nothing moves, at 80.5 chunk 1 goes from 40 to 120, and at 120
    // chunk 0 goes on to 160.
    for (Case c : {Case{39.9f, 0, 0.0f, 40.0f}, Case{40.0f, 1, 80.0f, 40.0f}, Case{79.0f, 1, 80.0f, 40.0f},
                   Case{80.5f, 2, 80.0f, 120.0f}, Case{120.0f, 3, 160.0f, 120.0f}}) {
        SCOPED_TRACE(c.ballZ);
        carrier.transform().SetPosition({0.0f, 0.0f, c.ballZ});
        StepFrames(1);
        EXPECT_EQ(scenery.indexMap, c.indexMap);
        // Only z changes in a jump: the chunk's own x and y offsets of 1 and 2 are kept.
        EXPECT_EQ(scenery._maps[0]->localPosition(), Vector3(1.0f, 2.0f, c.chunk0Z));
        EXPECT_EQ(scenery._maps[1]->localPosition(), Vector3(1.0f, 2.0f, c.chunk1Z));
        EXPECT_TRUE(flowers[0]->activeSelf() && flowers[1]->activeSelf());  // back on after the move
    }
}

}  // namespace
