#pragma once
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Quorvale::Utils {

// Keeps one scene object per name alive across scene loads: the first object of a name is kept, and a
// later one with the same name (a reloaded scene's copy) removes itself at once.
class GlobalData : public Engine::MonoBehaviour {
public:
    static std::map<std::string, Engine::Ref<Engine::GameObject>> cache;

    void Awake() override;
};

}  // namespace Quorvale::Utils
