#pragma once

namespace Engine {
class Runtime;
}

// Registers the game's scenes with the runtime, by build index and name.
void RegisterGameScenes(Engine::Runtime& runtime);
