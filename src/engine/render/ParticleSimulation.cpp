#include "engine/render/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

void ParticleSimulation::AfterRoutines() {
    for (ParticleSystem* system : systems_) {
        if (!system->isActiveAndEnabled()) continue;
        system->Simulate(system->main().useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

void ParticleSimulation::Register(ParticleSystem& system) {
    systems_.push_back(&system);
}

void ParticleSimulation::Unregister(ParticleSystem& system) {
    std::erase(systems_, &system);
}

}  // namespace Engine
