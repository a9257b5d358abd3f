#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk {

// The local event log of the analytics substitutes: one JSON object per line (fields in the order written),
// appended as it happens, in `<persistent data folder>/events.jsonl` unless a host names another file. Every
// record carries "sdk" (which service received it) and "type"; records written on the main thread also carry
// "t", the game time in seconds. Keys and tokens never go in. Append may be called from any thread; a
// substitute that appends from its workers keeps the shared log alive until they end.
class EventLog {
public:
    static constexpr const char* kDefaultFileName = "events.jsonl";

    ~EventLog();

    // The log of the current runtime (main thread).
    static std::shared_ptr<EventLog> Current();
    // Names the file for this runtime's records; a later append opens it.
    void SetPath(std::string path);
    // The file records go to (the default once the first record was written).
    std::string path() const;

    void Append(nlohmann::ordered_json record);

private:
    void OpenLocked();

    mutable std::mutex mutex_;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace Sdk
