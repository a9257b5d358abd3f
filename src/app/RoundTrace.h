#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class MapManager;
class PlayerManager;

// Watches one round of the play scene from outside, frame by frame, and writes what happened as JSON
// lines: the level as it is laid out (platforms, stars, barriers, the boss, the end rocket), every
// landing and fall, the pick-ups, the continue and the end. It only reads the scene's objects and
// the managers' public state; nothing it does changes the game. A landing's "music" is the position it
// was judged at (the music heard then, as the host reports it); "heard" is the music heard once the frame
// has been shown, and "frame" the frame's unscaled time.
class RoundTrace {
public:
    struct Summary {
        bool finished = false;
        bool win = false;
        int score = 0;
        int diamonds = 0;
        int stars = 0;
        int landed = 0;
        int total = 0;
        double game = 0.0;   // game time from the start tap to the end
        double music = 0.0;  // the music's position at the end
        double percent = 0.0;
    };

    // `out` may be null (summary only). Call right after the play scene loaded.
    explicit RoundTrace(std::FILE* out);
    // After the start tap.
    void Started();
    // After every frame.
    void Watch();
    // Ends the round as the host sees it: a win once the last platform is landed on (the trace finds
    // that itself), a fall when the host gives up waiting for a continue.
    void End(bool win);
    bool fallen() const { return !alive_; }
    const Summary& summary() const { return summary_; }
    // The summary line of a round of `song`.
    static std::string SummaryLine(const Summary& summary, int song);

private:
    struct Seen {
        Engine::Ref<Engine::GameObject> object;
        bool was = false;  // the watched part was on at the last look
    };

    void Write(const char* ev, nlohmann::json record);
    void WatchLayout(MapManager& map);
    void WatchHazards(MapManager& map);
    void WatchPlatforms(PlayerManager& ball);
    void WatchPickups();
    void WatchBall(PlayerManager& ball);
    int LastLaidOut(MapManager& map) const;
    int IndexOf(const Engine::GameObject& platform) const;
    static nlohmann::json Position(const Engine::Vector3& at);

    std::FILE* out_;
    Summary summary_;
    double startTime_ = 0.0;
    bool started_ = false;
    std::size_t platforms_ = 0;
    std::size_t stars_ = 0;
    std::size_t poolSize_ = 0;
    std::vector<Seen> platformHits_;  // effects[0] of each laid-out platform: on when it is landed on
    std::vector<Seen> starBodies_;    // body of each laid-out star
    std::size_t hitsFrom_ = 0;        // the first entries that still need watching
    std::size_t starsFrom_ = 0;
    std::vector<Seen> bombs_;
    std::vector<Seen> barriers_;
    Seen warning_;
    Seen rocket_;
    bool bossAim_ = false;
    bool alive_ = true;
    int shots_ = 0;
};
