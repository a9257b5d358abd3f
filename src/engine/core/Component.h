#pragma once
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Routine;
class Coroutine;

// Something attached to a game object. The game object owns it.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    // Engine components hook these to join or leave their systems (physics, rendering...).
    virtual void Attached() {}
    virtual void Detaching() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
};

// A component the engine calls at creation, every frame and on the events of the frame order.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake, and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enableCalled_; }
    // True from the start of its teardown (OnDisable, OnDestroy) on: it may no longer start routines
    // or delayed calls, which would outlive it.
    bool beingDestroyed() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Runtime;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroying_ = false;
    // Places in the runtime's frame passes; -1 when not in one.
    int startSlot_ = -1;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
};

// The per-frame calls a behaviour type overrides. The runtime makes only those: a behaviour that
// overrides neither Update nor LateUpdate costs nothing per frame.
struct FrameCalls {
    bool update = false;
    bool lateUpdate = false;

    // `&T::Update` has the type of the class that last declared it; an override that is not public
    // cannot be named here at all, and counts as one.
    template <class T>
    static constexpr FrameCalls Of() {
        if constexpr (!std::is_base_of_v<Behaviour, T>) {
            return {};
        } else {
            FrameCalls calls{true, true};
            if constexpr (requires { &T::Update; })
                calls.update = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
            if constexpr (requires { &T::LateUpdate; })
                calls.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
            return calls;
        }
    }
};

// A behaviour that can also run routines and delayed calls. Routines stop when the object is
// deactivated or the behaviour destroyed; delayed calls stop only with destruction.
class MonoBehaviour : public Behaviour {
public:
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Calls `action` after `seconds` of game time (scaled), then every `repeatRate` seconds when it is
    // above zero.
    void Invoke(std::function<void()> action, float seconds);
    void InvokeRepeating(std::function<void()> action, float seconds, float repeatRate);
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class RoutineScheduler;
    int routineCount_ = 0;  // started and not ended: StopAll has nothing to do at zero
};

}  // namespace Engine
