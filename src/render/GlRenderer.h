#pragma once
#include <filesystem>
#include <memory>

#include "engine/render/Texture2D.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/GpuCache.h"
#include "render/ProgramCache.h"
#include "render/QuadBatch.h"
#include "render/RenderContext.h"
#include "render/UiRenderer.h"
#include "render/WorldRenderer.h"

namespace Engine {
class Runtime;
}

namespace Render {

// Draws a runtime's frame with OpenGL 3.3 core into the current context: the world through every
// camera, then the UI on top. Needs a current GL context for its whole life.
class GlRenderer {
public:
    // `programCache`: the folder where the linked programs are kept for the next start (none: compiled
    // every time).
    explicit GlRenderer(std::filesystem::path programCache = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `time`: seconds of real time, for what moves by itself (water).
    void Render(const Engine::Runtime& runtime, int width, int height, float time);
    // The frame drawn last, as a texture (rows bottom-up).
    std::shared_ptr<Engine::Texture2D> ReadPixels(int width, int height) const;

    int drawCalls() const { return world_.drawCalls() + batch_.drawCalls(); }
    long triangles() const { return world_.triangles(); }
    int uploads() const { return cache_.uploads(); }

private:
    GpuCache cache_;
    QuadBatch batch_;
    FontAtlas fonts_;
    ProgramCache programs_;
    GlProgram worldProgram_;
    GlProgram worldPlainProgram_;
    GlProgram worldWaterProgram_;
    GlProgram screenProgram_;
    GLuint repeatSampler_ = 0, clampSampler_ = 0, screenSampler_ = 0;
    std::shared_ptr<Engine::Texture2D> softDisc_;
    RenderContext context_;
    WorldRenderer world_;
    UiRenderer ui_;
    int frame_ = 0;
};

}  // namespace Render
