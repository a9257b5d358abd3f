/*
 * Owns the GL objects shared by the world and UI passes and runs both for each frame. The
 * constructor builds the programs and samplers and puts them in one context that both passes are
 * given. Render sets the time and resets the batch counters, then collects and draws the world
 * before the UI, so the UI lands on top.
 */
#include "render/GlRenderer.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "art/ArtTextures.h"
#include "engine/core/Runtime.h"
#include "render/ShaderSources.h"

namespace Render {

namespace {

GLuint MakeSampler(GLint wrap, GLint minFilter = GL_LINEAR_MIPMAP_NEAREST) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

// A shader's source with `names` defined.
std::string Defining(const char* source, std::initializer_list<const char*> names) {
    // The defines go ahead of the source, but still after the version line, which GlProgram puts
    // first.
    std::string defines;
    for (const char* name : names) defines += std::string("#define ") + name + "\n";
    return defines + source;
}

// Frames between two sweeps of the GL copies of destroyed assets.
constexpr int kCollectEvery = 120;

}  // namespace

// Members are initialised in the order the header declares them: the program cache before the
// programs that use it, and the context after all that it is given.
GlRenderer::GlRenderer(std::filesystem::path programCache)
    : programs_(std::move(programCache)),
      worldProgram_(ShaderSources::kWorldVertex, ShaderSources::kWorldFragment, &programs_),
      worldPlainProgram_(Defining(ShaderSources::kWorldVertex, {"PLAIN"}).c_str(),
                         ShaderSources::kWorldPlainFragment, &programs_),
      worldWaterProgram_(Defining(ShaderSources::kWorldVertex, {"WATER", "PLAIN"}).c_str(),
                         ShaderSources::kWorldPlainFragment, &programs_),
      screenProgram_(ShaderSources::kScreenVertex, ShaderSources::kScreenFragment, &programs_),
      repeatSampler_(MakeSampler(GL_REPEAT)),
      clampSampler_(MakeSampler(GL_CLAMP_TO_EDGE)),
      screenSampler_(MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR)),
      softDisc_(Art::ArtTextures::SoftDisc(64)),
      context_{cache_, batch_, fonts_, worldProgram_, worldPlainProgram_, worldWaterProgram_, screenProgram_},
      world_(context_),
      ui_(context_) {
    context_.repeatSampler = repeatSampler_;
    context_.clampSampler = clampSampler_;
    context_.screenSampler = screenSampler_;
    // The cache watches its source textures without keeping them alive, so softDisc_ holds this
    // one; otherwise a later Collect would delete the texture whose id is stored here.
    context_.softDisc = cache_.Texture(softDisc_);
}

GlRenderer::~GlRenderer() {
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteSamplers(1, &clampSampler_);
    glDeleteSamplers(1, &screenSampler_);
}

void GlRenderer::Render(const Engine::Runtime& runtime, int width, int height, float time) {
    context_.time = time;
    batch_.ResetCounters();
    world_.Collect(runtime);
    world_.Draw(width, height);
    ui_.Draw(runtime, width, height);
    // Counted up first, so the sweeps come after frames 120, 240 and so on.
    if (++frame_ % kCollectEvery == 0) cache_.Collect();
}

std::shared_ptr<Engine::Texture2D> GlRenderer::ReadPixels(int width, int height) const {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Swapping leaves the back buffer undefined, so the pixels have to be read before the swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    // Opaque, whatever the blending left in the alpha channel.
    auto& pixels = texture->pixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return texture;
}

}  // namespace Render
