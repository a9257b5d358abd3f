/*
 * Answers questions about the running application: its identity, platform, language, frame rate
 * and folders, and opens web addresses in the desktop's browser. Values the host may set live in
 * one ApplicationState held by the current runtime, which the getters and setters reach through
 * State(); paths come from the runtime's options first, then the environment. OpenURL checks the
 * address, then hands the command to the host's launcher or starts the program itself and
 * remembers the child process to collect later.
 */
#include "engine/core/Application.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdvertisingIdentifier.h"
#include "engine/platform/PackagedDataFolder.h"
#include "engine/platform/ProcessSpawn.h"

#ifndef MOLEHOP_VERSION
// Stands in when the build defines no version; SetVersion can still replace it at run time.
#define MOLEHOP_VERSION "0.0.0"
#endif

namespace Engine {

namespace {

// What the host set about the application, for the life of one runtime; also reaps the programs
// OpenURL started (at each start and at the end), so that none is left a zombie.
struct ApplicationState {
    std::string productName = "Molehop";
    std::string identifier = "com.quorvale.molehop";
    std::string version = MOLEHOP_VERSION;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    ProgramLauncher launcher;
    std::vector<pid_t> children;

    ~ApplicationState() { Reap(); }

    void Reap() {
        // With WNOHANG waitpid returns at once: 0 while the child runs, which keeps it listed, its
        // id once it has ended, or -1 on an error. Both of the latter drop it, so an id that can't
        // be waited for does not stay for ever.
        std::erase_if(children, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
    }
};

ApplicationState& State() {
    return Runtime::Current().Service<ApplicationState>();
}

bool StartProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    SpawnResult spawned = SpawnProgram(arguments);
    if (!spawned.started) {
        Debug::LogWarning("Application: cannot start " + arguments[0] + ": " + spawned.error);
        return false;
    }
    State().Reap();
    // Only positive ids may enter the list: waitpid takes 0 or -1 to mean a whole group of
    // children or any child, and Reap would then collect processes started by other code.
    if (spawned.child > 0) State().children.push_back(spawned.child);
    return true;
}

bool IsControlOrSpace(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the <= 0x20 test, so
    // every non-ASCII UTF-8 character would count as a control character.
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

bool IsWebAddress(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::size_t schemeLength = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // Control characters and spaces have no place in an address; the browser must not see them.
    return std::none_of(url.begin(), url.end(), IsControlOrSpace);
}

// The refused address as the log may show it: on one line.
std::string Printable(std::string_view url) {
    std::string shown(url);
    std::replace_if(shown.begin(), shown.end(), IsControlOrSpace, '?');
    return shown;
}

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor:
            return "LinuxEditor";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
    }
    // Reached only by a value that matches no case. Without a default label, compilers can warn
    // when a new enumerator is not handled above.
    return "LinuxPlayer";
}

int Application::targetFrameRate() {
    return Runtime::Current().targetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    Runtime::Current().SetTargetFrameRate(fps);
}
bool Application::isPlaying() {
    // HasCurrent comes first, so this can be asked when no runtime exists.
    return Runtime::HasCurrent() && Runtime::Current().playing();
}
void Application::Quit() {
    Runtime::Current().RequestQuit();
}

// A configured folder is used as it stands; otherwise the application's own folder is placed under
// XDG_DATA_HOME, or under .local/share in HOME, or in the working directory when neither is set.
// Empty variables count as unset.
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
    // The error code overload keeps a failure from throwing. The path is returned even if the
    // folder could not be made, so callers meet the problem when they first use it.
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

std::string Application::streamingAssetsPath() {
    const auto& configured = Runtime::Current().options().streamingAssetsPath;
    if (!configured.empty()) return configured;
    return PackagedDataFolder::Default().string();
}

// The environment variable, when not empty, names the whole file and wins without a check that it
// exists. Otherwise the file is looked for in a config folder beside the streaming assets.
std::string Application::configFilePath(const char* envVariable, const std::string& fileName) {
    if (const char* named = std::getenv(envVariable); named && *named) return named;
    std::filesystem::path assets(streamingAssetsPath());
    // "/opt/app/assets/" has an empty file name, and its parent is "/opt/app/assets". Without this
    // step the next line would give "/opt/app/assets/config" instead of "/opt/app/config".
    if (!assets.has_filename()) assets = assets.parent_path();  // a trailing separator
    return (assets.parent_path() / "config" / fileName).string();
}

std::string Application::productName() {
    return State().productName;
}
std::string Application::identifier() {
    return State().identifier;
}
std::string Application::version() {
    return State().version;
}
void Application::SetProductName(std::string name) {
    State().productName = std::move(name);
}
void Application::SetIdentifier(std::string packageId) {
    State().identifier = std::move(packageId);
}
void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() {
    // The POSIX order of precedence for message language. The first variable that is not empty
    // decides, even if its locale maps to no known language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = std::getenv(variable); locale && *locale)
            return SystemLanguageFromLocale(locale);
    return SystemLanguage::Unknown;
}

void Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("Application.OpenURL: refused \"" + Printable(url) +
                          "\": only http and https addresses are opened");
        return;
    }
    // The address is one argument of its own. Having passed the scheme check, it can't begin with
    // a dash and be read as an option.
    std::vector<std::string> arguments{"xdg-open", std::string(url)};
    auto& launcher = State().launcher;
    if (launcher)
        launcher(arguments);
    else
        StartProgram(arguments);
}

// A launcher that tests false, such as an empty function, makes OpenURL start the program itself
// again.
void Application::SetProgramLauncher(ProgramLauncher launcher) {
    State().launcher = std::move(launcher);
}

bool Application::RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) {
    return AdvertisingIdentifier::RequestAsync(std::move(callback));
}

}  // namespace Engine
