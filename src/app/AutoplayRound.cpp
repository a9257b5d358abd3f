#include "app/AutoplayRound.h"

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

}  // namespace

RoundTrace::Summary AutoplayRound::Play(Engine::Runtime& runtime, AutoPlayer& bot) const {
    auto step = [&] {
        if (fps > 0.0)
            runtime.Step(1.0 / fps);
        else
            runtime.Step();
        if (afterFrame) afterFrame();
    };
    if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos)
        runtime.LoadSceneNow(std::stoi(scene));
    else
        runtime.LoadSceneNow(scene);
    step();  // the level is built before the first frame
    RoundTrace watcher(trace);
    GameManager* round = GameManager::Instance();
    if (!round) return watcher.summary();
    // The start tap, on the screen's start panel when there is one: left up, the panel would take the
    // bot's first release as a second start.
    if (UIGamePlayController* screen = UIGamePlayController::Instance())
        screen->PanelStart_Click();
    else
        round->StartGame();
    watcher.Started();

    auto& input = runtime.System<Engine::InputSystem>();
    double length = SongLength();
    double limit = runtime.gameTime() + (length > 0.0 ? length + kOverrun : kNoMusicLimit);
    double fellAt = -1.0;
    while (!watcher.summary().finished) {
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
