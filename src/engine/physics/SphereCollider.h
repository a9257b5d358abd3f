#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    ColliderShape worldShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
