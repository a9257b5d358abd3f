#pragma once
#include <string>

namespace Engine {

// The running application, as the game sees it.
class Application {
public:
    // Frames per second the host aims for; the headless host's default step. 0 or less: host default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // False while code is evaluated outside play (a runtime built with playing = false).
    static bool isPlaying();
    // Asks the host to stop after this frame; OnApplicationQuit runs at shutdown.
    static void Quit();

    // The folder the game may write to; survives restarts.
    static std::string persistentDataPath();
    // The packaged, read-only data folder (the "streaming assets").
    static std::string streamingAssetsPath();
};

}  // namespace Engine
