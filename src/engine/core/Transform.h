/*
 * Holds an object's local placement and its links in the hierarchy, and serves world-space values
 * worked out from both. The world matrix is cached, while Euler angles and axis vectors are
 * computed on each call. The links are raw pointers, and nothing here frees an object through
 * them. Code that writes the local fields directly, as the friends can, has to call MarkDirty() or
 * the cache goes out of date.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent; and the hierarchy.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerRotation(degrees)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerRotation(degrees)); }
    Vector3 lossyScale() const;

    // Only rotation is applied to the axis vectors, so scale does not change their length.
    Vector3 forward() const { return rotation() * Vectors::forward; }
    Vector3 right() const { return rotation() * Vectors::right; }
    Vector3 up() const { return rotation() * Vectors::up; }

    // The reference is to the cache itself, which is overwritten when rebuilt; copy it to keep an
    // earlier matrix.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Directions ignore position and scale, unlike TransformPoint, which applies the whole matrix.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vectors::up);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale by default: re-parenting does not move an object on
    // screen unless asked to.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for an index outside 0 to childCount() - 1.
    Transform& GetChild(int index) const;
    // A direct child by name, or a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void DetachFromParent();

    Vector3 localPosition_{0.0f};
    // The w part comes first, so this is the identity rotation.
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    // Vector order is sibling order. A transform is listed here exactly while its parent_ points
    // back.
    std::vector<Transform*> children_;
    // Mutable so that const getters can refresh the cache.
    mutable Matrix4x4 world_{1.0f};
    // While this is true, it must be true for all descendants too, or MarkDirty() would stop too
    // early.
    mutable bool worldDirty_ = true;
};

}  // namespace Engine
