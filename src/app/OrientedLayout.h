#pragma once
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine::UI {
class CanvasScaler;
class RectTransform;
}  // namespace Engine::UI

// Lays a canvas out for the window's shape: a portrait window (a phone) gets the phone layout, a
// landscape one (a PC) the layout made for it. Each shape has its reference resolution, which the canvas
// scaler fits whole into the window, so the layout grows and shrinks with it; the nodes that move between
// the two layouts are placed here, the others are anchored to suit both. Checked every frame, so a
// resized or turned window is laid out again.
class OrientedLayout : public Engine::MonoBehaviour {
public:
    // Where a node sits in one layout: anchored at `anchor` of its parent, at `position` from there.
    struct Placement {
        Engine::Vector2 anchor{0.5f, 0.5f};
        Engine::Vector2 position{0.0f, 0.0f};
    };

    Engine::Vector2 portraitReference{1080.0f, 1920.0f};
    Engine::Vector2 landscapeReference{1920.0f, 1080.0f};

    void SetScaler(Engine::UI::CanvasScaler& scaler);
    void Place(Engine::GameObject& node, Placement portrait, Placement landscape);

    static bool Landscape();

    void Update() override { Apply(false); }

private:
    struct Entry {
        Engine::Ref<Engine::UI::RectTransform> rect;
        Placement portrait, landscape;
    };
    void Apply(bool always);
    static void Put(Engine::UI::RectTransform& rect, const Placement& placement);

    Engine::Ref<Engine::UI::CanvasScaler> scaler_;
    std::vector<Entry> entries_;
    std::optional<bool> landscape_;
};
