#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace Engine {

// The engine's seedable generators: the game's draws, and apart from them the cosmetic ones.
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

    // Both ends inclusive, from the stream of cosmetic draws that InitState seeds too: particles and
    // widget animations draw here, so showing them or not leaves the game's draws (lanes, hazards) as
    // they were.
    static float EffectRange(float min, float max);
};

}  // namespace Engine
