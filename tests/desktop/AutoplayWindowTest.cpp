#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DesktopFixture.h"
#include "engine/render/ScreenCapture.h"

namespace Testing {

// The window driven as the simulator is: the bot plays a round of the play scene, the trace records it,
// and the screenshot is of the round in progress at its game time.
TEST(AutoplayWindowTest, TheBotPlaysARoundInTheWindowWithItsTrace) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (!display.running()) GTEST_SKIP() << "desktop tests need a display: " << display.error();
    TempFolder data;
    Desktop::DesktopOptions options = TestWindowOptions(data, 320, 180);
    options.mute = true;
    options.seed = 5;
    options.scene = "2";
    options.song = 0;
    options.autoplay = true;
    options.trace = (data.path() / "trace.jsonl").string();
    options.screenshot = (data.path() / "round.png").string();
    options.at = 8.0;
    options.manualClock = true;
    Desktop::DesktopHost host(options);
    ASSERT_EQ(host.Run(), 0);

    EXPECT_GT(std::filesystem::file_size(options.screenshot), 1000u);
    std::ifstream trace(options.trace);
    std::stringstream text;
    text << trace.rdbuf();
    EXPECT_NE(text.str().find("\"ev\":\"land\""), std::string::npos) << text.str().substr(0, 400);
    EXPECT_EQ(text.str().find("\"ev\":\"fall\""), std::string::npos);
    EXPECT_GE(host.runtime().gameTime(), 8.0 - 1e-6);
}

// --bench-frames with --autoplay measures the round's frames, stepped by whole frames of game time.
TEST(AutoplayWindowTest, ABenchmarkOfTheRoundMeasuresItsFramesOnAFrameClock) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (!display.running()) GTEST_SKIP() << "desktop tests need a display: " << display.error();
    TempFolder data;
    Desktop::DesktopOptions options = TestWindowOptions(data, 320, 180);
    options.mute = true;
    options.scene = "2";
    options.song = 0;
    options.autoplay = true;
    options.benchFrames = 30;
    options.manualClock = true;
    Desktop::DesktopHost host(options);
    testing::internal::CaptureStdout();
    const int status = host.Run();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("molehop: bench 30 frames of autoplayed rounds at 320x180: "), std::string::npos)
        << out;
    EXPECT_NE(out.find(" draw calls ("), std::string::npos) << out;
    EXPECT_NEAR(host.runtime().gameTime(), 30.0 / 60.0, 0.1);
}

// A picture the game asks for is the frame drawn next, written as a PNG, and the game hears so.
TEST(AutoplayWindowTest, APictureOfTheScreenIsWrittenAfterTheNextFrame) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (!display.running()) GTEST_SKIP() << "desktop tests need a display: " << display.error();
    TempFolder data;
    Desktop::DesktopOptions options = TestWindowOptions(data, 320, 180);
    options.mute = true;
    options.manualClock = true;
    options.scene = "1";
    Desktop::DesktopHost host(options);
    host.StartScene();
    ASSERT_TRUE(Engine::ScreenCapture::available());
    std::string path = (data.path() / "shot.png").string(), answer = "none";
    Engine::ScreenCapture::CaptureScreenshot(path, [&](const std::string& error) { answer = error; });
    EXPECT_FALSE(std::filesystem::exists(path));
    host.Frame(1.0 / 60.0);
    EXPECT_EQ(answer, "");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    Engine::ScreenCapture::CaptureScreenshot((data.path() / "no-such-folder" / "x.png").string(),
                                             [&](const std::string& error) { answer = error; });
    host.Frame(1.0 / 60.0);
    EXPECT_NE(answer.find("cannot write"), std::string::npos);
}

}  // namespace Testing
