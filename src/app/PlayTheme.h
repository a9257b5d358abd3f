#pragma once
#include "engine/math/Color.h"

// The look of a play scene: what the sea-themed variant changes over the meadow (its skies and scenery
// come from the art library's sea palette). Hierarchy, templates and every other editor value are the
// same in both scenes.
struct PlayTheme {
    // What lies under the track: meadow ground, or the water the moles stand in.
    Engine::Color surface;
    bool water = false;
    // Height of its top, in the carrier's space. The ground catches the fallen ball (which ends at
    // −1.46); the ball sinks through the water's surface, where the splash shows, down to −4.
    float surfaceY = 0.0f;
    // The burst thrown up from a mole's hole when the mole is hit.
    Engine::Color moundBurst;

    static const PlayTheme& Meadow();
    static const PlayTheme& Sea();
};
