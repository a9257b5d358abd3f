#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {

// The components of one kind that an engine system advances every frame, in the order they joined.
// Components join when attached and leave when detached, possibly while a pass is running (a callback
// switches objects off, destroys them or makes new ones): a leaver's place stays empty until the pass
// ends, and a joiner is visited in the same pass.
template <class T>
class ComponentList {
public:
    void Add(T& component) { items_.push_back(&component); }

    void Remove(T& component) {
        auto found = std::find(items_.begin(), items_.end(), &component);
        if (found == items_.end()) return;
        if (passes_ > 0)
            *found = nullptr;
        else
            items_.erase(found);
    }

    template <class F>
    void ForEach(F&& visit) {
        Pass pass(*this);
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (T* component = items_[i]) visit(*component);
    }

private:
    // Counts the running passes (one may start inside another) and compacts after the outermost.
    struct Pass {
        explicit Pass(ComponentList& list) : list(list) { ++list.passes_; }
        ~Pass() {
            if (--list.passes_ == 0) std::erase(list.items_, nullptr);
        }
        ComponentList& list;
    };

    std::vector<T*> items_;
    int passes_ = 0;
};

}  // namespace Engine
