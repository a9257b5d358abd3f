#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace Engine {

// A seedable generator of its own. The game's shared sequence is the runtime's (reached through
// Random); a system whose draws must not move that sequence keeps another stream.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 0) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // min inclusive, max exclusive; min when the range is empty.
    int Range(int min, int max);
    // Both ends inclusive.
    float Range(float min, float max);
    // In [0, 1): 32 random bits over 2^32, as the nearest float below 1.
    float Unit();
    // A point inside the sphere of radius 1.
    Vector3 insideUnitSphere();

private:
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

    std::mt19937 engine_;
};

// The current runtime's generators: the game's draws, and apart from them the cosmetic ones.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // min inclusive, max exclusive; min when the range is empty.
    static int Range(int min, int max);
    // Both ends inclusive.
    static float Range(float min, float max);
    // In [0, 1].
    static float value();
    // A point inside the sphere of radius 1.
    static Vector3 insideUnitSphere();

    // The stream of cosmetic draws, which InitState seeds too: particles, widget animations, camera
    // shakes and props draw here, so showing them or not leaves the game's draws (lanes, hazards) as
    // they were.
    static RandomStream& Effects();
};

}  // namespace Engine
