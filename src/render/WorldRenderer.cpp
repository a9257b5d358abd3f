/*
 * Turns the runtime's objects into GL draws in two steps. Collect sorts active components into one
 * list per kind, and Draw then walks the cameras over those lists, so Collect has to run first.
 * The lists hold raw pointers into the runtime, so the collected components must outlive the Draw
 * that follows. For each camera the frame uniforms are set, opaque meshes fill the depth buffer,
 * backgrounds take the pixels left over, and blended items go on top without writing depth. Meshes
 * pass through Prepare and Submit, while sprites, particles and text go through the shared quad
 * batch, which has to be flushed before GL state or uniforms change under it.
 */
#include "render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "art/ShaderNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorldController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/GpuCache.h"
#include "render/QuadBatch.h"
#include "render/WorldView.h"

namespace Render {

namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector2;
using Engine::Vector3;

// Glyphs of 3D text are rendered at this size and scaled into the world.
constexpr int kWorldTextPixels = 64;
// A text mesh with font size 0 uses the font's own size.
constexpr int kDefaultFontSize = 13;

// The light setup is constant: SetWorldUniforms uploads the same four values for each camera. The
// direction is normalized here and points downwards (negative y).
const Vector3 kLightDirection = glm::normalize(Vector3(0.35f, -0.85f, 0.45f));
const Vector3 kLightColor(0.78f, 0.74f, 0.68f);
const Vector3 kSkyColor(0.62f, 0.66f, 0.76f);
const Vector3 kGroundColor(0.42f, 0.38f, 0.36f);

// May return an empty pointer; the helpers below that accept any renderer test for it.
const std::shared_ptr<Engine::Material>& MaterialOf(const Engine::Renderer& renderer) {
    return renderer.sharedMaterial();
}

// False for a renderer without a material, so such a renderer never counts as a background or a
// shadow.
bool IsShader(const Engine::Renderer& renderer, const char* name) {
    const auto& m = MaterialOf(renderer);
    return m && m->shader() == name;
}

// White when there is no material, which leaves a product with another colour unchanged.
Color MaterialColor(const Engine::Renderer& renderer) {
    const auto& m = MaterialOf(renderer);
    return m ? m->color() : Color::white();
}

// Multiplies per channel, alpha included, without clamping: alphas of 0.5 and 0.8 give 0.4.
Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// How the world program draws a material's shader: 0 unlit, 1 lit, 2 water (lit, in waves).
int ModeOf(const Engine::Renderer& renderer) {
    const auto& m = MaterialOf(renderer);
    // A mesh without a material is drawn lit, the same as a shader name not matched below.
    if (!m) return 1;
    const std::string& shader = m->shader();
    if (shader == Art::Shaders::kWater) return 2;
    // rfind with position 0 is a prefix test: a name that starts with "Unlit" matches, one that
    // has it further in does not.
    if (shader.rfind("Unlit", 0) == 0 || shader == Art::Shaders::kShadow || shader.rfind("Sprites", 0) == 0)
        return 0;
    return 1;
}

// A background's picture and tint: a sprite's own texture and colour, or the material's.
std::shared_ptr<Engine::Texture2D> BackgroundTexture(const Engine::Renderer& renderer) {
    // A sprite without a sprite texture falls through to its material's picture.
    if (auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(&renderer))
        if (sprite->sprite() && sprite->sprite()->texture()) return sprite->sprite()->texture();
    // The material is dereferenced without a test: Collect puts a renderer among the backgrounds
    // only after IsShader has found a material on it.
    return MaterialOf(renderer)->mainTexture();
}

// A sprite's colour is combined with its material's, while a mesh has the material colour alone.
Color BackgroundTint(const Engine::Renderer& renderer) {
    if (auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(&renderer))
        return Multiply(sprite->color(), MaterialColor(renderer));
    return MaterialColor(renderer);
}

// The colour of a background picture just above its middle, where the far ground meets it.
Color HorizonOf(const Engine::Texture2D& texture) {
    // Samples a single pixel, four bytes each. A 100 by 200 texture gives x = 50, y = 60 and byte
    // index (60 * 100 + 50) * 4 = 24200.
    int x = texture.width() / 2, y = texture.height() * 3 / 10;
    auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) +
              static_cast<std::size_t>(x)) *
             4;
    const auto& p = texture.pixels();
    // Pixel data too short for the sample yields white, so the fog then takes the plain tint.
    if (i + 3 >= p.size()) return Color::white();
    // Alpha is fixed at 1, so after the multiplication in FogColor the alpha is that of the tint
    // alone.
    return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, 1.0f};
}

}  // namespace

// Rebuilds the lists from nothing; clearing keeps no pointer from an earlier frame, whose
// component may be gone by now.
void WorldRenderer::Collect(const Engine::Runtime& runtime) {
    cameras_.clear();
    backgrounds_.clear();
    opaque_.clear();
    translucent_.clear();
    sprites_.clear();
    particles_.clear();
    texts_.clear();
    bendController_ = nullptr;
    for (const auto& object : runtime.objects()) {
        if (!object || !object->alive() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            Engine::Component* c = component.get();
            if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(c)) {
                if (!mesh->isActiveAndEnabled() || !mesh->sharedMesh()) continue;
                // The background test comes first, so a background with a translucent colour still
                // goes to the backgrounds. Shadows are blended whatever their alpha, and other
                // meshes once the material's alpha is below 0.999.
                if (IsShader(*mesh, Art::Shaders::kBackground))
                    backgrounds_.push_back(mesh);
                else if (IsShader(*mesh, Art::Shaders::kShadow) || MaterialColor(*mesh).a < 0.999f)
                    translucent_.push_back(mesh);
                else
                    opaque_.push_back(mesh);
            } else if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(c)) {
                // DrawSprite dereferences the sprite without a test, so renderers that have none
                // are dropped here.
                if (!sprite->isActiveAndEnabled() || !sprite->sprite()) continue;
                if (IsShader(*sprite, Art::Shaders::kBackground))
                    backgrounds_.push_back(sprite);
                else
                    sprites_.push_back(sprite);
            } else if (auto* system = dynamic_cast<Engine::ParticleSystem*>(c)) {
                // A system with no live particles is left out, which saves its flushes and uniform
                // changes.
                if (system->isActiveAndEnabled() && system->particleCount() > 0) particles_.push_back(system);
            } else if (auto* text = dynamic_cast<Engine::TextMesh*>(c)) {
                if (!text->text().empty() && text->color().a > 0.0f) texts_.push_back(text);
            } else if (auto* camera = dynamic_cast<Engine::Camera*>(c)) {
                if (camera->isActiveAndEnabled()) cameras_.push_back(camera);
            } else if (auto* bend = dynamic_cast<Engine::CurvedWorldController*>(c)) {
                // The first controller met in object order bends the world; later ones are
                // ignored.
                if (!bendController_) bendController_ = bend;
            }
        }
    }
    // Stable, so cameras of equal depth keep the runtime's object order. That matters because the
    // first camera is treated differently in Draw.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](auto* a, auto* b) { return a->depth() < b->depth(); });
    std::stable_sort(backgrounds_.begin(), backgrounds_.end(),
                     [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
}

void WorldRenderer::Draw(int width, int height) {
    drawCalls_ = 0;
    triangles_ = 0;
    // The whole screen is cleared to black with the scissor off, so areas outside the cameras'
    // rectangles do not keep the previous frame.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only index 0 clears colour in its rectangle; later cameras draw over what is there.
    for (std::size_t i = 0; i < cameras_.size(); ++i) DrawCamera(*cameras_[i], i == 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

// Uniforms belong to a program, so each of the three world programs needs its own copy of the
// camera's values before it draws.
void WorldRenderer::SetWorldUniforms(const Engine::Camera& camera, const Matrix4x4& viewProjection) {
    float far = camera.farClipPlane();
    Color fog = FogColor(camera);
    // The textured program last: it stays in use, for the batches.
    for (GlProgram* program : {&context_.worldWater, &context_.worldPlain, &context_.world}) {
        GlProgram& p = *program;
        p.Use();
        p.Set("uViewProjection", viewProjection);
        p.Set("uCameraPosition", camera.transform().position());
        p.Set("uLightDirection", kLightDirection);
        p.Set("uLightColor", kLightColor);
        p.Set("uSkyColor", kSkyColor);
        p.Set("uGroundColor", kGroundColor);
        p.Set("uFogColor", fog);
        // Fog start and end follow the far plane up to a cap. A far plane of 50 gives 20 to 50;
        // one of 200 gives 35 to 110.
        p.Set("uFogRange", Vector2(std::min(35.0f, far * 0.4f), std::min(110.0f, far)));
        p.Set("uTime", context_.time);
        p.Set("uBendPivot", bendPivot_);
        p.Set("uBend", bend_);
    }
    // Needs the textured program to be current, which the order of the loop above ensures. The
    // record in inUse_ then matches GL's state.
    context_.world.Set("uTexture", 0);
    inUse_ = &context_.world;
}

GlProgram& WorldRenderer::UseWorld(bool textured, bool water) {
    GlProgram& p = water ? context_.worldWater : textured ? context_.world : context_.worldPlain;
    // Skips the switch when the program is already current. Code that puts another program in use
    // must reset inUse_, or this test would leave the wrong one bound.
    if (inUse_ != &p) {
        p.Use();
        inUse_ = &p;
    }
    return p;
}

void WorldRenderer::DrawCamera(const Engine::Camera& camera, bool first) {
    Engine::Rect r = camera.pixelRect();
    auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    auto w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    // A rectangle that rounds to nothing is skipped, but it still uses up its place: if it was the
    // first camera, the next one does not clear colour.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor is what confines the clear to this camera's
    // rectangle.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    Color bg = camera.backgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // A depth clear obeys the depth mask, so writing has to be on before it.
    glDepthMask(GL_TRUE);
    // Depth is cleared for each camera, so what an earlier camera drew cannot hide the later one's
    // objects.
    glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

    // Without a controller both values are zero. They are set before the view and the uniforms,
    // since both take them.
    bendPivot_ = bendController_ ? bendController_->pivotPosition() : Vector3(0.0f);
    bend_ = bendController_ ? Vector2(bendController_->verticalBend(), bendController_->horizontalBend()) *
                                  Engine::CurvedWorldController::kBendScale
                            : Vector2(0.0f);
    const WorldView view(camera, h, bendPivot_, bend_);
    SetWorldUniforms(camera, view.viewProjection());
    DrawOpaque(view);
    DrawBlended(camera, view);
}

// Sets its full GL state itself, as the previous camera's blended pass ends with depth test and
// culling off.
void WorldRenderer::DrawOpaque(const WorldView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the engine winds front faces clockwise; the view keeps that on screen
    glDisable(GL_BLEND);
    glBindSampler(0, context_.repeatSampler);
    // Grouped by program and texture (a software GL pays for each change), and in each group nearest
    // first, so that the depth test turns away the hidden pixels of what lies behind before they are
    // shaded: the far ground, which most of the nearer scenery covers, is drawn last of its group.
    opaqueDraws_.clear();
    // Prepare drops meshes that are out of view, so sorting and submitting handle the visible ones
    // alone.
    for (Engine::MeshRenderer* mesh : opaque_)
        if (auto draw = Prepare(*mesh, view)) opaqueDraws_.push_back(*draw);
    std::sort(opaqueDraws_.begin(), opaqueDraws_.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.program != b.program) return a.program < b.program;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.depth < b.depth;
    });
    for (const MeshDraw& draw : opaqueDraws_) Submit(draw, false);
    // After the opaque world, on the far plane: only the pixels the world left uncovered are drawn.
    DrawBackgrounds();
    inUse_ = nullptr;  // the backgrounds' program took its place
    // Puts the textured program back in use even when there was no background to draw.
    UseWorld(true);
}

void WorldRenderer::DrawBlended(const Engine::Camera& camera, const WorldView& view) {
    // Farthest first, sprites by sorting order before distance.
    auto depthOf = [&](const Engine::Component& c) { return view.Depth(c.transform().position()); };
    // Sorting order wins over distance: order 0 at distance 2 is drawn before order 1 at distance
    // 5. Particles and texts count as order 0, so a sprite of order -1 comes before them at any
    // distance. Full ties keep the order of insertion.
    blended_.clear();
    for (auto* m : translucent_) blended_.push_back({m->sortingOrder(), depthOf(*m), m});
    for (auto* s : sprites_) blended_.push_back({s->sortingOrder(), depthOf(*s), s});
    for (auto* p : particles_) blended_.push_back({0, depthOf(*p), p});
    for (auto* t : texts_) blended_.push_back({0, depthOf(*t), t});
    std::stable_sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still tested against the opaque depth but do not write their own, so a
    // transparent pixel cannot cut out something drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);  // shadows and decals lie on the ground without flicker
    for (const Blended& b : blended_)
        std::visit([&](auto* item) { DrawBlended(*item, camera, view); }, b.item);
    // Anything still queued must go out before the blending state below is undone.
    context_.batch.Flush();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Sampler 0 unbinds the sampler object, so the texture's own parameters apply again to later
    // users of the unit.
    glBindSampler(0, 0);
}

void WorldRenderer::DrawBlended(Engine::MeshRenderer& mesh, const Engine::Camera&, const WorldView& view) {
    // Queued quads depend on the uniforms that Submit is about to overwrite, so they are drawn
    // first.
    context_.batch.Flush();
    // Switched on for each mesh, because sprites, particles, texts and shadows leave culling off.
    glEnable(GL_CULL_FACE);
    glBindSampler(0, context_.repeatSampler);
    if (auto draw = Prepare(mesh, view)) Submit(*draw, true);
}

void WorldRenderer::DrawBlended(Engine::SpriteRenderer& sprite, const Engine::Camera&, const WorldView&) {
    glDisable(GL_CULL_FACE);
    glBindSampler(0, context_.clampSampler);
    DrawSprite(sprite);
}

void WorldRenderer::DrawBlended(Engine::ParticleSystem& system, const Engine::Camera& camera,
                                const WorldView&) {
    // The quads face the camera and need no culling; DrawParticles binds the sampler itself.
    glDisable(GL_CULL_FACE);
    DrawParticles(system, camera);
}

void WorldRenderer::DrawBlended(Engine::TextMesh& text, const Engine::Camera&, const WorldView&) {
    glDisable(GL_CULL_FACE);
    DrawText(text);
}

// Starts from the camera's background colour and lays each picture's horizon over it, so that
// fogged geometry matches the sky behind it.
Color WorldRenderer::FogColor(const Engine::Camera& camera) const {
    Color fog = camera.backgroundColor();
    // Blended in drawing order, as the pictures are.
    for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
        auto texture = BackgroundTexture(*backgrounds_[i]);
        if (!texture || texture->width() == 0 || texture->height() == 0) continue;
        Color horizon = Multiply(HorizonOf(*texture), BackgroundTint(*backgrounds_[i]));
        // The first picture replaces the colour entirely, as DrawBackgrounds draws it opaque. A
        // later one with alpha 0.25 moves the fog a quarter of the way to its horizon.
        fog = Color::Lerp(fog, horizon, i == 0 ? 1.0f : horizon.a);
    }
    return {fog.r, fog.g, fog.b, 1.0f};
}

void WorldRenderer::DrawBackgrounds() {
    if (backgrounds_.empty()) return;
    GlProgram& p = context_.screen;
    p.Use();
    // A unit square projection: corners from 0 to 1 cover the camera's whole viewport.
    p.Set("uProjection", glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    p.Set("uTexture", 0);
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is also 1, so "less or equal" is needed; with "less" the pictures would
    // fail everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindSampler(0, context_.screenSampler);
    // z = -1 lies on the far plane (depth 1) of this projection.
    static const Vector3 corners[4] = {{0, 0, -1}, {0, 1, -1}, {1, 1, -1}, {1, 0, -1}};
    static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    skyLayers_.clear();
    for (const Engine::Renderer* background : backgrounds_)
        if (auto texture = BackgroundTexture(*background))
            skyLayers_.push_back({texture.get(), BackgroundTint(*background)});
    // The sizes differ when a background has no texture, and then the layers are drawn one by one
    // below.
    if (skyLayers_.size() == backgrounds_.size() && SkyComposite::Composable(skyLayers_)) {
        // A cross-fade: one picture, one pass.
        context_.batch.Quad(sky_.Texture(skyLayers_), corners, uv, Color::white());
    } else {
        // The first one is drawn as it is, over the cleared sky; the next ones fade over it by their alpha.
        for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
            const Engine::Renderer& background = *backgrounds_[i];
            if (i == 1) {
                // The first picture must leave the batch before blending is enabled, or it would
                // be drawn with the state of the later ones.
                context_.batch.Flush();
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            Color color = BackgroundTint(background);
            if (i == 0) color.a = 1.0f;
            context_.batch.Quad(context_.cache.Texture(BackgroundTexture(background)), corners, uv, color);
        }
    }
    context_.batch.Flush();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindSampler(0, context_.repeatSampler);
}

// Gathers what Submit needs without drawing, which lets DrawOpaque sort the results first; blended
// meshes are submitted straight away.
std::optional<WorldRenderer::MeshDraw> WorldRenderer::Prepare(Engine::MeshRenderer& renderer,
                                                              const WorldView& view) {
    const GpuCache::GpuMesh* gpu = context_.cache.Mesh(renderer.sharedMesh());
    // Visibility is judged on the full mesh, before any reduced level replaces it.
    if (!gpu || !view.Visible(renderer.transform(), *gpu)) return std::nullopt;
    if (int level = view.DetailLevel(renderer.transform(), *gpu); level > 0)
        gpu = context_.cache.Mesh(renderer.sharedMesh(), level);
    const auto& material = renderer.sharedMaterial();
    // Stands in for the picture of a missing material and has to live as long as the reference
    // below.
    const std::shared_ptr<Engine::Texture2D> none;
    const auto& picture = material ? material->mainTexture() : none;
    MeshDraw draw{&renderer, gpu, context_.cache.Texture(picture),
                  material ? material->color() : Color::white()};
    // A one-pixel texture only tints: its pixel joins the colour, and nothing is sampled.
    if (Color pixel; context_.cache.IsSolid(picture, pixel)) {
        draw.color = Multiply(draw.color, pixel);
        draw.texture = context_.cache.whiteTexture();
    }
    draw.mode = ModeOf(renderer);
    // Compared after the one-pixel case above, so a mesh with a solid texture also gets the plain
    // program and sorts with the untextured ones.
    const bool textured = draw.texture != context_.cache.whiteTexture();
    // Water has its own program whether or not it has a texture.
    draw.program = draw.mode == 2 ? 2 : textured ? 0 : 1;
    // Measured at the object's origin, not at its nearest surface, so the order is approximate for
    // large meshes. The depth test still settles opaque pixels.
    draw.depth = view.Depth(renderer.transform().position());
    return draw;
}

void WorldRenderer::Submit(const MeshDraw& draw, bool blended) {
    GlProgram& p = UseWorld(draw.program == 0, draw.program == 2);
    const Matrix4x4& model = draw.renderer->transform().localToWorldMatrix();
    p.Set("uModel", model);
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // halves a normal's x, where the model matrix would double it.
    p.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    p.Set("uColor", draw.color);
    // Lit and water both pass 1, since the waves are chosen by the program and not by this
    // uniform.
    p.Set("uMode", draw.mode == 0 ? 0 : 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, draw.texture);
    // A mirrored object turns its triangles' winding over.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    // Blended shadows show from both sides. The next blended mesh turns culling on again.
    if (blended && IsShader(*draw.renderer, Art::Shaders::kShadow)) glDisable(GL_CULL_FACE);
    glBindVertexArray(draw.gpu->vao);
    glDrawElements(GL_TRIANGLES, draw.gpu->indexCount, draw.gpu->indexType, nullptr);
    glBindVertexArray(0);
    // Counts meshes alone; quads from the batch enter neither total. 36 indices add 12 triangles.
    ++drawCalls_;
    triangles_ += draw.gpu->indexCount / 3;
}

// Batched world geometry: already in world space, unlit, textured.
void WorldRenderer::PrepareBatch() {
    // The program is selected before the uniforms are set, because they go to that program. A mesh
    // submitted in between leaves its own matrix and colour there, so each batched item calls this
    // again.
    GlProgram& p = UseWorld(true);
    p.Set("uModel", Matrix4x4(1.0f));
    p.Set("uNormalMatrix", glm::mat3(1.0f));
    p.Set("uMode", 0);
    p.Set("uColor", Color::white());
}

void WorldRenderer::DrawSprite(Engine::SpriteRenderer& renderer) {
    const auto& sprite = *renderer.sprite();
    const auto& texture = sprite.texture();
    // Also keeps the texture coordinates below from dividing by zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return;
    context_.batch.Flush();
    PrepareBatch();
    Vector2 size = sprite.boundsSize();
    // Places the pivot at the local origin. A pivot of (0.5, 0) on a 2 by 4 sprite gives min (-1,
    // 0), so it spans x from -1 to 1 and y from 0 to 4.
    Vector2 min = -sprite.pivot() * size;
    Engine::Rect r = sprite.rect();
    auto tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // The sprite's pixel rectangle as fractions of its texture: x 64 and width 32 in a texture 128
    // wide give u from 0.5 to 0.75.
    Vector2 uvMin(r.x / tw, r.y / th), uvMax((r.x + r.width) / tw, (r.y + r.height) / th);
    // Flipping swaps the texture coordinates and leaves the corners alone, so the sprite mirrors
    // in place even with an off-centre pivot.
    if (renderer.flipX()) std::swap(uvMin.x, uvMax.x);
    if (renderer.flipY()) std::swap(uvMin.y, uvMax.y);
    const Matrix4x4& m = renderer.transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Engine::Vector4(x, y, 0.0f, 1.0f)); };
    Vector3 corners[4] = {at(min.x, min.y), at(min.x, min.y + size.y), at(min.x + size.x, min.y + size.y),
                          at(min.x + size.x, min.y)};
    // Same order as the corners: bottom-left, top-left, top-right, bottom-right.
    Vector2 uv[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    context_.batch.Quad(context_.cache.Texture(texture), corners, uv,
                        Multiply(renderer.color(), MaterialColor(renderer)));
    context_.batch.Flush();
}

void WorldRenderer::DrawParticles(Engine::ParticleSystem& system, const Engine::Camera& camera) {
    context_.batch.Flush();
    PrepareBatch();
    glBindSampler(0, context_.clampSampler);
    // Local particles move with the system's transform; the others already hold world positions.
    bool local = system.main().simulationSpace == Engine::ParticleSystem::SimulationSpace::Local;
    const Matrix4x4& m = system.transform().localToWorldMatrix();
    // Quads are spanned by the camera's own axes, so they face each camera that draws them.
    Vector3 right = camera.transform().right(), up = camera.transform().up();
    static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& particle : system.particles()) {
        Vector3 centre = local ? Vector3(m * Engine::Vector4(particle.position, 1.0f)) : particle.position;
        // The size is applied in world units, so the system's scale moves local particles but does
        // not enlarge them.
        float half = particle.size * 0.5f;
        Vector3 r = right * half, u = up * half;
        Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
        // Fading out over the last third of a life.
        float life =
            particle.startLifetime > 0.0f ? particle.remainingLifetime / particle.startLifetime : 1.0f;
        Color c = particle.color;
        // With 1 of 5 seconds left, life is 0.2 and alpha is scaled by 0.6; above a third it stays
        // whole. A start lifetime of zero counts as a full life and does not fade.
        c.a *= std::min(1.0f, life * 3.0f);
        context_.batch.Quad(context_.softDisc, corners, uv, c);
    }
    context_.batch.Flush();
}

void WorldRenderer::DrawText(Engine::TextMesh& text) {
    context_.batch.Flush();
    PrepareBatch();
    glBindSampler(0, context_.clampSampler);
    FontAtlas::Layout layout = context_.fonts.Lay(text.text(), text.font(), kWorldTextPixels);
    int fontSize = text.fontSize() > 0 ? text.fontSize() : kDefaultFontSize;
    // With character size 1 and the default font size 13, a pixel is 13 / 10 / 64, about 0.02
    // units, so 64 pixels span 1.3 units. Dividing by the raster size keeps the world size
    // independent of it.
    float unitsPerPixel = text.characterSize() * fontSize / 10.0f / kWorldTextPixels;
    // Where the anchor puts the block's top-left corner, in pixels from the anchor point.
    auto anchor = static_cast<int>(text.anchor());
    // Anchors count three to a row, from the top left. Anchor 4 gives 0.5 and 0.5, so a 200 by 100
    // block starts at (-100, 50), centred on the anchor point.
    float column = static_cast<float>(anchor % 3) * 0.5f, row = static_cast<float>(anchor / 3) * 0.5f;
    Vector2 blockTopLeft(-column * layout.size.x, row * layout.size.y);
    const Matrix4x4& m = text.transform().localToWorldMatrix();
    // Layout y grows downwards and world y upwards, hence the subtraction of py.
    auto at = [&](float px, float py) {
        return Vector3(m * Engine::Vector4((blockTopLeft.x + px) * unitsPerPixel,
                                           (blockTopLeft.y - py) * unitsPerPixel, 0.0f, 1.0f));
    };
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const auto& g = layout.glyphs[i];
        float lineShift =
            column * (layout.size.x - layout.lineWidths[static_cast<std::size_t>(layout.lineOfGlyph[i])]);
        float x = g.topLeft.x + lineShift, y = g.topLeft.y;
        // The bottom edge is y plus the glyph's height, as layout y runs down; the corners keep
        // the order used for sprites.
        Vector3 corners[4] = {at(x, y + g.size.y), at(x, y), at(x + g.size.x, y),
                              at(x + g.size.x, y + g.size.y)};
        Vector2 uv[4] = {g.uvMin, {g.uvMin.x, g.uvMax.y}, g.uvMax, {g.uvMax.x, g.uvMin.y}};
        context_.batch.Quad(context_.fonts.texture(), corners, uv, text.color());
    }
    context_.batch.Flush();
}

}  // namespace Render
