#include "web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "mixer/Mixer.h"
#include "render/UiRenderer.h"

namespace Web {

namespace {

Engine::RuntimeOptions RuntimeOptionsOf(const WebOptions& options) {
    Engine::RuntimeOptions r;
    // A benchmark steps whole frames of game time, so that it shows the same game however fast the
    // browser draws.
    r.realClock = options.benchFrames == 0;
    r.persistentDataPath = options.data;
    r.seed = options.seed.value_or(0u);
    return r;
}

void MixInto(void* user, float* out, int frames, double latencySeconds) {
    auto* mixer = static_cast<Mixing::Mixer*>(user);
    mixer->SetLatency(latencySeconds);
    mixer->Mix(out, frames);
}

// What the page and its tests read of the game: frames drawn, and when the first was (milliseconds
// since the page's navigation began).
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, ReportFrame, (int frames), {
    Module.molehopFrames = frames;
    if (frames == 1) {
        Module.molehopFirstFrame = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(double, NowMilliseconds, (), { return performance.now(); });
// clang-format on

}  // namespace

// What the page (and its tests) can read of the game, as a player sees it: the active scene and, in a
// round, the ball's world position; as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* molehop_web_probe() {
    static std::string text;
    nlohmann::json probe;
    probe["scene"] = Engine::SceneManager::GetActiveScene().name;
    if (Engine::GameObject* ball = Engine::GameObject::FindWithTag("Player")) {
        Engine::Vector3 at = ball->transform().position();
        probe["ball"] = {at.x, at.y, at.z};
    }
    text = probe.dump();
    return text.c_str();
}

// A stored setting (the progress store's integers: "higscore0", "rank0"), -1 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int molehop_web_setting(const char* key) {
    return Engine::PlayerPrefs::GetInt(key, -1);
}

WebHost::WebHost(WebOptions options)
    : options_(std::move(options)),
      runtime_(std::make_unique<Engine::Runtime>(RuntimeOptionsOf(options_))),
      input_(canvas_, runtime_->System<Engine::InputSystem>()) {
    log_.emplace(options_);
    RegisterGameScenes(*runtime_);
    auto played = OpenPlayedRounds(options_);
    if (auto* problem = std::get_if<std::string>(&played)) throw std::invalid_argument(*problem);
    script_ = std::move(std::get<PlayedRounds>(played).script);
    trace_ = std::move(std::get<PlayedRounds>(played).trace);
    // No worker thread here: the first round's art is made now, before the first frame.
    PrepareGameArt();
    Engine::Screen::SetResolution(canvas_.width(), canvas_.height());
    Engine::Screen::SetDpi(static_cast<float>(96.0 * canvas_.pixelScale()));
    // A benchmark's clock of whole frames has no use for sound.
    if (!options_.mute && options_.benchFrames == 0) {
        audio_ = std::make_unique<WebAudio>();
        if (audio_->opened()) {
            auto mixer = std::make_unique<Mixing::Mixer>(audio_->sampleRate());
            mixer->SetLatency(2 * audio_->bufferSeconds());
            Mixing::Mixer& playing = *mixer;
            runtime_->System<Engine::AudioSystem>().SetBackend(std::move(mixer));
            audio_->Start(&MixInto, &playing);
        } else {
            Engine::Debug::LogWarning("molehop-web: this browser has no Web Audio; playing silently");
            audio_.reset();
        }
    }
}

WebHost::~WebHost() {
    // The sound stops before the mixer it plays goes with the runtime.
    audio_.reset();
}

void WebHost::Start() {
    if (auto problem = ApplyDrivingOptions(*runtime_, options_)) throw std::invalid_argument(*problem);
    if (!options_.autoplay) {
        LoadSceneNamed(*runtime_, options_.scene);
        return;
    }
    rounds_ = std::make_unique<AutoplayRounds>(*runtime_, options_, "molehop-web");
    if (!rounds_->Begin()) rounds_.reset();
}

void WebHost::RouteDropdownPress() {
    Engine::Vector2 at;
    if (input_.TakePress(at)) Render::UiRenderer::PressOptionAt(*runtime_, at);
}

bool WebHost::Frame() {
    double started = NowMilliseconds();
    if (canvas_.Fit()) Engine::Screen::SetResolution(canvas_.width(), canvas_.height());
    RouteDropdownPress();
    if (rounds_) rounds_->BeforeFrame();
    if (script_) {
        if (auto error = script_->BeforeFrame(*runtime_))
            throw std::runtime_error("--input " + options_.input + ": " + *error);
    }
    if (runtime_->manualClock())
        runtime_->Step(options_.fps > 0.0 ? 1.0 / options_.fps : runtime_->DefaultStep());
    else
        runtime_->Step();
    renderer_.Render(*runtime_, canvas_.width(), canvas_.height(),
                     static_cast<float>(runtime_->unscaledTime()));
    ReportFrame(++frames_);
    if (trace_) trace_->AfterFrame();
    // The bot's rounds over, the page plays on as a person would.
    if (rounds_ && !rounds_->AfterFrame()) {
        std::printf("molehop-web: autoplay done, exit %d\n", rounds_->exitCode());
        std::fflush(stdout);
        rounds_.reset();
        if (options_.benchFrames > 0) EndBench();
    }
    if (options_.benchFrames > 0) {
        // A frame's time is from the start of one to the start of the next: the browser's own work of
        // showing it (compositing, the GPU process) is in it.
        if (lastFrame_ > 0.0) benchTimes_.push_back(started - lastFrame_);
        lastFrame_ = started;
        if (static_cast<int>(benchTimes_.size()) >= options_.benchFrames) EndBench();
    }
    return !runtime_->quitRequested();
}

void WebHost::EndBench() {
    if (benchTimes_.empty()) return;
    std::vector<double> sorted = benchTimes_;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double t : benchTimes_) total += t;
    const std::size_t n = sorted.size();
    std::printf(
        "molehop-web: bench %zu frames of autoplayed rounds at %dx%d: %.1f fps, p99 %.2f ms, median %.2f "
        "ms\n",
        n, canvas_.width(), canvas_.height(), 1000.0 * static_cast<double>(n) / total,
        sorted[std::min(n - 1, n * 99 / 100)], sorted[n / 2]);
    std::fflush(stdout);
    benchTimes_.clear();
    options_.benchFrames = 0;
    rounds_.reset();
}

void WebHost::SetHidden(bool hidden) {
    runtime_->SetApplicationPaused(hidden);
}

}  // namespace Web
