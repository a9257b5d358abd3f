#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace Engine {

// The engine's one seedable generator.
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
