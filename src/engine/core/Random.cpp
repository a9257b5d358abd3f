#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Engine {

// The draws are made here from the generator's 32-bit outputs, not by <random>'s distributions, whose
// results each standard library defines its own way: a seed must give the same level whichever library
// a host was built with (the web build's is not the PC's). The methods are those of GCC's library, so
// the PC builds draw what they always drew.

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Lemire's nearly divisionless method: the high half of bits x range, redrawn while the low half
    // falls in the few values that would favour some results.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t product = std::uint64_t{Next()} * range;
    if (static_cast<std::uint32_t>(product) < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{Next()} * range;
    }
    return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(product >> 32));
}

float RandomStream::Unit() {
    const float t = static_cast<float>(Next()) / 4294967296.0f;
    return t >= 1.0f ? std::nextafter(1.0f, 0.0f) : t;
}

float RandomStream::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    return min + (max - min) * Unit();
}

void Random::InitState(std::uint32_t seed) {
    Runtime::Current().SeedRandom(seed);
}

int Random::Range(int min, int max) {
    return Runtime::Current().random().Range(min, max);
}

float Random::Range(float min, float max) {
    return Runtime::Current().random().Range(min, max);
}

RandomStream& Random::Effects() {
    return Runtime::Current().effectsRandom();
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

Vector3 Random::insideUnitSphere() {
    return Runtime::Current().random().insideUnitSphere();
}

Vector3 RandomStream::insideUnitSphere() {
    while (true) {
        // One draw at a time, z first: a constructor's arguments have no set order (GCC takes them from
        // the last, clang from the first), and every host must draw the same point.
        const float z = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), x = Range(-1.0f, 1.0f);
        Vector3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace Engine
