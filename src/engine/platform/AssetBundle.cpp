/*
 * Builds a named bundle of bytes and, on unload, releases them before marking the object
 * destroyed, whatever the flag says.
 */
#include "engine/platform/AssetBundle.h"

namespace Engine {

AssetBundle::AssetBundle(std::string name, std::vector<std::uint8_t> bytes)
    : Object(std::move(name)), bytes_(std::move(bytes)) {}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    ReleaseAsset();
    MarkDestroyed();
}

}  // namespace Engine
