#include "app/PlayTheme.h"

using Engine::Color;

const PlayTheme& PlayTheme::Meadow() {
    static const PlayTheme theme{
        .surface = Color(0.45f, 0.7f, 0.35f),
        .water = false,
        // The ball's radius (0.175) below the end of its fall: it comes to rest on the grass.
        .surfaceY = -1.635f,
        .moundBurst = Color(0.5f, 0.35f, 0.2f),
    };
    return theme;
}

const PlayTheme& PlayTheme::Sea() {
    static const PlayTheme theme{
        .surface = Color(0.11f, 0.53f, 0.78f, 0.85f),
        .water = true,
        // Where the splash of a fall shows.
        .surfaceY = -2.0f,
        // Sea spray off the sandbanks the moles pop out of.
        .moundBurst = Color(0.8f, 0.93f, 1.0f),
    };
    return theme;
}
