#pragma once
#include "engine/math/Color.h"

// The look of a play scene: what the sea-themed variant changes over the meadow (its skies and scenery
// come from the art library's sea palette). Hierarchy, templates and every other editor value are the
// same in both scenes.
struct PlayTheme {
    // What lies under the track: meadow ground, or the water the moles stand in.
    Engine::Color surface;
    bool water = false;
    // Height of its top, in the carrier's space. A fall takes the ball's node down to −1.46 over the
    // ground, or to −4 through the water's surface, where the splash shows; the ball itself comes to
    // rest on the street above both (FallFloor).
    float surfaceY = 0.0f;
    // The burst thrown up from a mole's hole when the mole is hit.
    Engine::Color moundBurst;

    static const PlayTheme& Meadow();
    static const PlayTheme& Sea();
};
