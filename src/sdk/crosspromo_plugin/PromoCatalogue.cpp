/*
 * Loads the promoted apps from JSON and hands them out in rotation. Load passes the file's bytes
 * to Parse, which keeps the entries that have a name and an address IsStoreAddress accepts; Next
 * walks those, with next_ holding the place between calls.
 */
#include "sdk/crosspromo_plugin/PromoCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/File.h"

namespace Sdk {

namespace {

// `prefix` must be in lower case, since only the characters of `text` are lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

}  // namespace

bool PromoCatalogue::IsStoreAddress(std::string_view url) {
    std::size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    // Without the cast, UTF-8 bytes above 0x7f could be negative and count as control characters.
    auto unsafe = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; };
    return scheme != 0 && url.size() > scheme && std::none_of(url.begin(), url.end(), unsafe);
}

std::string PromoCatalogue::DefaultPath() {
    return (std::filesystem::path(Engine::Application::streamingAssetsPath()) / "crosspromo" /
            "catalogue.json")
        .string();
}

PromoCatalogue PromoCatalogue::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kCatalogue))
        throw Engine::JsonException("cannot read the catalogue " + path + ": " + error.message());
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

PromoCatalogue PromoCatalogue::Parse(std::string_view text) {
    PromoCatalogue catalogue;
    for (auto& app : Engine::JsonUtility::FromJson<File>(text).apps) {
        if (app.name.empty() || !IsStoreAddress(app.storeUrl)) {
            Engine::Debug::LogWarning("[InHouseAdsPlugin] catalogue entry \"" + app.name +
                                      "\" left out: it needs a name and an http or https store address");
            continue;
        }
        catalogue.apps_.push_back(std::move(app));
    }
    return catalogue;
}

const PromotedApp* PromoCatalogue::Next(const std::string& runningPackageId) {
    // One full turn at most, so it ends even if every app is the running one; an empty list never
    // reaches the modulo by zero.
    for (std::size_t tried = 0; tried < apps_.size(); ++tried) {
        // A skipped app uses up its turn: with three apps and next_ = 4, index 1 is tried and
        // next_ becomes 5.
        const PromotedApp& app = apps_[next_++ % apps_.size()];
        if (app.packageId != runningPackageId) return &app;
    }
    return nullptr;
}

}  // namespace Sdk
