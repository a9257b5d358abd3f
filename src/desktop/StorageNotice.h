#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"

namespace Engine::UI {
class Text;
}

namespace Desktop {

// A banner at the top of the window while the game's settings cannot reach the disk (it is full, or the
// store cannot be opened): the player learns that progress is kept only in memory for now. It shows for
// a few seconds each time the problem starts and goes once the settings are written again. Kept across
// scene loads.
class StorageNotice final : public Engine::MonoBehaviour {
public:
    static constexpr float kSeconds = 6.0f;
    static constexpr int kSortingOrder = 30000;  // above every scene's canvases

    // Adds the notice's (hidden) banner to the current scene, kept across loads.
    static StorageNotice& Create();

    void Update() override;
    bool showing() const;

private:
    Engine::Ref<Engine::UI::Text> text_;
    std::string shownProblem_;
    float hideAt_ = 0.0f;
};

}  // namespace Desktop
