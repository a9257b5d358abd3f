/*
 * Emits, moves and expires particles. Simulate drives each step: it ages the live particles, then,
 * while playing, emits what the rate and the bursts ask for over the elapsed part of the cycle.
 * The playback calls only change state_, emitting_ and the particle list, which the next Simulate
 * acts on. Emit is the one place that adds particles, so the cap on their number holds for rate,
 * bursts and direct calls alike.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSimulation.h"

namespace Engine {

void ParticleSystem::Attached() {
    Runtime::Current().System<ParticleSimulation>().Register(*this);
}

void ParticleSystem::Detaching() {
    Runtime::Current().System<ParticleSimulation>().Unregister(*this);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone: a child system follows its own playOnAwake.
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, StopBehavior::StopEmittingAndClear);
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& apply) {
    if (!withChildren) {
        apply(*this);
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) apply(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // Resuming leaves time_, emitDebt_ and emitting_ as they were, so the cycle goes on from
        // where it paused.
        if (s.state_ == State::Paused) {
            s.state_ = State::Playing;
            return;
        }
        if (s.state_ == State::Playing) return;
        s.state_ = State::Playing;
        s.emitting_ = true;
        s.time_ = 0.0f;
        s.emitDebt_ = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        // Particles that are not cleared live out their time, since Simulate ages them in the
        // stopped state too.
        s.state_ = State::Stopped;
        s.emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.state_ = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
    // Play alone would ignore a playing system and merely resume a paused one.
    Stop(withChildren, StopBehavior::StopEmittingAndClear);
    Play(withChildren);
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the cap are dropped, not owed to a later step.
    for (int i = 0; i < count && particleCount() < main_.maxParticles; ++i)
        particles_.push_back(NewParticle());
}

ParticleSystem::Particle ParticleSystem::NewParticle() const {
    // A direction spread evenly over the cap of the cone around +z.
    float cosMax = std::cos(Mathf::Clamp(shape_.angle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal ranges of the cosine cover equal areas of a sphere, so this is even where a uniform
    // angle would crowd the axis. At 60 degrees cosMax is 0.5, and half the directions have a
    // cosine above 0.75, within about 41 degrees.
    float cosTheta = Random::Effects().Range(cosMax, 1.0f);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = Random::Effects().Range(0.0f, 2.0f * Mathf::PI);
    Vector3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

    Particle p{};
    if (main_.simulationSpace == SimulationSpace::World) {
        p.position = transform().position();
        direction = transform().rotation() * direction;
    }
    p.velocity = direction * main_.startSpeed;
    p.color = main_.startColor;
    p.size = main_.startSize;
    p.startLifetime = main_.startLifetime;
    p.remainingLifetime = main_.startLifetime;
    return p;
}

void ParticleSystem::Simulate(float seconds) {
    if (state_ == State::Paused || seconds <= 0.0f) return;
    // Ageing comes before emission, so a new particle is not aged in the step that creates it.
    AgeParticles(seconds);
    if (state_ != State::Playing) return;
    if (emitting_) EmitOverCycle(seconds);
    // A system whose emission has ended counts as playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::AgeParticles(float seconds) {
    std::erase_if(particles_, [seconds](Particle& p) {
        p.remainingLifetime -= seconds;
        return p.remainingLifetime <= 0.0f;
    });
    Vector3 gravity = Runtime::Current().System<PhysicsWorld>().gravity() * main_.gravityModifier;
    if (main_.simulationSpace == SimulationSpace::Local)
        gravity = glm::inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
}

void ParticleSystem::EmitOverCycle(float seconds) {
    if (emission_.enabled) {
        emitDebt_ += emission_.rateOverTime * seconds;
        // The fraction is carried over: at 50 per second and steps of 0.03 s, 1.5 are due, so 1 is
        // emitted and 0.5 kept; the next step emits 2.
        auto due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
    }
    float end = time_ + seconds;
    // The lower bound lets the loop below end when the duration is zero or negative.
    float duration = std::max(main_.duration, 1e-3f);
    FireBursts(time_, std::min(end, duration));
    // With a duration of 5, a step of 0.3 from 4.9 fires bursts in 4.9 to 5, wraps, and fires
    // those in 0 to 0.2. A step longer than the cycle goes round several times.
    while (end >= duration) {
        if (!main_.loop) {
            emitting_ = false;
            time_ = duration;
            return;
        }
        end -= duration;
        FireBursts(0.0f, std::min(end, duration));
    }
    time_ = end;
}

void ParticleSystem::FireBursts(float from, float to) {
    if (!emission_.enabled) return;
    // The end is excluded, so a burst on the border of two steps fires once, in the later one. A
    // burst timed at the duration itself does not fire.
    for (const Burst& burst : emission_.bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

}  // namespace Engine
