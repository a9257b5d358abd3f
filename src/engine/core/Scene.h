#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// A loaded scene.
struct Scene {
    int handle = -1;
    std::string name;
    int buildIndex = -1;

    bool IsValid() const { return handle >= 0; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

// Builds a scene's objects; runs inside a creation batch, so every Awake follows the whole build.
using SceneBuilder = std::function<void()>;

}  // namespace Engine
