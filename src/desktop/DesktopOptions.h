#pragma once
#include <optional>
#include <string>

namespace Desktop {

// The desktop host's command line.
struct DesktopOptions {
    // A scene name or build index; empty: the game's start scene.
    std::string scene;
    std::optional<int> song;
    std::string data;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool mute = false;
    std::string screenshot;
    double at = 3.0;
    int benchFrames = 0;
    std::optional<unsigned> seed;
    // Taps the middle of the window once the scene has shown: the play scene's start panel starts the
    // round, for screenshots and benchmarks of a round in play.
    bool tapStart = false;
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
