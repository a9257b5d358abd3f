/*
 * Draws numbers from a seeded stream, and forwards the static Random calls to the streams held by
 * the current Runtime. Each draw advances its stream, so adding or removing one changes the
 * results that follow.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine {

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float RandomStream::Range(float min, float max) {
    // Reversed bounds are swapped here, whereas the integer version returns min for them.
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
    return min + (max - min) * t;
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
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points of the cube outside the sphere are redrawn, which keeps the spread even. About
        // 52% are accepted, so the number of draws used varies.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace Engine
