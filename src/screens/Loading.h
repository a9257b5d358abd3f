#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine::UI {
class Text;
}  // namespace Engine::UI

// The start scene's loading screen: counts 0 to 100 percent, then opens the song list, or on the very
// first launch marks the free songs unlocked and opens the play scene with the first song at once.
class Loading : public Engine::MonoBehaviour {
public:
    // Set in the scene.
    Engine::Ref<Engine::GameObject> canvas_AD;
    Engine::Ref<Engine::UI::Text> txtPersentLoad_AD;
    float timeDelay = 3.0f;  // each step of the count waits timeDelay / 200 to timeDelay / 100 seconds

    Engine::Ref<Engine::GameObject> canvas;
    Engine::Ref<Engine::UI::Text> txtPersentLoad;
    int persent = 0;

    void Start() override;

private:
    Engine::Routine Count();
    void ShowPersent();
    // Ids set to the catalogue indices, the free songs unlocked, the first launch stored as handled.
    static void FirstLaunch();
};
