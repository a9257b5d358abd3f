// The desktop host: the game in a window, with sound.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    Desktop::DesktopOptions options;
    try {
        options = Desktop::ParseDesktopOptions(argc, argv);
    } catch (const Desktop::OptionsError& e) {
        if (!e.message.empty()) std::fprintf(stderr, "molehop: %s\n", e.message.c_str());
        return e.exitCode;
    }
    try {
        Desktop::DesktopHost host(options);
        return host.Run();
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "molehop: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        // No window (no display, no OpenGL 3.3): one line, and what runs instead.
        std::fprintf(stderr, "molehop: %s; the headless simulator runs without one: molehop-sim\n", e.what());
        return 3;
    }
}

// Under the sanitizers: SDL's D-Bus link and Mesa keep a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libX11.so\nleak:libSDL2\n";
}
