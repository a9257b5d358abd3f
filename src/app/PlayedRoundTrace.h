#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "app/RoundTrace.h"
#include "engine/core/Object.h"

class GameManager;

// The trace of the rounds a player plays, by hand or through an --input script (the autoplay rounds
// trace their own as they play them). Each play scene that is loaded gets a RoundTrace of its own: it
// starts when the start panel closes, and ends when the last platform is landed on (the trace finds
// that itself) or, after a fall, when the results show. A round left for another scene before its end
// writes no end record. It only looks at the scene, like the trace it keeps.
class PlayedRoundTrace {
public:
    // `out` stays the caller's.
    explicit PlayedRoundTrace(std::FILE* out);
    // Writing to a file of its own, made anew; null when it cannot be written.
    static std::unique_ptr<PlayedRoundTrace> Open(const std::string& path);
    ~PlayedRoundTrace();
    PlayedRoundTrace(const PlayedRoundTrace&) = delete;
    PlayedRoundTrace& operator=(const PlayedRoundTrace&) = delete;

    // After every frame of the host.
    void AfterFrame();
    // The round of the play scene shown has ended (won, or lost with the results shown).
    bool ended() const { return trace_ && trace_->summary().finished; }

private:
    std::FILE* out_;
    bool owned_ = false;
    Engine::Ref<GameManager> round_;  // the play scene's round being traced
    std::unique_ptr<RoundTrace> trace_;
    bool started_ = false;
};
