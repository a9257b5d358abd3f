#pragma once

// Makes sure the scene holds the music player with the song catalogue. The start scene's player is
// kept across loads; a scene started on its own (a test, the simulator) gets a fresh one. Any later
// copy removes itself.
void EnsureSoundManager();
