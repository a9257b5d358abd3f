#include "utils/GlobalData.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Quorvale::Utils {

std::map<std::string, Engine::Ref<Engine::GameObject>> GlobalData::cache;

namespace {

const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] { GlobalData::cache.clear(); });
    return true;
}();

}  // namespace

void GlobalData::Awake() {
    Engine::GameObject& self = gameObject();
    Engine::DontDestroyOnLoad(self);
    auto found = cache.find(self.name());
    // An entry whose object was destroyed no longer keeps the name: the newcomer takes it over instead
    // of destroying itself and leaving no object of that name at all.
    if (found != cache.end() && found->second) {
        Engine::DestroyImmediate(self);
        return;
    }
    cache[self.name()] = &self;
}

}  // namespace Quorvale::Utils
