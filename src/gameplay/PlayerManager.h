#pragma once
#include "engine/Engine.h"
#include "gameplay/SceneSingleton.h"

// The ball.
class PlayerManager : public SceneSingleton<PlayerManager> {
public:
    // Hop height over one second of hop progress; also where the stars hang (the level builder).
    Engine::AnimationCurve AniCuve;
};
