#pragma once

namespace Engine {
class GameObject;
}

// Makes sure the scene holds the music player with the song catalogue. The start scene's player is
// kept across loads; a scene started on its own (a test, the simulator) gets a fresh one. Any later
// copy removes itself.
void EnsureSoundManager();

// The base of a scene that is a screen: the main camera, the music player (EnsureSoundManager) and an
// empty canvas, which is returned for the screen to fill.
Engine::GameObject& CreateScreenBase();
