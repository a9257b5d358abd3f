/*
 * Blends float colours and packs them into bytes; the blend clamps only t, so channels outside [0,
 * 1] survive until packing.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::uint8_t ToByte(float channel) {
    // Clamping first keeps the cast in range; 0.5 gives 127.5, which lround takes to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

}  // namespace Engine
