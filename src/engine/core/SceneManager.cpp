/*
 * Hands scene registration, loading and queries straight to Runtime::Current() and keeps no state
 * of its own, so a call acts on whichever runtime is current at that moment.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Runtime.h"

namespace Engine {

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    Runtime::Current().RegisterScene(buildIndex, std::move(name), std::move(builder));
}
void SceneManager::LoadScene(int buildIndex) {
    Runtime::Current().RequestLoad(buildIndex);
}
void SceneManager::LoadScene(std::string_view name) {
    Runtime::Current().RequestLoad(name);
}
Scene SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}
int SceneManager::sceneCountInBuildSettings() {
    return Runtime::Current().sceneCount();
}

}  // namespace Engine
