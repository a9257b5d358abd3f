#pragma once
#include "render/Gl.h"

namespace Render {

class FontAtlas;
class GlProgram;
class GpuCache;
class QuadBatch;

// What the world and UI passes share: the GL copies of the engine's assets, the batch, the glyphs and
// the programs.
struct RenderContext {
    GpuCache& cache;
    QuadBatch& batch;
    FontAtlas& fonts;
    GlProgram& world;
    // The world program for meshes without a texture.
    GlProgram& worldPlain;
    // The world program with the water's waves (and no texture).
    GlProgram& worldWater;
    GlProgram& screen;
    GLuint repeatSampler = 0;
    GLuint clampSampler = 0;
    // Linear, no mipmaps: pictures drawn about their own size or larger (backgrounds, the UI).
    GLuint screenSampler = 0;
    GLuint softDisc = 0;
    float time = 0.0f;
};

}  // namespace Render
