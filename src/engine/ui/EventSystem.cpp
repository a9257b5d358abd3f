/*
 * Turns the state of the primary pointer into calls on UI handlers. BeginFrame refreshes the root
 * canvases, then passes the pointer on to Press, Move and Release, which share one press record,
 * the drag target and the last position. The object under the pointer comes from a walk over the
 * canvas hierarchies, and its handlers are sought from there upwards. Handlers run in the middle
 * of these steps and may destroy objects, so targets needed after a call are held in a Ref.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

namespace {

// The components of `object` that implement Handler and may be told now (enabled, on an active object).
template <class Handler>
std::vector<std::pair<Ref<Component>, Handler*>> HandlersOn(GameObject& object) {
    // The Ref lets Execute notice a component that an earlier handler destroyed; the plain Handler
    // pointer cannot tell.
    std::vector<std::pair<Ref<Component>, Handler*>> found;
    for (auto& component : object.components()) {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (!handler) continue;
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        found.emplace_back(component.get(), handler);
    }
    return found;
}

// The nearest object from `start` up its hierarchy with a Handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    // An object whose handlers are all disabled is passed over, so a parent can take the event. A
    // null start (nothing was hit) gives null.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<Handler>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

// Tells every Handler on `target`; a handler may destroy the others meanwhile.
template <class Handler, class Call>
void Execute(GameObject* target, Call&& call) {
    if (!target) return;
    // The list is made once, before the first call, so a handler added meanwhile waits for the
    // next event.
    for (auto& [component, handler] : HandlersOn<Handler>(*target))
        if (component) call(*handler);
}

void CollectHits(Transform& node, const Vector2& point, std::vector<Graphic*>& hits) {
    // An inactive object ends the walk here, so nothing below it is hit either.
    if (!node.gameObject().activeInHierarchy()) return;
    for (Graphic* g : node.gameObject().GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget() && g->rectTransform().ContainsScreenPoint(point))
            hits.push_back(g);
    // Parents go in before children and earlier siblings before later ones, which is back to
    // front; RaycastAll relies on this when it reverses the list.
    for (int i = 0; i < node.childCount(); ++i) CollectHits(node.GetChild(i), point, hits);
}

}  // namespace

EventSystem& EventSystem::current() {
    return Runtime::Current().System<EventSystem>();
}

void EventSystem::Register(Canvas& canvas) {
    canvases_.push_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases of equal order stay as registered: A, B, C with orders 1, 0, 0 become B,
    // C, A, and RaycastAll then puts the hits of A first, then C, then B.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return roots;
}

void EventSystem::BeginFrame() {
    auto& input = Runtime::Current().System<InputSystem>();
    input.Snapshot();
    for (Canvas* canvas : RootCanvases()) canvas->Refresh();

    Vector2 point = input.pointerPosition();
    // Down and up are tested separately, so both in one frame still make a click. A press frame
    // needs no Move, because Press itself records the point.
    if (input.buttonDown(0))
        PressAt(point);
    else if (pressed_ && point != lastPosition_)  // a move just before the release counts too
        Move(point);
    if (input.buttonUp(0)) ReleaseAt(point);
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : RootCanvases()) CollectHits(canvas->transform(), screenPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::Raycast(const Vector2& screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::PressAt(const Vector2& screenPoint) {
    Graphic* hit = Raycast(screenPoint);
    Press(hit ? &hit->gameObject() : nullptr, screenPoint);
}

void EventSystem::ReleaseAt(const Vector2& screenPoint) {
    Graphic* hit = Raycast(screenPoint);
    Release(hit ? &hit->gameObject() : nullptr, screenPoint);
}

void EventSystem::ClickAt(const Vector2& screenPoint) {
    PressAt(screenPoint);
    ReleaseAt(screenPoint);
}

void EventSystem::Click(GameObject& target) {
    Vector2 point = lastPosition_;
    if (auto* r = target.GetComponent<RectTransform>()) {
        auto corners = r->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their mean is the centre: (100, 50) and (300, 90) give
        // (200, 70).
        point = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    }
    // If a down handler destroys the target, Release gets null and sends no click.
    Ref<GameObject> alive(target);
    Press(&target, point);
    Release(alive.get(), point);
}

void EventSystem::Press(GameObject* over, const Vector2& screenPoint) {
    // A press still held is ended first, at its last position, so its target gets its up event
    // before the record is replaced.
    if (pressed_) Release(press_.pointerEnter.get(), lastPosition_);
    press_ = PointerEventData{};
    press_.position = press_.pressPosition = lastPosition_ = screenPoint;
    press_.pointerEnter = over;
    press_.eligibleForClick = true;
    GameObject* downTarget = FindHandler<IPointerDownHandler>(over);
    // An object that handles only clicks becomes the press target when nothing handles the down
    // event; Release compares this object with the click handler it finds.
    press_.pointerPress = downTarget ? downTarget : FindHandler<IPointerClickHandler>(over);
    dragTarget_ = FindHandler<IDragHandler>(over);
    // Set before the handlers run, so pressed() and pressTarget() already describe this press
    // inside OnPointerDown.
    pressed_ = true;
    Execute<IPointerDownHandler>(downTarget, [this](IPointerDownHandler& h) { h.OnPointerDown(press_); });
}

void EventSystem::Move(const Vector2& screenPoint) {
    // Taken before the next line overwrites lastPosition_.
    press_.delta = screenPoint - lastPosition_;
    press_.position = lastPosition_ = screenPoint;
    GameObject* drag = dragTarget_.get();
    // Measured from where the press began, so small moves add up: from (100, 100) to (106, 108) is
    // 10 pixels and starts the drag.
    if (!press_.dragging && drag && glm::distance(screenPoint, press_.pressPosition) >= kDragThreshold) {
        press_.dragging = true;
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(press_); });
        // A drag takes the press from a control below it: that control is released, with no click.
        if (press_.pointerPress.get() != drag) {
            Execute<IPointerUpHandler>(press_.pointerPress.get(),
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(press_); });
            press_.eligibleForClick = false;
            // With no press target left, Release sends this control no second up event.
            press_.pointerPress = nullptr;
        }
    }
    // The move that starts a drag also delivers its first OnDrag. The target is read again because
    // OnBeginDrag may have destroyed it.
    if (press_.dragging)
        Execute<IDragHandler>(dragTarget_.get(), [this](IDragHandler& h) { h.OnDrag(press_); });
}

void EventSystem::Release(GameObject* over, const Vector2& screenPoint) {
    if (!pressed_) return;
    // Cleared before any handler runs, so a nested Release returns at once.
    pressed_ = false;
    press_.delta = screenPoint - lastPosition_;
    press_.position = lastPosition_ = screenPoint;
    Ref<GameObject> target = press_.pointerPress;
    Ref<GameObject> overRef(over);
    Execute<IPointerUpHandler>(target.get(), [this](IPointerUpHandler& h) { h.OnPointerUp(press_); });
    press_.pointerEnter = overRef;
    // Looked up after the up handlers, from the object now under the pointer: sliding from a
    // button onto its plain child still clicks, sliding off it does not.
    if (target && target.get() == FindHandler<IPointerClickHandler>(overRef.get()) && press_.eligibleForClick)
        Execute<IPointerClickHandler>(target.get(),
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(press_); });
    if (press_.dragging)
        Execute<IEndDragHandler>(dragTarget_.get(), [this](IEndDragHandler& h) { h.OnEndDrag(press_); });
    press_.pointerPress = nullptr;
    press_.dragging = false;
    dragTarget_.Reset();
}

}  // namespace Engine::UI
