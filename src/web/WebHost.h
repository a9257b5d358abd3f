#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "app/HostDriving.h"
#include "app/PlayedRoundTrace.h"
#include "app/ScriptedInput.h"
#include "engine/core/Runtime.h"
#include "render/GlRenderer.h"
#include "web/Canvas.h"
#include "web/WebAudio.h"
#include "web/WebInput.h"
#include "web/WebOptions.h"

namespace Mixing {
class Mixer;
}

namespace Web {

// The game in a browser page: one runtime on the real clock (a clock of whole frames for a
// benchmark), drawn with WebGL 2 on the page's canvas after every frame, heard through Web Audio fed by
// the mixer, fed by the page's pointer, touch and key events. The browser calls Frame once an animation
// frame; nothing here blocks, so the page stays responsive.
class WebHost {
public:
    // Throws std::runtime_error when the browser gives no WebGL 2 context.
    explicit WebHost(WebOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Applies the driving options and loads the options' scene, or starts the bot's first round
    // (throws std::invalid_argument, with the message for the user, for an unknown scene or song).
    void Start();
    // One frame: the runtime's step, drawing. False once the game asked to quit.
    bool Frame();
    // The page was hidden (true) or shown again.
    void SetHidden(bool hidden);

    Engine::Runtime& runtime() { return *runtime_; }

private:
    void RouteDropdownPress();
    void EndBench();

    WebOptions options_;
    Canvas canvas_;
    Render::GlRenderer renderer_;
    std::unique_ptr<Engine::Runtime> runtime_;
    WebInput input_;
    std::unique_ptr<WebAudio> audio_;
    std::optional<LogRoute> log_;
    std::unique_ptr<AutoplayRounds> rounds_;
    // --input's script (files of the page's own file system) and --trace of rounds played otherwise.
    std::optional<ScriptedInput> script_;
    std::unique_ptr<PlayedRoundTrace> trace_;
    std::vector<double> benchTimes_;
    double lastFrame_ = 0.0;
    int frames_ = 0;
};

}  // namespace Web
