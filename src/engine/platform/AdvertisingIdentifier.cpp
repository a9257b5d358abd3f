#include "engine/platform/AdvertisingIdentifier.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"

namespace Engine {

namespace {

struct AdvertisingIdentifierState {
    // No value means nothing was scripted, which differs from a scripted answer whose identifier
    // is empty.
    std::optional<AdvertisingIdentifier::Answer> scripted;
};

AdvertisingIdentifierState& State() {
    return Runtime::Current().Service<AdvertisingIdentifierState>();
}

// A random identifier in the usual form of advertising identifiers (a version-4 UUID).
std::string MakeIdentifier() {
    std::random_device source;
    std::uint8_t bytes[16];
    for (auto& b : bytes) b = static_cast<std::uint8_t>(source());
    // The high half becomes the version digit: 0xa7 turns into 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    // Room for 32 hex digits, 4 dashes and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace

bool AdvertisingIdentifier::RequestAsync(AdvertisingIdentifierCallback callback) {
    auto& state = State();
    Answer answer = state.scripted ? *state.scripted : DesktopAnswer();
    // Answered in the next frame (a callback that asks again gets its answer a frame later).
    if (callback)
        Runtime::Current().Post([callback = std::move(callback), answer = std::move(answer)] {
            callback(answer.advertisingId, answer.trackingEnabled, answer.error);
        });
    return true;
}

void AdvertisingIdentifier::Script(Answer answer) {
    State().scripted = std::move(answer);
}

AdvertisingIdentifier::Answer AdvertisingIdentifier::DesktopAnswer() {
    std::filesystem::path file = std::filesystem::path(Application::persistentDataPath()) / "advertising_id";
    // The kept identifier is its file's first line; a file that is not one (too large, not a regular
    // file) is replaced by a fresh identifier.
    std::vector<std::uint8_t> bytes;
    std::string id;
    if (!File::ReadAllBytes(file.string(), bytes, FileLimits::kSmallText)) {
        id.assign(bytes.begin(), bytes.end());
        id.erase(std::min(id.find('\n'), id.size()));
    }
    if (!id.empty()) return {id, true, ""};

    id = MakeIdentifier();
    if (File::WriteAtomically(file.string(), id + "\n"))
        return {"", false, "cannot keep the advertising identifier in " + file.string()};
    return {id, true, ""};
}

}  // namespace Engine
