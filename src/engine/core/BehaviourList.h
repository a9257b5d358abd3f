#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace Engine {

// The behaviours of one pass of the frame (Start, Update, LateUpdate), in the order they joined.
//
// Each behaviour keeps its place in a slot of its own, so leaving costs nothing: the place is emptied
// and the list closes up in Compact, at the end of the frame. Each place also says whether the
// behaviour is to be called now, so a pass reads only the list and the behaviours it calls. Behaviours
// that join during a pass wait beside the list until it ends: a pass never sees the list move.
class BehaviourList {
public:
    explicit BehaviourList(int Behaviour::*slot) : slot_(slot) {}

    void Add(Behaviour& behaviour, bool called) {
        behaviour.*slot_ = static_cast<int>(entries_.size() + joining_.size());
        (passing_ ? joining_ : entries_).push_back({&behaviour, called});
    }
    void Remove(Behaviour& behaviour) {
        int& slot = behaviour.*slot_;
        if (slot < 0) return;
        At(slot) = {};
        slot = -1;
        holes_ = true;
    }
    void SetCalled(Behaviour& behaviour, bool called) {
        if (int slot = behaviour.*slot_; slot >= 0) At(slot).called = called;
    }
    void Compact() {
        if (!holes_) return;
        holes_ = false;
        std::erase_if(entries_, [](const Entry& e) { return !e.behaviour; });
        for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].behaviour->*slot_ = static_cast<int>(i);
    }

    // Calls `call` on every behaviour that is to be called, in order; those that join meanwhile are
    // first called in the next pass. A throw from a call is logged and the pass goes on.
    template <class Call>
    void Run(Call call);

private:
    struct Entry {
        Behaviour* behaviour = nullptr;
        bool called = false;
    };

    Entry& At(int slot) {
        auto i = static_cast<std::size_t>(slot);
        return i < entries_.size() ? entries_[i] : joining_[i - entries_.size()];
    }

    int Behaviour::*slot_;
    std::vector<Entry> entries_;
    std::vector<Entry> joining_;
    bool passing_ = false;
    bool holes_ = false;
};

template <class Call>
void BehaviourList::Run(Call call) {
    // A pass may run inside another (a callback steps a frame): the outer one takes in the joiners.
    const bool outermost = !passing_;
    passing_ = true;
    const Entry* entries = entries_.data();
    const std::size_t count = entries_.size();
    // One guard around the whole pass, not one per call, so the loop stays a plain loop.
    for (std::size_t i = 0; i < count; ++i) {
        SafeCall([&] {
            for (; i < count; ++i)
                if (entries[i].called) call(*entries[i].behaviour);
        });
    }
    if (!outermost) return;
    passing_ = false;
    entries_.insert(entries_.end(), joining_.begin(), joining_.end());
    joining_.clear();
}

}  // namespace Engine
