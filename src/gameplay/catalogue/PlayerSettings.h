#pragma once

// The player's settings, kept in the engine's settings store beside the progress: the music's and the
// effects' volume (0 to 1, full at first) and whether the game vibrates on a landing (on at first).
class PlayerSettings {
public:
    static float musicVolume();
    static void SetMusicVolume(float volume);
    static float effectsVolume();
    static void SetEffectsVolume(float volume);
    static bool vibration();
    static void SetVibration(bool on);
};
