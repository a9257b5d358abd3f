/*
 * Keeps a bounded list of call texts under one mutex; readers get copies, so they can go through
 * them while other threads record.
 */
#include "sdk/common/CallJournal.h"

namespace Sdk {

void CallJournal::Record(std::string call) {
    std::lock_guard lock(mutex_);
    if (calls_.size() == kKept) calls_.pop_front();
    calls_.push_back(std::move(call));
}

std::vector<std::string> CallJournal::calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

std::vector<std::string> CallJournal::Calls(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const auto& call : calls_)
        if (call.starts_with(prefix)) found.push_back(call);
    return found;
}

// Takes no lock itself: Calls locks the mutex, which is not recursive, so locking here too would
// deadlock.
int CallJournal::Count(const std::string& prefix) const {
    return static_cast<int>(Calls(prefix).size());
}

void CallJournal::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace Sdk
