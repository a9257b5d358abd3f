#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Runtime.h"

#ifndef MOLEHOP_ASSETS_DIR
#define MOLEHOP_ASSETS_DIR "assets"
#endif

namespace Engine {

int Application::targetFrameRate() {
    return Runtime::Current().targetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    Runtime::Current().SetTargetFrameRate(fps);
}
bool Application::isPlaying() {
    return Runtime::HasCurrent() && Runtime::Current().playing();
}
void Application::Quit() {
    Runtime::Current().RequestQuit();
}

std::string Application::persistentDataPath() {
    const auto& configured = Runtime::Current().options().persistentDataPath;
    std::filesystem::path folder;
    if (!configured.empty()) {
        folder = configured;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::filesystem::path(xdg) / "molehop";
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home && *home ? home : ".") / ".local/share/molehop";
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

std::string Application::streamingAssetsPath() {
    const auto& configured = Runtime::Current().options().streamingAssetsPath;
    if (!configured.empty()) return configured;
    if (const char* env = std::getenv("MOLEHOP_ASSETS"); env && *env) return env;
    return MOLEHOP_ASSETS_DIR;
}

}  // namespace Engine
