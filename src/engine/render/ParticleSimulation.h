#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/Runtime.h"

namespace Engine {

class ParticleSystem;

// Advances the live particle systems of a runtime each frame, after routines and tweens.
class ParticleSimulation final : public EngineSystem {
public:
    void AfterRoutines() override;

    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);

private:
    ComponentList<ParticleSystem> systems_;
};

}  // namespace Engine
