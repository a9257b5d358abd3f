#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Sdk {

// The calls a substitute received, in order, one short text each ("LogEvent song_end"), for tests to
// compare in one line. Secret arguments are recorded as "***". Record may be called from any thread.
// It keeps the latest kKept calls, so that a long session's journal stays the same size.
class CallJournal {
public:
    static constexpr std::size_t kKept = 256;

    void Record(std::string call);
    std::vector<std::string> calls() const;
    // The calls that start with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const;
    int Count(const std::string& prefix) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::string> calls_;
};

}  // namespace Sdk
