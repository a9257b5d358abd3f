/*
 * Feeds command lines to ParseDesktopOptions within the test process and checks the fields it
 * fills, the defaults and the errors. Parse builds the argument array that a main would receive.
 * Refused lines arrive as a thrown OptionsError, so the message and exit code can be checked
 * without the process ending.
 */
#include "desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Testing {

namespace {

Desktop::DesktopOptions Parse(std::vector<std::string> args) {
    // The program's name goes in before any pointer is taken: inserting moves the strings, and
    // earlier pointers could dangle. args is a copy, so its characters are writable and live until
    // the parser returns.
    args.insert(args.begin(), "molehop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return Desktop::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(DesktopOptionsTest, OptionsFillTheirFields) {
    auto o = Parse({"--scene", "2", "--song", "3", "--windowed", "800x600", "--mute", "--seed", "9"});
    EXPECT_EQ(o.scene, "2");
    EXPECT_EQ(o.song, 3);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_FALSE(o.manualClock);
    auto shot = Parse({"--screenshot", "out.png", "--at", "1.5"});
    EXPECT_EQ(shot.screenshot, "out.png");
    EXPECT_DOUBLE_EQ(shot.at, 1.5);
    EXPECT_TRUE(shot.manualClock);  // a screenshot is taken at a game time, on a fixed step
    // A benchmark of autoplayed rounds shows the same game however fast the machine draws.
    EXPECT_TRUE(Parse({"--autoplay", "--bench-frames", "100"}).manualClock);
    // The same option without --autoplay leaves the real clock running.
    EXPECT_FALSE(Parse({"--bench-frames", "100"}).manualClock);
    EXPECT_EQ(Parse({}).width, 1280);
    EXPECT_EQ(Parse({}).height, 720);
}

// The window is driven by the simulator's options, read by the same parser.
TEST(DesktopOptionsTest, TheSimulatorsDrivingOptionsMeanTheSameInTheWindow) {
    std::string trace = testing::TempDir() + "desktop-options-trace.jsonl";
    auto o = Parse({"--autoplay", "--rounds", "2", "--ads", "nofill", "--trace", trace, "--fps", "30"});
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.rounds, 2);
    EXPECT_EQ(o.ads, "nofill");
    EXPECT_EQ(o.trace, trace);
    EXPECT_DOUBLE_EQ(o.fps, 30.0);
    EXPECT_EQ(Parse({"--input", "session.txt"}).input, "session.txt");
    auto scripted = Parse({"--ads-script", "ads.txt", "--remote-config-script", "firebase.txt"});
    EXPECT_EQ(scripted.adsScript, "ads.txt");
    EXPECT_EQ(scripted.remoteConfigScript, "firebase.txt");
    try {
        Parse({"--autoplay", "--input", "session.txt"});
        // Reached only when Parse did not throw; without it an accepted line would pass unnoticed.
        ADD_FAILURE() << "accepted";
    } catch (const Desktop::OptionsError& e) {
        EXPECT_EQ(e.message, "--input and --autoplay both drive the pointer: give one");
    }
}

TEST(DesktopOptionsTest, BadCommandLinesAreOneLineErrorsWithStatusTwo) {
    // Some lines are wrong by a value, others by what stands beside it: --at is refused alone but
    // accepted with --screenshot in the first test, while --screenshot and --bench-frames are
    // refused together.
    const std::vector<std::vector<std::string>> bad = {
        {"--windowed", "800"},
        {"--windowed", "800x"},
        {"--at", "2"},
        {"--bench-frames", "0"},
        {"--song", "-1"},
        {"--unknown"},
        {"--screenshot", "a.png", "--bench-frames", "10"},
        {"--ads", "sometimes"},
        {"--fps", "0"},
    };
    for (const auto& args : bad) {
        // Labels the case by its first option, so each line needs at least one argument; the two
        // --windowed lines share a label.
        SCOPED_TRACE(args.front());
        try {
            Parse(args);
            ADD_FAILURE() << "accepted";
        } catch (const Desktop::OptionsError& e) {
            EXPECT_EQ(e.exitCode, 2);
            EXPECT_FALSE(e.message.empty());
            EXPECT_EQ(e.message.find('\n'), std::string::npos);
        }
    }
}

}  // namespace Testing
