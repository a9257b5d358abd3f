#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

class Canvas;
class Graphic;

// Sends the primary pointer to the UI. At the start of every frame, right after the input snapshot, it lays
// the root canvases over the screen, then: a press goes down on the topmost raycast target under the pointer
// and to the nearest object up its hierarchy that handles presses; a release goes up on that object, and
// is a click when the pointer is still over it; a press that moves beyond the drag threshold drags the
// nearest drag handler instead and is no click. Hosts and tests may also press points or objects directly.
class EventSystem final : public EngineSystem {
public:
    // Pixels a press must move before it drags.
    static constexpr float kDragThreshold = 10.0f;

    static EventSystem& current();

    void BeginFrame() override;

    // Raycast targets under a screen point, topmost first: canvases by sorting order, then within a canvas
    // the one drawn last (later in its hierarchy) first.
    std::vector<Graphic*> RaycastAll(const Vector2& screenPoint) const;
    Graphic* Raycast(const Vector2& screenPoint) const;

    // At once, as if the pointer went down, up, or down and up at this point.
    void PressAt(const Vector2& screenPoint);
    void ReleaseAt(const Vector2& screenPoint);
    void ClickAt(const Vector2& screenPoint);
    // Presses and releases on this object (a button's, say) whatever covers it.
    void Click(GameObject& target);
    void Click(Component& target) { Click(target.gameObject()); }

    // Canvases join and leave as they are attached and detached.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // A press is held now, and the object that took it.
    bool pressed() const { return pressed_; }
    GameObject* pressTarget() const { return press_.pointerPress.get(); }

private:
    void Press(GameObject* over, const Vector2& screenPoint);
    void Move(const Vector2& screenPoint);
    void Release(GameObject* over, const Vector2& screenPoint);
    std::vector<Canvas*> RootCanvases() const;

    std::vector<Canvas*> canvases_;
    bool pressed_ = false;
    PointerEventData press_;
    Ref<GameObject> dragTarget_;
    Vector2 lastPosition_{0.0f};
};

}  // namespace Engine::UI
