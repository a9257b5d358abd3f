/*
 * Enters the collider in the current physics world while it is attached, and answers whose body it
 * belongs to and whether it takes part. A disabled collider stays registered and is passed over by
 * participating().
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

bool Collider::participating() const {
    return enabled_ && gameObject().activeInHierarchy();
}

void Collider::Attached() {
    PhysicsWorld::Current().Add(*this);
}

void Collider::Detaching() {
    PhysicsWorld::Current().Remove(*this);
}

}  // namespace Engine
