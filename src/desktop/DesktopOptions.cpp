/*
 * Turns the command line into DesktopOptions. CLI11 fills most fields directly; the window size,
 * the song and the seed go through locals and are carried over after parsing. Every early end,
 * help included, leaves as an OptionsError with a message and an exit code.
 */
#include "desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace Desktop {

DesktopOptions ParseDesktopOptions(int argc, char** argv) {
    DesktopOptions options;
    CLI::App app("Molehop: the game in a window.", "molehop");
    std::string windowed;
    int song = -1;
    unsigned seed = 0;
    app.add_option("--scene", options.scene, "scene to start, by name or build index");
    auto* songOption = app.add_option("--song", song, "song to play (the selected song's index)")
                           ->check(CLI::NonNegativeNumber);
    app.add_option("--data", options.data, "persistent data folder");
    app.add_option("--windowed", windowed, "window size in points, WxH (default 1280x720)");
    app.add_flag("--fullscreen", options.fullscreen, "start fullscreen (F11 or Alt+Enter toggles)");
    app.add_flag("--mute", options.mute, "no sound device");
    auto* shot = app.add_option("--screenshot", options.screenshot,
                                "write the frame at --at seconds as a PNG and exit");
    app.add_option("--at", options.at, "game time of the screenshot, seconds (default 3)")
        ->needs(shot)
        ->check(CLI::NonNegativeNumber);
    // Must be positive, so 0 can mean that no benchmark was asked for.
    app.add_option("--bench-frames", options.benchFrames,
                   "draw N frames unpaced, print frames per second and p99")
        ->check(CLI::PositiveNumber);
    auto* seedOption = app.add_option("--seed", seed, "seed of the game's random numbers");
    app.add_flag("--tap-start", options.tapStart,
                 "tap the middle of the window once the scene shows (starts a round of the play scene)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help is already printed here, so the message stays empty and the exit code is 0. This
        // handler has to come before the one for ParseError, its base class.
        std::printf("%s", app.help().c_str());
        throw OptionsError{"", 0};
    } catch (const CLI::ParseError& e) {
        throw OptionsError{e.what(), 2};
    }
    if (!windowed.empty()) {
        std::smatch m;
        // At most five digits a side keeps stoi within int; 1280x720 passes, 5x5 does not.
        static const std::regex size(R"(^(\d{2,5})x(\d{2,5})$)");
        if (!std::regex_match(windowed, m, size))
            throw OptionsError{"--windowed: expected WxH, such as 1280x720", 2};
        options.width = std::stoi(m[1]);
        options.height = std::stoi(m[2]);
        // A window size wins over the fullscreen flag, in whatever order they were given.
        options.fullscreen = false;
    }
    if (!options.screenshot.empty() && options.benchFrames > 0)
        throw OptionsError{"--screenshot and --bench-frames do not go together", 2};
    // Copied only when given, so song 0 differs from no song.
    if (*songOption) options.song = song;
    if (*seedOption) options.seed = seed;
    options.manualClock = !options.screenshot.empty();
    return options;
}

}  // namespace Desktop
