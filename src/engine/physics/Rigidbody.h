#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

// A body the physics step moves: by its velocity times the scaled frame time, with gravity added to
// the velocity while `useGravity` is on. A kinematic body is not moved by the physics step but still
// counts as a body for trigger contacts. Colliders on its object and below it belong to it.
class Rigidbody final : public Component {
public:
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity) { velocity_ = velocity; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }

protected:
    void Attached() override;
    void Detaching() override;

private:
    friend class PhysicsWorld;

    Vector3 velocity_{0.0f};
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int addedFrame_ = 0;
    // How far the last physics step moved the body, and where the body was when that step ended.
    Vector3 stepDisplacement_{0.0f};
    Vector3 settledPosition_{0.0f};
};

}  // namespace Engine
