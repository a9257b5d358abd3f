/*
 * A flight runs from FlyTo, which stores the goal and turns the object, through one Update per
 * frame, to Arrive, which clears flying_ so that Update idles until the next FlyTo.
 */
#include "engine/render/ProjectileMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

void ProjectileMover::FlyTo(const Vector3& target) {
    target_ = target;
    flying_ = true;
    Vector3 direction = target - transform().position();
    // A zero direction gives nothing to look along, so the object keeps its facing.
    if (glm::length(direction) > 0.0f) transform().SetRotation(LookRotation(direction));
}

void ProjectileMover::Update() {
    if (!flying_) return;
    Vector3 position = transform().position();
    Vector3 toTarget = target_ - position;
    float distance = glm::length(toTarget);
    float step = speed_ * Time::deltaTime();
    // At speed 10 and a 0.1 s frame the step is 1: with 3 left it moves a third of the way, with
    // 0.6 left it lands exactly on the target instead of passing it.
    if (step < distance) {
        transform().SetPosition(position + toTarget * (step / distance));
        return;
    }
    transform().SetPosition(target_);
    Arrive();
}

void ProjectileMover::Arrive() {
    // Cleared before the callback runs, so that a FlyTo made inside it sets the flag again and the
    // object is kept.
    flying_ = false;
    if (impactEffect_) Instantiate(*impactEffect_, target_, IdentityRotation());
    // The callback may destroy or redirect this projectile; only a finished flight is cleaned up.
    Ref<ProjectileMover> self(this);
    if (onArrive_) onArrive_();
    if (self && !flying_ && destroyOnArrival_) Destroy(gameObject());
}

}  // namespace Engine
