#include "engine/core/Random.h"

#include <random>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

float RangeOf(std::mt19937& generator, float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
    return min + (max - min) * t;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Runtime::Current().SeedRandom(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Runtime::Current().random());
}

float Random::Range(float min, float max) {
    return RangeOf(Runtime::Current().random(), min, max);
}

float Random::EffectRange(float min, float max) {
    return RangeOf(Runtime::Current().effectsRandom(), min, max);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

Vector3 Random::insideUnitSphere() {
    while (true) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace Engine
