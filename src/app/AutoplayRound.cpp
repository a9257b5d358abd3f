#include "app/AutoplayRound.h"

#include "app/HostDriving.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/render/Screen.h"
#include "gameplay/GameManager.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/UIGamePlayController.h"

namespace {

// A fall is final when no continue comes within this much game time (the continue offer's wait).
constexpr double kContinueWait = 6.0;
// A round that neither ends nor falls this long after its music has ended is stuck; without music
// (a level alone) after kNoMusicLimit.
constexpr double kOverrun = 30.0;
constexpr double kNoMusicLimit = 1200.0;

double SongLength() {
    SoundManager* sound = SoundManager::Instance();
    return sound && sound->music && sound->music->clip() ? sound->music->clip()->length() : 0.0;
}

// The start tap on the play screen's start panel, in the middle of the screen, as a player taps it; a
// scene without a play screen starts at once.
void StartTap(const std::function<void()>& step, Engine::InputSystem& input, GameManager& round) {
    UIGamePlayController* screen = UIGamePlayController::Instance();
    if (!screen || !screen->_startPanel || !screen->_startPanel->activeInHierarchy()) {
        round.StartGame();
        return;
    }
    Engine::Vector2 middle(static_cast<float>(Engine::Screen::width()) * 0.5f,
                           static_cast<float>(Engine::Screen::height()) * 0.5f);
    input.PressPointer(middle);
    input.ReleasePointer();
    // A tap is seen down in one frame and up in the next.
    for (int frame = 0; frame < 3 && screen->_startPanel->activeInHierarchy(); ++frame) step();
}

}  // namespace

RoundTrace::Summary AutoplayRound::Play(Engine::Runtime& runtime, AutoPlayer& bot) {
    std::function<void()> step = [&] {
        if (stopped_) return;
        if (frame)
            stopped_ = !frame();
        else if (fps > 0.0)
            runtime.Step(1.0 / fps);
        else
            runtime.Step();
        if (afterFrame) afterFrame();
    };
    LoadSceneNamed(runtime, scene);
    step();  // the level is built before the first frame
    RoundTrace watcher(trace);
    GameManager* round = GameManager::Instance();
    if (!round) return watcher.summary();
    auto& input = runtime.System<Engine::InputSystem>();
    StartTap(step, input, *round);
    watcher.Started();

    double length = SongLength();
    double limit = runtime.gameTime() + (length > 0.0 ? length + kOverrun : kNoMusicLimit);
    double fellAt = -1.0;
    while (!watcher.summary().finished && !stopped_) {
        bot.Feed(input);
        step();
        watcher.Watch();
        if (watcher.fallen() && fellAt < 0.0) fellAt = runtime.gameTime();
        if (!watcher.fallen()) fellAt = -1.0;
        if ((fellAt >= 0.0 && runtime.gameTime() - fellAt > kContinueWait) || runtime.gameTime() > limit)
            watcher.End(false);
    }
    bot.Release(input);
    step();  // the finger is lifted before the next round
    return watcher.summary();
}
