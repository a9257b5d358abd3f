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
// A tap is seen down in one frame and up in the next: the start panel goes within this many frames.
constexpr int kTapFrames = 3;

double SongLength() {
    SoundManager* sound = SoundManager::Instance();
    return sound && sound->music && sound->music->clip() ? sound->music->clip()->length() : 0.0;
}

bool StartPanelShown() {
    UIGamePlayController* screen = UIGamePlayController::Instance();
    return screen && screen->_startPanel && screen->_startPanel->activeInHierarchy();
}

}  // namespace

RoundTrace::Summary AutoplayRound::Play(Engine::Runtime& runtime, AutoPlayer& bot) {
    Begin(runtime, bot);
    do {
        BeforeFrame();
        if (frame)
            stopped_ = !frame();
        else if (fps > 0.0)
            runtime.Step(1.0 / fps);
        else
            runtime.Step();
        if (afterFrame) afterFrame();
    } while (!stopped_ && AfterFrame());
    return summary();
}

void AutoplayRound::Begin(Engine::Runtime& runtime, AutoPlayer& bot) {
    runtime_ = &runtime;
    input_ = &runtime.System<Engine::InputSystem>();
    bot_ = &bot;
    watcher_.reset();
    phase_ = Phase::Built;
    fellAt_ = -1.0;
    LoadSceneNamed(runtime, scene);
}

void AutoplayRound::BeforeFrame() {
    if (phase_ == Phase::Playing) bot_->Feed(*input_);
    if (phase_ == Phase::Releasing) bot_->Release(*input_);
}

bool AutoplayRound::AfterFrame() {
    switch (phase_) {
        case Phase::Built:
            watcher_.emplace(trace);
            if (!GameManager::Instance()) {
                phase_ = Phase::Done;
                return false;
            }
            Tap();
            return true;
        case Phase::Tapping:
            if (++tapFrames_ >= kTapFrames || !StartPanelShown()) Started();
            return true;
        case Phase::Playing:
            watcher_->Watch();
            if (watcher_->fallen() && fellAt_ < 0.0) fellAt_ = runtime_->gameTime();
            if (!watcher_->fallen()) fellAt_ = -1.0;
            if ((fellAt_ >= 0.0 && runtime_->gameTime() - fellAt_ > kContinueWait) ||
                runtime_->gameTime() > limit_)
                watcher_->End(false);
            // The finger is lifted, in a frame of its own, before the next round.
            if (watcher_->summary().finished) phase_ = Phase::Releasing;
            return true;
        case Phase::Releasing:
        case Phase::Done:
            phase_ = Phase::Done;
            return false;
    }
    return false;
}

void AutoplayRound::Tap() {
    if (!StartPanelShown()) {
        GameManager::Instance()->StartGame();
        Started();
        return;
    }
    Engine::Vector2 middle(static_cast<float>(Engine::Screen::width()) * 0.5f,
                           static_cast<float>(Engine::Screen::height()) * 0.5f);
    input_->PressPointer(middle);
    input_->ReleasePointer();
    tapFrames_ = 0;
    phase_ = Phase::Tapping;
}

void AutoplayRound::Started() {
    watcher_->Started();
    double length = SongLength();
    limit_ = runtime_->gameTime() + (length > 0.0 ? length + kOverrun : kNoMusicLimit);
    phase_ = Phase::Playing;
}

RoundTrace::Summary AutoplayRound::summary() const {
    return watcher_ ? watcher_->summary() : RoundTrace::Summary{};
}
