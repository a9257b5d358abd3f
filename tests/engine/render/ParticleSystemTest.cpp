/*
 * Checks when a particle system emits, ages, stops and clears its particles, and where they fly.
 * The fixture's system starts playing as soon as it is added, so tests that change its timing call
 * Restart to begin a cycle under the new settings. Run then advances whole frames, and the
 * particle count is compared with what rate, bursts and lifetime give. Playing, emitting and
 * stopped are separate states, because particles can outlive the emission.
 */
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// An emitter of 10 particles a second living 1 s, on an active object.
class ParticleSystemTest : public Testing::EngineTest {
protected:
    // The system is already playing when these values are set, and they apply without a restart.
    ParticleSystemTest() {
        ps.main().startLifetime = 1.0f;
        ps.main().startSpeed = 2.0f;
        ps.emission().rateOverTime = 10.0f;
    }
    // Frames of 1/64 s, so that times add up exactly.
    void Run(double seconds) { StepFrames(static_cast<int>(seconds * 64.0 + 0.5), 1.0 / 64.0); }

    GameObject& fx = GameObject::Create("fx");
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, PlaysOnAwakeEmitsByScaledTimeAndStopLetsParticlesDie) {
    EXPECT_TRUE(ps.isPlaying());
    Run(0.5);
    // 10 a second for 0.5 s gives 5. With the time scale at 0 below, nothing is emitted and
    // nothing ages, so the count holds.
    EXPECT_EQ(ps.particleCount(), 5);
    Time::SetTimeScale(0.0f);
    Run(0.5);
    EXPECT_EQ(ps.particleCount(), 5);
    Time::SetTimeScale(1.0f);

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isStopped());  // its particles still fly
    Run(0.75);                     // the oldest are past their lifetime, the youngest not
    EXPECT_LT(ps.particleCount(), 5);
    EXPECT_GT(ps.particleCount(), 0);
    // This makes 1.25 s since Stop, more than the 1 s lifetime, so even the youngest particle is
    // gone.
    Run(0.5);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, ClearAndStopAndClearEmptyAtOnce) {
    Run(0.5);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying());
    Run(0.25);
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps.isStopped());
    // Pausing a system that has already stopped must not start it again; the count stays at 0.
    ps.Pause();
    Run(0.25);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireEachCycleAndRestartStartsOver) {
    ps.emission().rateOverTime = 0.0f;
    ps.emission().bursts = {{0.0f, 5}, {0.5f, 3}};
    ps.main().duration = 1.0f;
    // A lifetime of 10 s outlasts the test, so no particle dies and the burst counts simply add
    // up: 5, then 5 + 3 = 8, then 8 + 5 = 13.
    ps.main().startLifetime = 10.0f;
    ps.Restart();
    // One frame is needed for the burst at time 0 to fire. It also puts the later checks one frame
    // past 0.5 s and 1 s, so the bursts due then have fired.
    Run(1.0 / 64.0);
    EXPECT_EQ(ps.particleCount(), 5);
    Run(0.5);
    EXPECT_EQ(ps.particleCount(), 8);
    Run(0.5);  // the second cycle's first burst
    EXPECT_EQ(ps.particleCount(), 13);

    ps.Restart();
    // Restart empties the system at once, before a frame has run.
    EXPECT_EQ(ps.particleCount(), 0);
    Run(1.0 / 64.0);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDurationOnceItsParticlesDie) {
    ps.main().loop = false;
    ps.main().duration = 0.5f;
    ps.Restart();
    Run(0.75);
    EXPECT_FALSE(ps.isEmitting());
    // Running out of duration differs from calling Stop: the system still counts as playing until
    // its last particle has died.
    EXPECT_TRUE(ps.isPlaying());
    int left = ps.particleCount();
    EXPECT_GT(left, 0);
    // The total is now 1.75 s, while the last particles, emitted by 0.5 s, die at about 1.5 s.
    Run(1.0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffClearsAndOnPlaysFromTheStart) {
    Run(0.5);
    fx.SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    fx.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.time(), 0.0f);

    // The flag matters at the moment of switching on, so the object is switched off and on again
    // to see it.
    ps.main().playOnAwake = false;
    fx.SetActive(false);
    fx.SetActive(true);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessToldOtherwise) {
    ps.main().playOnAwake = false;
    auto& child = GameObject::Create("spark", &fx.transform()).AddComponent<ParticleSystem>();
    // The child began playing by itself when it was added, so this Stop has something to reach.
    ps.Stop();
    EXPECT_FALSE(child.isPlaying());
    ps.Play(false);
    EXPECT_FALSE(child.isPlaying());
    ps.Play();
    EXPECT_TRUE(child.isPlaying());
}

TEST_F(ParticleSystemTest, WorldParticlesLeaveAlongTheForwardAxisAndFallWithGravity) {
    ps.main().simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.shape().angle = 0.0f;
    // Removes particles already in flight, so the one emitted by hand is the only one. Emit works
    // although the system is stopped.
    ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    fx.transform().SetPosition({1.0f, 0.0f, 0.0f});
    fx.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x
    ps.Emit(1);
    Run(0.5);
    ASSERT_EQ(ps.particleCount(), 1);
    // Starting at x = 1 with speed 2 for 0.5 s, the particle reaches 1 + 2 * 0.5 = 2.
    Vector3 p = ps.particles()[0].position;
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);

    ps.main().gravityModifier = 1.0f;
    ps.Clear();
    ps.Emit(1);
    Run(0.5);
    // With g near 9.8 the fall is about 1.2; the bound of 1 leaves room for the error of stepping
    // by frames.
    EXPECT_LT(ps.particles()[0].position.y, -1.0f);  // about g·t²/2 below
}

}  // namespace
