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

class SceneManager {
public:
    // Registers a scene for LoadScene by build index or by name.
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Takes effect at the end of the frame. An unknown scene is an error in the log, nothing more.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace Engine
