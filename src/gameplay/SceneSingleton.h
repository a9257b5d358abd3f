#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

// Base of the game's managers: the one live T of the scene. The instance registers itself when the
// engine creates it; a later duplicate destroys its own object. Never searches, never creates.
template <class T>
class SceneSingleton : public Engine::MonoBehaviour {
public:
    // Empty until a T is created, and again once it is destroyed.
    static T* Instance() { return instance.get(); }

protected:
    void Attached() override { Register(false); }

    void Register(bool keepAcrossLoads) {
        T* self = static_cast<T*>(this);
        if (instance && instance.get() != self) {
            Engine::Destroy(gameObject());
            return;
        }
        instance = self;
        if (keepAcrossLoads) Engine::DontDestroyOnLoad(gameObject());
    }

    static inline Engine::Ref<T> instance;
};

// As SceneSingleton, and kept across scene loads from registration on.
template <class T>
class SceneService : public SceneSingleton<T> {
protected:
    void Attached() override { SceneSingleton<T>::Register(true); }
};
