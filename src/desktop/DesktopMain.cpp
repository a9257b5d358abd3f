// The desktop host: the game in a window, with sound.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include <SDL.h>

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
        int status = 0;
        {
            Desktop::DesktopHost host(options);
            status = host.Run();
        }
        SDL_Quit();
        return status;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "molehop: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        // No window (no display, no OpenGL 3.3): one line, and what runs instead.
        std::fprintf(stderr, "molehop: %s; the headless simulator runs without one: molehop-sim\n", e.what());
        return 3;
    }
}
