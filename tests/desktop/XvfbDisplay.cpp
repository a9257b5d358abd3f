#include "XvfbDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace Testing {

namespace {

bool Found(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    if (!Found("Xvfb")) {
        error_ = "Xvfb is not installed (scripts/install-deps installs it)";
        return;
    }
    // A display number nobody holds: no lock file and no socket.
    for (int number = 90 + static_cast<int>(getpid() % 200); number < 1000; ++number) {
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
        std::string display = ":" + std::to_string(number);
        pid_t pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) break;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;  // lost a race for the number, or failed: try the next one
                break;
            }
            if (std::filesystem::exists(socket)) {
                pid_ = pid;
                setenv("DISPLAY", display.c_str(), 1);
                setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                // llvmpipe rasterises on the calling thread and Mesa keeps no shader-cache thread:
                // LeakSanitizer's stop-the-world at exit otherwise crashes at times among Mesa's
                // threads winding down on a loaded machine, failing a test that passed.
                setenv("LP_NUM_THREADS", "0", 0);
                setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    error_ = "Xvfb did not start";
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

XvfbDisplay& XvfbDisplay::Shared() {
    static XvfbDisplay display;
    return display;
}

}  // namespace Testing

// SDL's D-Bus link and Mesa keep a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libX11.so\nleak:libSDL2\n";
}
