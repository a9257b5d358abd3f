/*
 * Implements creation, component attachment, activation and lookup of game objects on top of the
 * current Runtime, which holds the object list and the active scene. The lookups walk that list in
 * order, so among several matches the first in the list wins. They pass over objects that are
 * inactive or already marked for destruction.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

// Pops from the back, so components are destroyed in the reverse of their list order.
GameObject::~GameObject() {
    // Components go first, while their game object still exists for their destructors.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

// The order matters: the component gets its game object and its place in the list before the
// runtime hears of it, so whatever the runtime calls can already use both.
void GameObject::Attach(std::unique_ptr<Component> component, FrameCalls calls) {
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime::Current().OnComponentAdded(added, calls);
}

Scene GameObject::scene() const {
    auto& runtime = Runtime::Current();
    if (sceneHandle_ == runtime.activeScene().handle) return runtime.activeScene();
    if (sceneHandle_ == kDontDestroyOnLoadScene)
        return Scene{kDontDestroyOnLoadScene, "DontDestroyOnLoad", -1};
    // For any other scene only the handle is known here, so the name is left empty.
    return Scene{sceneHandle_, "", -1};
}

// Changes only this object's own switch; activeInHierarchy_ is not updated here, and the runtime
// is told only when the value really changes.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime::Current().OnActiveChanged(*this);
}

namespace {

bool Findable(const GameObject& object) {
    return object.alive() && object.activeInHierarchy();
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    auto slash = name.find('/');
    for (auto& object : Runtime::Current().objects()) {
        // Slots in the list can be null, so each is tested before use.
        if (!object || !Findable(*object) || object->destroying_) continue;
        if (slash == std::string_view::npos) {
            if (object->name() == name) return object.get();
        } else if (!object->transform().parent() && object->name() == name.substr(0, slash)) {
            // For "Arena/Door/Handle" the root must be named "Arena", and its transform is asked
            // for "Door/Handle". If that fails, the search goes on, as another root may share the
            // name.
            Transform* found = object->transform().Find(name.substr(slash + 1));
            if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& object : Runtime::Current().objects())
        if (object && Findable(*object) && !object->destroying_ && object->CompareTag(tag))
            return object.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (auto& object : Runtime::Current().objects())
        if (object && Findable(*object) && !object->destroying_ && object->CompareTag(tag))
            found.push_back(object.get());
    return found;
}

}  // namespace Engine
