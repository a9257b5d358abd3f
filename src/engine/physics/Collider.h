#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine {

class Rigidbody;

// A collider's volume in world space: an axis-aligned box of `halfExtents` around `centre`, grown by
// `radius` on every side (a sphere is such a box with no extents).
struct ColliderShape {
    Vector3 centre{0.0f};
    Vector3 halfExtents{0.0f};
    float radius = 0.0f;
};

// A volume that takes part in contacts. Only trigger contacts are reported (OnTriggerEnter): a pair
// counts when at least one of the two is a trigger and at least one belongs to a Rigidbody. Solid
// contacts are not resolved. A disabled collider, or one on an inactive object, takes no part.
class Collider : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Offset of the volume's centre in the object's own space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }

    // The body on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;
    bool participating() const;
    // The volume now, following the transform's position and scale (boxes stay axis-aligned).
    virtual ColliderShape worldShape() const = 0;

protected:
    void Attached() override;
    void Detaching() override;

private:
    friend class PhysicsWorld;

    bool enabled_ = true;
    // Where the last physics step tested it, with its nearest body then, and that step's number.
    Vector3 testedCentre_{0.0f};
    Ref<Rigidbody> testedBody_;
    long testedStep_ = -1;
    bool isTrigger_ = false;
    Vector3 center_{0.0f};
};

}  // namespace Engine
