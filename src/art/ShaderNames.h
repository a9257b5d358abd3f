#pragma once

namespace Art {

// The shader names of materials, as the desktop host draws them:
//   Standard      lit by the scene's light (sun, sky and rim), bent by the curved world;
//   Unlit         the material and vertex colours as they are, bent;
//   Background    the main texture over the whole view, behind everything, never bent;
//   Water         lit, moving waves and a glint, bent;
//   Shadow        the texture's alpha darkens what lies below (a soft blob), bent.
// Materials whose colour is not fully opaque are blended over the opaque scene, farthest first.
namespace Shaders {
inline constexpr const char* kStandard = "Standard";
inline constexpr const char* kUnlit = "Unlit";
inline constexpr const char* kBackground = "Molehop/Background";
inline constexpr const char* kWater = "Molehop/Water";
inline constexpr const char* kShadow = "Molehop/Shadow";
}  // namespace Shaders

}  // namespace Art
