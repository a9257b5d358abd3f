#pragma once
#include <string>

#include "app/SimOptions.h"

namespace Desktop {

// The desktop host's command line: the driving options the simulator has too, and the window's own.
struct DesktopOptions : SimOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool mute = false;
    std::string screenshot;
    double at = 3.0;
    int benchFrames = 0;
    // Taps the middle of the window once the scene has shown: the play scene's start panel starts the
    // round, for screenshots and benchmarks of a round in play.
    bool tapStart = false;
    // Where the renderer keeps its linked GL programs between starts: $XDG_CACHE_HOME/molehop/gl-programs
    // (else ~/.cache/...), or with --no-program-cache (and in tests, which build their options) none.
    std::string programCache;
    // Not on the command line: tests and tools.
    bool hidden = false;
    bool manualClock = false;
    bool pauseOnFocusLoss = true;
};

// Thrown for a command line that cannot be used; the message is one line for the user.
struct OptionsError {
    std::string message;
    int exitCode;  // 0 after --help
};

// Parses argv; throws OptionsError (with the help text printed already for --help).
DesktopOptions ParseDesktopOptions(int argc, char** argv);

}  // namespace Desktop
