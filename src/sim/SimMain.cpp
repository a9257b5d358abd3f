
// The headless simulator: steps the game on a manual clock, with no window and no sound.
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HostDriving.h"
#include "app/PlayedRoundTrace.h"
#include "app/Scenes.h"
#include "app/ScriptedInput.h"
#include "app/SimOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "sim/AdsDemo.h"

namespace {

// The simulator's own options, beside the driving ones both hosts share.
struct SimOnly {
    double seconds = 1.0;    // game time to run
    bool adsDemo = false;    // ask for a rewarded video a few seconds after start and print the outcome
    bool listSongs = false;  // print the catalogue and stop
};

SimOptions::HostCommandLine CommandLine(SimOnly& own) {
    SimOptions::HostCommandLine host;
    host.program = "molehop-sim";
    host.description = "molehop-sim: the whole game on a manual clock, with no window and no sound";
    host.addOptions = [&own](CLI::App& app) {
        app.add_option("--seconds", own.seconds, "game time to run, in seconds")
            ->check(SimOptions::Between(0.0, 1e6))
            ->capture_default_str();
        app.add_flag("--ads-demo", own.adsDemo,
                     "4 s after start, ask for a rewarded video as a screen does and print what comes back");
        app.add_flag("--list-songs", own.listSongs,
                     "print the song catalogue, one 'song INDEX \"NAME\" UNLOCK-TYPE' a line");
    };
    return host;
}

// --list-songs: the catalogue the game would show, shipped songs then the player's own.
int ListSongs() {
    try {
        auto data = SongCatalogue::Load([](const std::string&) { return nullptr; });
        for (std::size_t i = 0; i < data->songs.size(); ++i) std::printf("%s\n", SongLine(*data, i).c_str());
        return 0;
    } catch (const CatalogueException& e) {
        std::fprintf(stderr, "molehop-sim: song catalogue: %s\n", e.what());
        return 2;
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "molehop-sim: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    SimOnly own;
    if (auto exitCode = options.Parse(argc, argv, CommandLine(own))) return *exitCode;

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.persistentDataPath = options.data;
    if (options.seed) runtimeOptions.seed = *options.seed;
    Engine::Runtime runtime(runtimeOptions);
    LogRoute log(options);
    if (own.listSongs) return ListSongs();
    if (!options.importFile.empty()) return ImportMusicFile(options, "molehop-sim");
    auto opened = OpenPlayedRounds(options);
    if (auto* problem = std::get_if<std::string>(&opened)) return Fail(*problem);
    auto& [script, trace] = std::get<PlayedRounds>(opened);
    RegisterGameScenes(runtime);
    if (auto problem = ApplyDrivingOptions(runtime, options)) return Fail(*problem);

    // Frame by frame; after each, Firebase's workers finish what the frame started, so a run gives the
    // same results however fast the machine is (a silent server holds it up to its time-out).
    auto& firebase = Firebase::FirebaseSubstitute::Current();
    if (options.autoplay) {
        int exitCode = PlayAutoplayRounds(runtime, options, "molehop-sim", {},
                                          [&firebase] { firebase.WaitForWorkers(60.0); });
        runtime.NotifyQuit();
        return exitCode;
    }
    LoadSceneNamed(runtime, options.scene);
    if (own.adsDemo) Engine::GameObject::Create("AdsDemo").AddComponent<AdsDemo>();
    double end = runtime.realtimeSinceStartup() + own.seconds;
    Engine::Scene shown;
    while (runtime.realtimeSinceStartup() + 1e-9 < end) {
        if (script) {
            if (auto error = script->BeforeFrame(runtime)) {
                runtime.NotifyQuit();
                return Fail("--input " + options.input + ": " + *error);
            }
        }
        if (!(runtime.activeScene() == shown)) {
            shown = runtime.activeScene();
            std::printf("scene %d \"%s\" at %.2f s\n", shown.buildIndex, shown.name.c_str(),
                        runtime.realtimeSinceStartup());
            std::fflush(stdout);
        }
        runtime.Step();
        firebase.WaitForWorkers(60.0);
        if (trace) trace->AfterFrame();
    }
    runtime.NotifyQuit();

    const auto& scene = runtime.activeScene();
    std::printf("molehop-sim: scene %d \"%s\" ran %.2f s of game time (%d frames)\n", scene.buildIndex,
                scene.name.c_str(), runtime.gameTime(), runtime.frameCount());
    return 0;
}
