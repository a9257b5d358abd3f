#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class ParticleSystem;

// Advances the live particle systems of a runtime in step 5 of each frame.
class ParticleSimulation final : public EngineSystem {
public:
    void AfterRoutines() override;

    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);

private:
    std::vector<ParticleSystem*> systems_;
};

}  // namespace Engine
