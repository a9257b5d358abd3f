#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

// The bend of the curved-world look: the host's vertex shader lowers (or raises) what lies ahead of
// the pivot by an amount that grows with the square of its distance, scaled by the bend values.
// Positive vertical bend curves the world down away from the viewer.
class CurvedWorldController final : public Component {
public:
    float verticalBend() const { return verticalBend_; }
    void SetVerticalBend(float bend) { verticalBend_ = bend; }
    float horizontalBend() const { return horizontalBend_; }
    void SetHorizontalBend(float bend) { horizontalBend_ = bend; }
    // Where the bend starts; this object's position when none is set.
    Transform* bendPivot() const { return bendPivot_.get(); }
    void SetBendPivot(Transform* pivot) { bendPivot_ = pivot; }
    Vector3 pivotPosition() const;

    // A curved-world kit's scale of the bend values: a bend of 10 lowers what is 30 units ahead by 9.
    static constexpr float kBendScale = 0.001f;
    // Where a world point is drawn: what lies ahead of the pivot (along +z) is lowered, and shifted
    // sideways, by the scaled bends times the square of its distance ahead.
    Vector3 BentPosition(const Vector3& world) const;

private:
    float verticalBend_ = 0.0f;
    float horizontalBend_ = 0.0f;
    Ref<Transform> bendPivot_;
};

}  // namespace Engine
