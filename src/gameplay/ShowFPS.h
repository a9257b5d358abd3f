#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}  // namespace Engine::UI

// Shows the frame rate, smoothed over the last frames.
class ShowFPS : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> fpsText;
    float deltaTime = 0.0f;

    void Update() override;
};
