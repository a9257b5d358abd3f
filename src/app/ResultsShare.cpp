/*
 * Works out the player's pictures folder from the environment, the user-dirs.dirs file or the home
 * folder, then asks for a screenshot under a name made from the local time. The outcome comes back
 * through a callback, which puts it in the label.
 */
#include "app/ResultsShare.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {

// An empty HOME counts as unset; the game's own data folder then stands in for it.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : Engine::Application::persistentDataPath();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs.
std::string FromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path file = (config && *config ? fs::path(config) : fs::path(Home()) / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // A commented-out line starts with # and so fails the prefix test, which also leaves no
        // empty line for back() to read.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        // For XDG_PICTURES_DIR="$HOME/Pictures", 33 characters long with an 18-character key, this
        // takes the 14 between the quotes; substr(5) below then drops $HOME and keeps /Pictures.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
        return value;
    }
    return {};
}

// The path with the home folder written as ~, as a player reads it.
std::string Shown(const std::string& path) {
    std::string home = Home();
    // The slash keeps /home/ann2 from being taken for a folder inside /home/ann.
    if (path.rfind(home + "/", 0) != 0) return path;
    // Named, not a literal added to a temporary string: GCC 12 warns falsely on that (its bug 105329).
    std::string shown = "~";
    return shown + path.substr(home.size());
}

}  // namespace

std::string PicturesFolder() {
    if (const char* named = std::getenv("XDG_PICTURES_DIR"); named && *named) return named;
    std::string listed = FromUserDirs();
    return listed.empty() ? (fs::path(Home()) / "Pictures").string() : listed;
}

void ShareResultsPicture(Engine::Ref<Engine::UI::Text> label) {
    // Holds its own copy of the label for the capture's callback, and tests it at each call.
    auto say = [label](const std::string& text) {
        if (label) label->SetText(text);
    };
    if (!Engine::ScreenCapture::available()) {
        say("No picture to save here");
        return;
    }
    std::error_code error;
    fs::path folder = PicturesFolder();
    fs::create_directories(folder, error);
    std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "molehop-%Y%m%d-%H%M%S.png", std::localtime(&now));
    std::string path = (folder / name).string();
    // An empty string means the picture was written; otherwise it is the reason shown to the
    // player.
    Engine::ScreenCapture::CaptureScreenshot(path, [say, path](const std::string& failed) {
        if (failed.empty()) {
            say("Saved to " + Shown(path));
            Engine::Debug::Log("Share: the results picture is " + path);
        } else {
            say("Not saved: " + failed);
        }
    });
}
