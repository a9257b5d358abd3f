#pragma once
#include "engine/Engine.h"

// Shows the frame rate, smoothed over the last frames.
class ShowFPS : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> fpsText;
    float deltaTime = 0.0f;

    void Update() override;
};
