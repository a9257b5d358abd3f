#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

// Ends the creation batch even when a build throws.
struct BatchGuard {
    Runtime& runtime;
    explicit BatchGuard(Runtime& r) : runtime(r) { runtime.BeginBatch(); }
    ~BatchGuard() { runtime.EndBatch(); }
};

}  // namespace

GameObject& Instantiate(const Template& recipe, Transform* parent) {
    auto& runtime = Runtime::Current();
    BatchGuard batch(runtime);
    GameObject& root = runtime.CreateObject(recipe.name + "(Clone)", parent);
    if (recipe.build) recipe.build(root);
    return root;
}

GameObject& Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Placed inside the batch, so that Awake already sees the place.
    BatchGuard batch(Runtime::Current());
    GameObject& root = Instantiate(recipe, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

}  // namespace Engine
