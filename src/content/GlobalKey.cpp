/*
 * Keeps one key for the whole process, filled by SetContentKey or by the first read, and emptied
 * by the static reset.
 */
#include "content/GlobalKey.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

namespace Quorvale::Content {

namespace {

std::optional<ContentKey> current;

// The initializer runs for its side effect, registering the reset.
const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] { current.reset(); });
    return true;
}();

const ContentKey& Key() {
    // If loading throws, current stays empty and the next call tries again.
    if (!current) current = ContentKey::Load(GlobalKey::DefaultKeyPath());
    return *current;
}

}  // namespace

// The reference points into current, so a reset ends its validity.
const std::string& GlobalKey::GetMidiKey() {
    return Key().passphrase;
}

const std::array<std::uint8_t, 8>& GlobalKey::GetMidiSalt() {
    return Key().salt;
}

void GlobalKey::SetContentKey(ContentKey key) {
    current = std::move(key);
}

std::string GlobalKey::DefaultKeyPath() {
    return Engine::Application::configFilePath("MOLEHOP_CONTENT_KEY", "content-key.json");
}

}  // namespace Quorvale::Content
