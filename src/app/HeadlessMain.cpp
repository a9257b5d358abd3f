// The headless host: steps the game on a manual clock, with no window and no sound.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/Scenes.h"
#include "engine/Engine.h"

namespace {

void Usage() {
    std::puts(
        "usage: molehop [--scene NAME|INDEX] [--seconds S] [--data DIR]\n"
        "  --scene S    the scene to run, by name or build index (default 0, the start scene)\n"
        "  --seconds S  game time to run, in seconds (default 1)\n"
        "  --data DIR   persistent data folder (default $XDG_DATA_HOME/molehop)");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1.0;
    std::string scene = "0";
    Engine::RuntimeOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--data" && i + 1 < argc) {
            options.persistentDataPath = argv[++i];
        } else {
            std::fprintf(stderr, "molehop: unknown argument '%s'\n", argv[i]);
            Usage();
            return 2;
        }
    }

    Engine::Runtime runtime(options);
    RegisterGameScenes(runtime);
    try {
        bool byIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
        if (byIndex)
            runtime.LoadSceneNow(std::atoi(scene.c_str()));
        else
            runtime.LoadSceneNow(scene);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "molehop: %s\n", e.what());
        return 2;
    }
    runtime.RunFor(seconds);
    runtime.NotifyQuit();
    std::printf("molehop headless host: ran the scene \"%s\" for %.2f s of game time (%d frames).\n",
                runtime.activeScene().name.c_str(), runtime.gameTime(), runtime.frameCount());
    return 0;
}
