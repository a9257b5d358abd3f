#pragma once
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "utils/TypeName.h"

namespace Quorvale::Utils {

namespace detail {

// The live T of the loaded scenes, or a new one on a new object named "[@T]".
template <class T>
T& FindOrCreate(Engine::Ref<T>& singleton) {
    if (singleton) return *singleton;
    singleton = Engine::FindObjectOfType<T>();
    if (!singleton) {
        auto& holder = Engine::GameObject::Create("[@" + ShortTypeName<T>() + "]");
        singleton = &holder.template AddComponent<T>();
    }
    return *singleton;
}

}  // namespace detail

// Base of the SDK's components that exist once: found in the loaded scenes or created on first
// access. The static reference only remembers the component; the scene owns it.
template <class T>
class SingletonMono : public Engine::MonoBehaviour {
public:
    static T& Instance() { return detail::FindOrCreate(singleton); }
    // Null outside play (code evaluated by an editor); otherwise as Instance.
    static T* instance() { return Engine::Application::isPlaying() ? &Instance() : nullptr; }
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

    // What the editor does when the component is added or reset: the object takes T's short name.
    void Reset() { gameObject().SetName(ShortTypeName<T>()); }

protected:
    static inline Engine::Ref<T> singleton;
};

// A plain object made on first access with its default constructor. It lives to the end of the
// process; each runtime's teardown drops it so that no test sees another's.
template <class T, class Tag>
class BasicSingleton {
public:
    static T& Instance() {
        if (!singleton) {
            static const bool registered = [] {
                Engine::Runtime::RegisterStaticReset([] { singleton.reset(); });
                return true;
            }();
            (void)registered;
            singleton.reset(new T());
        }
        return *singleton;
    }
    static T& instance() { return Instance(); }

protected:
    static inline std::unique_ptr<T> singleton;
};

struct UtilsTag;
template <class T>
using Singleton = BasicSingleton<T, UtilsTag>;

}  // namespace Quorvale::Utils
