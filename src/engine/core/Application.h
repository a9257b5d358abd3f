#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace Engine {

// The platform the game runs on, under the names the game's code compares against.
enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};

std::string_view ToString(RuntimePlatform platform);

// Starts a program with an argument vector; true when it could be started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& arguments)>;
// The answer to an advertising-identifier query: identifier (may be empty), tracking allowed, error text.
using AdvertisingIdentifierCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

// The running application, as the game sees it. Identity, platform and launcher belong to the current
// runtime: a fresh runtime starts from the defaults.
class Application {
public:
    // Frames per second the host aims for; the headless host's default step. 0 or less: host default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // False while code is evaluated outside play (a runtime built with playing = false).
    static bool isPlaying();
    // Asks the host to stop after this frame; OnApplicationQuit runs at shutdown.
    static void Quit();

    // The folder the game may write to; survives restarts. Made when missing.
    static std::string persistentDataPath();
    // The packaged, read-only data folder (the "streaming assets"): the runtime's option, else
    // $MOLEHOP_ASSETS, else the first assets/ folder up from the program's folder (PackagedDataFolder).
    static std::string streamingAssetsPath();
    // A configuration file (keys and the like): the file the environment variable `envVariable` names,
    // else config/<fileName> beside the packaged data folder.
    static std::string configFilePath(const char* envVariable, const std::string& fileName);

    // Identity, set by the host from the build settings. Defaults: "Molehop", "com.quorvale.molehop",
    // the project version.
    static std::string productName();
    static std::string identifier();
    static std::string version();
    static void SetProductName(std::string name);
    static void SetIdentifier(std::string packageId);
    static void SetVersion(std::string version);

    // LinuxPlayer on the desktop unless a host or a test says otherwise.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();

    // From the locale of the environment (LC_ALL, LC_MESSAGES, LANG).
    static SystemLanguage systemLanguage();

    // Opens an http or https address in the user's browser (`xdg-open <url>`, no shell). Any other
    // address is refused with a warning in the engine log.
    static void OpenURL(std::string_view url);
    // Replaces the program launcher OpenURL uses (tests record the call); an empty one restores the default.
    static void SetProgramLauncher(ProgramLauncher launcher);

    // Asks for the device's advertising identifier. The answer arrives on the main thread in a later
    // frame. True when the platform can answer (always here).
    static bool RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback);
};

}  // namespace Engine
