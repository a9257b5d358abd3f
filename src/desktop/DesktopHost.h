#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "app/HostDriving.h"
#include "app/PlayedRoundTrace.h"
#include "app/ScriptedInput.h"
#include "app/SongImportRunner.h"
#include "desktop/AudioDevice.h"
#include "desktop/DesktopOptions.h"
#include "desktop/EventPump.h"
#include "desktop/Window.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture2D.h"
#include "render/GlRenderer.h"

namespace Desktop {

// The game in a window: one runtime on the real clock (or a manual one for screenshots and tests),
// drawn by the GL renderer after every frame, heard through the mixer on the sound device, fed by the
// window's events. Frames are paced by vsync, or by a sleep to Application::targetFrameRate.
class DesktopHost {
public:
    // Throws std::runtime_error when there is no display or no OpenGL 3.3 core context.
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Plays, writes the screenshot or runs the benchmark, as the options say; the exit code.
    int Run();

    // Applies the driving options and loads the options' scene (throws std::invalid_argument, with the
    // message for the user, for an unknown scene or song).
    void StartScene();
    // One frame: events, the runtime's step (by `seconds` on a manual clock), drawing, presenting.
    // False once the game or the window asked to quit.
    bool Frame(double seconds = 0.0);
    // The frame as it was drawn last.
    std::shared_ptr<Engine::Texture2D> Capture();

    Engine::Runtime& runtime() { return *runtime_; }
    Window& window() { return window_; }
    Render::GlRenderer& renderer() { return renderer_; }
    bool audible() const { return audible_; }

private:
    void ApplyResolution();
    void RouteDropdownPress();
    // Writes the pictures of the screen the game asked for, from the frame just drawn.
    void WriteCaptures();
    void Pace(std::chrono::steady_clock::time_point frameStart);
    // The frame's step on the manual clock (0: the real clock's own).
    double Step() const;
    void TapStart();
    int Play();
    // The bot plays the rounds; with --screenshot, until the picture is taken.
    int Autoplay();
    bool ScreenshotDue() const;
    int Screenshot();
    int WriteScreenshot();
    int Bench();

    // When a stage of the start-up was done, for the benchmark's account of it.
    struct Mark {
        std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
    };

    DesktopOptions options_;
    // The game's art, made on a worker thread while the window opens and the first scene starts.
    std::future<void> art_;
    Window window_;
    Mark windowMade_;
    Render::GlRenderer renderer_;
    Mark rendererMade_;
    std::unique_ptr<Engine::Runtime> runtime_;
    AudioDevice* device_ = nullptr;
    std::unique_ptr<AudioDevice> ownedDevice_;
    EventPump pump_;
    std::optional<LogRoute> log_;
    std::optional<ScriptedInput> script_;
    // The rounds played by hand or by --input, with --trace (the bot's rounds trace themselves).
    std::unique_ptr<PlayedRoundTrace> trace_;
    // Imports the music files dropped on the window.
    std::unique_ptr<SongImportRunner> imports_;
    int exitCode_ = 0;
    bool audible_ = false;
    bool quit_ = false;
    Mark hostMade_, sceneLoaded_, started_;
};

}  // namespace Desktop
