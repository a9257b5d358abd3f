#pragma once
#include "engine/core/MonoBehaviour.h"

// Scales a background sprite so that it fills the main (orthographic) camera's view.
class BgrScaler : public Engine::MonoBehaviour {
public:
    void Start() override;
};
