/*
 * Holds a colour as four floats or as four bytes and converts between the two implicitly. Going to
 * bytes clamps and rounds, so it loses precision, while going to floats and back gives the same
 * bytes.
 */
#pragma once
#include <cstdint>

namespace Engine {

struct Color32;

// A linear RGBA colour, each channel nominally in [0, 1].
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // Only declared here, because Color32 is still incomplete; the body follows once its fields
    // are known.
    constexpr Color(const Color32& c);

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Channel-wise blend; t is clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);

    // Compares floats exactly, so colours that differ by a rounding error are unequal.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// An 8-bit RGBA colour.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Each channel clamped to [0, 1], scaled to 255 and rounded.
    Color32(const Color& c);

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// The float divisor avoids integer division: 51 becomes 0.2 and 255 exactly 1.
constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace Engine
