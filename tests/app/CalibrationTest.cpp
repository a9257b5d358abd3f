/*
 * Taps through the simulated pointer at chosen delays from the metronome's clicks and checks the
 * latency offset that results. The screen collects the taps it accepts, Save needs eight of them
 * and stores their median in milliseconds, and SoundManager then takes that offset off the music's
 * time.
 */
#include <cmath>

#include "app/Scenes.h"
#include "engine/Engine.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/LatencyCalibration.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class CalibrationTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        RegisterGameScenes(runtime());
        runtime().LoadSceneNow("Calibration");
        runtime().Step();
        calibration_ = FindObjectOfType<LatencyCalibration>();
        sound_ = SoundManager::Instance();
        ASSERT_TRUE(calibration_ && sound_ && calibration_->metronome);
    }
    InputSystem& input() { return runtime().System<InputSystem>(); }
    // Steps in 1 ms frames to `late` seconds after a click as the host reckons it heard, then taps the
    // middle of the screen, as a player would.
    void TapAfterClick(float late) {
        const float period = LatencyCalibration::kBeatPeriod;
        // Time since the wanted moment, wrapped to one beat. Adding the period keeps the value
        // from going negative: with a 0.6 s beat and a delay of 0.030, a metronome time of 0.010
        // gives 0.58, so the loop steps on for about 20 ms more.
        auto phase = [&] { return std::fmod(calibration_->metronome->time() + period - late, period); };
        runtime().Step(0.05);  // away from the last tap's click
        while (phase() > 0.0015f) runtime().Step(0.001);
        Vector3 middle = Camera::main()->ViewportToScreenPoint({0.5f, 0.5f, 0.0f});
        input().PressPointer({middle.x, middle.y});
        // Press and release get a frame each, so the screen sees a whole tap.
        runtime().Step(0.001);
        input().ReleasePointer();
        runtime().Step(0.001);
    }

    LatencyCalibration* calibration_ = nullptr;
    SoundManager* sound_ = nullptr;
};

TEST_F(CalibrationTest, TheMedianOfEightTapsBecomesTheOffsetOfTheMusicClock) {
    EXPECT_TRUE(calibration_->metronome->isPlaying());
    // One wild tap among them moves the median nowhere.
    for (float late : {0.030f, 0.028f, 0.033f, 0.031f, 0.180f, 0.029f, 0.032f}) TapAfterClick(late);
    EXPECT_EQ(calibration_->taps.size(), 7u);
    EXPECT_FALSE(calibration_->Save());  // one short
    EXPECT_FALSE(PlayerPrefs::HasKey(SoundManager::kLatencyOffsetKey));
    TapAfterClick(0.030f);
    ASSERT_TRUE(calibration_->Save());
    int stored = PlayerPrefs::GetInt(SoundManager::kLatencyOffsetKey);
    // Sorted, the taps are 28, 29, 30, 30, 31, 32, 33 and 180 ms, with a median of 30.5; their
    // mean would be about 49. The tolerance covers rounding and taps landing up to 1.5 ms late.
    EXPECT_NEAR(stored, 31, 2);
    EXPECT_FLOAT_EQ(sound_->latencyOffset(), static_cast<float>(stored) / 1000.0f);
    EXPECT_NEAR(sound_->MusicClock(), sound_->music->time() - stored / 1000.0, 1e-6);

    calibration_->ResetOffset();
    // Resetting removes the key instead of storing a zero.
    EXPECT_FALSE(PlayerPrefs::HasKey(SoundManager::kLatencyOffsetKey));
    EXPECT_EQ(sound_->latencyOffset(), 0.0f);
}

TEST_F(CalibrationTest, EarlyTapsCountAsEarlyAndTapsFarFromEveryClickDoNot) {
    TapAfterClick(0.6f - 0.020f);  // 20 ms before a click
    // With a 0.6 s beat this is 0.28 s after one click and 0.32 s before the next.
    TapAfterClick(0.28f);          // nowhere near one
    ASSERT_EQ(calibration_->taps.size(), 1u);
    EXPECT_NEAR(calibration_->taps[0], -0.020f, 0.002f);
}

TEST_F(CalibrationTest, BackStopsTheMetronomeAndReturnsToTheSongList) {
    calibration_->Back();
    // The scene change is looked for only after a further step.
    runtime().Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "ListSong");
    EXPECT_EQ(FindObjectOfType<LatencyCalibration>(), nullptr);
}

}  // namespace
