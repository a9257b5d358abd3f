// The play screen's pause menu, the keys of a PC and the settings, driven as a player would: keys through
// the engine's input, taps on the menu's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RoundFixture.h"
#include "app/KeySteering.h"
#include "app/PauseMenu.h"
#include "gameplay/catalogue/PlayerSettings.h"
#include "screens/UIGamePlayController.h"

namespace Testing {

using namespace Engine;

class PauseAndKeysTest : public RoundFixture {
protected:
    void Press(KeyCode key) {
        runtime().System<InputSystem>().PressKey(key);
        StepFrames(1);
        runtime().System<InputSystem>().ReleaseKey(key);
        StepFrames(1);
    }
    void Tap(const std::string& button) {
        for (auto* b : runtime().FindObjectsOfType<UI::Button>())
            if (b->gameObject().name() == button && b->gameObject().activeInHierarchy()) {
                b->onClick().Invoke();
                return;
            }
        ADD_FAILURE() << "no button " << button << " shown";
    }
    PauseMenu& Menu() { return *runtime().FindObjectOfType<PauseMenu>(); }
};

TEST_F(PauseAndKeysTest, TheBackKeyPausesTheRoundAndTheMenuResumesRestartsOrGoesHome) {
    UIGamePlayController::Instance()->PanelStart_Click();
    StepFrames(30);
    Press(KeyCode::Escape);
    EXPECT_TRUE(Menu().menu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(sound_->music->isPlaying());
    double frozen = ball_->transform().position().z;
    StepFrames(20);
    EXPECT_EQ(ball_->transform().position().z, frozen);

    Tap("btnSettings");
    EXPECT_TRUE(Menu().settings->activeSelf());
    Press(KeyCode::Escape);  // closes the settings, the menu stays
    EXPECT_FALSE(Menu().settings->activeSelf());
    EXPECT_TRUE(Menu().menu->activeSelf());
    Press(KeyCode::Escape);
    EXPECT_FALSE(Menu().menu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(sound_->music->isPlaying());

    Press(KeyCode::Escape);
    Tap("btnPauseHome");
    StepFrames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(runtime().activeScene().name, "ListSong");
}

// Held keys move the ball as a steady drag does: a little every frame, the same way, no jump.
TEST_F(PauseAndKeysTest, ArrowsAndADSteerTheBallSmoothly) {
    UIGamePlayController::Instance()->PanelStart_Click();
    StepFrames(10);
    EXPECT_FALSE(KeySteering::PlayerHasSteered());
    for (KeyCode key : {KeyCode::RightArrow, KeyCode::A}) {
        auto& input = runtime().System<InputSystem>();
        input.PressKey(key);
        StepFrames(3);
        float last = ball_->_player->localPosition().x;
        float sign = key == KeyCode::RightArrow ? 1.0f : -1.0f;
        for (int frame = 0; frame < 12; ++frame) {
            StepFrames(1);
            float x = ball_->_player->localPosition().x;
            EXPECT_GT((x - last) * sign, 0.0f) << "frame " << frame;
            EXPECT_LT(std::abs(x - last), 0.5f) << "frame " << frame;
            last = x;
        }
        input.ReleaseKey(key);
        StepFrames(2);
        EXPECT_FALSE(input.button(0));  // the keys' finger is lifted with them
    }
    EXPECT_TRUE(KeySteering::PlayerHasSteered());
}

TEST_F(PauseAndKeysTest, SettingsChangeTheVolumesAtOnceAndAreKept) {
    Menu().Open();
    Menu().OpenSettings();
    StepFrames(1);
    for (int i = 0; i < 3; ++i) Tap("Down");  // the music row's comes first
    Tap("Toggle");
    StepFrames(1);
    EXPECT_NEAR(PlayerSettings::musicVolume(), 0.7f, 1e-4f);
    EXPECT_NEAR(sound_->music->volume(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(PlayerSettings::effectsVolume(), 1.0f);
    EXPECT_FALSE(PlayerSettings::vibration());
    for (int i = 0; i < 12; ++i) Tap("Down");
    EXPECT_EQ(PlayerSettings::musicVolume(), 0.0f);  // not below silence
}

}  // namespace Testing
