#pragma once

namespace Engine {
class Runtime;
}

// Registers the game's scenes with the runtime, by build index and name.
void RegisterGameScenes(Engine::Runtime& runtime);

// Makes the game's sound effects and the art of the meadow play scene, where a round of the first song
// is played, ahead of loading them; they belong to no runtime, so a host may call this on another thread
// while it opens its window.
void PrepareGameArt();
