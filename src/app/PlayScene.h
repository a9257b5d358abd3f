#pragma once

// Builds the play scene "Game Play" (build index 2): the track, the level builder with its pool, the
// ball on its carrier, the boss, the warning sign, the backgrounds and the curved-world view.
void BuildPlayScene();
