#pragma once
#include <type_traits>

#include "engine/core/Component.h"

namespace Engine {

class Collider;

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

}  // namespace Engine
