/*
 * Registers the body with the current physics world for as long as it is attached.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void Rigidbody::Attached() {
    // PhysicsWorld counts from this frame: a body added in frame 5 first moves in frame 7.
    addedFrame_ = Runtime::Current().frameCount();
    PhysicsWorld::Current().Add(*this);
}

void Rigidbody::Detaching() {
    PhysicsWorld::Current().Remove(*this);
}

}  // namespace Engine
