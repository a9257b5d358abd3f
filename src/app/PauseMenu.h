#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

class UIGamePlayController;

// The play screen's pause menu. The pause button and the back key (Escape) open it, which freezes the
// round and its music; from it the player resumes, restarts the song, goes home or opens the settings.
// The back key closes what is open, and does nothing while the continue offer or the results are up.
class PauseMenu : public Engine::MonoBehaviour {
public:
    Engine::Ref<UIGamePlayController> screen;
    Engine::Ref<Engine::GameObject> menu;
    Engine::Ref<Engine::GameObject> settings;
    std::vector<Engine::Ref<Engine::GameObject>> blockers;

    void Open();
    void Resume();
    void Restart();
    void Home();
    void OpenSettings();

    void Update() override;

private:
    bool Shown(const Engine::Ref<Engine::GameObject>& panel) const { return panel && panel->activeSelf(); }
};
