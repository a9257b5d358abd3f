#include "engine/core/TextAsset.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/platform/File.h"

namespace Engine {

std::shared_ptr<TextAsset> TextAsset::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::error_code error = File::ReadAllBytes(path, bytes, FileLimits::kCatalogue)) {
        Debug::LogError("Text asset " + path + " could not be read: " + error.message());
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::filesystem::path(path).stem().string(),
                                       std::string(bytes.begin(), bytes.end()));
}

}  // namespace Engine
