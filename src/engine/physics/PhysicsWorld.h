#pragma once
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"

namespace Engine {

class Collider;
class Rigidbody;

// The physics step of the frame: moves the bodies, then reports the trigger contacts that began.
//
// A contact begins when two colliders that may touch (one a trigger, one belonging to a body) come
// to overlap, and it is reported once, by OnTriggerEnter on the enabled behaviours of both objects;
// it ends when they no longer overlap (or one takes no part any more, or is destroyed), and only
// then can a new one begin. A collider on a body is swept: tested along the whole segment from where
// the last step tested it to where it is now, so fast bodies do not pass through thin triggers and
// a collider that moves under its body (a hop, a sideways steer) is tested where it really went.
// Only writing a body's own transform (or a parent's) is a jump: it carries the body's colliders
// without a sweep. A collider that took no part in the last step, or had another body then, is
// swept along this step's motion of its bodies alone; one with no body is tested where it is.
//
// A body first moves in the frame after the one in which the behaviours created with it had their
// Start, so their set-up (turning gravity off, say) comes before the first step.
class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Current() { return Runtime::Current().System<PhysicsWorld>(); }

    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity) { gravity_ = gravity; }

    // Bodies and colliders join when attached and leave when detached.
    void Add(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Rigidbody& body);
    void Remove(Collider& collider);
    void Physics(float deltaTime) override;

    // The two are in a contact that has begun and not yet ended.
    bool InContact(const Collider& a, const Collider& b) const;

private:
    struct Contact {
        Ref<Collider> a, b;
        bool Is(const Collider* x, const Collider* y) const;
    };
    struct Probe;

    void DropEndedContacts();
    void MoveBodies(float deltaTime);
    std::vector<Contact> FindBegunContacts();
    // Where the collider was when the last step ended, as this step's motion should sweep it.
    Vector3 SweepStart(const Probe& probe) const;
    void RememberTested(const std::vector<Probe>& probes);
    static void Report(const Ref<Collider>& self, const Ref<Collider>& other);

    Vector3 gravity_ = kDefaultGravity;
    ComponentList<Rigidbody> bodies_;
    ComponentList<Collider> colliders_;
    std::vector<Contact> contacts_;
    long step_ = 0;
};

}  // namespace Engine
