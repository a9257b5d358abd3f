#pragma once
#include <optional>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "render/GpuCache.h"
#include "render/RenderContext.h"
#include "render/SkyComposite.h"

namespace Engine {
class Camera;
class CurvedWorldController;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Runtime;
class SpriteRenderer;
class TextMesh;
}  // namespace Engine

namespace Render {

class GlProgram;
class WorldView;

// Draws the world as each enabled camera sees it, in order of camera depth: the backgrounds, the opaque
// meshes, then what is blended (translucent meshes and shadows, sprites by sorting order, particles and
// 3D text), farthest first.
class WorldRenderer {
public:
    explicit WorldRenderer(RenderContext& context) : context_(context) {}

    // Gathers what the runtime's active objects draw this frame.
    void Collect(const Engine::Runtime& runtime);
    // Every camera into the screen of `width` × `height` pixels; clears to black without a camera.
    void Draw(int width, int height);

    int drawCalls() const { return drawCalls_; }
    // Mesh triangles sent to GL in the last frame.
    long triangles() const { return triangles_; }

private:
    // One thing drawn blended, in order, then farthest first.
    struct Blended {
        int order;
        float distance;
        std::variant<Engine::MeshRenderer*, Engine::SpriteRenderer*, Engine::ParticleSystem*,
                     Engine::TextMesh*>
            item;
    };

    void DrawCamera(const Engine::Camera& camera, bool first);
    // The opaque meshes, then the backgrounds where they left the view uncovered.
    void DrawOpaque(const WorldView& view);
    // What is blended over the opaque world, farthest first; each kind with its own drawing state.
    void DrawBlended(const Engine::Camera& camera, const WorldView& view);
    void DrawBlended(Engine::MeshRenderer& mesh, const Engine::Camera& camera, const WorldView& view);
    void DrawBlended(Engine::SpriteRenderer& sprite, const Engine::Camera& camera, const WorldView& view);
    void DrawBlended(Engine::ParticleSystem& system, const Engine::Camera& camera, const WorldView& view);
    void DrawBlended(Engine::TextMesh& text, const Engine::Camera& camera, const WorldView& view);
    void SetWorldUniforms(const Engine::Camera& camera, const Engine::Matrix4x4& viewProjection);
    // The world program for a mesh with a texture or without, or for water, put in use.
    GlProgram& UseWorld(bool textured, bool water = false);
    void PrepareBatch();
    void DrawBackgrounds();
    // What the far world fades into: the camera's background colour, or the backgrounds' horizon.
    Engine::Color FogColor(const Engine::Camera& camera) const;
    // A mesh as it is drawn in a view: its GL copy at the detail level it shows at, texture, colour,
    // shading mode, program (0 textured, 1 plain, 2 water) and depth from the eye.
    struct MeshDraw {
        Engine::MeshRenderer* renderer;
        const GpuCache::GpuMesh* gpu;
        GLuint texture;
        Engine::Color color;
        int mode = 0, program = 0;
        float depth = 0.0f;
    };
    // Nothing when the view does not see the mesh.
    std::optional<MeshDraw> Prepare(Engine::MeshRenderer& renderer, const WorldView& view);
    void Submit(const MeshDraw& draw, bool blended);
    void DrawSprite(Engine::SpriteRenderer& sprite);
    void DrawParticles(Engine::ParticleSystem& system, const Engine::Camera& camera);
    void DrawText(Engine::TextMesh& text);

    RenderContext& context_;
    std::vector<Engine::Camera*> cameras_;
    // Mesh and sprite renderers whose material has the background shader.
    std::vector<Engine::Renderer*> backgrounds_;
    std::vector<SkyComposite::Layer> skyLayers_;
    SkyComposite sky_;
    std::vector<Engine::MeshRenderer*> opaque_, translucent_;
    std::vector<MeshDraw> opaqueDraws_;
    std::vector<Engine::SpriteRenderer*> sprites_;
    std::vector<Engine::ParticleSystem*> particles_;
    std::vector<Engine::TextMesh*> texts_;
    std::vector<Blended> blended_;
    const Engine::CurvedWorldController* bendController_ = nullptr;
    Engine::Vector3 bendPivot_{0.0f};
    Engine::Vector2 bend_{0.0f};  // scaled vertical and horizontal bend
    int drawCalls_ = 0;
    long triangles_ = 0;
    const GlProgram* inUse_ = nullptr;
};

}  // namespace Render
