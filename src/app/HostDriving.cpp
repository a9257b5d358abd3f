/*
 * Turns the parsed command line into a session: it routes the log, applies the options to the
 * runtime and the SDK substitutes, and plays bot rounds or imports a music file. Problems come
 * back as text, or as exit code 2 with a line on standard error; results go to standard output.
 * PlayAutoplayRounds drives AutoplayRounds, whose Begin must succeed before each frame is
 * bracketed by BeforeFrame and AfterFrame.
 */
#include "app/HostDriving.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/AutoplayRound.h"
#include "app/SongImportRunner.h"
#include "engine/core/Application.h"
#include "engine/core/ConsoleSink.h"
#include "engine/core/Debug.h"
#include "engine/core/FileSink.h"
#include "engine/core/LogSink.h"
#include "engine/core/Runtime.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "gameplay/catalogue/SongImports.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ScriptLines.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "sdk/firebase/RemoteConfigScript.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"
#include "sdk/ironsource/IronSourceScript.h"

namespace {

// Fewer than nine digits keeps std::stoi in range: 99999999 still fits a 32-bit int. A longer run
// of digits, or an empty string, is looked up as a scene name instead.
bool IsIndex(const std::string& scene) {
    return !scene.empty() && scene.size() < 9 && scene.find_first_not_of("0123456789") == std::string::npos;
}

// Why `song` is not a song of the catalogue, if it is not.
std::optional<std::string> CheckSong(int song) {
    std::size_t songs = 0;
    try {
        songs = SongCatalogue::Load()->songs.size();
    } catch (const CatalogueException& e) {
        return std::string("the song catalogue cannot be read: ") + e.what();
    }
    // The cast needs a song that is not negative, which ApplyDrivingOptions checks first. With 12
    // songs, 11 passes and 12 gets the message.
    if (static_cast<std::size_t>(song) < songs) return std::nullopt;
    return "the catalogue has " + std::to_string(songs) + " songs, from 0";
}

// Runs `apply` on a substitute's script file; the message names the option, the file and the line.
template <class Apply>
std::optional<std::string> ApplyScript(const char* option, const std::string& path, Apply apply) {
    if (path.empty()) return std::nullopt;
    try {
        apply(path);
        return std::nullopt;
    } catch (const Sdk::ScriptLineError& e) {
        std::string where = e.line() > 0 ? path + ":" + std::to_string(e.line()) : path;
        return std::string(option) + " " + where + ": " + e.what();
    }
}

}  // namespace

LogRoute::LogRoute(const SimOptions& options) {
    auto file =
        std::make_shared<Engine::FileSink>(Engine::Application::persistentDataPath() + "/molehop.log");
    if (!file->opened()) return;  // the console keeps it all
    sinks_ = {file, std::make_shared<Engine::ConsoleSink>(!options.verbose)};
    Engine::Debug::ReplaceConsole(sinks_);
}

LogRoute::~LogRoute() {
    // An empty list means the log file did not open and the console was not replaced, so there is
    // nothing to undo.
    if (sinks_.empty()) return;
    for (const auto& sink : sinks_) Engine::Debug::RemoveSink(sink);
    Engine::Debug::AddSink(std::make_shared<Engine::ConsoleSink>());
}

bool HasSceneNamed(const Engine::Runtime& runtime, const std::string& scene) {
    return IsIndex(scene) ? runtime.HasScene(std::stoi(scene)) : runtime.HasScene(scene);
}

void LoadSceneNamed(Engine::Runtime& runtime, const std::string& scene) {
    if (IsIndex(scene))
        runtime.LoadSceneNow(std::stoi(scene));
    else
        runtime.LoadSceneNow(scene);
}

std::optional<std::string> ApplyDrivingOptions(Engine::Runtime& runtime, const SimOptions& options) {
    // Options take effect in turn and the first problem ends the function, so those before it stay
    // applied; a caller should not go on after a message.
    if (options.song >= 0) {
        if (auto problem = CheckSong(options.song))
            return "--song " + std::to_string(options.song) + ": " + *problem;
        PlayerPrefsController::SetMusicPlay(options.song);
    }
    if (!options.eventsLog.empty()) Sdk::EventLog::Current()->SetPath(options.eventsLog);
    // The general mode goes first so that the rewarded-video mode can then differ from it, and the
    // script comes after both. The parsed modes are dereferenced unchecked, so the names must
    // already be valid ones.
    IronSourceAgent::Current().SetMode(*ParseIronSourceMode(options.ads));
    if (!options.adsRewarded.empty())
        IronSourceAgent::Current().SetMode(IronSourceAdUnits::REWARDED_VIDEO,
                                           *ParseIronSourceMode(options.adsRewarded));
    if (auto problem = ApplyScript("--ads-script", options.adsScript, [](const std::string& path) {
            IronSourceScript::Load(path).ApplyTo(IronSourceAgent::Current());
        }))
        return problem;
    if (auto problem =
            ApplyScript("--remote-config-script", options.remoteConfigScript, [](const std::string& path) {
                Firebase::RemoteConfigScript::Load(path, Firebase::FirebaseSubstitute::Current());
            }))
        return problem;
    if (!HasSceneNamed(runtime, options.scene)) return "--scene " + options.scene + ": no such scene";
    return std::nullopt;
}

std::variant<PlayedRounds, std::string> OpenPlayedRounds(const SimOptions& options) {
    PlayedRounds rounds;
    if (!options.input.empty()) {
        try {
            rounds.script = ScriptedInput::Load(options.input);
        } catch (const ScriptError& e) {
            std::string where = e.line() > 0 ? options.input + ":" + std::to_string(e.line()) : options.input;
            return "--input " + where + ": " + e.what();
        }
    }
    // Under --autoplay the trace stays unopened here, because AutoplayRounds::Begin opens the same
    // path for writing.
    if (!options.autoplay && !options.trace.empty() &&
        !(rounds.trace = PlayedRoundTrace::Open(options.trace)))
        return "--trace " + options.trace + ": cannot write there";
    return rounds;
}

// The runtime and the options are kept by reference and must outlive this object; the program name
// is kept as its own string.
AutoplayRounds::AutoplayRounds(Engine::Runtime& runtime, const SimOptions& options, std::string program)
    : runtime_(runtime),
      options_(options),
      program_(std::move(program)),
      bot_(std::make_unique<AutoPlayer>()),
      round_(std::make_unique<AutoplayRound>()) {}

AutoplayRounds::~AutoplayRounds() {
    if (trace_) std::fclose(trace_);
}

bool AutoplayRounds::Begin() {
    if (!options_.trace.empty()) {
        trace_ = std::fopen(options_.trace.c_str(), "w");
        if (!trace_) {
            std::fprintf(stderr, "%s: --trace %s: cannot write there\n", program_.c_str(),
                         options_.trace.c_str());
            exitCode_ = 2;
            return false;
        }
    }
    round_->scene = options_.scene;
    round_->trace = trace_;
    round_->Begin(runtime_, *bot_);
    return true;
}

void AutoplayRounds::BeforeFrame() {
    round_->BeforeFrame();
}

bool AutoplayRounds::AfterFrame() {
    if (round_->AfterFrame()) return true;
    RoundTrace::Summary summary = round_->summary();
    // A round that ends unfinished with a total of zero had nothing to play; this stops the run
    // with code 2 and prints no summary.
    if (summary.total == 0 && !summary.finished) {
        std::fprintf(stderr, "%s: scene %s has no round to play\n", program_.c_str(), options_.scene.c_str());
        exitCode_ = 2;
        return false;
    }
    std::printf("%s\n", RoundTrace::SummaryLine(summary, PlayerPrefsController::MusicPlay()).c_str());
    std::fflush(stdout);
    // With --rounds 3, played_ reaches 1 and 2 and another round begins, then 3 ends the run. The
    // test follows the summary, so a value of 0 would still play one round.
    if (++played_ >= options_.rounds) return false;
    round_->Begin(runtime_, *bot_);
    return true;
}

int PlayAutoplayRounds(Engine::Runtime& runtime, const SimOptions& options, const std::string& program,
                       std::function<bool()> frame, std::function<void()> afterFrame) {
    AutoplayRounds rounds(runtime, options, program);
    for (bool more = rounds.Begin(); more; more = rounds.AfterFrame()) {
        rounds.BeforeFrame();
        // A host's own frame function replaces the runtime's step. When it returns false the loop
        // breaks before AfterFrame, so the current round prints no summary and the exit code stays
        // as it was.
        if (frame) {
            if (!frame()) break;
        } else if (options.fps > 0.0) {
            runtime.Step(1.0 / options.fps);
        } else {
            runtime.Step();
        }
        if (afterFrame) afterFrame();
    }
    return rounds.exitCode();
}

std::string SongLine(const DataSong& data, std::size_t index) {
    const char* unlock = TypeSongName(data.songs[index].typeSong);
    return "song " + std::to_string(index) + " \"" + data.songs[index].s_Name + "\" " +
           (unlock ? unlock : "?");
}

int ImportMusicFile(const SimOptions& options, const std::string& program) {
    auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "%s: --import %s: %s\n", program.c_str(), options.importFile.c_str(),
                     message.c_str());
        return 2;
    };
    std::string songtool = SongImportRunner::FindSongtool();
    if (songtool.empty()) return fail("this build has no songtool to import with");
    std::string error;
    {
        SongImportRunner runner(songtool, Engine::Application::persistentDataPath());
        runner.Install();
        // Counted before the import starts: if finished goes from 4 to 5 the import succeeded, and
        // if it is still 4 once running clears, the message says why.
        int before = SongImports::Poll().finished;
        if (!SongImports::Import(options.importFile)) return fail(SongImports::Poll().message);
        while (SongImports::Poll().running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (SongImports::Poll().finished == before) error = SongImports::Poll().message;
    }
    if (!error.empty()) return fail(error);
    try {
        // The callback returns null whatever it is asked for, since the printed line needs just a
        // name and a type.
        auto data = SongCatalogue::Load([](const std::string&) { return nullptr; });
        if (data->songs.empty()) return fail("the catalogue holds no song after the import");
        // The last entry is taken to be the song just imported; the check for an empty list keeps
        // size() - 1 from wrapping round.
        std::printf("%s\n", SongLine(*data, data->songs.size() - 1).c_str());
        return 0;
    } catch (const CatalogueException& e) {
        return fail(std::string("song catalogue: ") + e.what());
    }
}
