#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"

namespace Engine {

// The behaviours of one pass of the frame (Start, Update, LateUpdate), in the order they joined.
//
// A pass reads one dense array with a pointer per place: the behaviour while it is to be called, null
// while it is not (disabled, inactive, not started). Switching a behaviour on or off writes its place
// and nothing else, so a pass reads only that array and the behaviours it calls, and no pass runs while
// nobody is to be called. A second array says which places are taken: a leaver empties its place in
// both and the list closes up in Compact, at the end of the frame. Behaviours that join during a pass
// wait beside the list until it ends: a pass never sees the list move.
class BehaviourList {
public:
    explicit BehaviourList(int Behaviour::*slot) : slot_(slot) {}

    void Add(Behaviour& behaviour, bool called) {
        behaviour.*slot_ = static_cast<int>(members_.size() + joining_.size());
        Behaviour* call = called ? &behaviour : nullptr;
        if (passing_) {
            joining_.push_back({&behaviour, call});
        } else {
            members_.push_back(&behaviour);
            calls_.push_back(call);
        }
        if (called) ++called_;
    }
    void Remove(Behaviour& behaviour) {
        int& slot = behaviour.*slot_;
        if (slot < 0) return;
        SetCalled(behaviour, false);
        MemberAt(slot) = nullptr;
        slot = -1;
        holes_ = true;
    }
    void SetCalled(Behaviour& behaviour, bool called) {
        const int slot = behaviour.*slot_;
        if (slot < 0) return;
        Behaviour*& call = CallAt(slot);
        if ((call != nullptr) == called) return;
        call = called ? &behaviour : nullptr;
        called_ += called ? 1 : -1;
    }
    // Not during a pass (a scene loaded from a callback compacts too): the list closes up later.
    void Compact() {
        if (passing_ || !holes_) return;
        holes_ = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            Behaviour* member = members_[i];
            if (!member) continue;
            member->*slot_ = static_cast<int>(kept);
            members_[kept] = member;
            calls_[kept] = calls_[i];
            ++kept;
        }
        members_.resize(kept);
        calls_.resize(kept);
    }

    // Calls `call` on every behaviour that is to be called, in order; those that join meanwhile are
    // first called in the next pass. A throw from a call is logged and the pass goes on.
    template <class Call>
    void Run(Call call);

private:
    struct Joiner {
        Behaviour* member;
        Behaviour* call;
    };

    Behaviour*& MemberAt(int slot) {
        auto i = static_cast<std::size_t>(slot);
        return i < members_.size() ? members_[i] : joining_[i - members_.size()].member;
    }
    Behaviour*& CallAt(int slot) {
        auto i = static_cast<std::size_t>(slot);
        return i < calls_.size() ? calls_[i] : joining_[i - calls_.size()].call;
    }

    int Behaviour::*slot_;
    std::vector<Behaviour*> calls_;
    std::vector<Behaviour*> members_;
    std::vector<Joiner> joining_;
    int called_ = 0;
    bool passing_ = false;
    bool holes_ = false;
};

template <class Call>
void BehaviourList::Run(Call call) {
    if (called_ == 0) return;
    // A pass may run inside another (a callback steps a frame): the outer one takes in the joiners.
    const bool outermost = !passing_;
    passing_ = true;
    Behaviour* const* calls = calls_.data();
    const std::size_t count = calls_.size();
    // One guard around the whole pass, not one per call, so the loop stays a plain loop.
    for (std::size_t i = 0; i < count; ++i) {
        SafeCall([&] {
            for (; i < count; ++i)
                if (Behaviour* behaviour = calls[i]) call(*behaviour);
        });
    }
    if (!outermost) return;
    passing_ = false;
    for (const Joiner& joiner : joining_) {
        members_.push_back(joiner.member);
        calls_.push_back(joiner.call);
    }
    joining_.clear();
}

}  // namespace Engine
