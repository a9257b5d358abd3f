#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A box, scaled with the object and kept aligned with the world axes (the object's rotation only
// moves its centre offset).
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = size; }

    ColliderShape worldShape() const override;

private:
    Vector3 size_{1.0f};
};

}  // namespace Engine
