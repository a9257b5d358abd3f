#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

// A tween's update callback: any void() callable, kept inside the tween when it is small (up to
// kInlineSize bytes of captures, as most lambdas are) and on the heap otherwise. It runs every frame
// of its tween; kept inline, the call reads no memory of its own apart from the tween. Move-only.
class TweenCallback {
public:
    static constexpr std::size_t kInlineSize = 40;

    TweenCallback() noexcept = default;
    TweenCallback(std::nullptr_t) noexcept {}  // NOLINT: an empty callback, as with std::function

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, TweenCallback> && std::is_invocable_r_v<void, D&>>>
    TweenCallback(F&& callable) {  // NOLINT: made from any callable, as std::function is
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      std::is_same_v<D, std::function<void()>>) {
            if (!callable) return;
        }
        if constexpr (kFitsInline<D>) {
            new (storage_) D(std::forward<F>(callable));
            call_ = [](void* at) { (*static_cast<D*>(at))(); };
            manage_ = [](void* at, void* to) {
                auto* self = static_cast<D*>(at);
                if (to) new (to) D(std::move(*self));
                self->~D();
            };
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(callable));
            call_ = [](void* at) { (**static_cast<D**>(at))(); };
            manage_ = [](void* at, void* to) {
                D*& self = *static_cast<D**>(at);
                if (to) {
                    *static_cast<D**>(to) = self;
                } else {
                    delete self;
                }
                self = nullptr;
            };
        }
    }

    TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const noexcept { return call_ != nullptr; }
    void operator()() { call_(storage_); }

private:
    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInlineSize && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;

    void Reset() noexcept {
        if (manage_) manage_(storage_, nullptr);
        call_ = nullptr;
        manage_ = nullptr;
    }
    void TakeFrom(TweenCallback& other) noexcept {
        if (!other.call_) return;
        other.manage_(other.storage_, storage_);
        call_ = other.call_;
        manage_ = other.manage_;
        other.call_ = nullptr;
        other.manage_ = nullptr;
    }

    void (*call_)(void*) = nullptr;
    // Moves the callable to `to` and ends it at `at`; with no `to`, only ends it.
    void (*manage_)(void* at, void* to) = nullptr;
    alignas(void*) unsigned char storage_[kInlineSize];
};

}  // namespace Engine
