/*
 * Stores placement in local terms and derives world values through the chain of parents. Setters
 * write a local value and mark the cached matrices of the subtree stale; localToWorldMatrix()
 * rebuilds one when it is next read. World-space setters convert into the parent's space and then
 * use the local setters, so the marking happens in one place. Re-parenting changes both ends of
 * the link, then reports to the current runtime.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    localRotation_ = r;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Acts on a point from right to left: scale, rotation, translation. Unrotated at (1,0,0)
        // with scale 2, the local point (1,0,0) lands on (3,0,0).
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4x4(1.0f), localScale_);
        // The recursion refreshes stale ancestors first, so a clean transform has clean ancestors.
        // MarkDirty's early return depends on that.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty already.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
    // A parent at (2,0,0) with scale 2 turns the world point (6,0,0) into local (2,0,0). The
    // inverse exists only while no parent scale is 0.
    SetLocalPosition(parent_ ? Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(p, 1.0f)) : p);
}

Quaternion Transform::rotation() const {
    // Composed from quaternions rather than taken from the matrix, so scale cannot distort it.
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and leaves rotation out, so it is an approximation under a rotated
    // parent with uneven scale.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion turn = EulerRotation(eulerDegrees);
    // The side of the product picks the axes: on the right the turn is about the transform's own
    // axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 direction = worldPoint - position();
    // A point this close gives no usable direction, so the rotation stays as it was.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would keep root() and the matrix recursion from ever ending, so it is refused before
    // any link changes.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Debug::LogError("Cannot make '" + gameObject().name() + "' a child of its own descendant");
        return;
    }
    // Read before detaching, because these getters go through the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    worldDirty_ = false;  // force MarkDirty to reach the whole subtree
    MarkDirty();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 3 under a parent scale of 2 gives local 1.5. An axis where the parent's
        // scale is 0 takes the world value instead of dividing by zero.
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    auto& runtime = Runtime::Current();
    // An object that becomes a root keeps its scene; only a new parent can move it to another.
    if (parent_) runtime.MoveToScene(gameObject(), parent_->gameObject().sceneHandle_);
    runtime.OnActiveChanged(gameObject());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Changes the links only; SetParent marks the matrices stale afterwards.
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index));
    return *children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        // "A/B" looks for "A" among the children, then for "B" among the children of that match.
        // The first child with the name is taken without backtracking, even if a later namesake
        // holds the rest of the path.
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name() == step) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so it counts as its own child; SetSiblingIndex and the like
    // are unaffected.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed first, so the index counts the other siblings: A in [A,B,C] moved to 2 gives
    // [B,C,A]. SetAsLastSibling passes 3 here, which the clamp lowers to 2.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace Engine
