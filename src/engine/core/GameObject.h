/*
 * Defines the object that owns components and links them to the transform tree. AddComponent
 * builds a component and passes it to Attach, which takes ownership, sets the link back to this
 * object and informs the runtime. The component searches match by dynamic_cast, on this object
 * alone, down through child transforms or up through parents. Objects are made through Create,
 * because the constructor only sets the name.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

// A scene object: a name, a tag, an active switch, a transform and the components it owns.
class GameObject final : public Object {
public:
    // Creates a new active game object in the active scene, optionally under `parent`.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    // The first active game object with this name (or "a/b" path from a root), or null.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    // Returns raw pointers that are not cleared when an object is destroyed; hold a Ref to keep
    // one across frames.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Dereferences without a check, so it is valid only once the transform has been set after
    // construction.
    Transform& transform() const { return *transform_; }
    Scene scene() const;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // The flag the searches test; activeSelf can be true while this is false.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // T's constructor runs before Attach sets the game object, so it can't rely on that link. The
    // returned reference survives later additions, because the list holds pointers and growing it
    // doesn't move the component.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        // FrameCalls is taken from T here because Attach sees only a Component and no longer knows
        // the concrete type.
        Attach(std::move(component), FrameCalls::Of<T>());
        return added;
    }

    // T may be a base class or an interface, since the match is by dynamic_cast. The first match
    // in list order wins, and null means there is none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }

    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level, so an inactive child hides its whole subtree. If the only
        // match sits under an inactive child, the result is null unless includeInactive is true.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children_)
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // One vector is passed down the whole recursion, so the results come out parent before child.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // Starts at this object and climbs to the root, so the nearest match wins; inactive objects
    // count too.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // Adding a component may reallocate this list, so don't add any while iterating over it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Constructed by Create only; public for std::make_unique.
    explicit GameObject(std::string name);
    ~GameObject() override;

private:
    friend class Runtime;
    friend class Transform;
    friend class Behaviour;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (Transform* child : transform_->children_)
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, FrameCalls calls);

    // Not owned through this pointer, and null until it is set after construction.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;  // marked by Destroy, or being torn down
    int sceneHandle_ = -1;
    int objectIndex_ = -1;
};

// These forward to the owning game object, so the component must already be attached. They are
// defined here because they need the full GameObject type.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
