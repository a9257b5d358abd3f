#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// Distance from a point to a box of half extents `h` centred at the origin.
float BoxGap(const Vector3& p, const Vector3& h) {
    return glm::length(glm::max(glm::abs(p) - h, Vector3(0.0f)));
}

// A lower bound of the box gap along the segment from `from` to `to`: on each axis, the least gap
// of the segment's span on that axis.
float LeastGapBound(const Vector3& from, const Vector3& to, const Vector3& h) {
    const Vector3 lo = glm::min(from, to), hi = glm::max(from, to);
    const Vector3 nearest = glm::max(glm::max(lo, -hi), Vector3(0.0f));  // 0 where the span holds 0
    return BoxGap(nearest, h);
}

// The least box gap along the segment from `from` to `to`, when it may be within `reach` (else a
// bound beyond it). The gap is convex along a segment, so a ternary search finds its minimum.
float LeastGap(const Vector3& from, const Vector3& to, const Vector3& h, float reach) {
    // Most colliders are far from a moving body: their bound says so without the search.
    if (const float bound = LeastGapBound(from, to, h); bound > reach) return bound;
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (BoxGap(glm::mix(from, to, m1), h) <= BoxGap(glm::mix(from, to, m2), h))
            hi = m2;
        else
            lo = m1;
    }
    return std::min({BoxGap(glm::mix(from, to, (lo + hi) * 0.5f), h), BoxGap(from, h), BoxGap(to, h)});
}

}  // namespace

// A participating collider as seen in this step.
struct PhysicsWorld::Probe {
    Collider* collider;
    Rigidbody* body;       // nearest body, or null
    ColliderShape shape;   // where it is now
    Vector3 sweep{0.0f};   // how far the bodies above it moved it this step
    Vector3 before{0.0f};  // its centre where this step's motion began
};

bool PhysicsWorld::Contact::Is(const Collider* x, const Collider* y) const {
    const Collider* p = a.get();
    const Collider* q = b.get();
    return (p == x && q == y) || (p == y && q == x);
}

void PhysicsWorld::Add(Rigidbody& body) {
    bodies_.Add(body);
}

void PhysicsWorld::Add(Collider& collider) {
    colliders_.Add(collider);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    bodies_.Remove(body);
}

void PhysicsWorld::Remove(Collider& collider) {
    colliders_.Remove(collider);
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.Is(&a, &b); });
}

void PhysicsWorld::Physics(float deltaTime) {
    ++step_;
    DropEndedContacts();
    MoveBodies(deltaTime);
    // Found first, reported after: the callbacks may move, switch off or destroy anything.
    for (const Contact& begun : FindBegunContacts()) {
        Report(begun.a, begun.b);
        Report(begun.b, begun.a);
    }
}

void PhysicsWorld::DropEndedContacts() {
    std::erase_if(contacts_, [](const Contact& c) {
        return !c.a || !c.b || !c.a->participating() || !c.b->participating();
    });
}

void PhysicsWorld::MoveBodies(float deltaTime) {
    const int frame = Runtime::Current().frameCount();
    bodies_.ForEach([&](Rigidbody& body) {
        body.stepDisplacement_ = Vector3(0.0f);
        if (body.isKinematic_ || !body.gameObject().activeInHierarchy() || frame <= body.addedFrame_ + 1)
            return;
        if (body.useGravity_) body.velocity_ += gravity_ * deltaTime;
        body.stepDisplacement_ = body.velocity_ * deltaTime;
        body.transform().SetPosition(body.transform().position() + body.stepDisplacement_);
    });
}

std::vector<PhysicsWorld::Contact> PhysicsWorld::FindBegunContacts() {
    // The bodies by their objects: a world holds few, and a look at this list costs far less than
    // asking each object above every collider for its components.
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodies;
    bodies_.ForEach([&](Rigidbody& body) { bodies.emplace_back(&body.gameObject(), &body); });
    std::vector<Probe> probes;
    colliders_.ForEach([&](Collider& collider) {
        if (!collider.participating()) return;
        Probe probe{&collider, nullptr, collider.worldShape()};
        for (Transform* t = &collider.transform(); t; t = t->parent()) {
            for (const auto& [object, body] : bodies) {
                if (object != &t->gameObject()) continue;
                if (!probe.body) probe.body = body;
                probe.sweep += body->stepDisplacement_;
                break;  // the first body of an object, as GetComponent finds it
            }
        }
        probe.before = SweepStart(probe);
        probes.push_back(probe);
    });
    RememberTested(probes);

    std::vector<Contact> begun;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const Probe& p = probes[i];
        if (!p.body) continue;
        for (std::size_t j = 0; j < probes.size(); ++j) {
            const Probe& q = probes[j];
            // Pairs of two bodies' colliders are seen once, from the first.
            if (j == i || (q.body && j < i) || q.body == p.body) continue;
            if (!p.collider->isTrigger() && !q.collider->isTrigger()) continue;

            // q's volume grown by p's, and p's centre relative to q's, at the end and start of the step.
            Vector3 extents = p.shape.halfExtents + q.shape.halfExtents;
            float reach = p.shape.radius + q.shape.radius;
            Vector3 now = p.shape.centre - q.shape.centre;
            Vector3 before = p.before - q.before;
            bool overlapping = BoxGap(now, extents) <= reach;
            bool touched = overlapping || (before != now && LeastGap(before, now, extents, reach) <= reach);

            auto known = std::find_if(contacts_.begin(), contacts_.end(),
                                      [&](const Contact& c) { return c.Is(p.collider, q.collider); });
            if (known != contacts_.end()) {
                if (!overlapping) contacts_.erase(known);
                continue;
            }
            if (!touched) continue;
            Contact contact{Ref<Collider>(p.collider), Ref<Collider>(q.collider)};
            begun.push_back(contact);
            // Passed through within the step: reported, and already over.
            if (overlapping) contacts_.push_back(contact);
        }
    }
    return begun;
}

Vector3 PhysicsWorld::SweepStart(const Probe& probe) const {
    const Vector3& now = probe.shape.centre;
    if (!probe.body) return now;
    const Collider& c = *probe.collider;
    if (c.testedStep_ != step_ - 1 || c.testedBody_.get() != probe.body) return now - probe.sweep;
    // Writes to the body's transform since the last step moved it without the step: jumps.
    const Rigidbody& body = *probe.body;
    Vector3 jump = body.transform().position() - probe.sweep - body.settledPosition_;
    return c.testedCentre_ + jump;
}

void PhysicsWorld::RememberTested(const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        probe.collider->testedCentre_ = probe.shape.centre;
        probe.collider->testedBody_ = Ref<Rigidbody>(probe.body);
        probe.collider->testedStep_ = step_;
    }
    bodies_.ForEach([](Rigidbody& body) { body.settledPosition_ = body.transform().position(); });
}

void PhysicsWorld::Report(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& component : self->gameObject().components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) receivers.emplace_back(behaviour);
    for (auto& receiver : receivers) {
        if (!receiver || !receiver->isActiveAndEnabled() || !other) continue;
        SafeCall([&] { receiver->OnTriggerEnter(*other); }, "A trigger callback");
    }
}

}  // namespace Engine
