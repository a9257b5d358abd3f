#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Engine {

// A simple particle emitter the host draws as coloured, sized points (or billboards). While playing it
// emits rateOverTime particles a second plus its bursts, over cycles of `duration` seconds (repeated
// when looping). Each particle leaves the object's position in a random direction inside a cone around
// its forward axis at the start speed, falls with gravity × gravityModifier and dies after its
// lifetime. Particles advance by game time (or real time with useUnscaledTime) after the routines.
// With playOnAwake it plays from the start each time its object is switched on; switching it off
// clears it. Play, Stop, Pause, Clear and Restart act on the particle systems below it too, unless
// told otherwise.
class ParticleSystem final : public Behaviour {
public:
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool useUnscaledTime = false;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        // Half-angle of the emission cone in degrees: 0 straight along forward, 180 in every direction.
        float angle = 25.0f;
    };
    // Position and velocity are in the simulation space: the object's own (local) or the world's.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float startLifetime;
        float remainingLifetime;
    };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }

    // Starts a stopped system from the beginning of its cycle, or resumes a paused one.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Clears and plays from the beginning.
    void Restart(bool withChildren = true);
    // Emits `count` particles now (playing or not), as far as maxParticles allows.
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Stopped with no particle left.
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the simulation on by `seconds` (the engine does it every frame).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Attached() override;
    void Detaching() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class F>
    void ForEach(bool withChildren, F&& apply);
    void AgeParticles(float seconds);
    void EmitOverCycle(float seconds);
    // Fires the bursts whose time lies in [from, to) of the cycle.
    void FireBursts(float from, float to);
    Particle NewParticle() const;

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace Engine
