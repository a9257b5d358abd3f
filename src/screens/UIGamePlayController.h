#pragma once
#include "engine/Engine.h"
#include "gameplay/SceneSingleton.h"

// The play scene's screen, as far as the round's counters go: the score and the diamonds of the
// round. The panels, the results and the counters' widgets are the play screen's own work.
class UIGamePlayController : public SceneSingleton<UIGamePlayController> {
public:
    int score = 0;
    int diamond = 0;  // diamonds collected this round; never stored

    void AddScore(int scoreAdd);
    void AddDiamond(int i, const Engine::Vector3& pos);
};
