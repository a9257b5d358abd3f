#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

// Small components of the play screen's canvas, beside what UIGamePlayController drives.

// Hides the counters while a panel covers the screen (the continue offer, the results, the pause menu),
// so that nothing of the round shows through a panel's text.
class HudCover : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> hud;
    std::vector<Engine::Ref<Engine::GameObject>> panels;

    void LateUpdate() override;
};

// Keeps the floating score texts from being drawn on one spot: the newest at the place under the score,
// the others pushed down a line each, so "+2" and "+5" of one landing read apart and clear of the score.
class PointTextStack : public Engine::MonoBehaviour {
public:
    float lineHeight = 80.0f;

    void LateUpdate() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> shown_;  // oldest first
};

// The song's best score, from the progress store, each time the results show.
class BestScoreLabel : public Engine::MonoBehaviour {
public:
    void OnEnable() override;
};
