#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI {

// An ordered list of listeners of a widget (a click, a changed value). Invoke calls the listeners present
// when it starts, in the order they were added; one added or removed meanwhile counts from the next call.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    // Names a listener for RemoveListener; 0 names none.
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        // A copy: a listener may change the list or destroy the widget that owns it.
        auto calls = listeners_;
        for (auto& entry : calls) entry.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace Engine::UI
