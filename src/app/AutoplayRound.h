#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/AutoPlayer.h"
#include "app/RoundTrace.h"

namespace Engine {
class InputSystem;
class Runtime;
}  // namespace Engine

// One round of the play scene played by the bot: loads the scene, taps start, lets the bot steer
// frame by frame and watches the round until it is won, or lost with no continue coming.
//
// Play runs the round to its end. A host that must hand control back between frames (the browser's
// event loop) plays it a frame at a time instead: Begin, then around each of its own frames
// BeforeFrame (the bot's finger) and AfterFrame (the watch), until AfterFrame is false.
struct AutoplayRound {
    std::string scene = "2";  // the play scene, by build index or name
    double fps = 0.0;         // 0: frames of the length the game asks for
    std::FILE* trace = nullptr;
    // One frame of the host (the window steps, draws and presents); false once the host stops. Empty: the
    // runtime's own step at `fps`.
    std::function<bool()> frame;
    // After every frame (the simulator lets Firebase's workers finish there).
    std::function<void()> afterFrame;

    // The round's summary; an unfinished one when the host stopped during it.
    RoundTrace::Summary Play(Engine::Runtime& runtime, AutoPlayer& bot);
    bool stopped() const { return stopped_; }

    // Loads the play scene; its level is built by the frame that follows.
    void Begin(Engine::Runtime& runtime, AutoPlayer& bot);
    void BeforeFrame();
    // False once the round is over; summary() then says how it went.
    bool AfterFrame();
    RoundTrace::Summary summary() const;

private:
    enum class Phase { Built, Tapping, Playing, Releasing, Done };

    // The start tap on the play screen's start panel, or the start itself when there is no panel.
    void Tap();
    void Started();

    Engine::Runtime* runtime_ = nullptr;
    Engine::InputSystem* input_ = nullptr;
    AutoPlayer* bot_ = nullptr;
    std::optional<RoundTrace> watcher_;
    Phase phase_ = Phase::Done;
    int tapFrames_ = 0;
    double limit_ = 0.0;
    double fellAt_ = -1.0;
    bool stopped_ = false;
};
