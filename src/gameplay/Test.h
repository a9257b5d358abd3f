#pragma once
#include "engine/core/MonoBehaviour.h"

// A check left in the scene: before its first frame it logs "hello" and the blend shapes of the
// skinned meshes below it. The engine draws no skinned meshes, so the listing is empty.
class Test : public Engine::MonoBehaviour {
public:
    void Start() override;
};
