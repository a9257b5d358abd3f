#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "app/AutoPlayer.h"
#include "app/RoundTrace.h"

namespace Engine {
class Runtime;
}  // namespace Engine

// One round of the play scene played by the bot: loads the scene, taps start, lets the bot steer
// frame by frame and watches the round until it is won, or lost with no continue coming.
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

private:
    bool stopped_ = false;
};
