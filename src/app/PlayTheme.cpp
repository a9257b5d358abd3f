#include "app/PlayTheme.h"

using Engine::Color;

const PlayTheme& PlayTheme::Meadow() {
    static const PlayTheme theme{
        .skies = {{{Color(0.35f, 0.6f, 0.95f), Color(0.8f, 0.9f, 1.0f)},
                   {Color(0.95f, 0.55f, 0.35f), Color(1.0f, 0.85f, 0.6f)},
                   {Color(0.3f, 0.2f, 0.5f), Color(0.85f, 0.45f, 0.6f)},
                   {Color(0.1f, 0.15f, 0.3f), Color(0.3f, 0.45f, 0.6f)}}},
        .surface = Color(0.45f, 0.7f, 0.35f),
        .water = false,
        // The ball's radius (0.175) below the end of its fall: it comes to rest on the grass.
        .surfaceY = -1.635f,
        .mound = Color(0.45f, 0.32f, 0.2f),
        .moundBurst = Color(0.5f, 0.35f, 0.2f),
    };
    return theme;
}

const PlayTheme& PlayTheme::Sea() {
    static const PlayTheme theme{
        // Open sea at noon, sunset over the water, a moonlit night, a turquoise lagoon.
        .skies = {{{Color(0.18f, 0.56f, 0.88f), Color(0.75f, 0.91f, 1.0f)},
                   {Color(0.95f, 0.5f, 0.4f), Color(1.0f, 0.82f, 0.62f)},
                   {Color(0.05f, 0.1f, 0.28f), Color(0.2f, 0.35f, 0.55f)},
                   {Color(0.1f, 0.7f, 0.75f), Color(0.7f, 0.95f, 0.92f)}}},
        .surface = Color(0.11f, 0.53f, 0.78f, 0.85f),
        .water = true,
        // Where the splash of a fall shows.
        .surfaceY = -2.0f,
        // Sandbanks the moles pop out of, and sea spray off them.
        .mound = Color(0.94f, 0.86f, 0.63f),
        .moundBurst = Color(0.8f, 0.93f, 1.0f),
    };
    return theme;
}
