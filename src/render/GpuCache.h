#pragma once
#include "render/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace Render {

// GL copies of the engine's textures and meshes, made on first draw. A texture is uploaded again when
// its Apply count or its size changed; copies of textures and meshes that no longer exist are freed.
class GpuCache {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;
        // The box around the vertices, in the mesh's own space: its centre and half its size.
        Engine::Vector3 boundsCentre{0.0f};
        Engine::Vector3 boundsExtents{0.0f};
    };

    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The GL texture of `texture`, or a white one for none.
    GLuint Texture(const std::shared_ptr<Engine::Texture2D>& texture);
    // Levels of detail: the mesh as it is (0), or copies with fewer vertices for where it shows small
    // (1) or tiny (2) on screen, made the first time they are asked for; the finer level where merging
    // gains little.
    static constexpr int kDetailLevels = 3;
    const GpuMesh* Mesh(const std::shared_ptr<Engine::Mesh>& mesh, int level = 0);
    GLuint whiteTexture() const { return white_; }
    // Whether `texture` is one pixel as last uploaded (drawing with it is drawing in that pixel's
    // colour), and the pixel.
    bool IsSolid(const std::shared_ptr<Engine::Texture2D>& texture, Engine::Color& pixel) const;

    // Frees the copies of what was destroyed (call once a frame).
    void Collect();
    int uploads() const { return uploads_; }

private:
    struct TextureEntry {
        std::weak_ptr<Engine::Texture2D> source;
        GLuint id = 0;
        std::uint32_t updateCount = 0;
        int width = 0, height = 0;
        Engine::Color solid{1.0f, 1.0f, 1.0f, 1.0f};  // the pixel of a one-pixel texture
    };
    struct MeshEntry {
        std::weak_ptr<Engine::Mesh> source;
        // By level; a coarse level has no vertex array until asked for, and shares the finer level's
        // buffers when it is not worth its own.
        GpuMesh levels[kDetailLevels];
        bool made[kDetailLevels] = {};
    };

    static void Upload(TextureEntry& entry, const Engine::Texture2D& texture);
    static GpuMesh Upload(const Engine::Mesh& mesh);
    static void DeleteMesh(const MeshEntry& entry);

    std::unordered_map<const Engine::Texture2D*, TextureEntry> textures_;
    std::unordered_map<const Engine::Mesh*, MeshEntry> meshes_;
    GLuint white_ = 0;
    int uploads_ = 0;
};

}  // namespace Render
