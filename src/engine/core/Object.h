#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

// Shared between an engine object and every Ref to it; cleared when the object is destroyed.
struct LiveFlag {
    bool alive = true;
};

// Base of everything the engine creates and destroys: game objects and components.
class Object {
public:
    Object() : live_(std::make_shared<LiveFlag>()), id_(NextId()) {}
    explicit Object(std::string name) : Object() { name_ = std::move(name); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { live_->alive = false; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }

    // False once the engine has destroyed the object (end of the frame of Destroy, or at once for
    // DestroyImmediate). Only Ref can observe that safely afterwards.
    bool alive() const { return live_->alive; }
    const std::shared_ptr<LiveFlag>& liveFlag() const { return live_; }

protected:
    void MarkDestroyed() { live_->alive = false; }
    // Assets (textures, clips...) free their data here when destroyed; scene objects never get it.
    virtual void ReleaseAsset() {}

private:
    friend class Runtime;
    static int NextId();

    std::string name_;
    std::shared_ptr<LiveFlag> live_;
    int id_;
};

// A non-owning handle to an engine object that reads as empty once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) flag_ = target->liveFlag();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return flag_ && flag_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    void Reset() {
        flag_.reset();
        ptr_ = nullptr;
    }
    // True when the handle was set to an object, live or not.
    bool wasSet() const { return flag_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* Checked() const;

    std::shared_ptr<LiveFlag> flag_;
    T* ptr_ = nullptr;
};

// Thrown when an empty Ref is dereferenced (the target was never set or is destroyed).
class MissingReferenceException : public std::exception {
public:
    const char* what() const noexcept override {
        return "The object of type you are trying to access has been destroyed or was never set.";
    }
};

template <class T>
T* Ref<T>::Checked() const {
    T* p = get();
    if (!p) throw MissingReferenceException();
    return p;
}

}  // namespace Engine
