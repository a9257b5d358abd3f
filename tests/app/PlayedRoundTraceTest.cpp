#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RoundFixture.h"
#include "app/AutoPlayer.h"
#include "app/PlayedRoundTrace.h"
#include "screens/UIGamePlayController.h"

namespace {

// A round played as a player plays it, outside the autoplay rounds: the start panel tapped, the
// pointer moved frame by frame (by the bot, or by nobody), the host calling the trace after each frame.
class PlayedRoundTraceTest : public Testing::RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        trace_ = std::make_unique<PlayedRoundTrace>(file_);
        trace_->AfterFrame();  // the host's frame that showed the scene
    }
    void TearDown() override {
        trace_.reset();
        if (file_) std::fclose(file_);
        RoundFixture::TearDown();
    }
    void Frame() {
        runtime().Step();
        trace_->AfterFrame();
    }
    // Plays on until an end record is written or `seconds` of game time pass; the records written.
    std::vector<nlohmann::json> Play(AutoPlayer* bot, double seconds) {
        UIGamePlayController::Instance()->PanelStart_Click();
        auto& input = runtime().System<Engine::InputSystem>();
        double until = runtime().gameTime() + seconds;
        while (runtime().gameTime() < until && !trace_->ended()) {
            if (bot) bot->Feed(input);
            Frame();
        }
        return Records();
    }
    std::vector<nlohmann::json> Records() {
        std::fflush(file_);
        std::rewind(file_);
        std::vector<nlohmann::json> lines;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, file_)) lines.push_back(nlohmann::json::parse(buffer));
        std::fseek(file_, 0, SEEK_END);
        return lines;
    }
    static int Count(const std::vector<nlohmann::json>& lines, const std::string& ev) {
        int n = 0;
        for (const auto& line : lines) n += line["ev"] == ev;
        return n;
    }

    std::FILE* file_ = nullptr;
    std::unique_ptr<PlayedRoundTrace> trace_;
};

TEST_F(PlayedRoundTraceTest, ARoundSteeredToItsEndIsTracedLandingByLandingAndEndsInAWin) {
    AutoPlayer bot;
    auto lines = Play(&bot, 400.0);
    int platforms = map_->countPlatform;
    ASSERT_GT(platforms, 50);
    EXPECT_EQ(Count(lines, "platform"), platforms);
    EXPECT_EQ(Count(lines, "land"), platforms);
    EXPECT_EQ(Count(lines, "fall"), 0);
    ASSERT_EQ(Count(lines, "end"), 1);
    EXPECT_EQ(lines.back()["ev"], "end");
    EXPECT_EQ(lines.back()["win"], true);
    EXPECT_EQ(lines.back()["score"], UIGamePlayController::Instance()->score);
    // Nothing before the start tap but the level as laid out.
    for (const auto& line : lines) {
        if (line["ev"] == "land") break;
        EXPECT_TRUE(line["ev"] == "platform" || line["ev"] == "star" || line["ev"] == "barrier") << line;
    }
}

TEST_F(PlayedRoundTraceTest, ARoundNobodySteersFallsAndEndsWhenTheResultsShow) {
    auto lines = Play(nullptr, 60.0);
    ASSERT_EQ(Count(lines, "end"), 1);
    EXPECT_TRUE(trace_->ended());
    EXPECT_EQ(lines.back()["win"], false);
    EXPECT_GE(Count(lines, "fall"), 1);
    EXPECT_TRUE(UIGamePlayController::Instance()->panelReplay_AD->activeInHierarchy());
}

TEST_F(PlayedRoundTraceTest, AReloadedPlaySceneIsANewRoundAndTheOneLeftUnfinishedWritesNoEnd) {
    UIGamePlayController::Instance()->PanelStart_Click();
    for (int i = 0; i < 30; ++i) Frame();
    int before = Count(Records(), "platform");
    runtime().LoadSceneNow("Game Play");
    Frame();
    auto lines = Records();
    EXPECT_EQ(Count(lines, "end"), 0);
    // The new scene's level is traced from its first platform again.
    EXPECT_EQ(Count(lines, "platform"), 2 * before);
}

}  // namespace
