/*
 * Steps the registered particle systems once a frame, each by scaled or unscaled time as its
 * settings ask.
 */
#include "engine/render/ParticleSimulation.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

void ParticleSimulation::AfterRoutines() {
    systems_.ForEach([](ParticleSystem& system) {
        // An inactive system stays registered but is not stepped, so it neither ages particles nor
        // emits.
        if (!system.isActiveAndEnabled()) return;
        system.Simulate(system.main().useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    });
}

void ParticleSimulation::Register(ParticleSystem& system) {
    systems_.Add(system);
}

void ParticleSimulation::Unregister(ParticleSystem& system) {
    systems_.Remove(system);
}

}  // namespace Engine
