#include "content/GlobalKey.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

namespace Quorvale::Content {

namespace {

std::optional<ContentKey> current;

const bool kResetRegistered = [] {
    Engine::Runtime::RegisterStaticReset([] { current.reset(); });
    return true;
}();

const ContentKey& Key() {
    if (!current) current = ContentKey::Load(GlobalKey::DefaultKeyPath());
    return *current;
}

}  // namespace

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
    if (const char* env = std::getenv("MOLEHOP_CONTENT_KEY"); env && *env) return env;
    std::filesystem::path assets(Engine::Application::streamingAssetsPath());
    if (!assets.has_filename()) assets = assets.parent_path();  // a trailing separator
    return (assets.parent_path() / "config" / "content-key.json").string();
}

}  // namespace Quorvale::Content
