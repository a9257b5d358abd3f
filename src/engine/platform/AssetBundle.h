#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// A downloaded bundle of game assets, kept as its bytes under a name. Unload releases the bytes; a
// Ref to the bundle reads empty from then on.
class AssetBundle : public Object {
public:
    AssetBundle(std::string name, std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // `unloadAllLoadedObjects`: also the objects made from it (a bundle of bytes makes none).
    void Unload(bool unloadAllLoadedObjects);

protected:
    void ReleaseAsset() override { std::vector<std::uint8_t>().swap(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Engine
