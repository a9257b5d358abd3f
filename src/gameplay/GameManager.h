#pragma once
#include <memory>

#include "engine/Engine.h"
#include "gameplay/SceneSingleton.h"

class MovementController;

// The round flow of the play scene.
class GameManager : public SceneSingleton<GameManager> {
public:
    Engine::Ref<MovementController> _moveCtrl;
    float _gameSpeed = 10.0f;  // units per second; the level's distances are beat times × this speed
    bool _isTestMode = false;  // the ball never falls
    float _disPerfect = 0.0f;
    float _disMiss = 0.5f;  // largest sideways distance from a platform's centre that still lands

    float GameSpeed() const { return _gameSpeed; }
    void SetGameSpeed(float speed) { _gameSpeed = speed; }
    bool IsTestMode() const { return _isTestMode; }
    float DisPerfect() const { return _disPerfect; }
    float DisMiss() const { return _disMiss; }
};
