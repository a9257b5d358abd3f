/*
 * Steps the runtime by known amounts and checks the clocks derived from them, then checks which
 * behaviours hear of pausing and quitting.
 */
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class TimeTest : public Testing::EngineTest {};

TEST_F(TimeTest, ScaledAndUnscaledTimeAdvanceWithTheFrames) {
    Application::SetTargetFrameRate(30);
    runtime().Step();  // the target frame rate is the default step
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 30);
    Time::SetTimeScale(0.5f);
    runtime().Step(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // The first frame ran at scale 1 and adds 1/30 s; the second adds 0.1 * 0.5 = 0.05 s.
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 30 + 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f / 30 + 0.1f);
    EXPECT_EQ(Time::frameCount(), 2);

    // Real time is read from the clock now, not at the frame's start.
    runtime().manualClock()->Advance(0.25);
    // The two frames give 1/30 + 0.1 s, and the clock's 0.25 s comes on top without a Step.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f / 30 + 0.35f);
    // A negative scale is stored as 0.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, PauseAndQuitReachEveryEnabledBehaviour) {
    struct App : MonoBehaviour {
        std::vector<std::string> calls;
        void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { calls.push_back("quit"); }
    };
    auto& app = GameObject::Create("app").AddComponent<App>();
    auto& off = GameObject::Create("off").AddComponent<App>();
    off.gameObject().SetActive(false);
    runtime().SetApplicationPaused(true);
    runtime().SetApplicationPaused(false);
    Application::Quit();
    EXPECT_TRUE(runtime().quitRequested());
    // Quit only records the request; the behaviours hear of it through this call.
    runtime().NotifyQuit();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(off.calls.empty());
}

}  // namespace
