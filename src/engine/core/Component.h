#pragma once
#include <functional>
#include <string_view>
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
    int updateIndex_ = -1;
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
};

}  // namespace Engine
