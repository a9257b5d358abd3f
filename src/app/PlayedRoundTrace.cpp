/*
 * Compares the current GameManager with the one seen last after each host frame, and gives each
 * new one a fresh RoundTrace on the same output. That trace is watched from layout through play
 * until its summary is finished, then left alone until the manager changes.
 */
#include "app/PlayedRoundTrace.h"

#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"
#include "screens/UIGamePlayController.h"

namespace {

bool Shown(const Engine::Ref<Engine::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

PlayedRoundTrace::PlayedRoundTrace(std::FILE* out) : out_(out) {}

std::unique_ptr<PlayedRoundTrace> PlayedRoundTrace::Open(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return nullptr;
    auto trace = std::make_unique<PlayedRoundTrace>(out);
    trace->owned_ = true;
    return trace;
}

PlayedRoundTrace::~PlayedRoundTrace() {
    // The trace holds the same FILE, so it goes before the file is closed.
    trace_.reset();
    if (!out_) return;
    if (owned_)
        std::fclose(out_);
    else
        std::fflush(out_);
}

void PlayedRoundTrace::AfterFrame() {
    GameManager* round = GameManager::Instance();
    if (round != round_.get()) {  // a play scene was loaded, or left
        round_ = Engine::Ref<GameManager>(round);
        trace_ = round ? std::make_unique<RoundTrace>(out_) : nullptr;
        started_ = false;
        return;
    }
    if (!trace_ || trace_->summary().finished) return;
    UIGamePlayController* screen = UIGamePlayController::Instance();
    if (!started_) {
        if (screen && Shown(screen->_startPanel)) {
            trace_->Watch();  // the level as it is laid out before the start
            return;
        }
        trace_->Started();
        started_ = true;
    }
    // Watched before the fall is tested, so a fall in this very frame is on record before
    // End(false) can follow it.
    trace_->Watch();
    if (trace_->fallen() && screen && Shown(screen->panelReplay_AD)) trace_->End(false);
    if (trace_->summary().finished && out_) std::fflush(out_);
}
