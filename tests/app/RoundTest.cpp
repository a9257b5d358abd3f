#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "engine/Engine.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/PlayerSettings.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "screens/UIGamePlayController.h"
#include "support/WarmupLevel.h"

using namespace Engine;

namespace {

class RoundTest : public Testing::RoundFixture {
protected:
    InputSystem& input() { return runtime().System<InputSystem>(); }
    float ballX() const { return ball_->_player->localPosition().x; }
};

TEST_F(RoundTest, NothingMovesUntilTheStartTap) {
    float z = movement_->transform().position().z;
    StepFrames(30);
    EXPECT_EQ(movement_->transform().position().z, z);
    EXPECT_EQ(ball_->_indexAll, 1);  // the first beat is loaded
    EXPECT_EQ(Application::targetFrameRate(), 60);
    round_->StartGame();
    EXPECT_EQ(carrierSpeed(), 10.0f);
    EXPECT_TRUE(sound_->music->isPlaying());
    EXPECT_EQ(ball_->_indexNextPlatform, 1);
}

TEST_F(RoundTest, SteeringFollowsTheDragFromThePress) {
    TestMode();
    round_->StartGame();
    StepFrames(2);
    struct Case {
        float drag;  // share of the screen width
        float x;
    };
    for (Case c : {Case{0.25f, 0.75f}, Case{0.5f, 1.2f}, Case{-0.1f, -0.3f}, Case{-0.7f, -1.2f}}) {
        SCOPED_TRACE(c.drag);
        ball_->_player->SetLocalPosition(Vector3(0.0f));
        input().PressPointer(Screen(0.5f));
        StepFrames(1);
        input().MovePointer(Screen(0.5f + c.drag));
        StepFrames(1);
        EXPECT_NEAR(ballX(), c.x, 1e-4f);
        // Held still: no update, even after the ball was moved by something else.
        ball_->_player->SetLocalPosition(Vector3(0.3f, 0.0f, 0.0f));
        StepFrames(3);
        EXPECT_FLOAT_EQ(ballX(), 0.3f);
        input().ReleasePointer();
        StepFrames(1);
    }
    // A new press far from the centre does not move the ball; the drag from it does.
    input().PressPointer(Screen(0.9f));
    StepFrames(2);
    EXPECT_FLOAT_EQ(ballX(), 0.3f);
    input().MovePointer(Screen(0.8f));
    StepFrames(1);
    EXPECT_NEAR(ballX(), 0.0f, 1e-4f);
}

TEST_F(RoundTest, ALandingIsWithinTheMissDistance) {
    struct Case {
        float offset;
        bool lands;
    };
    for (Case c : {Case{0.5f, true}, Case{-0.5f, true}, Case{0.51f, false}}) {
        SCOPED_TRACE(c.offset);
        Load();
        round_->StartGame();
        ASSERT_TRUE(AimAt(2));  // platforms 0 to 5 are in the centre lane
        float platformZ = map_->GetNextPlatformGO(2)->transform().position().z;
        ball_->_player->SetLocalPosition({c.offset, 0.0f, 0.0f});
        ASSERT_TRUE(RunUntil([&] { return ball_->_indexNextPlatform == 4 || !ball_->_isAlive; }, 5.0));
        // Judged 0.05 s of travel early: within the last frame before 0.5 units short of the platform.
        float z = c.lands ? ball_->posDie.z : ball_->transform().position().z;
        EXPECT_GE(z, platformZ - 0.5f);
        EXPECT_LT(z, platformZ - 0.5f + 10.0f / 60.0f + 1e-4f);
        EXPECT_EQ(ball_->_isAlive, c.lands);
        if (!c.lands) {
            EXPECT_EQ(carrierSpeed(), 0.0f);
            EXPECT_TRUE(round_->CameraDie->activeSelf());
            // The drop takes 0.5 s of game time; the fall's slow motion stretches it.
            StepFrames(60);
            EXPECT_FLOAT_EQ(ball_->transform().localPosition().y, -1.46f);
        }
    }
}

TEST_F(RoundTest, ALandingLaysOutOneMorePlatformAndAimsTheNextHop) {
    round_->StartGame();
    ASSERT_TRUE(AimAt(1));
    std::size_t laidOut = map_->ListPlatform().size();
    GameObject* landed = map_->GetNextPlatformGO(0);
    // The landed platform plays its hit sequence and goes back to the pool a second later.
    EXPECT_TRUE(landed->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !landed->activeSelf(); }, 1.1));
    ASSERT_TRUE(AimAt(2));
    EXPECT_EQ(map_->ListPlatform().size(), laidOut + 1);
    EXPECT_EQ(carrierSpeed(), 10.0f);  // no pause at a landing
    EXPECT_NEAR(ball_->posDie.z, map_->GetNextPlatformGO(1)->transform().position().z - 0.5f, 10.0f / 60.0f);
    // One hop per flight: the rate makes the hop last the time to the next platform.
    float flight = ball_->_distanceNextPlatform / 10.0f;
    EXPECT_NEAR(ball_->_playerAni->GetFloat("Speed"), 1.0f / flight, 1e-3f);
    EXPECT_TRUE(ball_->_playerAni->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
}

TEST_F(RoundTest, InTestModeTheBallLandsEverywhereAndWinsOnTheLastPlatform) {
    TestMode();
    round_->StartGame();
    ASSERT_TRUE(RunUntil([&] { return ball_->_indexNextPlatform == map_->countPlatform && !Judged(); },
                         map_->_listTime.back() + 5.0));
    ASSERT_TRUE(RunUntil([&] { return Judged(); }, 5.0));
    // The win comes in the frame of the last landing, with no new hop.
    EXPECT_TRUE(ball_->_isAlive);
    EXPECT_EQ(ball_->_indexNextPlatform, map_->countPlatform);
    EXPECT_EQ(carrierSpeed(), 0.0f);
    EXPECT_FALSE(round_->fxTail->activeSelf());
    EXPECT_TRUE(sound_->music->isPlaying());  // a win lets the music play on
    EXPECT_EQ(static_cast<int>(map_->ListPlatform().size()), map_->countPlatform);
}

// A player who keeps the finger down and follows each next mole with it wins the whole warm-up level.
TEST_F(RoundTest, FollowingEveryMoleWithTheFingerWinsTheLevel) {
    Testing::AddWarmupSong(data_.path());
    RestartRuntime(DefaultOptions());  // a new sound manager reads the catalogue with it
    auto catalogue = SongCatalogue::Load();
    for (const Song& song : catalogue->songs)
        if (song.name_beat == "Warmup_beat") PlayerPrefsController::SetMusicPlay(song.id);
    Load();
    round_->StartGame();
    input().PressPointer(Screen(0.5f));
    bool won = RunUntil(
        [&] {
            if (!ball_->_isAlive) return true;
            if (GameObject* next = ball_->_nextPlatform.get()) {
                input().MovePointer(Screen(0.5f + next->transform().position().x / ball_->_swipeScale));
            }
            return ball_->_indexNextPlatform == map_->countPlatform && Judged();
        },
        map_->_listTime.back() + 5.0);
    ASSERT_TRUE(won);
    EXPECT_TRUE(ball_->_isAlive);
    EXPECT_EQ(carrierSpeed(), 0.0f);
}

TEST_F(RoundTest, ARoundThatFallsBeforeItsFirstLandingKeepsNothingOfTheRoundBefore) {
    // The music player outlives the scene: the round before ended 60 s into its song.
    sound_->saveTime = 60.0f;
    round_->StartGame();
    input().PressPointer(Screen(0.5f));
    StepFrames(1);
    input().MovePointer(Screen(1.0f));  // far off the centre lane of the first platform
    ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
    EXPECT_EQ(ball_->_indexNextPlatform, 1);
    EXPECT_EQ(UIGamePlayController::Instance()->fillPersent, 0.0f);
    round_->ContinueGame();
    EXPECT_EQ(sound_->music->time(), 0.0f);
    EXPECT_EQ(movement_->transform().position(), Vector3(0.0f));
}

TEST_F(RoundTest, AContinueRewindsTheMusicAndReplaysTheMissedHop) {
    round_->StartGame();
    ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }));
    int missed = ball_->_indexNextPlatform - 1;
    for (int i = 0; i < missed; ++i) EXPECT_EQ(map_->_listMoleInfo[static_cast<std::size_t>(i)].IndexLand, 0);
    EXPECT_NE(map_->_listMoleInfo[static_cast<std::size_t>(missed)].IndexLand, 0);
    EXPECT_TRUE(round_->checkOne);
    float saved = sound_->saveTime;
    EXPECT_GT(saved, 0.0f);
    StepFrames(60);

    round_->ContinueGame();
    EXPECT_FLOAT_EQ(sound_->music->time(), saved);
    EXPECT_EQ(movement_->transform().position(), ball_->posDie);
    EXPECT_EQ(ball_->transform().localPosition(), Vector3(0.0f));
    EXPECT_TRUE(round_->CameraMain->activeSelf());
    round_->Continue();
    EXPECT_EQ(carrierSpeed(), 10.0f);
    EXPECT_TRUE(sound_->music->isPlaying());
    EXPECT_EQ(ball_->_nextPlatform.get(), map_->GetNextPlatformGO(missed));

    // This time the player drags to the missed platform's lane and lands.
    float lane = map_->_listMoleInfo[static_cast<std::size_t>(missed)].Position.x;
    input().PressPointer(Screen(0.5f));
    StepFrames(1);
    input().MovePointer(Screen(0.5f + lane / ball_->_swipeScale));
    StepFrames(1);
    EXPECT_NEAR(ballX(), lane, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return ball_->_indexNextPlatform > missed + 1 || !ball_->_isAlive; }, 5.0));
    EXPECT_TRUE(ball_->_isAlive);
}

TEST_F(RoundTest, AFallFadesTheMusicOutAndAContinueRestartsItFromTheLastLandingAtFullVolume) {
    for (bool duringFade : {false, true}) {
        SCOPED_TRACE(duringFade ? "continue during the fade" : "continue after the fade");
        Load();
        PlayerSettings::SetMusicVolume(0.8f);
        round_->StartGame();
        ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }));
        float saved = sound_->saveTime;
        float carrierZ = movement_->transform().position().z;
        EXPECT_TRUE(sound_->music->isPlaying());

        // 0.4 s of real time, whatever the slow motion does to game time: the volume only goes down.
        float last = 0.8f;
        int frames = duringFade ? 9 : 30;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            if (!sound_->music->isPlaying()) break;
            EXPECT_LT(sound_->music->volume(), last);
            last = sound_->music->volume();
        }
        EXPECT_EQ(sound_->music->isPlaying(), duringFade);
        if (duringFade) {
            EXPECT_GT(sound_->music->volume(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(sound_->music->volume(), 0.8f);  // given back once the music has stopped
        }
        // The fading music moves nothing, and the landing's position is kept.
        EXPECT_EQ(movement_->transform().position().z, carrierZ);
        EXPECT_EQ(sound_->saveTime, saved);

        round_->ContinueGame();
        round_->Continue();
        EXPECT_TRUE(sound_->music->isPlaying());
        EXPECT_FLOAT_EQ(sound_->music->time(), saved);
        StepFrames(1);
        EXPECT_FLOAT_EQ(sound_->music->volume(), 0.8f);
    }
}

TEST_F(RoundTest, AFadeToAPauseHoldsTheMusicWhereTheFadeBegan) {
    sound_->PlayMusic(PlayerPrefsController::MusicPlay(), false, false);
    StepFrames(60);
    float at = sound_->music->time();
    sound_->FadeOutMusic(SoundManager::kFallFade, true);
    StepFrames(30);
    EXPECT_TRUE(sound_->music->isPaused());
    EXPECT_FLOAT_EQ(sound_->music->time(), at);
    EXPECT_FLOAT_EQ(sound_->music->volume(), 1.0f);
}

TEST_F(RoundTest, StarMarkersLightUpOneBeatAhead) {
    TestMode();
    round_->StartGame();
    ASSERT_TRUE(RunUntil([&] { return !map_->_listStar.empty(); }));
    GameObject& star = *map_->_listStar[0];
    GameObject& marker = star.transform().GetChild(1).GetChild(2).gameObject();
    EXPECT_FALSE(marker.activeSelf());
    // The star's beat is loaded once the ball is within 0.1 of the beat before it.
    int beat = std::stoi(star.name());
    float before = map_->_listPosAllPlatform[static_cast<std::size_t>(beat - 1)].posObject;
    ASSERT_TRUE(RunUntil([&] { return marker.activeSelf(); }, 10.0));
    EXPECT_GT(ball_->transform().position().z, before - 0.1f - 10.0f / 60.0f);
    EXPECT_EQ(ball_->indexStar, 1);
}

TEST_F(RoundTest, TheSizePulseShrinksBackInTenSteps) {
    ball_->ChangeSizeBall();
    EXPECT_EQ(ball_->_ball->localScale(), Vector3(2.0f));
    StepFrames(5, 0.01);
    EXPECT_NEAR(ball_->_ball->localScale().x, 1.5f, 0.11f);
    ball_->ChangeSizeBall();  // a new pulse stops the running one
    EXPECT_EQ(ball_->_ball->localScale(), Vector3(2.0f));
    StepFrames(12, 0.01);
    EXPECT_FLOAT_EQ(ball_->_ball->localScale().x, 1.0f);
}

class OddLevelTest : public Testing::RoundFixture {
protected:
    void SetUp() override {}
    void LoadLevel(const std::string& beats, const std::string& types) {
        std::ofstream(packaged_.path() / "catalogue.json")
            << R"({"songs":[{"s_Name":"Odd","name_beat":"odd_beat","name_type":"odd_type","typeSong":0}]})";
        std::ofstream(packaged_.path() / "odd_beat.txt") << beats;
        std::ofstream(packaged_.path() / "odd_type.txt") << types;
        Load(packaged_.str());
    }
    Testing::TempFolder packaged_;
};

TEST_F(OddLevelTest, TwoBeatsAtOneTimeAreJudgedAtOnceWithNoInfiniteRate) {
    LoadLevel("1#2#2#3#", "1\n1\n1\n1\n");
    TestMode();
    round_->StartGame();
    ASSERT_TRUE(AimAt(2));  // the hop of no length, right after landing on platform 1
    EXPECT_TRUE(std::isfinite(ball_->_playerAni->GetFloat("Speed")));
    StepFrames(1);
    EXPECT_EQ(ball_->_indexNextPlatform, 4);  // landed on 2 at once, aiming at 3
    EXPECT_TRUE(std::isfinite(ball_->_playerAni->GetFloat("Speed")));
}

TEST_F(OddLevelTest, ALevelWithoutPlatformsEndsAsAWinAtTheStartTap) {
    LoadLevel("1#2#", "0\n0\n");
    round_->StartGame();
    StepFrames(10);
    EXPECT_EQ(carrierSpeed(), 0.0f);
    EXPECT_FALSE(round_->fxTail->activeSelf());
    EXPECT_TRUE(ball_->_isAlive);
}

TEST_F(OddLevelTest, ALongerTypeFileNeverLoadsABeatThatIsNotThere) {
    LoadLevel("1#2#3#", "1\n0\n1\n1\n1\n1\n");
    TestMode();
    round_->StartGame();
    StepFrames(300);
    EXPECT_EQ(ball_->_indexAll, 3);
    EXPECT_EQ(log().Count("the type file has 6 codes for 3 beats", LogType::Warning), 1);
}

TEST_F(OddLevelTest, LandingsStayOnTheBeatThroughATenMinuteSongAtAnyFrameRate) {
    // A beat every 0.6 to 0.9 s for ten minutes, every beat a platform.
    std::string beats, types;
    std::vector<double> times;
    for (double t = 1.0; t < 595.0; t += 0.6 + 0.1 * static_cast<double>(times.size() % 4)) {
        times.push_back(t);
        beats += std::to_string(t) + "#";
        types += "1\n";
    }
    for (double fps : {24.0, 97.3}) {
        SCOPED_TRACE(fps);
        LoadLevel(beats, types);
        TestMode();
        round_->StartGame();
        int aimed = ball_->_indexNextPlatform, landings = 0;
        double worstEarly = 0.0, worstLate = 0.0;
        const int frames = static_cast<int>(610.0 * fps);
        for (int f = 0; f < frames && ball_->_indexNextPlatform < map_->countPlatform; ++f) {
            runtime().Step(1.0 / fps);
            if (ball_->_indexNextPlatform == aimed) continue;
            aimed = ball_->_indexNextPlatform;
            const MoleInfo& landed = map_->_listMoleInfo[static_cast<std::size_t>(aimed - 2)];
            double due = map_->_listTime[static_cast<std::size_t>(landed.IndexTime)] - 0.05;
            worstEarly = std::min(worstEarly, sound_->saveTime - due);
            worstLate = std::max(worstLate, sound_->saveTime - due);
            ++landings;
        }
        EXPECT_EQ(landings, map_->countPlatform - 1);
        EXPECT_GE(worstEarly, -0.002);
        EXPECT_LE(worstLate, 1.0 / fps + 0.002);
    }
}

TEST_F(RoundTest, AStoredLatencyOffsetDelaysEveryLandingByItAgainstTheHeardMusic) {
    // The player hears the music 40 ms after the host reckons: the picture waits as long.
    sound_->SetLatencyOffset(40);
    TestMode();
    round_->StartGame();
    for (int landed = 0; landed < 6; ++landed) {
        int aimed = ball_->_indexNextPlatform;
        ASSERT_TRUE(RunUntil([&] { return ball_->_indexNextPlatform != aimed; }, 5.0));
        const MoleInfo& mole = map_->_listMoleInfo[static_cast<std::size_t>(aimed - 1)];
        double due = map_->_listTime[static_cast<std::size_t>(mole.IndexTime)] - 0.05;
        SCOPED_TRACE(aimed - 1);
        EXPECT_GE(sound_->saveTime - due, 0.040 - 0.002);
        EXPECT_LE(sound_->saveTime - due, 0.040 + 1.0 / 60.0 + 0.002);
    }
}

}  // namespace
