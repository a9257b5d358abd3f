// The headless simulator: steps the game on a manual clock, with no window and no sound.
#include <cstdio>
#include <string>

#include "app/AdsDemo.h"
#include "app/AutoplayRound.h"
#include "app/Scenes.h"
#include "app/SimOptions.h"
#include "engine/Engine.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "sdk/common/EventLog.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"

namespace {

bool IsIndex(const std::string& scene) {
    return !scene.empty() && scene.size() < 9 && scene.find_first_not_of("0123456789") == std::string::npos;
}

// Plays the rounds of --autoplay, one summary line each.
int Autoplay(Engine::Runtime& runtime, const SimOptions& options) {
    std::FILE* trace = options.trace.empty() ? nullptr : std::fopen(options.trace.c_str(), "w");
    if (!options.trace.empty() && !trace) {
        std::fprintf(stderr, "molehop-sim: --trace %s: cannot write there\n", options.trace.c_str());
        return 2;
    }
    AutoplayRound round;
    round.scene = options.scene;
    round.fps = options.fps;
    round.trace = trace;
    round.afterFrame = [] { Firebase::FirebaseSubstitute::Current().WaitForWorkers(60.0); };
    AutoPlayer bot;
    int exitCode = 0;
    for (int i = 0; i < options.rounds; ++i) {
        RoundTrace::Summary summary = round.Play(runtime, bot);
        if (summary.total == 0 && !summary.finished) {
            std::fprintf(stderr, "molehop-sim: scene %s has no round to play\n", options.scene.c_str());
            exitCode = 2;
            break;
        }
        std::printf("%s\n", RoundTrace::SummaryLine(summary, PlayerPrefsController::MusicPlay()).c_str());
        std::fflush(stdout);
    }
    if (trace) std::fclose(trace);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.persistentDataPath = options.data;
    if (options.seed) runtimeOptions.seed = *options.seed;
    Engine::Runtime runtime(runtimeOptions);
    RegisterGameScenes(runtime);
    if (options.song >= 0) PlayerPrefsController::SetMusicPlay(options.song);
    if (!options.eventsLog.empty()) Sdk::EventLog::Current()->SetPath(options.eventsLog);
    IronSourceAgent::Current().SetMode(*ParseIronSourceMode(options.ads));
    if (!options.adsRewarded.empty())
        IronSourceAgent::Current().SetMode(IronSourceAdUnits::REWARDED_VIDEO,
                                           *ParseIronSourceMode(options.adsRewarded));

    bool byIndex = IsIndex(options.scene);
    if (byIndex ? !runtime.HasScene(std::stoi(options.scene)) : !runtime.HasScene(options.scene)) {
        std::fprintf(stderr, "molehop-sim: --scene %s: no such scene\n", options.scene.c_str());
        return 2;
    }
    if (options.autoplay) {
        int exitCode = Autoplay(runtime, options);
        runtime.NotifyQuit();
        return exitCode;
    }
    if (byIndex)
        runtime.LoadSceneNow(std::stoi(options.scene));
    else
        runtime.LoadSceneNow(options.scene);
    if (options.adsDemo) Engine::GameObject::Create("AdsDemo").AddComponent<AdsDemo>();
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
