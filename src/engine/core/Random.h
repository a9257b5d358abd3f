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

private:
    std::mt19937 engine_;
};

// The engine's one seedable generator: the current runtime's stream.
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
};

}  // namespace Engine
