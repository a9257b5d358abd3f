#pragma once
#include <array>

#include "engine/math/Color.h"

// The look of a play scene: the colours the sea-themed variant changes over the meadow. Hierarchy,
// templates and every other editor value are the same in both scenes.
struct PlayTheme {
    // The four skies the level builder cross-fades, top and bottom colour of each.
    std::array<std::array<Engine::Color, 2>, 4> skies;
    // What lies under the track: meadow ground, or the water the moles stand in.
    Engine::Color surface;
    bool water = false;
    // Height of its top, in the carrier's space. The ground catches the fallen ball (which ends at
    // −1.46); the ball sinks through the water's surface, where the splash shows, down to −4.
    float surfaceY = 0.0f;
    // The mound each mole pops out of, and the burst thrown up from it when the mole is hit.
    Engine::Color mound;
    Engine::Color moundBurst;

    static const PlayTheme& Meadow();
    static const PlayTheme& Sea();
};
