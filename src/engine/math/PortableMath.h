#pragma once
// Float trigonometry with the same results on every host. The C libraries the hosts are built with
// (glibc on a PC, musl in the web build) may differ in the last bit of a float function, and a round's
// positions (the camera's projection, rotations from angles) must not: these compute in double and
// round, where both libraries' results round to the same float for all but a vanishing share of inputs.
#include <cmath>

namespace Engine::PortableMath {

inline float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float Tan(float x) {
    return static_cast<float>(std::tan(static_cast<double>(x)));
}
inline float Asin(float x) {
    return static_cast<float>(std::asin(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace Engine::PortableMath
