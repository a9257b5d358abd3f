// The headless simulator: steps the game on a manual clock, with no window and no sound.
#include <cstdio>
#include <optional>
#include <string>

#include "app/AdsDemo.h"
#include "app/AutoplayRound.h"
#include "app/Scenes.h"
#include "app/ScriptedInput.h"
#include "app/SimOptions.h"
#include "engine/Engine.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "sdk/common/EventLog.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"

namespace {

// Takes one to eight decimal digits. The length limit keeps std::stoi in range: "99999999" fits an
// int, while a sign, a space or a ninth digit makes the text a scene name instead.
bool IsIndex(const std::string& scene) {
    return !scene.empty() && scene.size() < 9 && scene.find_first_not_of("0123456789") == std::string::npos;
}

// Why `song` is not a song of the catalogue, if it is not.
std::optional<std::string> CheckSong(int song) {
    // Declared outside the try block because the range check below needs the count after a
    // successful load.
    std::size_t songs = 0;
    try {
        songs = SongCatalogue::Load()->songs.size();
    } catch (const CatalogueException& e) {
        return std::string("the song catalogue cannot be read: ") + e.what();
    }
    // The cast turns a negative number into a huge one, which is refused as well. With 12 songs,
    // 11 passes and 12 gets the message.
    if (static_cast<std::size_t>(song) < songs) return std::nullopt;
    return "the catalogue has " + std::to_string(songs) + " songs, from 0";
}

// Plays the rounds of --autoplay, one summary line each.
int Autoplay(Engine::Runtime& runtime, const SimOptions& options) {
    // A null trace is normal when no path was given, so the check below tests the path as well.
    // Opening with "w" empties an existing file.
    std::FILE* trace = options.trace.empty() ? nullptr : std::fopen(options.trace.c_str(), "w");
    if (!options.trace.empty() && !trace) {
        std::fprintf(stderr, "molehop-sim: --trace %s: cannot write there\n", options.trace.c_str());
        return 2;
    }
    AutoplayRound round;
    round.scene = options.scene;
    round.fps = options.fps;
    round.trace = trace;
    // The same wait as in main's frame loop, so that autoplayed rounds do not depend on the
    // machine's speed either.
    round.afterFrame = [] { Firebase::FirebaseSubstitute::Current().WaitForWorkers(60.0); };
    AutoPlayer bot;
    int exitCode = 0;
    for (int i = 0; i < options.rounds; ++i) {
        RoundTrace::Summary summary = round.Play(runtime, bot);
        // A total of zero is an error only when the round also did not finish. The loop is left by
        // break, not by return, so that the trace file is still closed.
        if (summary.total == 0 && !summary.finished) {
            std::fprintf(stderr, "molehop-sim: scene %s has no round to play\n", options.scene.c_str());
            exitCode = 2;
            break;
        }
        std::printf("%s\n", RoundTrace::SummaryLine(summary, PlayerPrefsController::MusicPlay()).c_str());
        // Pushes each line out at once, so a reader on a pipe sees a round's result while the next
        // one runs.
        std::fflush(stdout);
    }
    if (trace) std::fclose(trace);
    return exitCode;
}

// --list-songs: the catalogue the game would show, shipped songs then the player's own.
int ListSongs() {
    try {
        auto data = SongCatalogue::Load([](const std::string&) { return nullptr; });
        for (std::size_t i = 0; i < data->songs.size(); ++i) {
            // The name can be null, and passing null to %s is undefined, hence the "?" below.
            const char* unlock = TypeSongName(data->songs[i].typeSong);
            std::printf("song %zu \"%s\" %s\n", i, data->songs[i].s_Name.c_str(), unlock ? unlock : "?");
        }
        return 0;
    } catch (const CatalogueException& e) {
        std::fprintf(stderr, "molehop-sim: song catalogue: %s\n", e.what());
        return 2;
    }
}

// Reports a bad script itself, so the caller only has to stop when the result is empty.
std::optional<ScriptedInput> LoadScript(const std::string& path) {
    try {
        return ScriptedInput::Load(path);
    } catch (const ScriptError& e) {
        std::string where = e.line() > 0 ? path + ":" + std::to_string(e.line()) : path;
        std::fprintf(stderr, "molehop-sim: --input %s: %s\n", where.c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    // A value from Parse ends the program with that exit code; an empty result means carry on.
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.persistentDataPath = options.data;
    if (options.seed) runtimeOptions.seed = *options.seed;
    Engine::Runtime runtime(runtimeOptions);
    if (options.listSongs) return ListSongs();
    std::optional<ScriptedInput> script;
    // The assignment runs only when a path was given. Without one, script stays empty and the
    // frame loop skips it.
    if (!options.input.empty() && !(script = LoadScript(options.input))) return 2;
    RegisterGameScenes(runtime);
    if (options.song >= 0) {
        // Checked before it is stored, so a number outside the catalogue does not replace the
        // player's saved choice.
        if (auto problem = CheckSong(options.song)) {
            std::fprintf(stderr, "molehop-sim: --song %d: %s\n", options.song, problem->c_str());
            return 2;
        }
        PlayerPrefsController::SetMusicPlay(options.song);
    }
    if (!options.eventsLog.empty()) Sdk::EventLog::Current()->SetPath(options.eventsLog);
    IronSourceAgent::Current().SetMode(*ParseIronSourceMode(options.ads));
    if (!options.adsRewarded.empty())
        IronSourceAgent::Current().SetMode(IronSourceAdUnits::REWARDED_VIDEO,
                                           *ParseIronSourceMode(options.adsRewarded));

    // The scene may be given as a build index or as a name: "1" asks for index 1, "ListSong" for
    // the name. The scenes must be registered before this lookup.
    bool byIndex = IsIndex(options.scene);
    if (byIndex ? !runtime.HasScene(std::stoi(options.scene)) : !runtime.HasScene(options.scene)) {
        std::fprintf(stderr, "molehop-sim: --scene %s: no such scene\n", options.scene.c_str());
        return 2;
    }
    // Autoplay passes the scene to the round itself and returns here, so the script, the ads demo
    // and the length in seconds have no effect on it.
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
    Engine::Scene shown;
    // The small margin absorbs rounding. Ten steps of 0.1 s add up to 0.9999999999999999, and
    // without it an eleventh frame would run for a one-second limit.
    while (runtime.realtimeSinceStartup() + 1e-9 < end) {
        if (script) {
            // Called before Step so that the frame about to run sees the input. An error text ends
            // the run, but the game is still told that it quits.
            if (auto error = script->BeforeFrame(runtime)) {
                runtime.NotifyQuit();
                std::fprintf(stderr, "molehop-sim: --input %s: %s\n", options.input.c_str(), error->c_str());
                return 2;
            }
        }
        // A scene change made inside Step is reported on the next pass. One made in the last frame
        // therefore appears only in the closing line.
        if (!(runtime.activeScene() == shown)) {
            shown = runtime.activeScene();
            std::printf("scene %d \"%s\" at %.2f s\n", shown.buildIndex, shown.name.c_str(),
                        runtime.realtimeSinceStartup());
            std::fflush(stdout);
        }
        runtime.Step();
        firebase.WaitForWorkers(60.0);
    }
    runtime.NotifyQuit();

    const auto& scene = runtime.activeScene();
    std::printf("molehop-sim: scene %d \"%s\" ran %.2f s of game time (%d frames)\n", scene.buildIndex,
                scene.name.c_str(), runtime.gameTime(), runtime.frameCount());
    return 0;
}
