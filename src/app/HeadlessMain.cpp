// The headless simulator: steps the game on a manual clock, with no window and no sound.
#include <cstdio>
#include <string>

#include "app/Scenes.h"
#include "app/SimOptions.h"
#include "engine/Engine.h"
#include "sdk/common/EventLog.h"
#include "sdk/firebase/FirebaseSubstitute.h"

namespace {

bool IsIndex(const std::string& scene) {
    return !scene.empty() && scene.size() < 9 && scene.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.persistentDataPath = options.data;
    Engine::Runtime runtime(runtimeOptions);
    RegisterGameScenes(runtime);
    if (!options.eventsLog.empty()) Sdk::EventLog::Current()->SetPath(options.eventsLog);

    bool byIndex = IsIndex(options.scene);
    if (byIndex ? !runtime.HasScene(std::stoi(options.scene)) : !runtime.HasScene(options.scene)) {
        std::fprintf(stderr, "molehop-sim: --scene %s: no such scene\n", options.scene.c_str());
        return 2;
    }
    if (byIndex)
        runtime.LoadSceneNow(std::stoi(options.scene));
    else
        runtime.LoadSceneNow(options.scene);
    // Frame by frame; after each, Firebase's workers finish what the frame started, so a run gives the
    // same results however fast the machine is (a silent server holds it up to its time-out).
    auto& firebase = Firebase::FirebaseSubstitute::Current();
    double end = runtime.realtimeSinceStartup() + options.seconds;
    while (runtime.realtimeSinceStartup() + 1e-9 < end) {
        runtime.Step();
        firebase.WaitForWorkers(60.0);
    }
    runtime.NotifyQuit();

    const auto& scene = runtime.activeScene();
    std::printf("molehop-sim: scene %d \"%s\" ran %.2f s of game time (%d frames)\n", scene.buildIndex,
                scene.name.c_str(), runtime.gameTime(), runtime.frameCount());
    return 0;
}
