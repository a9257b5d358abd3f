#pragma once

struct PlayTheme;

// Builds a play scene in the look of `theme`: the track, the level builder with its pool, the ball on
// its carrier, the boss, the warning sign, the backgrounds, the ground or water under the track and
// the curved-world view. "Game Play" (build index 2) is the meadow, "Game Play theme Sea" (3) the sea.
void BuildPlayScene(const PlayTheme& theme);

// Makes the meshes and textures a play scene of `theme` draws (and its templates'), if they are not
// made yet: what building the scene would otherwise spend first. The art belongs to no runtime, so this
// may run on another thread.
void PreparePlaySceneArt(const PlayTheme& theme);
