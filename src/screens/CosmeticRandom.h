#pragma once

// Random numbers for how the screens look (when a button starts its idle animation), drawn from a
// stream of their own seeded from the run's seed. Runs stay reproducible, and adding or removing an
// animated widget never moves the lanes and hazards the game draws from Engine::Random.
class CosmeticRandom {
public:
    // Both ends inclusive.
    static float Range(float min, float max);
};
