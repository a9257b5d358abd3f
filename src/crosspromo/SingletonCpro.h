#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "utils/SingletonMono.h"
#include "utils/TypeName.h"

namespace Quorvale::CrossPromotion {

// The cross-promotion toolkit's copy of SingletonMono: found in the loaded scenes or created on first
// access; `instance` is the same as `Instance`, with no play test.
template <class T>
class SingletonCpro : public Engine::MonoBehaviour {
public:
    static T& Instance() { return Utils::detail::FindOrCreate(singleton); }
    static T& instance() { return Instance(); }
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }
    void Reset() { gameObject().SetName(Utils::ShortTypeName<T>()); }

protected:
    static inline Engine::Ref<T> singleton;
};

}  // namespace Quorvale::CrossPromotion
