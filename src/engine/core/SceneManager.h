#pragma once
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace Engine {

// The scenes of the current runtime, as the game reaches them.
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
