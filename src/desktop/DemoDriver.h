#pragma once
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Math.h"

namespace Art {
struct Palette;
}

namespace Engine {
class MeshRenderer;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Desktop {

// Runs the desktop demo: the ball hops from mole to mole along the track, each mole rises from its hole
// as the ball comes, the camera follows, and what falls behind is laid out again ahead, so the track
// never ends. The score counts the landings.
class DemoDriver final : public Engine::MonoBehaviour {
public:
    struct Mole {
        Engine::Ref<Engine::Transform> root;  // the hole, on the street
        Engine::Ref<Engine::Transform> body;
        float x;
    };

    static constexpr float kSpacing = 2.4f;
    static constexpr float kSpeed = 4.0f;  // units a second along the track
    static constexpr float kHopHeight = 1.1f;
    // How far behind the ball a mole or a prop is laid out again ahead (out of the camera's view).
    static constexpr float kRecycleBehind = 3.0f;

    std::vector<Mole> moles;
    std::vector<Engine::Ref<Engine::Transform>> scenery;
    std::vector<Engine::Ref<Engine::Transform>> spinners;  // stars and diamonds
    std::vector<Engine::Ref<Engine::Transform>> props;     // hazards and the boss
    Engine::Ref<Engine::Transform> ball;
    Engine::Ref<Engine::Transform> shadow;
    Engine::Ref<Engine::Transform> cameraRig;
    Engine::Ref<Engine::Transform> street;
    Engine::Ref<Engine::UI::Text> score;
    Engine::Ref<Engine::UI::Text> scoreShadow;
    Engine::Ref<Engine::UI::Image> progress;
    // The backdrops of the four backgrounds, in order; each fades in over the one before it, and the
    // next one's picture is made while the current one shows.
    std::vector<Engine::Ref<Engine::MeshRenderer>> backdrops;
    const Art::Palette* palettes[4] = {};
    static constexpr float kBackdropSeconds = 5.0f;
    static constexpr float kFadeSeconds = 1.0f;
    float sceneryLength = 20.0f;

    // The ball's position on the track at `distance` units from the start.
    Engine::Vector3 BallAt(float distance) const;
    int landings() const { return landings_; }

    void Update() override;

private:
    float XAt(int hop) const;
    void CycleBackdrops();

    int landings_ = 0;
};

}  // namespace Desktop
