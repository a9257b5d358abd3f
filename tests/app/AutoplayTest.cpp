#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RoundFixture.h"
#include "app/AutoplayRound.h"
#include "gameplay/ControllManager.h"
#include "gameplay/SlowMotion.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "screens/UIGamePlayController.h"

using namespace Engine;
using nlohmann::json;

namespace {

class AutoplayTest : public Testing::RoundFixture {
protected:
    // The trace was just written through this same handle, so it is rewound before reading. One
    // fgets has to deliver one complete JSON object: a line longer than 4095 characters, newline
    // included, would arrive in pieces and fail to parse.
    static std::vector<json> Lines(std::FILE* file) {
        std::vector<json> lines;
        std::rewind(file);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, file)) lines.push_back(json::parse(buffer));
        return lines;
    }
};

TEST_F(AutoplayTest, TheBotWinsARoundAndTheTraceAgreesWithTheLevel) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    AutoplayRound round;
    round.trace = file;
    AutoPlayer bot;
    RoundTrace::Summary summary = round.Play(runtime(), bot);
    std::vector<json> lines = Lines(file);
    std::fclose(file);

    // The round ran in a scene of its own: the fixture's references are of the scene before it.
    map_ = MapManager::Instance();
    round_ = GameManager::Instance();
    auto* screen = UIGamePlayController::Instance();
    ASSERT_TRUE(map_ && round_ && screen);
    EXPECT_TRUE(summary.win);
    EXPECT_EQ(summary.total, map_->countPlatform);
    EXPECT_EQ(summary.landed, map_->countPlatform);
    EXPECT_EQ(summary.score, screen->score);
    // The bot started the round on the start panel, so the panel took no second start from the finger
    // lifted at the end: the win was reported once.
    EXPECT_FALSE(screen->_startPanel->activeSelf());
    EXPECT_EQ(log().Count("fillPersent===1"), 1);
    EXPECT_GT(map_->countPlatform, 50);

    double t = 0.0;
    int moving = 0;
    int platforms = 0, stars = 0, lands = 0, ends = 0, pickups = 0;
    for (const json& line : lines) {
        SCOPED_TRACE(line.dump());
        ASSERT_TRUE(line.contains("t") && line.contains("music") && line.contains("ev"));
        EXPECT_GE(line["t"].get<double>(), t);
        t = line["t"];
        std::string ev = line["ev"];
        if (ev == "platform") {
            // Laid out where the level says, in order.
            ASSERT_EQ(line["index"], platforms);
            const MoleInfo& mole = map_->_listMoleInfo[static_cast<std::size_t>(platforms)];
            EXPECT_EQ(line["indexTime"], mole.IndexTime);
            EXPECT_EQ(line["lane"], mole.IndexLand);
            EXPECT_EQ(line["z"].get<float>(), mole.Position.z);
            // Where it was laid out, on its lane, even when it has started to move since.
            EXPECT_EQ(line["x"].get<float>(), mole.Position.x);
            if (line["moving"].get<bool>()) ++moving;
            ++platforms;
        } else if (ev == "star") {
            EXPECT_EQ(line["index"], stars++);
        } else if (ev == "land") {
            // Every platform landed on once, in order, within the miss distance, on its beat.
            ASSERT_EQ(line["platform"], lands);
            EXPECT_LE(std::fabs(line["ballX"].get<float>() - line["platformX"].get<float>()),
                      round_->_disMiss);
            const MoleInfo& mole = map_->_listMoleInfo[static_cast<std::size_t>(lands)];
            double beat = map_->_listTime[static_cast<std::size_t>(mole.IndexTime)];
            EXPECT_NEAR(line["music"].get<double>(), beat - 0.05, 2.0 / 60.0);
            ++lands;
        } else if (ev == "pickup") {
            ++pickups;
            EXPECT_TRUE(line["kind"] == "Star" || line["kind"] == "Diamond" || line["kind"] == "bomb" ||
                        line["kind"] == "rocket");
        } else if (ev == "end") {
            ++ends;
            EXPECT_TRUE(line["win"].get<bool>());
            EXPECT_EQ(line["score"], screen->score);
            EXPECT_EQ(line["diamonds"], screen->diamond);
        } else {
            EXPECT_TRUE(ev == "barrier" || ev == "boss_warn" || ev == "boss_shot" || ev == "rocket") << ev;
            EXPECT_TRUE(line.contains("platform"));
        }
    }
    EXPECT_EQ(platforms, map_->countPlatform);
    EXPECT_GT(moving, 0);  // the level has moving platforms to check
    EXPECT_EQ(stars, static_cast<int>(map_->_listStar.size()));
    EXPECT_EQ(lands, map_->countPlatform);
    EXPECT_EQ(ends, 1);
    EXPECT_GT(pickups, 0);
    // The score is two a landing and five a star or diamond taken.
    int taken = 0;
    for (const json& line : lines)
        taken += line["ev"] == "pickup" && (line["kind"] == "Star" || line["kind"] == "Diamond");
    EXPECT_EQ(screen->score, 2 * lands + 5 * taken);
}

TEST_F(AutoplayTest, TheBallTakesTheStarsOverItsLineAtEveryFrameRate) {
    // The stars hang over the hop from one platform to the next; the bot follows that line. The ball is
    // tested for them where it is drawn, its hop stepped with its run, so it takes every one of them at
    // any frame rate: neither a slow frame nor a fast one makes it pass under a star or over one. The
    // fourth song's level has many stars on hops between lanes.
    PlayerPrefsController::SetMusicPlay(3);
    for (double fps : {24.0, 60.0, 300.0}) {
        SCOPED_TRACE(fps);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        AutoplayRound round;
        round.fps = fps;
        round.trace = file;
        AutoPlayer bot;
        EXPECT_TRUE(round.Play(runtime(), bot).win);
        int stars = 0, taken = 0;
        for (const json& line : Lines(file)) {
            stars += line["ev"] == "star";
            taken += line["ev"] == "pickup" && (line["kind"] == "Star" || line["kind"] == "Diamond");
        }
        std::fclose(file);
        EXPECT_GT(stars, 20);
        EXPECT_EQ(taken, stars);
    }
}

TEST_F(AutoplayTest, AFallSlowsTheWorldAndTheMusicDropsAnOctave) {
    round_->StartGame();
    ASSERT_TRUE(AimAt(2));
    ball_->_player->SetLocalPosition({1.0f, 0.0f, 0.0f});  // nowhere near the centre lane
    ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
    // 17 frames are 0.283 s, still at full speed; three more make 20 frames, 0.333 s, by when time
    // must run at half speed. The two checks bracket the start of the slow-down without pinning it
    // to one frame.
    StepFrames(17);  // 0.28 s
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepFrames(3);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(sound_->music->pitch(), 0.5f);
    EXPECT_TRUE(SlowMotion::Instance()->slowMotionEnabled);
    StepFrames(50);  // 0.4 s of real time after it started
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(sound_->music->pitch(), 1.0f);
}

TEST_F(AutoplayTest, TheCharacterDiesOnAFallAndStandsUpOnAContinue) {
    Animator* model = ControllManager::Instance()->model.get();
    ASSERT_NE(model, nullptr);
    round_->StartGame();
    ASSERT_TRUE(AimAt(2));
    ball_->_player->SetLocalPosition({1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
    EXPECT_TRUE(model->GetCurrentAnimatorStateInfo(0).IsName("player_die"));
    round_->ContinueGame();
    // No frame is stepped before these checks, so the return to idle has to take effect within
    // ContinueGame; a normalised time of 0 shows that the state starts from its beginning.
    EXPECT_TRUE(model->GetCurrentAnimatorStateInfo(0).IsName("player_idle"));
    EXPECT_EQ(model->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    ControllManager::Instance()->EventAnimFly();
    StepFrames(1);
    EXPECT_TRUE(model->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    EXPECT_TRUE(log().Contains("Animation Fly"));
}

TEST_F(AutoplayTest, EachHopSpringsTheCharacterUpAndDownAndRaisesDustOnTheWayDown) {
    ControllManager* character = ControllManager::Instance();
    Animator* model = character->model.get();
    ASSERT_NE(model, nullptr);
    TestMode();
    round_->StartGame();
    ASSERT_TRUE(AimAt(3));
    // Queried anew on each call, since the state changes as frames run. The waits below follow one
    // another, so Fly has to come before Fall, and the dust is awaited only once the fall has
    // begun.
    auto state = [&] { return model->GetCurrentAnimatorStateInfo(0); };
    auto dust = [&] { return character->fxXuong->gameObject().activeSelf(); };
    EXPECT_TRUE(state().IsName("player_jump"));
    ASSERT_TRUE(RunUntil([&] { return state().IsName("Fly"); }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return state().IsName("Fall"); }, 1.0));
    EXPECT_FALSE(dust());  // the last landing's dust went on the way up
    ASSERT_TRUE(RunUntil(dust, 1.0));
    EXPECT_EQ(ball_->_indexNextPlatform, 4);  // all within the one hop
    EXPECT_EQ(log().Count("no receiver for animation event"), 0);
}

}  // namespace
