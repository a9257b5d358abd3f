#pragma once

namespace Render::ShaderSources {

// The sources carry no version line: GlProgram puts the one of the host's GL in front (GLSL 3.30 core
// on the desktop, GLSL ES 3.00 in the browser), so both compile the same text.

// World geometry: meshes (lit or not) and batched sprites, particles and 3D text; with WATER defined,
// the water's waves. The curved world lowers (and shifts sideways) what lies ahead of the bend pivot by
// the square of its distance along +z; the bend values are pre-scaled by the host. Light and fog
// (towards the camera's background colour with distance) are worked out per vertex (uMode: 0 unlit,
// 1 lit): the art is low-poly, and a software rasteriser spends its time on pixels, so the fragment
// stage only multiplies and adds. Whole powers are products: a software vertex stage would take a
// logarithm and an exponential for each.
inline constexpr const char* kWorldVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uBendPivot;
uniform vec2 uBend;
uniform float uTime;
uniform int uMode;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec2 uFogRange;
uniform vec4 uColor;
uniform vec4 uFogColor;
out vec2 vUv;
out vec4 vMultiply;
out vec3 vAdd;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = vec3(1.0);
    vec3 add = vec3(0.0);
#ifdef WATER
    float a = world.x * 0.9 + uTime * 1.3, b = world.z * 0.7 - uTime * 1.1;
    world.y += 0.06 * sin(a) + 0.05 * sin(b);
    n = normalize(vec3(-0.054 * cos(a), 1.0, -0.035 * cos(b)));
#endif
    if (uMode != 0) {
        vec3 toEye = normalize(uCameraPosition - world.xyz);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        vec3 halfway = normalize(toEye - uLightDirection);
        float h2 = max(dot(n, halfway), 0.0);
        h2 *= h2;
        float h8 = h2 * h2;
        h8 *= h8;
#ifdef WATER
        float h16 = h8 * h8, h64 = h16 * h16;
        float specular = h64 * h16 * 0.9;  // the 80th power
#else
        float specular = h8 * h8 * h8 * 0.18;  // the 24th power
#endif
        float edge = 1.0 - max(dot(n, toEye), 0.0);
        float rim = edge * edge * edge * 0.25;
        light = ambient + uLightColor * diffuse;
#ifdef WATER
        light *= 0.85 + 0.15 * sin(world.x * 2.1 + world.z * 1.7 + uTime * 2.0);
#endif
        add = (specular + rim) * uLightColor;
    }
    float fog = uFogColor.a * clamp((distance(uCameraPosition, world.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    // The pixel is texture × vMultiply + vAdd: colour, light and fog folded together here.
    vec4 base = aColor * uColor;
    vMultiply = vec4(base.rgb * light * (1.0 - fog), base.a);
    vAdd = add * (1.0 - fog) + uFogColor.rgb * fog;
    float ahead = max(world.z - uBendPivot.z, 0.0);
    world.y -= uBend.x * ahead * ahead;
    world.x += uBend.y * ahead * ahead;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kWorldFragment = R"(in vec2 vUv;
in vec4 vMultiply;
in vec3 vAdd;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(t.rgb * vMultiply.rgb + vAdd, t.a * vMultiply.a);
}
)";

// The same for what has no texture (most of the world): no sampling at all, which a software
// rasteriser would otherwise do for every pixel.
inline constexpr const char* kWorldPlainFragment = R"(in vec4 vMultiply;
in vec3 vAdd;
out vec4 fragColor;
void main() {
    fragColor = vec4(vMultiply.rgb + vAdd, vMultiply.a);
}
)";

// Screen-space pictures: backgrounds and the UI, in pixels.
inline constexpr const char* kScreenVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kScreenFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace Render::ShaderSources
