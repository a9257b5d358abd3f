#pragma once
#include <functional>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace Engine {

// A projectile effect that flies in a straight line to a world point at a constant speed (game time),
// facing where it goes. On arrival it makes its impact effect there (when it has one), calls the
// arrival callback and, unless told to stay, destroys its object.
class ProjectileMover final : public Behaviour {
public:
    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    const std::optional<Template>& impactEffect() const { return impactEffect_; }
    void SetImpactEffect(std::optional<Template> effect) { impactEffect_ = std::move(effect); }
    bool destroyOnArrival() const { return destroyOnArrival_; }
    void SetDestroyOnArrival(bool destroy) { destroyOnArrival_ = destroy; }
    void SetOnArrive(std::function<void()> onArrive) { onArrive_ = std::move(onArrive); }

    // Starts (or redirects) the flight from where the object is now.
    void FlyTo(const Vector3& target);
    bool flying() const { return flying_; }
    const Vector3& target() const { return target_; }

    void Update() override;

private:
    void Arrive();

    float speed_ = 10.0f;
    std::optional<Template> impactEffect_;
    bool destroyOnArrival_ = true;
    std::function<void()> onArrive_;
    Vector3 target_{0.0f};
    bool flying_ = false;
};

}  // namespace Engine
