#pragma once

// Builds the play scene's screen: its canvas with the score and diamond counters, the pause button,
// the tap-to-start and tap-to-resume panels, the continue offer and the results with three next-song
// slots, all driven by UIGamePlayController. Call it after the pool is made: it also gives the pool's
// floating score texts their place on the canvas.
void BuildPlayScreen();
