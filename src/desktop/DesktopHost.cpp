#include "desktop/DesktopHost.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "app/HostDriving.h"
#include "app/Scenes.h"
#include "desktop/StorageNotice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/platform/ImageConversion.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/catalogue/SongImports.h"
#include "mixer/Mixer.h"
#include "render/UiRenderer.h"

namespace Desktop {

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program is loaded, before main: the start that the first frame is measured from.
const Clock::time_point kProgramStart = Clock::now();

// Keeps the fraction: 1500 microseconds give 1.5.
double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The frames of a --bench-frames run: how long each took and what it drew.
struct BenchRecord {
    std::vector<double> times;
    std::vector<int> drawCalls;
    double triangles = 0.0;
    Clock::time_point begin = Clock::now();

    void Add(Clock::time_point frameStart, const Render::GlRenderer& renderer) {
        times.push_back(Milliseconds(Clock::now() - frameStart));
        drawCalls.push_back(renderer.drawCalls());
        triangles += static_cast<double>(renderer.triangles());
    }

    // One line: frames per second, the 99th percentile and median frame times, the draw calls a frame
    // (median, least and most) and the mesh triangles a frame.
    void Print(const char* what, int width, int height) const {
        const double total = Milliseconds(Clock::now() - begin);
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> calls = drawCalls;
        std::sort(calls.begin(), calls.end());
        const std::size_t n = sorted.size();
        std::printf(
            "molehop: bench %zu frames%s at %dx%d: %.1f fps, p99 %.2f ms, median %.2f ms, %d draw calls "
            "(%d to %d), %.0f mesh triangles a frame\n",
            n, what, width, height, n ? 1000.0 * static_cast<double>(n) / total : 0.0,
            n ? sorted[std::min(n - 1, n * 99 / 100)] : 0.0, n ? sorted[n / 2] : 0.0, n ? calls[n / 2] : 0,
            n ? calls.front() : 0, n ? calls.back() : 0, n ? triangles / static_cast<double>(n) : 0.0);
        std::fflush(stdout);
    }
};

Window::Settings WindowSettings(const DesktopOptions& options) {
    Window::Settings s;
    s.width = options.width;
    s.height = options.height;
    s.fullscreen = options.fullscreen;
    // Benchmarks and screenshots draw as fast as they can.
    s.vsync = options.benchFrames == 0 && options.screenshot.empty();
    s.hidden = options.hidden;
    return s;
}

Engine::RuntimeOptions RuntimeOptionsOf(const DesktopOptions& options) {
    Engine::RuntimeOptions r;
    r.realClock = !options.manualClock;
    r.persistentDataPath = options.data;
    r.seed = options.seed.value_or(0u);
    return r;
}

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options)
    : options_(std::move(options)),
      art_(std::async(std::launch::async, PrepareGameArt)),
      window_(WindowSettings(options_)),
      renderer_(options_.programCache),
      runtime_(std::make_unique<Engine::Runtime>(RuntimeOptionsOf(options_))),
      pump_(window_) {
    log_.emplace(options_);
    Engine::ScreenCapture::SetAvailable(true);
    RegisterGameScenes(*runtime_);
    auto played = OpenPlayedRounds(options_);
    if (auto* problem = std::get_if<std::string>(&played)) throw std::invalid_argument(*problem);
    script_ = std::move(std::get<PlayedRounds>(played).script);
    trace_ = std::move(std::get<PlayedRounds>(played).trace);
    ApplyResolution();
    // The sound device, unless muted; a screenshot's manual clock has no use for it.
    if (!options_.mute && !options_.manualClock) {
        ownedDevice_ = std::make_unique<AudioDevice>();
        if (ownedDevice_->opened()) {
            auto mixer = std::make_unique<Mixing::Mixer>(ownedDevice_->sampleRate());
            mixer->SetLatency(ownedDevice_->bufferSeconds());
            Mixing::Mixer& playing = *mixer;
            runtime_->System<Engine::AudioSystem>().SetBackend(std::move(mixer));
            ownedDevice_->Start(playing);
            device_ = ownedDevice_.get();
            audible_ = true;
        } else {
            Engine::Debug::LogWarning("molehop: no sound device (" + ownedDevice_->error() +
                                      "); playing silently");
        }
    }
    std::string songtool = SongImportRunner::FindSongtool();
    if (!songtool.empty()) {
        imports_ = std::make_unique<SongImportRunner>(songtool, Engine::Application::persistentDataPath());
        imports_->Install();
    }
    hostMade_ = Mark();
}

DesktopHost::~DesktopHost() {
    Engine::ScreenCapture::SetAvailable(false);
    // The device stops before the mixer it plays goes with the runtime.
    ownedDevice_.reset();
}

// Uses the drawable size in pixels, which on a dense display is larger than the window's size in
// points.
void DesktopHost::ApplyResolution() {
    Engine::Screen::SetResolution(window_.drawableWidth(), window_.drawableHeight());
    Engine::Screen::SetDpi(window_.dpi());
}

void DesktopHost::StartScene() {
    // The art worker need not be done: a scene that draws on its art waits for just what it uses (the art
    // is made once, behind thread-safe first uses), and the start scene uses none.
    if (auto problem = ApplyDrivingOptions(*runtime_, options_)) throw std::invalid_argument(*problem);
    // The bot's rounds load the play scene themselves.
    if (!options_.autoplay) LoadSceneNamed(*runtime_, options_.scene);
    StorageNotice::Create();
}

void DesktopHost::RouteDropdownPress() {
    if (pump_.pressed()) Render::UiRenderer::PressOptionAt(*runtime_, pump_.pressPosition());
}

bool DesktopHost::Frame(double seconds) {
    EventPump::Result events = pump_.Pump(runtime_->System<Engine::InputSystem>());
    if (script_) {
        if (auto error = script_->BeforeFrame(*runtime_)) {
            std::fprintf(stderr, "molehop: --input %s: %s\n", options_.input.c_str(), error->c_str());
            exitCode_ = 2;
            quit_ = true;
        }
    }
    for (const std::string& file : events.dropped) SongImports::Import(file);
    if (events.resized) ApplyResolution();
    if (events.focusChange >= 0 && options_.pauseOnFocusLoss)
        runtime_->SetApplicationPaused(events.focusChange == 1);
    RouteDropdownPress();
    if (runtime_->manualClock())
        runtime_->Step(seconds > 0.0 ? seconds : runtime_->DefaultStep());
    else
        runtime_->Step();
    renderer_.Render(*runtime_, window_.drawableWidth(), window_.drawableHeight(),
                     static_cast<float>(runtime_->unscaledTime()));
    WriteCaptures();
    window_.Present();
    if (trace_) trace_->AfterFrame();
    if (events.quit) quit_ = true;
    return !quit_ && !runtime_->quitRequested();
}

void DesktopHost::WriteCaptures() {
    auto requests = Engine::ScreenCapture::TakeRequests();
    if (requests.empty()) return;
    // The back buffer still holds the frame just drawn.
    auto picture = renderer_.ReadPixels(window_.drawableWidth(), window_.drawableHeight());
    std::vector<std::uint8_t> png = Engine::ImageConversion::EncodeToPNG(*picture);
    for (auto& request : requests) {
        std::ofstream out(request.path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::string error = out ? "" : "cannot write " + request.path;
        if (request.done) request.done(error);
    }
}

std::shared_ptr<Engine::Texture2D> DesktopHost::Capture() {
    // Drawn again into the back buffer, which a swap leaves undefined.
    renderer_.Render(*runtime_, window_.drawableWidth(), window_.drawableHeight(),
                     static_cast<float>(runtime_->unscaledTime()));
    return renderer_.ReadPixels(window_.drawableWidth(), window_.drawableHeight());
}

void DesktopHost::Pace(Clock::time_point frameStart) {
    double fps = options_.fps > 0.0 ? options_.fps : Engine::Application::targetFrameRate();
    if (fps <= 0 && window_.vsync()) return;
    if (fps <= 0) fps = 60;
    auto next =
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(next);
}

double DesktopHost::Step() const {
    if (!runtime_->manualClock()) return 0.0;
    return options_.fps > 0.0 ? 1.0 / options_.fps : 1.0 / 60.0;
}

// Press and release fall into separate frames, so the game sees the button held for one step. A
// quit during these frames is not checked here; quit_ keeps it for the loop that follows.
void DesktopHost::TapStart() {
    // A frame for the scene to show, then a press and a release in the middle of the window.
    auto& input = runtime_->System<Engine::InputSystem>();
    Frame(Step());
    input.PressPointer({window_.drawableWidth() * 0.5f, window_.drawableHeight() * 0.5f});
    Frame(Step());
    input.ReleasePointer();
    Frame(Step());
}

int DesktopHost::Play() {
    for (;;) {
        auto start = Clock::now();
        if (!Frame()) break;
        Pace(start);
    }
    runtime_->NotifyQuit();
    return exitCode_;
}

int DesktopHost::Autoplay() {
    bool shot = false;
    // With --bench-frames, the rounds' frames (at most that many) are drawn unpaced on the manual
    // clock and measured.
    std::optional<BenchRecord> bench;
    if (options_.benchFrames > 0) bench.emplace();
    std::optional<Clock::time_point> start;
    // Paced before the frame rather than after it, so that the round's trace, written after each frame,
    // reads the music heard as the frame is shown.
    auto frame = [&] {
        if (start && !runtime_->manualClock()) Pace(*start);
        start = Clock::now();
        if (!Frame(Step())) return false;
        if (bench) {
            bench->Add(*start, renderer_);
            if (static_cast<int>(bench->times.size()) >= options_.benchFrames) return false;
        }
        if (ScreenshotDue()) {
            shot = true;
            return false;
        }
        return true;
    };
    int exitCode = PlayAutoplayRounds(*runtime_, options_, "molehop", frame);
    if (bench) bench->Print(" of autoplayed rounds", window_.drawableWidth(), window_.drawableHeight());
    if (exitCode == 0 && !options_.screenshot.empty()) exitCode = shot ? WriteScreenshot() : Screenshot();
    runtime_->NotifyQuit();
    return exitCode != 0 ? exitCode : exitCode_;
}

bool DesktopHost::ScreenshotDue() const {
    return !options_.screenshot.empty() && runtime_->gameTime() + 1e-9 >= options_.at;
}

int DesktopHost::Screenshot() {
    // Enough frames to reach the time, and a bound should the game stop time.
    int frames = static_cast<int>(options_.at / Step()) + 1;
    for (int i = 0; i < frames && !ScreenshotDue(); ++i)
        if (!Frame(Step())) break;
    if (exitCode_ != 0) return exitCode_;
    return WriteScreenshot();
}

int DesktopHost::WriteScreenshot() {
    auto picture = Capture();
    std::vector<std::uint8_t> png = Engine::ImageConversion::EncodeToPNG(*picture);
    std::ofstream out(options_.screenshot, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        std::fprintf(stderr, "molehop: cannot write %s\n", options_.screenshot.c_str());
        return 2;
    }
    std::printf("molehop: wrote %s (%dx%d, game time %.2f s)\n", options_.screenshot.c_str(),
                picture->width(), picture->height(), runtime_->gameTime());
    return 0;
}

int DesktopHost::Bench() {
    BenchRecord bench;
    bench.times.reserve(static_cast<std::size_t>(options_.benchFrames));
    for (int i = 0; i < options_.benchFrames; ++i) {
        auto start = Clock::now();
        bool more = Frame();
        bench.Add(start, renderer_);
        if (i == 0) {
            auto now = Clock::now();
            std::printf(
                "molehop: first frame presented %.1f ms after start (window %.1f, renderer %.1f, "
                "runtime and sound %.1f, scene %.1f, tap-start frames %.1f, this frame %.1f)\n",
                Milliseconds(now - kProgramStart), Milliseconds(windowMade_.at - kProgramStart),
                Milliseconds(rendererMade_.at - windowMade_.at),
                Milliseconds(hostMade_.at - rendererMade_.at), Milliseconds(sceneLoaded_.at - hostMade_.at),
                Milliseconds(started_.at - sceneLoaded_.at), Milliseconds(now - started_.at));
            std::fflush(stdout);
        }
        if (!more) break;
    }
    bench.Print("", window_.drawableWidth(), window_.drawableHeight());
    return 0;
}

int DesktopHost::Run() {
    if (!options_.importFile.empty()) return ImportMusicFile(options_, "molehop");
    StartScene();
    sceneLoaded_ = Mark();
    if (options_.autoplay) return Autoplay();
    if (options_.tapStart) TapStart();
    started_ = Mark();
    if (!options_.screenshot.empty()) return Screenshot();
    if (options_.benchFrames > 0) return Bench();
    return Play();
}

}  // namespace Desktop
