#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace Engine {

class GameObject;
class Transform;

// An object template: a recipe that fills a fresh root object with components, fields and children.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// Builds a fresh hierarchy from the template, named "<name>(Clone)", under `parent` (kept in local
// space) or at the root of the active scene. Awake and OnEnable of the whole hierarchy run after the
// build, in creation order.
GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr);
GameObject& Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace Engine
