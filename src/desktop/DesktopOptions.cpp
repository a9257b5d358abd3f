/*
 * Turns the command line into one DesktopOptions value. The window's own options are registered
 * through a callback beside those SimOptions reads, and a second callback checks the values that
 * need more than a simple validator. Both callbacks write to locals of ParseDesktopOptions by
 * reference, so they are of use only during the Read call. What depends on the finished parse, the
 * program cache folder and the choice of clock, is settled after it.
 */
#include "desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace Desktop {

namespace {

// The user's cache folder for the GL programs; none without a home.
std::string DefaultProgramCache() {
    std::filesystem::path cache;
    // Only an absolute path counts; a relative or empty value falls through to HOME. With /tmp/c
    // the result is /tmp/c/molehop/gl-programs.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        cache = std::filesystem::path(home) / ".cache";
    else
        return "";
    return (cache / "molehop" / "gl-programs").string();
}

}  // namespace

DesktopOptions ParseDesktopOptions(int argc, char** argv) {
    DesktopOptions options;
    // Kept as text until host.check, which splits it into width and height.
    std::string windowed;
    bool noProgramCache = false;
    SimOptions::HostCommandLine host;
    host.program = "molehop";
    host.description = "Molehop: the game in a window.";
    host.addOptions = [&](CLI::App& app) {
        app.add_option("--windowed", windowed, "window size in points, WxH (default 1280x720)");
        app.add_flag("--fullscreen", options.fullscreen, "start fullscreen (F11 or Alt+Enter toggles)");
        auto* shot = app.add_option("--screenshot", options.screenshot,
                                    "write the frame at --at seconds as a PNG and exit");
        // Refused without --screenshot; 0 is allowed.
        app.add_option("--at", options.at, "game time of the screenshot, seconds (default 3)")
            ->needs(shot)
            ->check(CLI::NonNegativeNumber);
        app.add_flag("--mute", options.mute, "no sound device");
        app.add_option("--bench-frames", options.benchFrames,
                       "draw N frames unpaced, print frames per second and p99 (with --autoplay: the rounds' "
                       "frames, at most N, on a clock of whole frames)")
            ->check(CLI::PositiveNumber);
        app.add_flag(
            "--no-program-cache", noProgramCache,
            "compile the GL programs every start instead of keeping them in the user's cache folder");
        app.add_flag("--tap-start", options.tapStart,
                     "tap the middle of the window once the scene shows (starts a round of the play scene)");
    };
    host.check = [&]() -> std::optional<std::string> {
        if (!windowed.empty()) {
            std::smatch m;
            // At most five digits a side, so std::stoi cannot overflow: the largest value is
            // 99999.
            static const std::regex size(R"(^(\d{2,5})x(\d{2,5})$)");
            if (!std::regex_match(windowed, m, size)) return "--windowed: expected WxH, such as 1280x720";
            options.width = std::stoi(m[1]);
            options.height = std::stoi(m[2]);
            // An explicit window size wins over --fullscreen, in whatever order the two are given.
            options.fullscreen = false;
        }
        if (!options.screenshot.empty() && options.benchFrames > 0)
            return "--screenshot and --bench-frames do not go together";
        return std::nullopt;
    };
    // Read hands back a stop instead of throwing; it becomes the exception here, before the
    // derived options are set.
    if (auto stop = options.Read(argc, argv, host)) throw OptionsError{stop->message, stop->exitCode};
    if (!noProgramCache) options.programCache = DefaultProgramCache();
    // A screenshot, and a benchmark of autoplayed rounds, step the game by whole frames of game time,
    // so that they show the same game however fast the machine draws.
    options.manualClock = !options.screenshot.empty() || (options.autoplay && options.benchFrames > 0);
    return options;
}

}  // namespace Desktop
