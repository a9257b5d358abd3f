// The headless host: steps the game on a manual clock, with no window and no sound.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Scenes.h"
#include "engine/Engine.h"

namespace {

void Usage() {
    std::puts(
        "usage: molehop [--seconds S] [--data DIR]\n"
        "  --seconds S  game time to run, in seconds (default 1)\n"
        "  --data DIR   persistent data folder (default $XDG_DATA_HOME/molehop)");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1.0;
    Engine::RuntimeOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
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
    runtime.LoadSceneNow(0);
    runtime.RunFor(seconds);
    runtime.NotifyQuit();
    std::printf(
        "molehop headless host: ran the start scene for %.2f s of game time (%d frames); "
        "the playable scenes come with the game.\n",
        runtime.gameTime(), runtime.frameCount());
    return 0;
}
