#pragma once

struct PlayTheme;

// Builds a play scene in the look of `theme`: the track, the level builder with its pool, the ball on
// its carrier, the boss, the warning sign, the backgrounds, the ground or water under the track and
// the curved-world view. "Game Play" (build index 2) is the meadow, "Game Play theme Sea" (3) the sea.
void BuildPlayScene(const PlayTheme& theme);
